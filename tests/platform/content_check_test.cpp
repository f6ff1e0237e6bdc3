// --check-data's name walk: a name the content lacks is reported once, at the line that
// spells it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "battlefield/enemies.h"
#include "content_check.h"
#include "test_support.h"

namespace tamsovar {
namespace {

const std::filesystem::path source_dir = std::filesystem::path(TAMSOVAR_ASSET_DIR).parent_path();

std::string line_of(const std::filesystem::path& file, int n) {
  std::ifstream in(file);
  std::string line;
  for (int i = 1; std::getline(in, line); ++i)
    if (i == n) return line;
  return {};
}

TEST(content_check, a_missing_sprite_is_named_at_its_table_row) {
  // The sounds and the palette, but not one sprite: every room still runs.
  asset_store bare;
  bare.palette = testing::shared_assets().palette;
  bare.clips = testing::shared_assets().clips;
  bare.build_atlas();  // the type
  const auto faults = check_content(bare, source_dir);
  int goblin = 0;
  for (auto& f : faults) {
    if (f.message.find("'spr_goblin_run'") == std::string::npos) continue;
    ++goblin;
    // the goblin's own line of the kinds' table, which the row knows
    const std::string file = "src/battlefield/enemy_kinds.def:";
    ASSERT_EQ(f.where.rfind(file, 0), 0u) << f.where;
    EXPECT_EQ(line_of(source_dir / "src/battlefield/enemy_kinds.def", std::stoi(f.where.substr(file.size())))
                  .rfind("TAMSOVAR_ENEMY(enemy_goblin,", 0),
              0u)
        << f.where;
    EXPECT_NE(f.message.find("enemy_goblin asks for sprite"), std::string::npos) << f.message;
  }
  EXPECT_EQ(goblin, 1);
  // A name a room's code asks for, beyond the tables, is found by the scripted run.
  bool run_fault = false;
  for (auto& f : faults) run_fault |= f.message.find("the scripted run in") != std::string::npos;
  EXPECT_TRUE(run_fault);
}

TEST(content_check, a_regular_kind_in_no_wave_is_named_and_bosses_need_none) {
  std::string unbrought;
  for (const enemy_row* r : kinds_in_no_wave(enemy_rows())) unbrought += " " + std::string(r->name);
  EXPECT_EQ(unbrought, "") << "each regular kind needs a line in an area's wave (src/battlefield/wave_tables.cpp)";
  // Kinds that are in no table, as a newcomer's first row is: the regular one is named.
  const auto row = [](const char* name, bool boss) {
    return enemy_row{{name, &default_enemy::kind_def},
                     __FILE__,
                     __LINE__,
                     name,
                     nullptr,
                     60,
                     0,
                     1,
                     boss,
                     enemy_attack::melee,
                     0,
                     0,
                     false,
                     "spr_goblin_run",
                     "spr_goblin_death"};
  };
  const enemy_row stray = row("enemy_stray", false), stray_boss = row("enemy_stray_boss", true);
  const enemy_row* const kinds[] = {&enemy_goblin, &stray, &stray_boss};
  const auto missing = kinds_in_no_wave(kinds);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0], &stray);
}

TEST(content_check, a_missing_track_is_named) {
  asset_store silent;
  silent.palette = testing::shared_assets().palette;
  silent.build_atlas();
  const auto faults = check_content(silent, "no-such-folder");
  bool meadows = false;
  for (auto& f : faults) {
    meadows |= f.message == "area Mystic Meadows asks for sound 'bgm_meadows', which no .snd or .mus file defines";
    EXPECT_TRUE(f.where.empty()) << "no source tree, no line: " << f.where;
  }
  EXPECT_TRUE(meadows);
}

}  // namespace
}  // namespace tamsovar

namespace tamsovar {
namespace {

// The game itself, on content with faults, does not start: it names the faults and exits 1,
// where it once played on with invisible sprites.
TEST(content_check, the_game_refuses_to_start_on_content_with_faults) {
  testing::temp_dir d;
  const auto empty = d.path / "empty", broken = d.path / "broken";
  std::filesystem::create_directories(empty);
  std::filesystem::copy(TAMSOVAR_ASSET_DIR, broken, std::filesystem::copy_options::recursive);
  std::filesystem::remove(broken / "sprites" / "enemies.spr");
  struct row {
    const char* name;
    std::filesystem::path assets;
    const char* says;
  };
  const row rows[] = {
      {"an empty folder", empty, "asks for sprite"},
      {"a sprite file missing", broken, "enemy_goblin asks for sprite 'spr_goblin_run'"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto err = d.path / "err.txt";
    const std::string cmd = "TAMSOVAR_ASSETS=" + r.assets.string() + " " + TAMSOVAR_BINARY +
                            " --headless --frames 5 --save-dir " + (d.path / "save").string() + " 2>" +
                            err.string() + " >/dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string said = testing::slurp(err);
    EXPECT_TRUE(testing::has(said, r.says)) << said;
    EXPECT_TRUE(testing::has(said, "not starting")) << said;
    EXPECT_FALSE(std::filesystem::exists(d.path / "save" / "savegame.ini"));
  }
}

}  // namespace
}  // namespace tamsovar
