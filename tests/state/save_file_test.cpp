// The save file: every saved field comes back exactly, the file has its fixed keys in their
// fixed order, damaged files load without harm, and a failed save leaves the old file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "state/resets.h"
#include "state/save_file.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using testing::test_game;

// Reads the raw bytes, so two calls can show that a file stayed exactly the same, line endings
// included. A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces whatever the file held. Binary mode keeps the \r\n of the damaged-file cases as written
// on every platform, and the stream closes on return, so a load straight afterwards sees the whole
// text.
void spit(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// The two lifetimes a save carries. Fields of any other lifetime are expected at their defaults
// after a load.
bool saved(const store_field& f) { return f.life == field_life::progress || f.life == field_life::run; }

// The keys of the file, in the order it holds them.
const char* const file_keys =
    "color_scheme sfx_volume bgm_volume bonus_discord auto_perk ads_watched show_healthbars auto_upgrade "
    "auto_guardian auto_event story_scene tutorial challenge_a challenge_b challenge_c "
    "goal_mushroomslayer lvl_mushroomslayer goal_bossslayer lvl_bossslayer goal_survivor lvl_survivor "
    "goal_headshotking lvl_headshotking goal_bloodthirst lvl_bloodthirst goal_healer lvl_healer "
    "goal_shopaholic lvl_shopaholic goal_learning lvl_learning goal_itemmaster lvl_itemmaster "
    "perm_attack_speed perm_attack_damage perm_maxhp perm_dodge_chance perm_regen perm_killgold "
    "perm_critical_chance perm_critical_multiplier perm_defense perm_lifesteal_chance "
    "perm_lifesteal_amount perm_luck gems max_gamespeed cost_perm_attack_damage lvl_perm_attack_damage "
    "cost_perm_attack_speed lvl_perm_attack_speed cost_perm_max_health lvl_perm_max_health "
    "cost_perm_defense lvl_perm_defense cost_perm_critical_chance lvl_perm_critical_chance "
    "cost_perm_critical_multiplier lvl_perm_critical_multiplier cost_perm_regen lvl_perm_regen "
    "cost_perm_dodge lvl_perm_dodge cost_perm_lifesteal_chance lvl_perm_lifesteal_chance "
    "cost_perm_lifesteal_amount lvl_perm_lifesteal_amount cost_perm_killgold lvl_perm_killgold "
    "cost_perm_luck lvl_perm_luck cost_perm_gamespeed lvl_perm_gamespeed have_potion have_mega_potion "
    "have_focuspill have_vampirefang have_clover have_chicken have_lure have_lampoil have_salve "
    "have_skullkeys guardian_shiva_lvl guardian_phoenix_lvl guardian_ifrit_lvl guardian_titan_lvl "
    "guardian_djinn_lvl guardian_bahamut_lvl slot_2_unlocked slot_3_unlocked slot_4_unlocked card_cost "
    "card_slot_1 card_slot_2 card_slot_3 card_slot_4 card_inheritance card_lvl_inheritance "
    "card_heartpiece card_lvl_heartpiece card_mineshaft card_lvl_mineshaft card_orb card_lvl_orb "
    "card_critgold card_lvl_critgold card_rage card_lvl_rage card_supplydrop card_lvl_supplydrop "
    "card_axes card_lvl_axes card_evilcreed card_lvl_evilcreed card_mastery card_lvl_mastery best_stage "
    "total_runs enemies_slain bosses_slain gems_earned gold_earned total_upgrades challenges_completed "
    "code_mossel code_brisk code_tamer code_glint code_harborlight code_moonwater code_crane code_pebbles "
    "code_rustle code_viper code_ploughmeadow code_kelp code_sorrel code_mulch code_brambles "
    "code_copperkettle code_gondola code_plume code_saltmarsh code_thistledown gold current_stage "
    "current_area xp next_level level enemy_base_level tier enemies_killed_run gems_earned_run "
    "attack_speed attack_damage maxhp hp attack_buffer_cap dodge_chance regen killgold critical_chance "
    "critical_multiplier defense lifesteal_chance lifesteal_amount luck fury active_focus active_lures "
    "active_vampire active_clover active_slow active_poison active_lampoil active_salve "
    "cost_attack_damage lvl_attack_damage cost_attack_speed lvl_attack_speed cost_max_health "
    "lvl_max_health cost_defense lvl_defense cost_critical_chance lvl_critical_chance "
    "cost_critical_multiplier lvl_critical_multiplier cost_regen lvl_regen cost_dodge lvl_dodge "
    "cost_lifesteal_chance lvl_lifesteal_chance cost_lifesteal_amount lvl_lifesteal_amount cost_killgold "
    "lvl_killgold cost_luck lvl_luck perk_lvl_brawn perk_lvl_toughskin perk_lvl_swift perk_lvl_mended "
    "perk_lvl_ironwalls perk_lvl_sharpshooter perk_lvl_miner perk_lvl_evader perk_lvl_snakeeyes "
    "perk_lvl_wisdom perk_lvl_sacrifice perk_lvl_sideweapon perk_lvl_dailygold perk_lvl_plunderer "
    "perk_lvl_frostblade perk_lvl_pinata boss_ready current_tab shiva_ready phoenix_ready ifrit_ready "
    "titan_ready djinn_ready bahamut_ready last_stage second_last_stage bloodmoon saltmarsh code_marrow stage_prepared ";

// Splits on any run of whitespace, so the blank that ends file_keys adds no empty word. The blank
// at the end of each of its literals matters: without it the last key of one line and the first of
// the next would join into one word.
std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// One game saves and a second, fresh one loads from the same folder, so a value can only match by
// having gone through the file.
TEST(save_file, every_saved_field_comes_back_after_a_restart) {
  for (double bloodmoon : {1.0, 2.0}) {
    SCOPED_TRACE(bloodmoon);
    test_game before;
    store_record& s = before->store;
    double i = 1;
    for (const auto& f : store_fields()) {
      // fractions that need all seventeen digits to come back the same, where the field
      // takes fractions, and a different whole number in range for every other one
      if (f.number) {
        // The number of whole values in the range, at most a million. A whole field limited to
        // 0..1 has a span of 2, so i = 3 gives 0 + fmod(3, 2) = 1 and i = 4 gives 0.
        const field_limits& l = f.limits;
        const double span = std::min(l.max - l.min + 1, 1e6);
        // 0.1 + 0.2 is not the double nearest 0.3 but 0.30000000000000004, so a writer that rounds
        // to fewer digits is caught. The value is limited before the save, so limits applied on
        // loading have nothing left to change.
        s.*f.number = limit_field_value(f, l.whole ? l.min + std::fmod(i, span) : i * (0.1 + 0.2) + 7);
        ++i;
      } else {
        // The leading and doubled blanks catch a reader that trims or collapses text, and the
        // field's name catches two texts that were swapped.
        s.*f.text = "  text with  spaces " + std::string(f.name);
      }
    }
    // These replace what the loop gave and do not pass through limit_field_value, so each must
    // already lie within its field's limits.
    s.lvl_perm_attack_speed = 7;
    s.active_lampoil = 1234.75;
    s.titan_ready = 0.1 + 0.2;
    s.bloodmoon = bloodmoon;
    s.code_marrow = 1;
    s.current_area = "Mystic Meadows";
    s.gold = 1e15;
    // EXPECT_EQ compares with ==, for which -0.0 equals 0, so this asks that a negative zero be
    // read back as a zero, whatever its sign.
    s.gems = -0.0;
    ASSERT_TRUE(save_game(*before));

    test_game after;
    after->storage.set_dir(before.dir.path);
    load_game(*after);
    const store_record fresh{};
    for (const auto& f : store_fields()) {
      // The loop above filled the unsaved fields too. One that leaked into the file would come
      // back with its filled value instead of the default expected here.
      const store_record& want = saved(f) ? s : fresh;
      if (f.number) {
        EXPECT_EQ(after->store.*f.number, want.*f.number) << f.name;
      } else {
        EXPECT_EQ(after->store.*f.text, want.*f.text) << f.name;
      }
    }
    EXPECT_EQ(after->store.game_speed, 1);  // volatile: never in the file
  }
}

// The file is read back line by line without the game's own loader, so this pins the written form
// itself: the count line, the section line, then nothing but key=value lines.
TEST(save_file, a_save_replaces_the_file_with_its_keys_in_their_order) {
  test_game tg;
  // an old file with junk in it: none of it may outlive the next save
  spit(tg.dir.path / "savegame.ini", "[other]\nx=1\n[save1]\nzzz=4\ngold=1\ngold=2\n");
  tg->store.code_saltmarsh = 1;
  tg->store.current_area = "Dead Forest";
  ASSERT_TRUE(save_game(*tg));
  std::istringstream file(slurp(tg.dir.path / "savegame.ini"));
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "; " + std::to_string(words(file_keys).size()) + " keys");  // survives any cut
  std::getline(file, line);
  EXPECT_EQ(line, "[save1]");
  std::vector<std::string> keys;
  std::string saltmarsh, area;
  while (std::getline(file, line)) {
    const auto eq = line.find('=');
    // A blank line or a second section header has no equals sign and ends the test here, before
    // npos could be used as a position below.
    ASSERT_NE(eq, std::string::npos) << line;
    keys.push_back(line.substr(0, eq));
    if (keys.back() == "saltmarsh") saltmarsh = line.substr(eq + 1);
    if (keys.back() == "current_area") area = line.substr(eq + 1);
  }
  // Compares content, order and number at once: a leftover zzz, a repeated gold or a moved key all
  // fail. A newly saved field needs its key in file_keys, at the place where the save writes it.
  EXPECT_EQ(keys, words(file_keys));
  EXPECT_EQ(saltmarsh, "1");  // the second copy of the flag
  // Text values are written inside double quotes, numbers bare.
  EXPECT_EQ(area, "\"Dead Forest\"");
}

