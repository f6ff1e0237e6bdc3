/*
 * Keeps the card rules as free functions over a store_record that the caller owns, with no state
 * of their own. A fixed table ties each card id to the record fields for its copies and level, so
 * one piece of code serves all the cards. Drawing feeds the bulk purchase, which raises copies;
 * upgrading turns copies and gems into levels; equipping writes an id into a slot field. The
 * functions that spend gems check first and change the record only afterwards.
 */
#include "state/card_book.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"
#include "platform/random.h"

namespace tamsovar {

namespace {

using r = store_record;
const card_info cards[card_kinds] = {
    {2, "Inheritance", "Inheritance x", &r::card_inheritance, &r::card_lvl_inheritance, false},
    {3, "Heart Piece", "Heartpiece x", &r::card_heartpiece, &r::card_lvl_heartpiece, false},
    {4, "Mineshaft", "Mineshaft x", &r::card_mineshaft, &r::card_lvl_mineshaft, false},
    {5, "Magic Orb", "Magic Orb x", &r::card_orb, &r::card_lvl_orb, false},
    {6, "Critical Gold", "Critical Gold x", &r::card_critgold, &r::card_lvl_critgold, false},
    {7, "Raging Fury", "Raging Fury x", &r::card_rage, &r::card_lvl_rage, false},
    {8, "Supply Boost", "Supply Drop x", &r::card_supplydrop, &r::card_lvl_supplydrop, true},
    {9, "Flying Axe", "Flying Axes x", &r::card_axes, &r::card_lvl_axes, false},
    {10, "Evil Creed", "Evil Creed x", &r::card_evilcreed, &r::card_lvl_evilcreed, true},
    {11, "Mastery", "Mastery x", &r::card_mastery, &r::card_lvl_mastery, false},
};

constexpr double supply_boost = 8, evil_creed = 10;
constexpr double slot_prices[4] = {0, 100, 200, 300};
// Slot 1 has no unlock field, hence the null: slot_usable and unlock_slot both turn index 0 away
// before reading this array.
double store_record::*const unlocks[4] = {nullptr, &r::slot_2_unlocked, &r::slot_3_unlocked, &r::slot_4_unlocked};
double store_record::*const slots[4] = {&r::card_slot_1, &r::card_slot_2, &r::card_slot_3, &r::card_slot_4};

// One pick of the ten: ids 2 to 10 at 1 in 9.99 each, Mastery (11) a shade less.
double pick(random_source& rng) { return std::floor(rng.random(9.99)) + 2; }

}  // namespace

std::span<const card_info> card_table() { return cards; }

const card_info* find_card(double id) {
  for (const auto& c : cards)
    if (near(c.id, id)) return &c;
  return nullptr;
}

bool card_owned(const store_record& s, double id) {
  const card_info* c = find_card(id);
  return c && s.*c->copies > 0;
}

double card_level(const store_record& s, double id) {
  const card_info* c = find_card(id);
  return c ? s.*c->level : 1;
}

double draw_card_kind(random_source& rng) {
  double id = pick(rng);
  // A redraw picks from all ten again, so it can give the same card. One that lands on Evil Creed
  // still faces the next test, while a Supply Boost that comes from that second redraw stays.
  if (near(id, supply_boost) && rng.random(10) < 5) id = pick(rng);
  if (near(id, evil_creed) && rng.random(10) < 5) id = pick(rng);
  return id;
}

double bulk_card_count(const store_record& s) {
  if (s.card_cost <= 0) return 0;  // a damaged price: no free armful of cards
  return std::min(bulk_card_limit, std::floor(s.gems / s.card_cost));
}

bool buy_one_card(store_record& s) {
  if (!reached(s.gems, s.card_cost)) return false;
  s.gems -= s.card_cost;
  s.card_cost = std::min(s.card_cost + card_cost_step, card_cost_cap);
  return true;
}

std::array<double, card_kinds> buy_bulk_cards(store_record& s, random_source& rng) {
  std::array<double, card_kinds> got{};
  const double count = bulk_card_count(s);
  if (count < 1) return got;
  // Must come before the loop, which raises card_cost. With 35 gems at a price of 10, three cards
  // cost 30 and leave the price at 16; bought singly they would cost 10 + 12 + 14 = 36.
  s.gems -= count * s.card_cost;  // every card at the price before the first
  for (double i = 0; i < count; ++i) {
    const card_info& c = *find_card(draw_card_kind(rng));
    s.*c.copies += 1;
    got[static_cast<size_t>(c.id - first_card_id)] += 1;
    s.card_cost += card_cost_step;
  }
  // The loop may overshoot the cap, so it is applied once here: two cards from 498 reach 502,
  // stored as 500.
  s.card_cost = std::min(s.card_cost, card_cost_cap);
  return got;
}

double card_upgrade_cost(const store_record& s, double id) { return 5 * card_level(s, id); }

bool can_upgrade_card(const store_record& s, double id) {
  const card_info* c = find_card(id);
  // Four copies are asked for though a merge takes three, so an upgraded card keeps at least one
  // and still counts as owned.
  return c && s.*c->copies >= 4 && reached(s.gems, card_upgrade_cost(s, id));
}

bool upgrade_card(store_record& s, double id) {
  if (!can_upgrade_card(s, id)) return false;
  const card_info& c = *find_card(id);
  // Paid before the level rises, since the cost follows the level: going from level 3 to 4 costs
  // 15 gems, not 20.
  s.gems -= card_upgrade_cost(s, id);
  s.*c.copies -= 3;
  s.*c.level += 1;
  return true;
}

double& slot_field(store_record& s, int index) { return s.*slots[std::clamp(index, 0, 3)]; }
double slot_field(const store_record& s, int index) { return s.*slots[std::clamp(index, 0, 3)]; }

bool slot_usable(const store_record& s, int index) {
  if (index <= 0) return true;
  return index < 4 && truthy(s.*unlocks[index]);
}

double slot_unlock_price(int index) { return index >= 0 && index < 4 ? slot_prices[index] : 0; }

bool unlock_slot(store_record& s, int index) {
  if (index < 1 || index > 3 || slot_usable(s, index) || !reached(s.gems, slot_prices[index])) return false;
  s.gems -= slot_prices[index];
  s.*unlocks[index] = 1;
  return true;
}

bool can_equip_card(const store_record& s, double id) {
  if (!find_card(id) || card_equipped(s, id)) return false;
  for (int i = 0; i < 4; ++i)
    if (slot_field(s, i) < first_card_id) return true;
  return false;
}

int equip_card(store_record& s, double id) {
  if (!can_equip_card(s, id)) return -1;
  for (int i = 0; i < 4; ++i)
    if (slot_usable(s, i) && slot_field(s, i) < first_card_id) {
      slot_field(s, i) = id;
      return i;
    }
  // Reached when the only empty slots are still locked, as can_equip_card counts those too.
  return -1;
}

bool card_equipped(const store_record& s, double id) {
  for (auto f : slots)
    if (near(s.*f, id)) return true;
  return false;
}

}  // namespace tamsovar
