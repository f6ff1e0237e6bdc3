// The collectible cards: who they are, what a copy and a level are in the record, the
// draw that picks a card when one is opened, and the rules of buying, upgrading and equipping
// them. The screens (home/cards.h) and the card face (ui/card_face.h) build on these.
#pragma once

#include <array>
#include <span>
#include <string>

#include "state/store.h"

namespace tamsovar {

class random_source;

// Card ids run from 2 to 11; below 2 in a slot means empty.
constexpr double first_card_id = 2, last_card_id = 11;
constexpr int card_kinds = 10;

struct card_info {
  double id;
  const char* name;       // on the face
  const char* bulk_name;  // in the bulk opening's summary
  double store_record::*copies;
  double store_record::*level;
  bool rare;  // drawn on the rare face
};

// The cards in id order.
std::span<const card_info> card_table();
// The card with this id, or null for an empty slot or an id no card has.
const card_info* find_card(double id);
// A card counts as owned while it has a copy.
bool card_owned(const store_record& s, double id);
double card_level(const store_record& s, double id);

// The price of one card never goes past this.
constexpr double card_cost_cap = 500;
constexpr double card_cost_step = 2;
// A bulk purchase offers at most this many cards, and only from this many up.
constexpr double bulk_card_limit = 100000, bulk_card_minimum = 3;

// The card an opening gives: a uniform pick of the ten, where Supply Boost and then Evil
// Creed are each drawn again half the time, so those two come up about half as often.
double draw_card_kind(random_source& rng);

// Cards affordable at the current price, fraction dropped, at most the bulk limit.
double bulk_card_count(const store_record& s);
// Pays for one card and raises the price. False (nothing taken) when the gems fall short.
bool buy_one_card(store_record& s);
// Pays for as many cards as the gems cover at the price before the first, opens them and
// raises the price by a step per card; returns how many of each kind came (index id - 2).
std::array<double, card_kinds> buy_bulk_cards(store_record& s, random_source& rng);

// Upgrading: the gems the next level of a card costs (5 per current level), and whether it
// can be paid for now (4 copies in hand and the gems).
double card_upgrade_cost(const store_record& s, double id);
bool can_upgrade_card(const store_record& s, double id);
// Merges 3 copies into the next level for the price. False (nothing taken) when it cannot.
bool upgrade_card(store_record& s, double id);

// The four slots, index 0 to 3 for slots 1 to 4.
double& slot_field(store_record& s, int index);
double slot_field(const store_record& s, int index);
// Slot 1 is always usable; slots 2 to 4 once unlocked.
bool slot_usable(const store_record& s, int index);
// The gems that unlock slots 2, 3 and 4 (0 for slot 1).
double slot_unlock_price(int index);
// Pays for a still locked slot. False (nothing taken) when it is usable or the gems fall short.
bool unlock_slot(store_record& s, int index);
// Whether the Equip button would act for this card: a card, a free slot field among the four
// and not already equipped.
bool can_equip_card(const store_record& s, double id);
// Puts the card into the first empty usable slot; the slot's index, or -1 when none is free
// (or the card cannot be equipped).
int equip_card(store_record& s, double id);

// True when card `id` sits in any of the four slots.
bool card_equipped(const store_record& s, double id);

}  // namespace tamsovar