// Only the extra copy is in this file, without the code_saltmarsh key, so the flag has to stay at
// its default.
TEST(save_file, the_second_saltmarsh_copy_is_never_read) {
  test_game tg;
  spit(tg.dir.path / "savegame.ini", "[save1]\nsaltmarsh=1\n");
  load_game(*tg);
  EXPECT_EQ(tg->store.code_saltmarsh, 0);
}

// Gold is 17 before each load. A result of 17 therefore means the damaged value was passed over
// and the field left alone, not reset to a default.
TEST(save_file, damaged_files_load_without_harm) {
  struct row {
    const char* name;
    std::string text;  // empty: no file at all
    double gold;       // what gold holds afterwards (it was 17)
  };
  // 1,048,576 nines: valid digits, but far beyond the largest double of about 1.8e308, so the
  // value must be refused like 1e999.
  const std::string big(1 << 20, '9');
  std::string junk;
  // As 37 is odd, 256 steps reach every byte value once (0, 37, 74 and so on, wrapping at 256),
  // and 512 steps reach each twice. Zero bytes and line breaks are among them, which is why the
  // row using this puts its gold key after a line break of its own.
  for (int b = 0; b < 512; ++b) junk += static_cast<char>((b * 37) & 0xff);
  const row rows[] = {
      {"no file", "", 17},
      {"no section line", "gold=5\n", 5},
      {"another section", "[save2]\ngold=5\n", 17},
      {"unknown keys", "[save1]\nnot_a_field=3\n=4\ngold=5\n", 5},
      {"duplicate keys: the last wins", "[save1]\ngold=5\ngold=6\n", 6},
      {"nan", "[save1]\ngold=nan\n", 17},
      {"inf", "[save1]\ngold=inf\n", 17},
      {"negative inf", "[save1]\ngold=-inf\n", 17},
      {"empty", "[save1]\ngold=\n", 17},
      {"not a number", "[save1]\ngold=abc\n", 17},
      {"number then junk", "[save1]\ngold=12abc\n", 17},
      {"out of range", "[save1]\ngold=1e999\n", 17},
      {"binary junk", "[save1]\n" + junk + "\ngold=5\n", 5},
      {"a megabyte line", "[save1]\ngold=" + big + "\nxp=4\n", 17},
      {"no trailing newline", "[save1]\ngold=5", 5},
      {"crlf line endings", "[save1]\r\ngold=5\r\ncurrent_area=\"Dead Forest\"\r\n", 5},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    test_game tg;
    if (!r.text.empty()) spit(tg.dir.path / "savegame.ini", r.text);
    tg->store.gold = 17;
    load_game(*tg);
    EXPECT_EQ(tg->store.gold, r.gold);
    // Checked for every number, not just gold, since damage meant for one key must not leave a nan
    // or an infinity in another.
    for (const auto& f : store_fields()) {
      EXPECT_TRUE(!f.number || std::isfinite(tg->store.*f.number)) << f.name;
    }
  }
  // The table compares gold alone, so text gets its own check: the \r after the closing quote must
  // not end up in the area name, and a last line without a line break still counts.
  test_game tg;
  spit(tg.dir.path / "savegame.ini", "[save1]\r\ncurrent_area=\"Dead Forest\"\r\nxp=4");
  load_game(*tg);
  EXPECT_EQ(tg->store.current_area, "Dead Forest");
  EXPECT_EQ(tg->store.xp, 4);
}

