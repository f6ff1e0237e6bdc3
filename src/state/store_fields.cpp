/*
 * Ties each listed member of store_record to a text name, a lifetime and the limits its value must
 * keep, in one table that the functions below walk. find_store_field turns a name into a row,
 * limit_field_value works out what a number becomes under a row's limits, and apply_field_limits
 * runs that over a whole record and writes back what differs. A row points at either a number or a
 * text, and only numbers are limited. Defaults come from a freshly built store_record, so changing
 * one there also moves the lower bound of a field that may not fall below its default.
 */
#include "state/store.h"

#include <algorithm>
#include <cmath>

namespace tamsovar {
namespace {

using enum field_life;

// The limits a loaded value must keep, by the kind of thing a field holds. Amounts stop at
// a thousand million million: whole numbers are still exact there, and the shortest money
// text ("1000000G") still fits its place on the screen.
constexpr double most = 1e15;
// Shares its name with the text member store_record::last_stage but is unrelated to it: the row
// reaches the member through &store_record::, so the two do not clash. Both stage limits below
// stop here, so a loaded stage of 2e6 becomes 1e6.
constexpr double last_stage = 1e6;  // far past any run, and its payout stays a plain number

// Sets nothing, so the bounds and switches are the ones field_limits itself starts with. T also
// gives it to text rows, where it only fills the place, since apply_field_limits passes over them.
constexpr field_limits any{};
// The same rule as choice(0, 1). A 2 or a 0.5 gives the field's default; clamping or rounding down
// would instead turn a damaged value into a definite on or off.
constexpr field_limits flag{.min = 0, .max = 1, .whole = true, .default_outside = true};
// For numbers that stand for one of a few options, where the nearest valid number would be a
// different option and no better a guess. With choice(1, 4), 3 is kept, while 5 and 2.5 both give
// the field's default rather than 4 and 2. Both ends are allowed values.
constexpr field_limits choice(double lo, double hi) {
  return {.min = lo, .max = hi, .whole = true, .default_outside = true};
}
// Fractions are dropped downwards and the ends are clamped: 12.8 becomes 12, -5 becomes 0 and 2e15
// becomes 1e15.
constexpr field_limits amount{.min = 0, .max = most, .whole = true};  // gems, items, kills, levels from 0
// Differs from amount only in keeping fractions, so 12.8 stays 12.8. Use it where a part of a unit
// has meaning; amount would cut such a value down at every pass.
constexpr field_limits measure{.min = 0, .max = most};                // stats, timers, charges, goals
// For levels that start at 1: a loaded 0 or 0.5 becomes 1, and 4.9 becomes 4. Levels that may be
// 0, such as the guardians' and the perks', use amount instead.
constexpr field_limits level{.min = 1, .max = most, .whole = true};
// Keeps maxhp, next_level and attack_buffer_cap from being zero or negative. Fractions stay, so
// 1.5 is kept and 0.5 is raised to 1.
constexpr field_limits at_least_one{.min = 1, .max = most};
// Has the same numbers as at_least_one but its own name, so that either rule can change without
// moving the other.
constexpr field_limits multiplier{.min = 1, .max = most};  // a critical hit is never weaker
// Clamps at both ends and keeps fractions: 130 becomes 100 and 62.5 stays.
constexpr field_limits meter{.min = 0, .max = 100};
// A stage is never 0 under this limit: 0.5 rounds down to 0 and is then raised to 1. current_stage
// and best_stage use it.
constexpr field_limits stage{.min = 1, .max = last_stage, .whole = true};
// Differs from stage only in letting 0 through, which stage_prepared needs as a value apart from
// every real stage. With the stage limit, a loaded 0 would turn into stage 1.
constexpr field_limits stage_or_none{.min = 0, .max = last_stage, .whole = true};
// Prices and the permanent bases only ever rise from their defaults.
constexpr field_limits price{.min = 0, .max = most, .whole = true, .not_below_default = true};
// Like price, but with a ceiling of 500, so a loaded card_cost of 900 becomes 500. The record's
// default for card_cost has to stay at or below 500, because that default is the lower end of the
// range.
constexpr field_limits card_price{.min = 0, .max = 500, .whole = true, .not_below_default = true};
// The lower end is whichever is higher, 0 or the field's default. If a default were 5, a loaded 3
// would become 5 and a loaded 7.5 would stay, as fractions are allowed.
constexpr field_limits base_stat{.min = 0, .max = most, .not_below_default = true};
// The minimum of 1 matters only if the record's default is lower than that; otherwise the default
// is the floor. Either way perm_maxhp cannot load as zero.
constexpr field_limits base_health{.min = 1, .max = most, .not_below_default = true};
// As with multiplier, nothing below 1 gets through, and a default above 1 raises that floor
// further.
constexpr field_limits base_multiplier{.min = 1, .max = most, .not_below_default = true};
// Not whole, so a cap such as 2.5 is kept; 7 becomes 5. The default of max_gamespeed must lie
// within 5 for the range to hold.
constexpr field_limits speed_cap{.min = 1, .max = 5, .not_below_default = true};

// Makes a row for a number and leaves the text pointer null. The functions below tell the two
// sorts of row apart by whether number is null, so a row must have exactly one of the pointers
// set. The pointer's type makes the compiler refuse a text member here.
constexpr auto N = [](std::string_view n, double store_record::*m, field_life l, field_limits lim) {
  return store_field{n, m, nullptr, l, lim};
};
// Makes a row for a text and leaves the number pointer null, which is what makes
// apply_field_limits skip it. It takes no limits, as there is no check on text here.
constexpr auto T = [](std::string_view n, std::string store_record::*m, field_life l) {
  return store_field{n, nullptr, m, l, any};
};

// The name is the key for lookups and is written apart from the member pointer, so the compiler
// does not notice if the two disagree: check both when copying a row. Names must be unique,
// because find_store_field stops at the first match. A row's lifetime is its own entry and does
// not follow from its place: code_marrow is progress though it stands among run rows. A new number
// also needs a limit chosen by how it should fail: choice or flag falls back to the default, the
// others move to the nearest bound.
const store_field fields[] = {
    N("color_scheme", &store_record::color_scheme, progress, choice(1, 4)),
    N("sfx_volume", &store_record::sfx_volume, progress, flag),
    N("bgm_volume", &store_record::bgm_volume, progress, flag),
    N("bonus_discord", &store_record::bonus_discord, progress, flag),
    N("auto_perk", &store_record::auto_perk, progress, flag),
    N("ads_watched", &store_record::ads_watched, progress, amount),
    N("show_healthbars", &store_record::show_healthbars, progress, flag),
    N("auto_upgrade", &store_record::auto_upgrade, progress, flag),
    N("auto_guardian", &store_record::auto_guardian, progress, flag),
    N("auto_event", &store_record::auto_event, progress, choice(0, 2)),  // manual, accept, deny
    N("story_scene", &store_record::story_scene, progress, flag),
    N("tutorial", &store_record::tutorial, progress, choice(0, 7)),
    N("challenge_a", &store_record::challenge_a, progress, choice(0, 8)),
    N("challenge_b", &store_record::challenge_b, progress, choice(0, 8)),
    N("challenge_c", &store_record::challenge_c, progress, choice(0, 8)),
    N("goal_mushroomslayer", &store_record::goal_mushroomslayer, progress, measure),
    N("lvl_mushroomslayer", &store_record::lvl_mushroomslayer, progress, level),
    N("goal_bossslayer", &store_record::goal_bossslayer, progress, measure),
    N("lvl_bossslayer", &store_record::lvl_bossslayer, progress, level),
    N("goal_survivor", &store_record::goal_survivor, progress, measure),
    N("lvl_survivor", &store_record::lvl_survivor, progress, level),
    N("goal_headshotking", &store_record::goal_headshotking, progress, measure),
    N("lvl_headshotking", &store_record::lvl_headshotking, progress, level),
    N("goal_bloodthirst", &store_record::goal_bloodthirst, progress, measure),
    N("lvl_bloodthirst", &store_record::lvl_bloodthirst, progress, level),
    N("goal_healer", &store_record::goal_healer, progress, measure),
    N("lvl_healer", &store_record::lvl_healer, progress, level),
    N("goal_shopaholic", &store_record::goal_shopaholic, progress, measure),
    N("lvl_shopaholic", &store_record::lvl_shopaholic, progress, level),
    N("goal_learning", &store_record::goal_learning, progress, measure),
    N("lvl_learning", &store_record::lvl_learning, progress, level),
    N("goal_itemmaster", &store_record::goal_itemmaster, progress, measure),
    N("lvl_itemmaster", &store_record::lvl_itemmaster, progress, level),
    N("perm_attack_speed", &store_record::perm_attack_speed, progress, base_stat),
    N("perm_attack_damage", &store_record::perm_attack_damage, progress, base_stat),
    N("perm_maxhp", &store_record::perm_maxhp, progress, base_health),
    N("perm_dodge_chance", &store_record::perm_dodge_chance, progress, base_stat),
    N("perm_regen", &store_record::perm_regen, progress, base_stat),
    N("perm_killgold", &store_record::perm_killgold, progress, base_stat),
    N("perm_critical_chance", &store_record::perm_critical_chance, progress, base_stat),
    N("perm_critical_multiplier", &store_record::perm_critical_multiplier, progress, base_multiplier),
    N("perm_defense", &store_record::perm_defense, progress, base_stat),
    N("perm_lifesteal_chance", &store_record::perm_lifesteal_chance, progress, base_stat),
    N("perm_lifesteal_amount", &store_record::perm_lifesteal_amount, progress, base_stat),
    N("perm_luck", &store_record::perm_luck, progress, base_stat),
    N("gems", &store_record::gems, progress, amount),
    N("max_gamespeed", &store_record::max_gamespeed, progress, speed_cap),
    N("cost_perm_attack_damage", &store_record::cost_perm_attack_damage, progress, price),
    N("lvl_perm_attack_damage", &store_record::lvl_perm_attack_damage, progress, level),
    N("cost_perm_attack_speed", &store_record::cost_perm_attack_speed, progress, price),
    N("lvl_perm_attack_speed", &store_record::lvl_perm_attack_speed, progress, level),
    N("cost_perm_max_health", &store_record::cost_perm_max_health, progress, price),
    N("lvl_perm_max_health", &store_record::lvl_perm_max_health, progress, level),
    N("cost_perm_defense", &store_record::cost_perm_defense, progress, price),
    N("lvl_perm_defense", &store_record::lvl_perm_defense, progress, level),
    N("cost_perm_critical_chance", &store_record::cost_perm_critical_chance, progress, price),
    N("lvl_perm_critical_chance", &store_record::lvl_perm_critical_chance, progress, level),
    N("cost_perm_critical_multiplier", &store_record::cost_perm_critical_multiplier, progress, price),
    N("lvl_perm_critical_multiplier", &store_record::lvl_perm_critical_multiplier, progress, level),
    N("cost_perm_regen", &store_record::cost_perm_regen, progress, price),
    N("lvl_perm_regen", &store_record::lvl_perm_regen, progress, level),
    N("cost_perm_dodge", &store_record::cost_perm_dodge, progress, price),
    N("lvl_perm_dodge", &store_record::lvl_perm_dodge, progress, level),
    N("cost_perm_lifesteal_chance", &store_record::cost_perm_lifesteal_chance, progress, price),
    N("lvl_perm_lifesteal_chance", &store_record::lvl_perm_lifesteal_chance, progress, level),
    N("cost_perm_lifesteal_amount", &store_record::cost_perm_lifesteal_amount, progress, price),
    N("lvl_perm_lifesteal_amount", &store_record::lvl_perm_lifesteal_amount, progress, level),
    N("cost_perm_killgold", &store_record::cost_perm_killgold, progress, price),
    N("lvl_perm_killgold", &store_record::lvl_perm_killgold, progress, level),
    N("cost_perm_luck", &store_record::cost_perm_luck, progress, price),
    N("lvl_perm_luck", &store_record::lvl_perm_luck, progress, level),
    N("cost_perm_gamespeed", &store_record::cost_perm_gamespeed, progress, price),
    N("lvl_perm_gamespeed", &store_record::lvl_perm_gamespeed, progress, level),
    N("have_potion", &store_record::have_potion, progress, amount),
    N("have_mega_potion", &store_record::have_mega_potion, progress, amount),
    N("have_focuspill", &store_record::have_focuspill, progress, amount),
    N("have_vampirefang", &store_record::have_vampirefang, progress, amount),
    N("have_clover", &store_record::have_clover, progress, amount),
    N("have_chicken", &store_record::have_chicken, progress, amount),
    N("have_lure", &store_record::have_lure, progress, amount),
    N("have_lampoil", &store_record::have_lampoil, progress, amount),
    N("have_salve", &store_record::have_salve, progress, amount),
    N("have_skullkeys", &store_record::have_skullkeys, progress, amount),
    N("guardian_shiva_lvl", &store_record::guardian_shiva_lvl, progress, amount),
    N("guardian_phoenix_lvl", &store_record::guardian_phoenix_lvl, progress, amount),
    N("guardian_ifrit_lvl", &store_record::guardian_ifrit_lvl, progress, amount),
    N("guardian_titan_lvl", &store_record::guardian_titan_lvl, progress, amount),
    N("guardian_djinn_lvl", &store_record::guardian_djinn_lvl, progress, amount),
    N("guardian_bahamut_lvl", &store_record::guardian_bahamut_lvl, progress, amount),
    N("slot_2_unlocked", &store_record::slot_2_unlocked, progress, flag),
    N("slot_3_unlocked", &store_record::slot_3_unlocked, progress, flag),
    N("slot_4_unlocked", &store_record::slot_4_unlocked, progress, flag),
    N("card_cost", &store_record::card_cost, progress, card_price),
    N("card_slot_1", &store_record::card_slot_1, progress, choice(0, 11)),
    N("card_slot_2", &store_record::card_slot_2, progress, choice(0, 11)),
    N("card_slot_3", &store_record::card_slot_3, progress, choice(0, 11)),
    N("card_slot_4", &store_record::card_slot_4, progress, choice(0, 11)),
    N("card_inheritance", &store_record::card_inheritance, progress, amount),
    N("card_lvl_inheritance", &store_record::card_lvl_inheritance, progress, level),
    N("card_heartpiece", &store_record::card_heartpiece, progress, amount),
    N("card_lvl_heartpiece", &store_record::card_lvl_heartpiece, progress, level),
    N("card_mineshaft", &store_record::card_mineshaft, progress, amount),
    N("card_lvl_mineshaft", &store_record::card_lvl_mineshaft, progress, level),
    N("card_orb", &store_record::card_orb, progress, amount),
    N("card_lvl_orb", &store_record::card_lvl_orb, progress, level),
    N("card_critgold", &store_record::card_critgold, progress, amount),
    N("card_lvl_critgold", &store_record::card_lvl_critgold, progress, level),
    N("card_rage", &store_record::card_rage, progress, amount),
    N("card_lvl_rage", &store_record::card_lvl_rage, progress, level),
    N("card_supplydrop", &store_record::card_supplydrop, progress, amount),
    N("card_lvl_supplydrop", &store_record::card_lvl_supplydrop, progress, level),
    N("card_axes", &store_record::card_axes, progress, amount),
    N("card_lvl_axes", &store_record::card_lvl_axes, progress, level),
    N("card_evilcreed", &store_record::card_evilcreed, progress, amount),
    N("card_lvl_evilcreed", &store_record::card_lvl_evilcreed, progress, level),
    N("card_mastery", &store_record::card_mastery, progress, amount),
    N("card_lvl_mastery", &store_record::card_lvl_mastery, progress, level),
    N("best_stage", &store_record::best_stage, progress, stage),
    N("total_runs", &store_record::total_runs, progress, amount),
    N("enemies_slain", &store_record::enemies_slain, progress, amount),
    N("bosses_slain", &store_record::bosses_slain, progress, amount),
    N("gems_earned", &store_record::gems_earned, progress, amount),
    N("gold_earned", &store_record::gold_earned, progress, amount),
    N("total_upgrades", &store_record::total_upgrades, progress, amount),
    N("challenges_completed", &store_record::challenges_completed, progress, amount),
    N("code_mossel", &store_record::code_mossel, progress, flag),
    N("code_brisk", &store_record::code_brisk, progress, flag),
    N("code_tamer", &store_record::code_tamer, progress, flag),
    N("code_glint", &store_record::code_glint, progress, flag),
    N("code_harborlight", &store_record::code_harborlight, progress, flag),
    N("code_moonwater", &store_record::code_moonwater, progress, flag),
    N("code_crane", &store_record::code_crane, progress, flag),
    N("code_pebbles", &store_record::code_pebbles, progress, flag),
    N("code_rustle", &store_record::code_rustle, progress, flag),
    N("code_viper", &store_record::code_viper, progress, flag),
    N("code_ploughmeadow", &store_record::code_ploughmeadow, progress, flag),
    N("code_kelp", &store_record::code_kelp, progress, flag),
    N("code_sorrel", &store_record::code_sorrel, progress, flag),
    N("code_mulch", &store_record::code_mulch, progress, flag),
    N("code_brambles", &store_record::code_brambles, progress, flag),
    N("code_copperkettle", &store_record::code_copperkettle, progress, flag),
    N("code_gondola", &store_record::code_gondola, progress, flag),
    N("code_plume", &store_record::code_plume, progress, flag),
    N("code_saltmarsh", &store_record::code_saltmarsh, progress, flag),
    N("code_thistledown", &store_record::code_thistledown, progress, flag),
    N("gold", &store_record::gold, run, amount),
    N("current_stage", &store_record::current_stage, run, stage),
    T("current_area", &store_record::current_area, run),
    N("xp", &store_record::xp, run, measure),
    N("next_level", &store_record::next_level, run, at_least_one),
    N("level", &store_record::level, run, level),
    N("enemy_base_level", &store_record::enemy_base_level, run, measure),
    N("tier", &store_record::tier, run, measure),
    N("enemies_killed_run", &store_record::enemies_killed_run, run, amount),
    N("gems_earned_run", &store_record::gems_earned_run, run, amount),
    N("attack_speed", &store_record::attack_speed, run, measure),
    N("attack_damage", &store_record::attack_damage, run, measure),
    N("maxhp", &store_record::maxhp, run, at_least_one),
    N("hp", &store_record::hp, run, measure),
    N("attack_buffer_cap", &store_record::attack_buffer_cap, run, at_least_one),
    N("dodge_chance", &store_record::dodge_chance, run, measure),
    N("regen", &store_record::regen, run, measure),
    N("killgold", &store_record::killgold, run, measure),
    N("critical_chance", &store_record::critical_chance, run, measure),
    N("critical_multiplier", &store_record::critical_multiplier, run, multiplier),
    N("defense", &store_record::defense, run, measure),
    N("lifesteal_chance", &store_record::lifesteal_chance, run, measure),
    N("lifesteal_amount", &store_record::lifesteal_amount, run, measure),
    N("luck", &store_record::luck, run, measure),
    N("fury", &store_record::fury, run, meter),
    N("active_focus", &store_record::active_focus, run, measure),
    N("active_lures", &store_record::active_lures, run, amount),
    N("active_vampire", &store_record::active_vampire, run, measure),
    N("active_clover", &store_record::active_clover, run, measure),
    N("active_slow", &store_record::active_slow, run, measure),
    N("active_poison", &store_record::active_poison, run, measure),
    N("active_lampoil", &store_record::active_lampoil, run, measure),
    N("active_salve", &store_record::active_salve, run, measure),
    N("cost_attack_damage", &store_record::cost_attack_damage, run, price),
    N("lvl_attack_damage", &store_record::lvl_attack_damage, run, level),
    N("cost_attack_speed", &store_record::cost_attack_speed, run, price),
    N("lvl_attack_speed", &store_record::lvl_attack_speed, run, level),
    N("cost_max_health", &store_record::cost_max_health, run, price),
    N("lvl_max_health", &store_record::lvl_max_health, run, level),
    N("cost_defense", &store_record::cost_defense, run, price),
    N("lvl_defense", &store_record::lvl_defense, run, level),
    N("cost_critical_chance", &store_record::cost_critical_chance, run, price),
    N("lvl_critical_chance", &store_record::lvl_critical_chance, run, level),
    N("cost_critical_multiplier", &store_record::cost_critical_multiplier, run, price),
    N("lvl_critical_multiplier", &store_record::lvl_critical_multiplier, run, level),
    N("cost_regen", &store_record::cost_regen, run, price),
    N("lvl_regen", &store_record::lvl_regen, run, level),
    N("cost_dodge", &store_record::cost_dodge, run, price),
    N("lvl_dodge", &store_record::lvl_dodge, run, level),
    N("cost_lifesteal_chance", &store_record::cost_lifesteal_chance, run, price),
    N("lvl_lifesteal_chance", &store_record::lvl_lifesteal_chance, run, level),
    N("cost_lifesteal_amount", &store_record::cost_lifesteal_amount, run, price),
    N("lvl_lifesteal_amount", &store_record::lvl_lifesteal_amount, run, level),
    N("cost_killgold", &store_record::cost_killgold, run, price),
    N("lvl_killgold", &store_record::lvl_killgold, run, level),
    N("cost_luck", &store_record::cost_luck, run, price),
    N("lvl_luck", &store_record::lvl_luck, run, level),
    N("perk_lvl_brawn", &store_record::perk_lvl_brawn, run, amount),
    N("perk_lvl_toughskin", &store_record::perk_lvl_toughskin, run, amount),
    N("perk_lvl_swift", &store_record::perk_lvl_swift, run, amount),
    N("perk_lvl_mended", &store_record::perk_lvl_mended, run, amount),
    N("perk_lvl_ironwalls", &store_record::perk_lvl_ironwalls, run, amount),
    N("perk_lvl_sharpshooter", &store_record::perk_lvl_sharpshooter, run, amount),
    N("perk_lvl_miner", &store_record::perk_lvl_miner, run, amount),
    N("perk_lvl_evader", &store_record::perk_lvl_evader, run, amount),
    N("perk_lvl_snakeeyes", &store_record::perk_lvl_snakeeyes, run, amount),
    N("perk_lvl_wisdom", &store_record::perk_lvl_wisdom, run, amount),
    N("perk_lvl_sacrifice", &store_record::perk_lvl_sacrifice, run, amount),
    N("perk_lvl_sideweapon", &store_record::perk_lvl_sideweapon, run, amount),
    N("perk_lvl_dailygold", &store_record::perk_lvl_dailygold, run, amount),
    N("perk_lvl_plunderer", &store_record::perk_lvl_plunderer, run, amount),
    N("perk_lvl_frostblade", &store_record::perk_lvl_frostblade, run, amount),
    N("perk_lvl_pinata", &store_record::perk_lvl_pinata, run, amount),
    N("boss_ready", &store_record::boss_ready, run, any),
    N("current_tab", &store_record::current_tab, run, choice(0, 2)),
    N("shiva_ready", &store_record::shiva_ready, run, measure),
    N("phoenix_ready", &store_record::phoenix_ready, run, measure),
    N("ifrit_ready", &store_record::ifrit_ready, run, measure),
    N("titan_ready", &store_record::titan_ready, run, measure),
    N("djinn_ready", &store_record::djinn_ready, run, measure),
    N("bahamut_ready", &store_record::bahamut_ready, run, measure),
    T("last_stage", &store_record::last_stage, run),
    T("second_last_stage", &store_record::second_last_stage, run),
    N("bloodmoon", &store_record::bloodmoon, run, choice(0, 2)),
    N("code_marrow", &store_record::code_marrow, progress, flag),
    N("stage_prepared", &store_record::stage_prepared, run, stage_or_none),
    N("game_speed", &store_record::game_speed, volatile_, any),
    N("gem_chest_cooldown", &store_record::gem_chest_cooldown, volatile_, any),
    N("show_rating", &store_record::show_rating, volatile_, any),
    N("shiva_readytime", &store_record::shiva_readytime, volatile_, any),
    N("phoenix_readytime", &store_record::phoenix_readytime, volatile_, any),
    N("ifrit_readytime", &store_record::ifrit_readytime, volatile_, any),
    N("titan_readytime", &store_record::titan_readytime, volatile_, any),
    N("djinn_readytime", &store_record::djinn_readytime, volatile_, any),
    N("bahamut_readytime", &store_record::bahamut_readytime, volatile_, any),
    N("devMode", &store_record::devMode, start, any),
    N("hold_dev", &store_record::hold_dev, start, any),
    T("version", &store_record::version, start),
};

}  // namespace

// The span looks straight into the constant table, so it stays valid for the whole run and yields
// the rows in the order written above.
std::span<const store_field> store_fields() { return fields; }

// Returns a pointer into the constant table, which the caller may keep and must not free. An
// unknown name gives nullptr, so the result has to be tested before use.
const store_field* find_store_field(std::string_view name) {
  // A plain walk from the top, comparing exactly, so upper and lower case matter: "devMode" is
  // found and "devmode" is not.
  for (const auto& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// Gives the value a field should hold when v is what was offered, without touching any record. The
// steps run in a fixed order: non-finite values go first, then the lower bound is settled, then
// the field either falls back to its default or is rounded down and clamped.
double limit_field_value(const store_field& f, double v) {
  // Built on the first call and kept, so walking the whole table does not build a record per
  // field. It is the source of every default used here.
  static const store_record defaults{};
  // A text row has a null number pointer, and reading through it would be undefined, so its
  // default counts as 0.
  const double def = f.number ? defaults.*f.number : 0;
  const field_limits& lim = f.limits;
  // Has to come before the comparisons, because NaN fails every < and > test and would pass
  // through clamp unchanged. An infinity takes the default too and not the nearer bound: for gems,
  // infinity gives the default count, while 2e15 gives 1e15.
  if (!std::isfinite(v)) return def;
  // Taking the higher of the two means a default below the limit's own minimum cannot loosen it:
  // with min 1 and a default of 0, lo is 1.
  const double lo = lim.not_below_default ? std::max(lim.min, def) : lim.min;
  // The default is returned as it stands and is not itself held to the limits. For tutorial, with
  // choice(0, 7), 7 is kept, while 8, -1 and 2.5 each give the default. The whole-number test is
  // part of this line, so such fields never reach the rounding below.
  if (lim.default_outside) return (v < lo || v > lim.max || v != std::floor(v)) ? def : v;
  // Rounding comes before clamping so that the bound has the last word. If a price's default were
  // 10.5, a loaded 10.7 would round to 10 and then be raised to 10.5; the other way round it would
  // end at 10, below its default.
  if (lim.whole) v = std::floor(v);
  // clamp requires lo to be no greater than lim.max; otherwise its behaviour is undefined. So the
  // default of a not_below_default field must never be set above that limit's max.
  return std::clamp(v, lo, lim.max);
}

// Brings every number in the record within its limits, in place, and returns how many had to
// change. A second call straight after finds nothing more to do as long as the defaults themselves
// keep their limits. Fields are judged one at a time, so relations between them, such as hp
// against maxhp, are not checked.
int apply_field_limits(store_record& s) {
  int changed = 0;
  for (const auto& f : fields) {
    // Text rows have no number to limit, and going on would read through a null member pointer.
    if (!f.number) continue;
    // A reference into the caller's record, so the assignment below changes the record itself.
    double& v = s.*f.number;
    const double limited = limit_field_value(f, v);
    // -0.0 reads as 0 and stays as it is
    if (limited != v || std::isnan(v)) {
      // Written only on a real difference, so the count matches the fields altered: gems of 12.8
      // becomes 12 and counts once, while 12 is left alone.
      v = limited;
      ++changed;
    }
  }
  // Zero means that every number already kept its limits.
  return changed;
}

}  // namespace tamsovar
