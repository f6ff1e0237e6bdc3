// The perk table: what each pick does to the record, the caps, and the texts a card shows.
#include <gtest/gtest.h>

#include <vector>

#include "progression/perks.h"

namespace tamsovar {
namespace {

struct change {
  double store_record::*field;
  double first, second;  // its change on the first pick, and on the second
};

struct effect_case {
  double id;
  std::vector<change> changes;  // every other stat stays as it was
};

constexpr double store_record::*watched[] = {
    &store_record::attack_damage,   &store_record::defense, &store_record::attack_speed,
    &store_record::regen,           &store_record::maxhp,   &store_record::hp,
    &store_record::critical_chance, &store_record::gems,    &store_record::gems_earned,
    &store_record::dodge_chance,    &store_record::luck,    &store_record::gold,
};

// Every perk of the table has a case in `cases`: a new perk fails here until it has one.
template <class Cases>
void expect_a_case_for_every_perk(const Cases& cases) {
  for (int id = 1; id <= perk_count; ++id) {
    bool found = false;
    for (const auto& c : cases) found = found || c.id == id;
    EXPECT_TRUE(found) << "no case for perk " << id << " (" << perk_of(id)->name << ")";
  }
}

TEST(perks, each_pick_raises_its_level_and_changes_only_its_own_stats) {
  using s = store_record;
  const effect_case cases[] = {
      {1, {{&s::attack_damage, 1, 2}}},
      {2, {{&s::defense, 0.25, 0.25}}},
      {3, {{&s::attack_speed, 0.25, 0.25}}},
      {4, {{&s::regen, 0.25, 0.25}}},
      {5, {{&s::maxhp, 10, 15}}},  // health itself stays: the bar shows the gap
      {6, {{&s::critical_chance, 0.25, 0.25}}},
      {7, {{&s::gems, 20, 30}, {&s::gems_earned, 20, 30}}},  // what the card promises
      {8, {{&s::dodge_chance, 0.25, 0.25}}},
      {9, {{&s::luck, 0.25, 0.25}}},
      {10, {}},  // read by the orbs
      {11, {{&s::hp, -10, -20}, {&s::gold, 75, 150}}},
      {12, {}},  // read by the card attacks
      {13, {}},  // read at stage start
      {14, {}},  // read at enemy deaths
      {15, {}},  // read at the Knight's hit
      {16, {}},  // read at enemy deaths
  };
  expect_a_case_for_every_perk(cases);
  for (const auto& c : cases) {
    SCOPED_TRACE(perk_of(c.id)->name);
    store_record st;
    st.hp = 200;
    for (int pick = 0; pick < 2; ++pick) {
      const store_record before = st;
      level_upgrade(st, c.id);
      EXPECT_EQ(st.*(perk_of(c.id)->level), pick + 1);
      for (auto f : watched) {
        double expected = 0;
        for (const auto& ch : c.changes)
          if (ch.field == f) expected = pick == 0 ? ch.first : ch.second;
        EXPECT_DOUBLE_EQ(st.*f - before.*f, expected);
      }
    }
  }
  // The empty slot and unknown ids change nothing.
  for (double id : {0.0, perk_count + 1.0, -3.0}) {
    store_record st;
    level_upgrade(st, id);
    EXPECT_EQ(st.attack_damage, store_record{}.attack_damage);
    EXPECT_EQ(st.gold, 0);
  }
}

TEST(perks, a_perk_is_offered_until_its_cap_and_then_never) {
  const struct {
    double id, cap;
  } caps[] = {{1, 9999}, {2, 6},  {3, 3},     {4, 3},    {5, 9999}, {6, 6},  {7, 9999}, {8, 4},
              {9, 6},    {10, 4}, {11, 9999}, {12, 999}, {13, 99},  {14, 3}, {15, 3},   {16, 3}};
  expect_a_case_for_every_perk(caps);
  for (const auto& c : caps) {
    SCOPED_TRACE(c.id);
    store_record st;
    st.*(perk_of(c.id)->level) = c.cap - 1;
    EXPECT_TRUE(check_lvl_valid(st, c.id));
    level_upgrade(st, c.id);
    EXPECT_FALSE(check_lvl_valid(st, c.id));
  }
  // A level reached by repeated steps counts as the cap.
  store_record st;
  st.perk_lvl_swift = 3 - 1e-9;
  EXPECT_FALSE(check_lvl_valid(st, 3));
  for (double id : {0.0, perk_count + 1.0}) EXPECT_TRUE(check_lvl_valid(st, id));
}

TEST(perks, card_texts_follow_the_level_before_the_pick) {
  struct text_case {
    double id, level;
    const char *header, *info, *level_line;
    bool is_new;
  };
  const text_case cases[] = {
      {1, 0, "Brawn", "Gain +1 Attack Damage (+1/lev)", "Level 0>1", true},
      {5, 1, "Iron Walls", "Gain +15 Max HP (+5/lev)", "Level 1>2", false},
      {7, 2, "Miner", "Gain +40 Gems (+10/lev)", "Level 2>3", false},
      {11, 2, "Sacrifice", "-30HP, +225 Gold (-10,+75/lev)", "Level 2>3", false},
      {13, 0, "Daily Gold", "Gain +50 Gold each day (+50/lev)", "Level 0>1", true},
      {14, 1, "Plunderer", "2% chance enemies drop Gem", "Level 1>2", false},
      {15, 0, "Frost Blade", "10% chance to freeze enemies hit.", "Level 0>1", true},
      {16, 2, "Pinata", "+3% enemies drop item.", "Level 2>3", false},
      {10, 3, "Wisdom", "Orbs worth +1 XP", "Level 3>4", false},
      // the step stays visible near the cap, where the compact form reads 10.00K twice
      {7, 9998, "Miner", "Gain +100K Gems (+10/lev)", "Level 9998>9999", false},
      {0, 0, "Slot Empty", "", "", false},
  };
  for (const auto& c : cases) {
    store_record st;
    if (const perk_row* p = perk_of(c.id)) st.*(p->level) = c.level;
    const perk_texts t = perk_card_texts(st, c.id);
    EXPECT_EQ(t.header, c.header);
    EXPECT_EQ(t.info, c.info);
    EXPECT_EQ(t.level_line, c.level_line);
    EXPECT_EQ(t.is_new, c.is_new) << c.header;
  }
  EXPECT_EQ(partial_sum(0), 0);
  EXPECT_EQ(partial_sum(4), 10);
}

}  // namespace
}  // namespace tamsovar
