// The level-up perks: their names, the texts a card shows, their caps and what a
// pick does. Perk levels live in the store and belong to the run. Some perks act at once on
// a stat; the others are read where they act (the Knight's hit, enemy deaths, the orbs, the
// card attacks, the stage start).
#pragma once

#include <string>

#include "state/store.h"

namespace tamsovar {

struct perk_row {
  double id;                    // 1 to perk_count
  double store_record::*level;  // its level field
  const char* name;             // the card's header
  double max_level;             // offered only while its level is below this
  // The description for a perk now at level c.
  std::string (*describe)(double c);
  // What the pick does, with L the level after the pick.
  void (*apply)(store_record& s, double L);
};

inline constexpr int perk_count = 16;
// The perk of an id; null for the empty slot 0 and any id outside 1 to perk_count.
const perk_row* perk_of(double id);

// False once the perk has reached its cap; true for the empty slot and unknown ids.
bool check_lvl_valid(const store_record& s, double id);
// Raises the perk's level by one and applies its pick. The empty slot does nothing.
void level_upgrade(store_record& s, double id);

// What a perk card shows for an id at the perk's current level.
struct perk_texts {
  std::string header, info, level_line;
  bool is_new = false;
};
perk_texts perk_card_texts(const store_record& s, double id);

// 1 + 2 + ... + n: the extra damage of every card-attack hit at Side Weapon level n.
double partial_sum(double n);

}  // namespace tamsovar
