// The state record: every counter, level, setting and flag of the game, by name.
// The save file, the dump, the resets and the load-time limits all walk store_fields(), the
// one field table in store_fields.cpp. A new field takes two edits: its member here, with its
// default as the initialiser, and its row there (name, member, lifetime and limits, in the
// place the save file should hold it). Nothing else needs wiring; the tests check that every
// member has its row. A field that is saved (lifetime progress or run) also changes the save
// file's key list, which tests/state/save_file_test.cpp pins in `file_keys` so that no key
// moves or goes by accident: add its key there too, at the same place. The file's count line
// follows by itself, and save codes name their keys, so every code exported before the new
// field still imports, the field at its default (the frozen codes in
// tests/state/save_code_test.cpp check it).
#pragma once

#include <span>
#include <string>
#include <string_view>

#ifndef TAMSOVAR_VERSION
#error "TAMSOVAR_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace tamsovar {

struct store_record {
  double color_scheme = 1;
  double sfx_volume = 1;
  double bgm_volume = 1;
  double bonus_discord = 0;
  double auto_perk = 0;
  double ads_watched = 0;
  double show_healthbars = 0;
  double auto_upgrade = 0;
  double auto_guardian = 0;
  double auto_event = 0;
  double story_scene = 0;
  double tutorial = 0;
  double challenge_a = 0;
  double challenge_b = 2;
  double challenge_c = 5;
  double goal_mushroomslayer = 0;
  double lvl_mushroomslayer = 1;
  double goal_bossslayer = 0;
  double lvl_bossslayer = 1;
  double goal_survivor = 0;
  double lvl_survivor = 1;
  double goal_headshotking = 0;
  double lvl_headshotking = 1;
  double goal_bloodthirst = 0;
  double lvl_bloodthirst = 1;
  double goal_healer = 0;
  double lvl_healer = 1;
  double goal_shopaholic = 0;
  double lvl_shopaholic = 1;
  double goal_learning = 0;
  double lvl_learning = 1;
  double goal_itemmaster = 0;
  double lvl_itemmaster = 1;
  double perm_attack_speed = 1;
  double perm_attack_damage = 3;
  double perm_maxhp = 25;
  double perm_dodge_chance = 0;
  double perm_regen = 0;
  double perm_killgold = 0;
  double perm_critical_chance = 0;
  double perm_critical_multiplier = 1.25;
  double perm_defense = 0;
  double perm_lifesteal_chance = 0;
  double perm_lifesteal_amount = 1;
  double perm_luck = 0;
  double gems = 0;
  double max_gamespeed = 2;
  double cost_perm_attack_damage = 5;
  double lvl_perm_attack_damage = 1;
  double cost_perm_attack_speed = 5;
  double lvl_perm_attack_speed = 1;
  double cost_perm_max_health = 5;
  double lvl_perm_max_health = 1;
  double cost_perm_defense = 5;
  double lvl_perm_defense = 1;
  double cost_perm_critical_chance = 5;
  double lvl_perm_critical_chance = 1;
  double cost_perm_critical_multiplier = 5;
  double lvl_perm_critical_multiplier = 1;
  double cost_perm_regen = 5;
  double lvl_perm_regen = 1;
  double cost_perm_dodge = 5;
  double lvl_perm_dodge = 1;
  double cost_perm_lifesteal_chance = 5;
  double lvl_perm_lifesteal_chance = 1;
  double cost_perm_lifesteal_amount = 5;
  double lvl_perm_lifesteal_amount = 1;
  double cost_perm_killgold = 5;
  double lvl_perm_killgold = 1;
  double cost_perm_luck = 5;
  double lvl_perm_luck = 1;
  double cost_perm_gamespeed = 5;
  double lvl_perm_gamespeed = 1;
  double have_potion = 5;
  double have_mega_potion = 1;
  double have_focuspill = 3;
  double have_vampirefang = 3;
  double have_clover = 3;
  double have_chicken = 3;
  double have_lure = 0;
  double have_lampoil = 0;
  double have_salve = 0;
  double have_skullkeys = 0;
  double guardian_shiva_lvl = 0;
  double guardian_phoenix_lvl = 0;
  double guardian_ifrit_lvl = 0;
  double guardian_titan_lvl = 0;
  double guardian_djinn_lvl = 0;
  double guardian_bahamut_lvl = 0;
  double slot_2_unlocked = 0;
  double slot_3_unlocked = 0;
  double slot_4_unlocked = 0;
  double card_cost = 10;
  double card_slot_1 = 0;
  double card_slot_2 = 0;
  double card_slot_3 = 0;
  double card_slot_4 = 0;
  double card_inheritance = 0;
  double card_lvl_inheritance = 1;
  double card_heartpiece = 0;
  double card_lvl_heartpiece = 1;
  double card_mineshaft = 0;
  double card_lvl_mineshaft = 1;
  double card_orb = 0;
  double card_lvl_orb = 1;
  double card_critgold = 0;
  double card_lvl_critgold = 1;
  double card_rage = 0;
  double card_lvl_rage = 1;
  double card_supplydrop = 0;
  double card_lvl_supplydrop = 1;
  double card_axes = 0;
  double card_lvl_axes = 1;
  double card_evilcreed = 0;
  double card_lvl_evilcreed = 1;
  double card_mastery = 0;
  double card_lvl_mastery = 1;
  double best_stage = 1;
  double total_runs = 0;
  double enemies_slain = 0;
  double bosses_slain = 0;
  double gems_earned = 0;
  double gold_earned = 0;
  double total_upgrades = 0;
  double challenges_completed = 0;
  double code_mossel = 0;
  double code_brisk = 0;
  double code_tamer = 0;
  double code_glint = 0;
  double code_harborlight = 0;
  double code_moonwater = 0;
  double code_crane = 0;
  double code_pebbles = 0;
  double code_rustle = 0;
  double code_viper = 0;
  double code_ploughmeadow = 0;
  double code_kelp = 0;
  double code_sorrel = 0;
  double code_mulch = 0;
  double code_brambles = 0;
  double code_copperkettle = 0;
  double code_gondola = 0;
  double code_plume = 0;
  double code_saltmarsh = 0;
  double code_thistledown = 0;
  double gold = 0;
  double current_stage = 1;
  std::string current_area = "Mystic Meadows";
  double xp = 0;
  double next_level = 10;
  double level = 1;
  double enemy_base_level = 0;
  double tier = 3;
  double enemies_killed_run = 0;
  double gems_earned_run = 0;
  double attack_speed = 1;
  double attack_damage = 3;
  double maxhp = 25;
  double hp = 25;
  double attack_buffer_cap = 90;
  double dodge_chance = 0;
  double regen = 0;
  double killgold = 0;
  double critical_chance = 0;
  double critical_multiplier = 1.25;
  double defense = 0;
  double lifesteal_chance = 0;
  double lifesteal_amount = 1;
  double luck = 0;
  double fury = 0;
  double active_focus = 0;
  double active_lures = 0;
  double active_vampire = 0;
  double active_clover = 0;
  double active_slow = 0;
  double active_poison = 0;
  double active_lampoil = 0;
  double active_salve = 0;
  double cost_attack_damage = 5;
  double lvl_attack_damage = 1;
  double cost_attack_speed = 5;
  double lvl_attack_speed = 1;
  double cost_max_health = 5;
  double lvl_max_health = 1;
  double cost_defense = 5;
  double lvl_defense = 1;
  double cost_critical_chance = 5;
  double lvl_critical_chance = 1;
  double cost_critical_multiplier = 5;
  double lvl_critical_multiplier = 1;
  double cost_regen = 5;
  double lvl_regen = 1;
  double cost_dodge = 5;
  double lvl_dodge = 1;
  double cost_lifesteal_chance = 5;
  double lvl_lifesteal_chance = 1;
  double cost_lifesteal_amount = 5;
  double lvl_lifesteal_amount = 1;
  double cost_killgold = 5;
  double lvl_killgold = 1;
  double cost_luck = 5;
  double lvl_luck = 1;
  double perk_lvl_brawn = 0;
  double perk_lvl_toughskin = 0;
  double perk_lvl_swift = 0;
  double perk_lvl_mended = 0;
  double perk_lvl_ironwalls = 0;
  double perk_lvl_sharpshooter = 0;
  double perk_lvl_miner = 0;
  double perk_lvl_evader = 0;
  double perk_lvl_snakeeyes = 0;
  double perk_lvl_wisdom = 0;
  double perk_lvl_sacrifice = 0;
  double perk_lvl_sideweapon = 0;
  double perk_lvl_dailygold = 0;
  double perk_lvl_plunderer = 0;
  double perk_lvl_frostblade = 0;
  double perk_lvl_pinata = 0;
  double boss_ready = 9;
  double current_tab = 0;
  double shiva_ready = 0;
  double phoenix_ready = 0;
  double ifrit_ready = 0;
  double titan_ready = 0;
  double djinn_ready = 0;
  double bahamut_ready = 0;
  std::string last_stage = "";
  std::string second_last_stage = "";
  double bloodmoon = 0;
  double code_marrow = 0;
  // The stage whose start-of-stage changes (the area step, the card and perk effects) the
  // record already holds, so a game started again in the middle of that stage does not apply
  // them a second time. A file from before this key loads 0: the stage start applies them.
  double stage_prepared = 0;

