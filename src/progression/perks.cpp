#include "progression/perks.h"

#include <array>
#include <cmath>

#include "platform/numbers.h"
#include "ui/format.h"

namespace tamsovar {

namespace {

using s_t = store_record;
std::string n(double v) { return calc_number(v); }

// Perks that only raise their level: the places that read it do the rest.
void read_where_it_acts(s_t&, double) {}

// The card promises 20 + 10 gems per earlier level, and the pick pays exactly that.
double miner_gems(double level_after) { return 20 + 10 * (level_after - 1); }

constexpr std::array<perk_row, perk_count> perks{{
    {1, &s_t::perk_lvl_brawn, "Brawn", 9999,
     [](double c) { return "Gain +" + n(c + 1) + " Attack Damage (+1/lev)"; },
     [](s_t& s, double L) { s.attack_damage += L; }},
    {2, &s_t::perk_lvl_toughskin, "Toughskin", 6, [](double) { return std::string("Gain +0.25% Defense"); },
     [](s_t& s, double) { s.defense += 0.25; }},
    {3, &s_t::perk_lvl_swift, "Swift", 3, [](double) { return std::string("Gain +0.25 Attack Speed"); },
     [](s_t& s, double) { s.attack_speed += 0.25; }},
    {4, &s_t::perk_lvl_mended, "Mended", 3, [](double) { return std::string("Gain +0.25 Health Regen"); },
     [](s_t& s, double) { s.regen += 0.25; }},
    // Only the cap rises: the health bar shows the gap.
    {5, &s_t::perk_lvl_ironwalls, "Iron Walls", 9999,
     [](double c) { return "Gain +" + n(10 + 5 * c) + " Max HP (+5/lev)"; },
     [](s_t& s, double L) { s.maxhp += 5 + 5 * L; }},
    {6, &s_t::perk_lvl_sharpshooter, "Sharpshooter", 6,
     [](double) { return std::string("Gain +0.25% Critical Chance"); },
     [](s_t& s, double) { s.critical_chance += 0.25; }},
    {7, &s_t::perk_lvl_miner, "Miner", 9999, [](double c) { return "Gain +" + n(20 + 10 * c) + " Gems (+10/lev)"; },
     [](s_t& s, double L) {
       // With L at 3 both fields grow by 40, the 20 + 10 * 2 that the card showed at level 2.
       s.gems += miner_gems(L);
       s.gems_earned += miner_gems(L);
     }},
    {8, &s_t::perk_lvl_evader, "Evader", 4, [](double) { return std::string("Gain +0.25% Dodge Chance"); },
     [](s_t& s, double) { s.dodge_chance += 0.25; }},
    {9, &s_t::perk_lvl_snakeeyes, "Snake Eyes", 6, [](double) { return std::string("Gain +0.25% Luck"); },
     [](s_t& s, double) { s.luck += 0.25; }},
    {10, &s_t::perk_lvl_wisdom, "Wisdom", 4, [](double) { return std::string("Orbs worth +1 XP"); },
     read_where_it_acts},
    // May take health to 0 or below; the stage controller then ends the run.
    {11, &s_t::perk_lvl_sacrifice, "Sacrifice", 9999,
     [](double c) { return "-" + n(10 * (c + 1)) + "HP, +" + n(75 * (c + 1)) + " Gold (-10,+75/lev)"; },
     [](s_t& s, double L) {
       s.hp -= 10 * L;
       s.gold += 75 * L;
     }},
    {12, &s_t::perk_lvl_sideweapon, "Side Weapon", 999,
     [](double c) { return "Attack Cards +" + n(c + 1) + " Damage (+1/lev)"; }, read_where_it_acts},
    {13, &s_t::perk_lvl_dailygold, "Daily Gold", 99,
     [](double c) { return "Gain +" + n(50 * (c + 1)) + " Gold each day (+50/lev)"; }, read_where_it_acts},
    {14, &s_t::perk_lvl_plunderer, "Plunderer", 3, [](double c) { return n(c + 1) + "% chance enemies drop Gem"; },
     read_where_it_acts},
    {15, &s_t::perk_lvl_frostblade, "Frost Blade", 3,
     [](double c) { return n(10 * (c + 1)) + "% chance to freeze enemies hit."; }, read_where_it_acts},
    {16, &s_t::perk_lvl_pinata, "Pinata", 3, [](double c) { return "+" + n(c + 1) + "% enemies drop item."; },
     read_where_it_acts},
}};

// The ids run from 1 in the table's order, so perk_count raised without its row (an id of 0
// at the end) stops the build here instead of a level-up finding no perk for the last id.
static_assert([] {
  for (int i = 0; i < perk_count; ++i)
    if (perks[static_cast<size_t>(i)].id != i + 1) return false;
  return true;
}());

}  // namespace

const perk_row* perk_of(double id) {
  for (const perk_row& p : perks)
    if (near(p.id, id)) return &p;
  return nullptr;
}

bool check_lvl_valid(const store_record& s, double id) {
  const perk_row* p = perk_of(id);
  // A cap of 3 leaves the perk on offer at levels 0, 1 and 2.
  return !p || !reached(s.*(p->level), p->max_level);
}

void level_upgrade(store_record& s, double id) {
  const perk_row* p = perk_of(id);
  if (!p) return;
  // Raised first, because apply needs the level after the pick: Brawn going from 2 to 3 adds 3
  // damage. The cap is not tested here, so the caller must have done so.
  s.*(p->level) += 1;
  p->apply(s, s.*(p->level));
}

perk_texts perk_card_texts(const store_record& s, double id) {
  const perk_row* p = perk_of(id);
  if (!p) return {"Slot Empty", "", "", false};
  const double c = s.*(p->level);
  // the level line in whole figures: compact, 9998 and 9999 would both read 10.00K
  return {p->name, p->describe(c), "Level " + number_text(c) + ">" + number_text(c + 1), near(c, 0)};
}

// For 3 this gives 3 * 4 / 2 = 6.
double partial_sum(double v) { return v * (v + 1) / 2; }

}  // namespace tamsovar
