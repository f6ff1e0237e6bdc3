// The numbers a designer balances that stand outside the tables (the tables' own rows hold
// the rest): payouts, drop chances, how enemies scale. Each is reachable by name in the
// tunables table (src/tunables.h), which a tune file sets once at start, before any game
// runs; nothing changes them afterwards. The values here are the ones the game plays by.
#pragma once

namespace tamsovar {

struct tuning {
  // The game-over payout: stage x per_stage + level x per_level + kills / kills_per_gem
  // (rounded up), and the advertised end chest's share of it.
  double payout_per_stage = 5, payout_per_level = 10, payout_kills_per_gem = 3;
  double end_chest_share = 0.5;
  // Drops, in percent before luck: a loot chest in a wave, an item in an opened chest, an
  // experience orb from a felled enemy; and the gems a felled boss drops.
  double loot_chest_chance = 7, loot_chest_item_chance = 60, xp_orb_chance = 70, boss_gems = 3;
  // Every enemy gains per_level health and damage for each level the enemies stand at; the
  // Blood Moon multiplies the rank and file's health and damage.
  double enemy_hp_per_level = 1, enemy_damage_per_level = 0.1, blood_moon_factor = 2;
  // Every wave line's count is multiplied by this.
  double wave_count_factor = 1;
};

// The one set the game plays by.
extern tuning tune;

}  // namespace tamsovar