TEST(save_file, a_save_that_cannot_be_written_leaves_the_old_file_and_the_game_running) {
  for (bool folder_is_a_file : {true, false}) {
    SCOPED_TRACE(folder_is_a_file ? "the save folder is a file" : "the temporary file cannot be made");
    test_game tg;
    // An empty room is enough to let the game run frames after the failed save.
    tg->add_room("rm_a", [](game&) {});
    tg->start("rm_a");
    std::string old_text;
    if (folder_is_a_file) {
      // root ignores permissions; a file where the folder should be stops everyone
      spit(tg.dir.path / "blocked", "not a folder");
      // Nothing can be created beneath a regular file, so this pass has no earlier save to
      // compare, and old_text stays empty.
      tg->storage.set_dir(tg.dir.path / "blocked");
    } else {
      tg->store.gems = 40;
      ASSERT_TRUE(save_game(*tg));
      old_text = slurp(tg.dir.path / "savegame.ini");
      // A directory already holds the temporary name, so the save fails there and must not have
      // touched the good file with 40 gems.
      std::filesystem::create_directory(temporary_path(tg.dir.path / "savegame.ini"));
    }
    tg->store.gems = 99;
    EXPECT_FALSE(save_game(*tg));
    tg.run(3);
    // A failed save does not roll the record back: the 99 gems stay in memory for a later try.
    EXPECT_EQ(tg->store.gems, 99);
    if (!folder_is_a_file) {
      EXPECT_EQ(slurp(tg.dir.path / "savegame.ini"), old_text);
      // remove takes a directory only when it is empty, so this also relies on the failed save
      // having left nothing inside.
      std::filesystem::remove(temporary_path(tg.dir.path / "savegame.ini"));
      EXPECT_TRUE(save_game(*tg));  // the next save, once it can, writes as usual
      // Cleared first, so the 99 can only come from the file.
      tg->store.gems = 0;
      load_game(*tg);
      EXPECT_EQ(tg->store.gems, 99);
    }
  }
}

