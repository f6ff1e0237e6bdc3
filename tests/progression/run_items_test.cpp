/*
 * Drives the item buttons of the in-run menu by finger and checks what each use does to the run's
 * record. Each test starts from a fresh battle with the Items tab open, sets stock and state
 * directly in the record, holds a button for a number of frames and reads the record back. Pausing
 * the stage controller stops the effect timers but not the buttons, so exact timer values can be
 * compared.
 */
#include "progression/run_items.h"

#include <gtest/gtest.h>

#include "ui/effects.h"
#include "menu_fixture.h"
#include "platform/numbers.h"
#include "run/hud.h"
#include "run/player.h"
#include "state/store.h"

namespace tamsovar {
namespace {

using testing::menu_battle;
using ib = item_button;

// The Items tab on show.
struct items_battle : menu_battle {
  // The tab has to be opened first, since button() dereferences whatever find() returns. Half
  // health leaves room for both potions to work.
  items_battle() {
    tap(*find(tab_button::btn_items));
    store().hp = 50;
    store().maxhp = 100;
  }
  ib& button(const kind_info& k) { return *find<ib>(k); }
};

TEST(run_items, one_use_takes_one_from_the_stock_and_applies_its_effect) {
  struct row {
    const kind_info* kind;
    double store_record::*field;
    double before, after;
  };
  // The before values show which effects add and which fill up. A potion gives 15% of the maximum
  // 100, so 50 becomes 65, while the mega potion goes straight to 100. A focus pill adds 3600
  // frames to the 100 still running.
  const row rows[] = {
      {&ib::btn_item_potion, &store_record::hp, 50, 65},
      {&ib::btn_item_megapotion, &store_record::hp, 50, 100},
      {&ib::btn_item_monsterlure, &store_record::active_lures, 1, 4},
      {&ib::btn_item_chicken, &store_record::attack_damage, 3, 8},
      {&ib::btn_item_focuspill, &store_record::active_focus, 100, 3700},
      {&ib::btn_item_vampirefang, &store_record::active_vampire, 0, 3600},
      {&ib::btn_item_clover, &store_record::active_clover, 0, 3600},
      {&ib::btn_item_lampoil, &store_record::active_lampoil, 0, 3600},
      {&ib::btn_item_healingsalve, &store_record::active_salve, 0, 3600},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.kind->name);
    items_battle m;
    ib& b = m.button(*r.kind);
    m.store().*(b.info->held) = 2;
    m.store().*(r.field) = r.before;
    m.h->game_paused = 1;  // so no timer runs down while we look
    m.hold(b, 1);
    EXPECT_EQ(m.store().*(b.info->held), 1);
    EXPECT_EQ(m.store().*(r.field), r.after);
  }
}

TEST(run_items, potions_wait_for_lost_health_and_the_potion_popup_shows_fifteen_percent) {
  items_battle m;
  // a Knight for the popup, with his own stage controller in place of the bare one
  m.h->remove();
  m.g().create<run_player>(140, 560);
  // The old controller was removed, so h must point at the new one before the test pauses through
  // it.
  m.h = m.g().instances.first<hud>();
  ib& potion = m.button(ib::btn_item_potion);
  m.store().hp = 100;
  EXPECT_FALSE(potion.usable());
  EXPECT_FALSE(m.button(ib::btn_item_megapotion).usable());
  m.hold(potion, 1);
  // A refused press costs nothing: the stock still has its starting count.
  EXPECT_EQ(m.store().have_potion, 5);
  m.store().hp = 90;
  m.h->game_paused = 1;
  m.hold(potion, 1);
  EXPECT_EQ(m.store().hp, 105);  // above the maximum while the pause lasts ...
  EXPECT_EQ(m.store().have_potion, 4);
  m.h->game_paused = 0;
  m.tg.run(1);
  EXPECT_EQ(m.store().hp, 100);  // ... and trimmed by the Knight in play
  auto* pop = m.g().instances.first<show_heal_player>();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->myNumber, 15);
}

TEST(run_items, a_long_hold_repeats_every_tenth_frame_and_fast_items_every_frame_past_120) {
  struct row {
    const kind_info* kind;
    int frames;
    double used;
  };
  // The press frame counts as a use, then each tenth frame. The lure gets 1 + 15 = 16; the chicken
  // gets 1 + 12 up to frame 120 and 30 more after it, 43 in all. Nine frames end before the first
  // repeat.
  const row rows[] = {
      {&ib::btn_item_monsterlure, 150, 16},  // 1, 10, 20 ... 150
      {&ib::btn_item_chicken, 150, 43},      // 1, 10 ... 120, then 121 ... 150
      {&ib::btn_item_clover, 9, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.kind->name);
    items_battle m;
    ib& b = m.button(*r.kind);
    // Large enough that no hold runs out of stock.
    m.store().*(b.info->held) = 1000;
    m.hold(b, r.frames);
    EXPECT_EQ(1000 - m.store().*(b.info->held), r.used);
  }
}

TEST(run_items, use_all_needs_five_of_each_timed_item_and_adds_five_minutes_to_each) {
  items_battle m;
  m.h->game_paused = 1;
  ib& all = m.button(ib::btn_item_all);
  double store_record::*const stocks[] = {&store_record::have_salve, &store_record::have_clover,
                                          &store_record::have_focuspill, &store_record::have_lampoil,
                                          &store_record::have_vampirefang};
  for (auto f : stocks) m.store().*f = 9;
  EXPECT_EQ(all.shown_count(), 1);
  // One stock below five blocks the whole set, and the others are not spent.
  m.store().have_lampoil = 4;
  EXPECT_FALSE(all.usable());
  m.hold(all, 1);
  EXPECT_EQ(m.store().active_salve, 0);
  m.store().have_lampoil = 9;
  m.hold(all, 1);
  // 9 - 5 leaves 4, too few for a second round.
  for (auto f : stocks) EXPECT_EQ(m.store().*f, 4);
  for (double t : {m.store().active_salve, m.store().active_clover, m.store().active_focus,
                   m.store().active_lampoil, m.store().active_vampire})
    EXPECT_EQ(t, 18000);
  EXPECT_FALSE(all.usable());
}

TEST(run_items, items_work_while_paused_with_their_timers_standing_but_not_after_the_run) {
  items_battle m;
  m.h->game_paused = 1;
  m.hold(m.button(ib::btn_item_focuspill), 1);
  m.hold(m.button(ib::btn_item_focuspill), 1);  // two pills: twice the time, not twice the boost
  m.tg.run(60);
  // 2 x 3600, untouched by 60 paused frames; the next 60 in play take it to 7140.
  EXPECT_EQ(m.store().active_focus, 7200);
  m.h->game_paused = 0;
  m.tg.run(60);
  EXPECT_EQ(m.store().active_focus, 7140);
  m.h->game_over = 1;
  const double pills = m.store().have_focuspill;
  m.hold(m.button(ib::btn_item_focuspill), 1);
  EXPECT_EQ(m.store().have_focuspill, pills);
}

}  // namespace
}  // namespace tamsovar
