/*
 * Checks that the table of record fields covers the whole record, and that each of the two resets
 * changes the fields of its own lifetimes and leaves the rest alone. A record is filled with
 * recognisable values, reset, and then compared field by field along store_fields(), with the
 * lifetime in the table deciding whether the old value, the default or a permanent base is
 * expected. Since these walks see only what the table lists, they rest on the test that finds
 * every member in it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "state/resets.h"

namespace tamsovar {
namespace {

// A record in which every field holds a value no default has, different per field.
store_record scrambled() {
  store_record s;
  double v = 1000.5;
  for (const auto& f : store_fields()) {
    // Counts 1000.5, 1001.5 and so on, so a value copied from the wrong field differs from the
    // right one and does not pass by chance.
    if (f.number) s.*f.number = v++;
    else
      s.*f.text = "scrambled " + std::string(f.name);
  }
  return s;
}

// A field has either a number or a text member and the other pointer is null, so number decides
// which one may be used.
bool same(const store_record& a, const store_record& b, const store_field& f) {
  return f.number ? a.*f.number == b.*f.number : a.*f.text == b.*f.text;
}

// Gives null for a field that is not refilled from a permanent one. The result points into the
// table behind run_stat_copies(), so that table must outlive the call.
const stat_copy* copy_into(const store_field& f) {
  for (const auto& c : run_stat_copies())
    if (f.number == c.run) return &c;
  return nullptr;
}

TEST(store_fields, list_every_member_of_the_record_once) {
  size_t numbers = 0, texts = 0;
  std::set<std::string_view> names;
  std::set<const double*> number_members;
  std::set<const std::string*> text_members;
  store_record s;
  for (const auto& f : store_fields()) {
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    // Exactly one of the two pointers must be set. This is an ASSERT because the lines below go
    // through whichever is not null.
    ASSERT_NE(f.number == nullptr, f.text == nullptr) << f.name;
    if (f.number) {
      ++numbers;
      // Member pointers have no order a set could use, so the address inside one record stands for
      // the member. Listing a member twice gives the same address, and the insertion fails.
      EXPECT_TRUE(number_members.insert(&(s.*f.number)).second) << f.name;
    } else {
      ++texts;
      EXPECT_TRUE(text_members.insert(&(s.*f.text)).second) << f.name;
    }
  }
  std::set<std::string_view> volatile_, start;
  for (const auto& f : store_fields()) {
    if (f.life == field_life::volatile_) volatile_.insert(f.name);
    if (f.life == field_life::start) start.insert(f.name);
  }
  EXPECT_EQ(volatile_, (std::set<std::string_view>{"game_speed", "gem_chest_cooldown", "show_rating",
                                                   "shiva_readytime", "phoenix_readytime", "ifrit_readytime",
                                                   "titan_readytime", "djinn_readytime", "bahamut_readytime"}));
  EXPECT_EQ(start, (std::set<std::string_view>{"devMode", "hold_dev", "version"}));
  // No member the list forgets: the record is exactly the listed fields, back to back.
  EXPECT_EQ(sizeof(store_record), numbers * sizeof(double) + texts * sizeof(std::string))
      << "a member of store_record (src/state/store.h) has no row in store_fields(): add its row to "
         "src/state/store_fields.cpp (name, member, lifetime, limits)";
}

TEST(resets, reset_progress_sets_persistent_and_volatile_fields_and_nothing_else) {
  const store_record before = scrambled(), d{};
  store_record s = before;
  reset_progress(s);
  for (const auto& f : store_fields()) {
    const bool reset = f.life == field_life::progress || f.life == field_life::volatile_;
    EXPECT_TRUE(same(s, reset ? d : before, f)) << f.name;
  }
  // Named outright, not looked up by lifetime: with a wrong lifetime in the table, the reset and
  // the loop above could agree with each other, but not with these lines.
  EXPECT_EQ(s.story_scene, 0);
  EXPECT_EQ(s.tutorial, 0);
  EXPECT_EQ(s.current_stage, before.current_stage);
  EXPECT_EQ(s.gold, before.gold);
}

TEST(resets, reset_run_sets_run_fields_from_the_permanent_base_and_nothing_else) {
  const store_record before = scrambled(), d{};
  store_record s = before;
  reset_run(s);
  int copied = 0;
  for (const auto& f : store_fields()) {
    if (f.life != field_life::run) {
      EXPECT_TRUE(same(s, before, f)) << f.name;
    } else if (const stat_copy* c = copy_into(f)) {
      EXPECT_EQ(s.*f.number, before.*c->perm) << f.name;
      ++copied;
    } else if (f.name == "hp") {
      // hp has no row among the stat copies; it is filled from the permanent maximum, so a run
      // starts at full health.
      EXPECT_EQ(s.hp, before.perm_maxhp);
    } else {
      EXPECT_TRUE(same(s, d, f)) << f.name;
    }
  }
  // Guards the branches above: a pair dropped from run_stat_copies() would fall through to the
  // default check and could pass there unnoticed.
  EXPECT_EQ(copied, 12);
}

TEST(resets, stat_copies_pair_each_run_stat_with_its_own_base) {
  for (const auto& c : run_stat_copies()) {
    const store_field* run = nullptr;
    const store_field* perm = nullptr;
    for (const auto& f : store_fields()) {
      if (f.number == c.run) run = &f;
      if (f.number == c.perm) perm = &f;
    }
    ASSERT_TRUE(run && perm);
    EXPECT_EQ(run->life, field_life::run);
    // The names tie the pair together, so a stat matched with another stat's base fails even
    // though both are valid fields.
    EXPECT_EQ("perm_" + std::string(run->name), perm->name);
  }
}

TEST(resets, a_run_after_a_max_health_purchase_starts_at_the_raised_maximum) {
  store_record s;
  s.perm_maxhp = 30;
  // Neither the old maximum of 25 nor the remaining 7 may survive into the new run.
  s.maxhp = 25, s.hp = 7;
  reset_run(s);
  EXPECT_EQ(s.maxhp, 30);
  EXPECT_EQ(s.hp, 30);
}

}  // namespace
}  // namespace tamsovar