TEST(save_file, erasing_progress_then_saving_keeps_the_recorded_run) {
  test_game tg;
  store_record& s = tg->store;
  s.gems = 500, s.story_scene = 1, s.tutorial = 7, s.card_orb = 2;
  s.current_stage = 14, s.gold = 300, s.maxhp = 60, s.current_area = "Dead Forest";
  // Clears the progress fields and leaves those of the run, so the save after it holds both: gems
  // back at 0, but stage 14 with its 300 gold.
  reset_progress(s);
  ASSERT_TRUE(save_game(*tg));
  test_game next;
  next->storage.set_dir(tg.dir.path);
  // Set to a value the file does not hold, so the 14 below must have been loaded.
  next->store.current_stage = 0;
  load_game(*next);
  EXPECT_EQ(next->store.gems, 0);
  EXPECT_EQ(next->store.story_scene, 0);
  EXPECT_EQ(next->store.tutorial, 0);
  EXPECT_EQ(next->store.card_orb, 0);
  EXPECT_EQ(next->store.current_stage, 14);
  EXPECT_EQ(next->store.gold, 300);
  EXPECT_EQ(next->store.maxhp, 60);
  EXPECT_EQ(next->store.current_area, "Dead Forest");
}

}  // namespace
}  // namespace tamsovar