  // Volatile: reset by reset_progress, never saved, so every start begins from the default.
  double game_speed = 1;
  double gem_chest_cooldown = 0;
  double show_rating = 0;
  double shiva_readytime = 240;
  double phoenix_readytime = 270;
  double ifrit_readytime = 300;
  double titan_readytime = 280;
  double djinn_readytime = 310;
  double bahamut_readytime = 350;

  // Start: set only by the game-start sequence.
  double devMode = 0;
  double hold_dev = 0;
  std::string version = "version " TAMSOVAR_VERSION;  // the project's version, from CMake
};

enum class field_life { progress, run, volatile_, start };

// What a loaded number may be. A value outside is either clamped into the range (amounts,
// levels, prices, stats) or replaced by the field's default (choices such as a colour scheme
// or a card id, where a neighbouring value would mean something else).
struct field_limits {
  double min = -1e300, max = 1e300;
  bool whole = false;              // whole numbers only: a fraction is cut towards the minimum
  bool not_below_default = false;  // prices and permanent bases never fall below their start
  bool default_outside = false;    // outside the range (or a fraction): back to the default
};

struct store_field {
  std::string_view name;
  double store_record::*number = nullptr;     // set for numeric fields
  std::string store_record::*text = nullptr;  // set for the text fields
  field_life life = field_life::progress;
  field_limits limits{};  // numeric fields only
};

// Every field of the record, in save-file order, then the volatile and start fields.
std::span<const store_field> store_fields();
const store_field* find_store_field(std::string_view name);

// Brings one number within its field's limits (a value that is not finite becomes the
// default).
double limit_field_value(const store_field& f, double v);
// Brings every number of the record within its field's limits. Every load of a save goes
// through this, whatever the file's form. Returns how many fields it changed.
int apply_field_limits(store_record& s);

}  // namespace tamsovar
