// The built game on saves of a long career: stacked lures, the three-way event setting,
// prices and ceilings in the hundreds of billions, Bahamut beside locked guardians and a
// challenge at level 200. Each case writes the save, plays a few taps and reads the dump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "test_support.h"

namespace tamsovar {
namespace {

using testing::slurp;

// The first number written under this key (a store field, in a dump or a save file).
double number_in(const std::string& text, const std::string& name, const std::string& sep = "\": ") {
  const std::string key = "\"" + name + sep;
  const size_t at = text.find(key);
  return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + key.size(), nullptr);
}
double saved(const std::string& file, const std::string& name) {
  const size_t at = file.find("\n" + name + "=");
  return at == std::string::npos ? NAN : std::strtod(file.c_str() + at + name.size() + 2, nullptr);
}

int count_kind(const std::string& dump, const std::string& kind) {
  int n = 0;
  const std::string key = "{\"kind\": \"" + kind + "\"";
  for (size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1)) ++n;
  return n;
}

struct career {
  testing::temp_dir d;
  // Writes the save, starts the game in `room` and runs `frames` frames of `input`; the dump.
  std::string play(const std::string& keys, const char* room, int frames, const std::string& input = "") {
    const auto save = d.path / "save";
    std::filesystem::create_directories(save);
    std::ofstream(save / "savegame.ini") << "[save1]\nstory_scene=1\n" << keys;
    std::ofstream(d.path / "input.txt") << input;
    const auto dump = d.path / "dump.json";
    const int rc = testing::run_binary("--headless --ads none --seed 3 --room " + std::string(room) + " --frames " +
                                       std::to_string(frames) + " --input " + (d.path / "input.txt").string() +
                                       " --save-dir " + save.string() + " --dump " + dump.string());
    EXPECT_EQ(rc, 0);
    return slurp(dump);
  }
  std::string save_file() const { return slurp(d.path / "save" / "savegame.ini"); }
};

// A wave answers every lure stacked: 40 lures used are 120 charges, and stage 2 of the first
// area then brings 15 + 2 x 120 Mushkins. The stacked count loses one for the stage.
TEST(large_values_e2e, a_wave_brings_what_the_table_says_for_every_stacked_lure) {
  career c;
  const std::string dump =
      c.play("current_stage=2\ncurrent_area=\"Mystic Meadows\"\nactive_lures=120\n", "rm_maingame", 160);
  EXPECT_EQ(count_kind(dump, "enemy_mushroom"), 15 + 2 * 120);
  EXPECT_EQ(number_in(dump, "active_lures"), 119);
}

// The event setting has three states, and a restart keeps each of them.
TEST(large_values_e2e, the_auto_event_setting_keeps_all_three_states) {
  for (double v : {0.0, 1.0, 2.0}) {
    career c;
    const std::string dump = c.play("auto_event=" + std::to_string(static_cast<int>(v)) + "\n", "rm_menu_home", 5);
    EXPECT_EQ(number_in(dump, "auto_event"), v);
    EXPECT_EQ(saved(c.save_file(), "auto_event"), v);
  }
  career c;
  EXPECT_EQ(number_in(c.play("auto_event=3\n", "rm_menu_home", 5), "auto_event"), 0);  // no fourth state
}

std::string tap(int frame, int x, int y) { return testing::tap(frame, x, y); }

// Money equal to the price buys at every size, and a ceiling at its exact value is reached.
TEST(large_values_e2e, prices_and_ceilings_hold_exactly_at_a_long_careers_values) {
  struct row {
    const char* what;
    std::string keys;
    const char* room;
    int x, y;  // the button tapped
    const char* field;
    double after;  // the field after the tap
    const char* money;
    double money_after;
  };
  const std::string run = "current_stage=2\ncurrent_area=\"Mystic Meadows\"\nhp=1e9\nmaxhp=1e9\n";
  const row rows[] = {
      {"gold equal to a 2e11 Attack Damage price", run + "gold=2e11\ncost_attack_damage=2e11\n", "rm_maingame",
       122, 642, "lvl_attack_damage", 2, "gold", 0},
      {"gold equal to a 1e11 Attack Damage price", run + "gold=1e11\ncost_attack_damage=1e11\n", "rm_maingame",
       122, 642, "lvl_attack_damage", 2, "gold", 0},
      {"Max Health at its ceiling of 999999999999999",
       "current_stage=2\ncurrent_area=\"Mystic Meadows\"\nhp=999999999999999\nmaxhp=999999999999999\ngold=1e15\n",
       "rm_maingame", 122, 670, "maxhp", 999999999999999, "gold", 1e15},
      {"gems equal to a permanent upgrade's price at level 300,000",
       "gems=2.5e11\ncost_perm_attack_damage=2.5e11\nlvl_perm_attack_damage=300000\n", "rm_menu_upgrades", 0, 0,
       "lvl_perm_attack_damage", 300001, "gems", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    career c;
    int x = r.x, y = r.y;
    if (x == 0) {  // find the button on the screen first
      const std::string look = c.play(r.keys, r.room, 5);
      const size_t at = look.find("{\"kind\": \"btn_perm_attackdamage\"");
      ASSERT_NE(at, std::string::npos);
      x = static_cast<int>(number_in(look.substr(at), "x"));
      y = static_cast<int>(number_in(look.substr(at), "y"));
    }
    const std::string dump = c.play(r.keys, r.room, 30, tap(20, x, y));
    EXPECT_EQ(number_in(dump, r.field), r.after);
    EXPECT_EQ(number_in(dump, r.money), r.money_after);
  }
}

// Bahamut's ice carries Shiva's level and its fire Ifrit's: with both still locked the song
// strikes for nothing, whatever Bahamut's own level. A Knight who cannot hurt anything stands
// in a wave that the song, at Bahamut's level 40, would otherwise cut down.
TEST(large_values_e2e, bahamut_beside_locked_guardians_strikes_for_their_level) {
  struct row {
    const char* what;
    std::string levels;
    bool kills;
  };
  const row rows[] = {{"Shiva and Ifrit locked", "guardian_shiva_lvl=0\nguardian_ifrit_lvl=0\n", false},
                      {"Shiva and Ifrit at 40", "guardian_shiva_lvl=40\nguardian_ifrit_lvl=40\n", true}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    career c;
    const std::string dump = c.play(
        "current_stage=2\ncurrent_area=\"Mystic Meadows\"\nattack_damage=0\nhp=1e9\nmaxhp=1e9\n"
        "auto_guardian=1\nguardian_bahamut_lvl=40\nbahamut_ready=350\n" +
            r.levels,
        "rm_maingame", 900);
    EXPECT_EQ(number_in(dump, "enemies_killed_run") > 0, r.kills) << number_in(dump, "enemies_killed_run");
  }
}

// A challenge's goal and its counter/goal line are plain whole numbers: at level 200 the
// Mushroom Slayer asks for 1020, not 1.02K.
TEST(large_values_e2e, challenge_texts_give_the_goal_in_whole_figures) {
  career c;
  const std::string dump =
      c.play("challenge_a=0\nlvl_mushroomslayer=200\ngoal_mushroomslayer=500\n", "rm_menu_home", 5);
  EXPECT_TRUE(testing::has(dump, "Mushroom Slayer\\nSlay 1020 Mushkins\\nLevel 200 - 500/1020")) << dump;
}

}  // namespace
}  // namespace tamsovar
