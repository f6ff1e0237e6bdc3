/*
 * Drives the tabs of the battle menu through taps and game steps and checks the three places where
 * the choice shows: the store, the stage controller and the buttons on screen. A tap writes
 * current_tab in the store and menu_tab in the controller, and a menu placed later takes its tab
 * from the store. The two number the tabs differently: upgrades, items and guardians are 0, 1, 2
 * in the store but 0, 2, 3 in the controller. Which tab is lit follows the controller's number.
 */
#include "progression/battle_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"
#include "platform/numbers.h"
#include "progression/gold_upgrades.h"
#include "progression/run_items.h"
#include "run/battle_fixture.h"
#include "run/hud.h"
#include "state/store.h"

namespace tamsovar {
namespace {

using testing::menu_battle;

TEST(battle_menu, a_tab_tap_stores_the_choice_and_puts_up_only_its_own_buttons) {
  struct row {
    const kind_info* tab;
    double store_tab, hud_tab;
    int upgrades, items;
  };
  const row rows[] = {
      {&tab_button::btn_items, 1, 2, 0, 10},
      {&tab_button::btn_guardians, 2, 3, 0, 0},
      {&tab_button::btn_upgrades, 0, 0, 12, 0},
  };
  // One battle serves all rows, so each tap starts from the tab before it and must also take that
  // tab's buttons away: the 12 upgrades go when the 10 items come.
  menu_battle m;
  EXPECT_EQ(m.g().instances.count<gold_upgrade>(), 12);  // a new run opens on Upgrades
  for (const row& r : rows) {
    SCOPED_TRACE(r.tab->name);
    m.tap(*m.find(*r.tab));
    EXPECT_EQ(m.store().current_tab, r.store_tab);
    EXPECT_EQ(m.h->menu_tab, r.hud_tab);
    EXPECT_EQ(m.g().instances.count<gold_upgrade>(), r.upgrades);
    EXPECT_EQ(m.g().instances.count<item_button>(), r.items);
    // Looks at every tab, so the tapped one must be lit and the others dark. Kinds are compared by
    // address.
    m.g().instances.for_each<tab_button>([&](tab_button& t) { EXPECT_EQ(t.lit(), t.kind == r.tab); });
  }
}

TEST(battle_menu, a_stage_opens_the_stored_tab_and_a_tab_it_does_not_have_opens_upgrades) {
  struct row {
    double stored;
    double hud_tab;
    int upgrades, items;
  };
  const row rows[] = {{1, 2, 0, 10}, {2, 3, 0, 0}, {7, 0, 12, 0}, {-1, 0, 12, 0}, {0.5, 0, 12, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.stored);
    testing::bare_battle b;
    // The choice has to be in the store before the menu is placed, since that is where the new
    // menu finds it.
    b.tg->store.current_tab = r.stored;
    place_battle_menu(*b.tg);
    b.tg.run(2);
    EXPECT_EQ(b.h->menu_tab, r.hud_tab);
    EXPECT_EQ(b.tg->instances.count<gold_upgrade>(), r.upgrades);
    EXPECT_EQ(b.tg->instances.count<item_button>(), r.items);
  }
}

TEST(battle_menu, a_tab_tap_while_paused_or_after_the_run_does_nothing) {
  for (const bool over : {false, true}) {
    SCOPED_TRACE(over);
    menu_battle m;
    // Each flag is tried alone, so either one must be enough to block the tap.
    if (over) m.h->game_over = 1;
    else
      m.h->game_paused = 1;
    m.tap(*m.find(tab_button::btn_items));
    // Two more steps, so that a change made late would show as well.
    m.tg.run(2);
    EXPECT_EQ(m.store().current_tab, 0);
    EXPECT_EQ(m.h->menu_tab, 0);
    EXPECT_EQ(m.g().instances.count<gold_upgrade>(), 12);
  }
}

TEST(battle_menu, the_next_stage_reopens_the_tab_chosen_last) {
  testing::battle b;
  b.run(3);
  auto items_tab = [&] {
    tab_button* t = nullptr;
    b->instances.for_each<tab_button>([&](tab_button& x) {
      if (x.kind == &tab_button::btn_items) t = &x;
    });
    return t;
  };
  b.tap(items_tab()->x, items_tab()->y);
  b.clear_stage();
  b.run(2);
  EXPECT_EQ(b->store.current_stage, 2);
  // The controller's number for items; the store holds 1 for the same tab.
  EXPECT_EQ(b.controller().menu_tab, 2);
  EXPECT_EQ(b->instances.count<item_button>(), 10);
  EXPECT_EQ(b->instances.count<gold_upgrade>(), 0);
}

// A stage controller that only holds the flags: what the tabs light by.
class flags_hud final : public hud {
  // The overrides are empty so that nothing but the inherited flags plays a part.
  TAMSOVAR_KIND(flags_hud, hud)
 public:
  void set_gameover() override {}
  void check_lvl_up() override {}
};

TEST(battle_menu, tabs_light_by_the_first_stage_controller_there_is_at_each_moment) {
  menu_battle m;
  // With scheme 2 a lit tab shows face 2 and a dark one face 0, so "020" means that items is lit.
  m.store().color_scheme = 2;
  // the tabs' faces after a step and what they answer now, in the order upgrades, items, guardians
  auto faces = [&] {
    std::string out;
    m.g().instances.for_each<tab_button>([&](tab_button& t) { out += std::to_string(int(t.image_index)); });
    return out;
  };
  // Unlike the faces, which change in a step, this asks the tabs directly and needs no step in
  // between.
  auto lit = [&] {
    std::string out;
    m.g().instances.for_each<tab_button>([&](tab_button& t) { out += t.lit() ? '1' : '0'; });
    return out;
  };
  m.tg.run(1);
  EXPECT_EQ(faces(), "200");
  m.h->menu_tab = 2;  // behind the tabs
  m.tg.run(1);
  EXPECT_EQ(faces(), "020");
  m.h->remove();  // gone for them before it is dropped
  EXPECT_EQ(lit(), "000");
  m.g().instances.compact();
  EXPECT_EQ(lit(), "000");
  auto* first = m.g().create<flags_hud>(0, 0);
  first->menu_tab = 3;
  EXPECT_EQ(lit(), "001");
  // Its menu_tab is left as created, which would light upgrades; the faces stay "002" because the
  // first controller still decides.
  m.g().create<flags_hud>(0, 0);  // a later one is not the first
  m.tg.run(1);
  EXPECT_EQ(faces(), "002");
  first->remove();  // dropped before the tabs look again: the later one lights them
  m.g().instances.compact();
  EXPECT_EQ(lit(), "100");
}

}  // namespace
}  // namespace tamsovar
