// Guardians on the field: flight and timing, what each one does to enemies, the aim of their
// spells, the Djinn's drops, and the in-run summon buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "battlefield/default_enemy.h"
#include "ui/effects.h"
#include "battlefield/drops.h"
#include "progression/healing_leaf.h"
#include "platform/numbers.h"
#include "progression/guardian_buttons.h"
#include "progression/guardian_shots.h"
#include "progression/guardians.h"
#include "run/bare_battle.h"
#include "run/battle_fixture.h"

namespace tamsovar::testing {
namespace {

const guardian_info& info_of(const kind_info& k) { return *guardian_of(k); }

// A bare battle with a target: an enemy standing still wherever the test puts it.
struct field : bare_battle {
  default_enemy* enemy(double x, double y, double hp = 1000) {
    auto* e = tg->create<default_enemy>(x, y);
    e->set_mask(-20, -40, 20, 40);
    e->hp = e->maxhp = hp;
    return e;
  }
  store_record& s() { return tg->store; }
  void run(int n) { tg.run(n); }
  template <class K>
  int count() {
    return tg->instances.count<K>();
  }
};

TEST(guardians, fly_in_act_once_enemies_are_there_and_leave) {
  struct row {
    const kind_info* kind;
    int acts_at;  // frames after the summon, at game speed 1
  };
  const row cases[] = {{&default_guardian::guardian_shiva, 161},
                       {&default_guardian::guardian_ifrit, 171},
                       {&default_guardian::guardian_titan, 171},
                       {&default_guardian::guardian_bahamut, 171}};
  for (const row& c : cases) {
    field f;
    const guardian_info& gi = info_of(*c.kind);
    f.s().*gi.level = 2;
    f.s().*gi.ready = f.s().*gi.readytime;
    f.enemy(5000, 0);  // far away: nothing is struck, but an enemy exists
    default_guardian* gd = summon_guardian(*f.tg, gi, gi.button_y);
    EXPECT_EQ(gd->x, -100);
    f.run(c.acts_at - 1);
    EXPECT_EQ(gd->used, 0) << gi.name;
    EXPECT_EQ(f.s().*gi.ready, f.s().*gi.readytime) << gi.name;  // the summon itself leaves the charge
    EXPECT_GE(gd->x, gi.target_x) << gi.name;
    EXPECT_LT(gd->x, gi.target_x + gi.speed) << gi.name;
    f.run(1);
    EXPECT_EQ(gd->used, 1) << gi.name;
    EXPECT_EQ(f.s().*gi.ready, 0) << gi.name;
    f.run(600);
    EXPECT_FALSE(guardian_on_field(*f.tg)) << gi.name;
  }
}

TEST(guardians, on_an_empty_field_the_guardian_leaves_without_acting_and_keeps_the_charge) {
  field f;
  f.s().guardian_shiva_lvl = 1;
  f.s().shiva_ready = 240;
  const guardian_info& shiva = info_of(default_guardian::guardian_shiva);
  summon_guardian(*f.tg, shiva, shiva.button_y);
  int frames = 0;
  while (guardian_on_field(*f.tg) && frames < 2000) f.run(1), ++frames;
  EXPECT_LT(frames, 2000);
  EXPECT_EQ(f.count<ice_wave>(), 0);
  EXPECT_EQ(f.s().shiva_ready, 240);
  EXPECT_TRUE(guardian_charged(f.s(), shiva));  // so its button lights again
}

TEST(guardians, a_guardian_keeps_flying_and_acting_while_the_pause_menu_is_open) {
  field f;
  f.h->game_paused = 1;
  f.s().guardian_ifrit_lvl = 1;
  f.enemy(5000, 0);
  const guardian_info& ifrit = info_of(default_guardian::guardian_ifrit);
  default_guardian* gd = summon_guardian(*f.tg, ifrit, ifrit.button_y);
  f.run(171);
  EXPECT_EQ(gd->used, 1);
  EXPECT_EQ(f.count<fireball>(), 13);
  const double fx = f.tg->instances.first<fireball>()->x;
  f.run(1);
  EXPECT_NE(f.tg->instances.first<fireball>()->x, fx);
}

TEST(guardians, spells_strike_one_enemy_once_through_shields_and_hurt_windows) {
  struct row {
    bool fire;
    double boss, shield, damaged, power;
    double loss;  // health lost
    bool afflicted;
  };
  const row cases[] = {
      {false, 0, 0, 0, 2, 6, true},   // ice: level × 3 and a freeze
      {false, 1, 0, 0, 2, 6, false},  // bosses are never frozen
      {false, 0, 2, 5, 3, 9, true},   // shields and hurt windows do not stop it
      {true, 0, 0, 0, 4, 32, true},   // fire: level × 8 and a burn
      {true, 1, 0, 0, 1, 8, false},   // bosses never burn
      {true, 0, 3, 9, 1, 8, true},
  };
  for (const row& c : cases) {
    field f;
    default_enemy* e = f.enemy(300, 300);
    default_enemy* other = f.enemy(302, 300);  // overlapping: only one of the two is struck
    e->boss = other->boss = c.boss;
    e->shield = other->shield = c.shield;
    e->damaged = other->damaged = c.damaged;
    guardian_spell* sp = c.fire ? static_cast<guardian_spell*>(f.tg->create<fireball>(300, 300))
                                : f.tg->create<ice_wave>(300, 300);
    sp->power = c.power;
    f.run(1);
    const double lost = (1000 - e->hp) + (1000 - other->hp);
    EXPECT_EQ(lost, c.loss) << c.fire << " " << c.boss << " " << c.shield;
    EXPECT_EQ(e->shield + other->shield, 2 * c.shield);  // shields are left alone
    const double mark = c.fire ? e->burning + other->burning : e->frozen + other->frozen;
    EXPECT_EQ(mark, c.afflicted ? 180 : 0);
    ASSERT_EQ(f.count<show_damage>(), 1);
    EXPECT_EQ(f.tg->instances.first<show_damage>()->label(), number_text(c.loss));
    EXPECT_EQ(sp->used, 2);
    f.run(2);  // two more touches: used passes 3 and the spell is gone
    EXPECT_EQ(f.count<guardian_spell>(), 0);
  }
}

TEST(guardians, spells_fan_out_by_how_many_are_on_the_field) {
  field f;
  f.s().game_speed = 1;
  for (int n = 1; n <= 14; ++n) {
    auto* fb = f.tg->create<fireball>(0, 300);
    const bool crowd = n > 13;
    EXPECT_EQ(fb->direction, crowd ? 285 + 5 * n : 285 + 10 * n) << n;
    EXPECT_NEAR(fb->speed, crowd ? 1.1 : 2, 1e-9) << n;
    EXPECT_EQ(fb->image_angle, fb->direction + 180);  // drawn turned to its flight
  }
  EXPECT_EQ(f.tg->instances.first<fireball>()->direction, 295);
  f.s().game_speed = 2;
  for (int n = 1; n <= 11; ++n) {
    auto* iw = f.tg->create<ice_wave>(0, 300);
    EXPECT_EQ(iw->direction, n > 10 ? 280 + 3 * n : 280 + 7 * n) << n;
    EXPECT_EQ(iw->speed, n > 10 ? 1.5 : 3) << n;
  }
}

TEST(guardians, spells_go_below_the_knight_or_out_of_the_room) {
  battle b;
  b->instances.for_each<default_enemy>([](default_enemy& e) { e.remove(); });
  const double knight_y = b.knight().y;
  auto* low = b->create<ice_wave>(200, knight_y + 119);
  low->direction = 270;  // straight down
  low->speed = 2;
  auto* up = b->create<fireball>(200, 10);
  up->direction = 90;  // straight up, where nothing ever is
  up->speed = 60;
  b.run(1);
  EXPECT_FALSE(b->instances.exists<ice_wave>());
  b.run(2);
  EXPECT_FALSE(b->instances.exists<fireball>());
}

TEST(guardians, titans_blade_waits_out_hurt_windows_and_cuts_through_shields) {
  field f;
  f.s().game_speed = 1;
  default_enemy* hurt = f.enemy(120, 300);
  hurt->damaged = 3;
  default_enemy* shielded = f.enemy(300, 300);
  shielded->shield = 2;
  auto* blade = f.tg->create<ironblade>(100, 300);
  blade->power = 3;
  f.run(1);
  EXPECT_EQ(hurt->hp, 1000);  // still in its hurt window
  hurt->damaged = 0;
  f.run(1);
  EXPECT_EQ(hurt->hp, 1000 - 35);  // 20 + 5 × level
  EXPECT_EQ(hurt->damaged, 10);
  for (int i = 0; i < 40 && shielded->hp == 1000; ++i) f.run(1);
  EXPECT_EQ(shielded->hp, 1000 - 35);
  EXPECT_EQ(shielded->shield, 2);
  EXPECT_EQ(hurt->hp, 1000 - 35);  // passed on: one cut each
  for (int i = 0; i < 100 && f.count<ironblade>() > 0; ++i) f.run(1);
  EXPECT_EQ(f.count<ironblade>(), 0);
}

// Bahamut's song borrows the others' strength: its ice waves carry Shiva's level, its
// fireballs Ifrit's, whatever Bahamut's own; a guardian still locked lends 0.
TEST(guardians, bahamut_sings_with_shiva_and_ifrits_levels) {
  struct row {
    double bahamut, shiva, ifrit, ice, fire;
  };
  const row rows[] = {{1, 10, 10, 10, 10}, {2, 0, 0, 0, 0}, {3, 7, 0, 7, 0}, {4, 0, 5, 0, 5}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.shiva);
    field f;
    f.s().guardian_bahamut_lvl = r.bahamut;
    f.s().guardian_shiva_lvl = r.shiva;
    f.s().guardian_ifrit_lvl = r.ifrit;
    f.enemy(5000, 0);
    const guardian_info& bah = info_of(default_guardian::guardian_bahamut);
    summon_guardian(*f.tg, bah, bah.button_y);
    f.run(171);
    EXPECT_EQ(f.count<ice_wave>(), 10);
    EXPECT_EQ(f.count<fireball>(), 10);
    f.tg->instances.for_each<ice_wave>([&](ice_wave& sp) { EXPECT_EQ(sp.power, r.ice); });
    f.tg->instances.for_each<fireball>([&](fireball& sp) { EXPECT_EQ(sp.power, r.fire); });
  }
}

TEST(guardians, a_level_one_djinn_always_drops_once_and_the_fixed_gem_one_time_in_ten) {
  field f;
  f.s().guardian_djinn_lvl = 1;
  const guardian_info& djinn = info_of(default_guardian::guardian_djinn);
  default_guardian* gd = summon_guardian(*f.tg, djinn, djinn.auto_y);
  const int wishes = 4000;
  for (int i = 0; i < wishes; ++i) djinn.effect(*gd);
  // 10 % for the fixed gem, and about 2.2 % more from the level's six small chances
  const double gems = f.count<item_gem>();
  EXPECT_GT(gems / wishes, 0.10);
  EXPECT_LT(gems / wishes, 0.145);
  // one item every time, a second one time in a hundred at level 1
  const double extra_items = f.count<item_pickup>() - wishes;
  EXPECT_GT(extra_items, 15);
  EXPECT_LT(extra_items, 80);
  // it moves on 5 before each gem and 10 before each extra item, so the drops spread out
  EXPECT_EQ(gd->x, -100 + 5 * gems + 10 * extra_items);
}

TEST(guardians, a_phoenix_leaf_heals_by_the_level_three_times_a_second_apart) {
  battle b;
  auto& s = b->store;
  s.regen = 0;
  s.guardian_phoenix_lvl = 4;
  s.maxhp = 100, s.hp = 90;
  player& k = b.knight();
  auto* leaf = b->create<healing_leaf>(k.x, k.y - 20);
  leaf->speed = 0;
  leaf->alarm[0] = -1;  // it stays on the Knight
  b.run(1);
  EXPECT_EQ(s.hp, 94);
  b.run(59);
  EXPECT_EQ(s.hp, 94);
  b.run(1);
  EXPECT_EQ(s.hp, 98);
  b.run(60);
  EXPECT_EQ(s.hp, 100);  // never above the maximum
  EXPECT_FALSE(b->instances.exists<healing_leaf>());
}

TEST(guardians, the_phoenix_sends_ten_leaves) {
  field f;
  f.s().guardian_phoenix_lvl = 1;
  f.enemy(5000, 0);
  const guardian_info& ph = info_of(default_guardian::guardian_phoenix);
  summon_guardian(*f.tg, ph, ph.button_y);
  f.run(161);
  EXPECT_EQ(f.count<healing_leaf>(), 10);
}

// The Guardians tab of a real battle: its buttons, and holding one to summon.
struct tab_battle : battle {
  tab_battle() {
    g->store.current_tab = 2;
    g->room_goto("rm_maingame");  // the tab chosen last is rebuilt as the room starts
    run(3);
  }
  guardian_button& button(const kind_info& k) {
    return *static_cast<guardian_button*>(g->instances.first(*guardian_of(k)->run_button));
  }
  void hold(const instance& i, int frames) {
    input_event e;
    e.x = i.x, e.y = i.y;
    g->frame({e});
    run(frames - 1);
    e.kind = input_event::type::up;
    g->frame({e});
  }
};

TEST(guardian_tab, six_buttons_in_one_column_and_hidden_while_locked) {
  tab_battle b;
  b->store.guardian_titan_lvl = 3;
  b.run(1);
  double last_y = 0;
  for (const guardian_info& gi : guardian_table()) {
    guardian_button& btn = b.button(*gi.kind);
    EXPECT_EQ(btn.x, 240);
    EXPECT_GT(btn.y, last_y);
    last_y = btn.y;
    EXPECT_EQ(btn.label(), gi.kind == &default_guardian::guardian_titan ? gi.title : "Guardian Hidden");
  }
  EXPECT_EQ(b.controller().menu_tab, 3);
}

TEST(guardian_tab, the_button_lights_only_for_a_charged_unlocked_guardian_on_a_free_field) {
  struct row {
    double level, ready;
    bool other_on_field;
    bool lit;
  };
  const row cases[] = {{1, 240, false, true},
                       {0, 240, false, false},
                       {1, 239, false, false},
                       {1, 242, false, true},
                       {1, 240, true, false}};
  for (const row& c : cases) {
    tab_battle b;
    b->store.guardian_shiva_lvl = c.level;
    b->store.shiva_ready = c.ready;
    if (c.other_on_field) summon_guardian(*b.g, info_of(default_guardian::guardian_titan), 0);
    guardian_button& btn = b.button(default_guardian::guardian_shiva);
    EXPECT_EQ(btn.lit(), c.lit) << c.level << " " << c.ready;
    EXPECT_NEAR(btn.charge_share(), std::min(c.ready / 240, 1.0), 1e-9);
  }
}

TEST(guardian_tab, holding_summons_once_at_the_buttons_height_unless_paused) {
  tab_battle b;
  auto& s = b->store;
  s.guardian_djinn_lvl = 1, s.djinn_ready = 310;
  guardian_button& btn = b.button(default_guardian::guardian_djinn);
  b.controller().game_paused = 1;
  b.hold(btn, 5);
  EXPECT_FALSE(guardian_on_field(*b.g));
  b.controller().game_paused = 0;
  b.hold(btn, 1);
  EXPECT_TRUE(b->instances.exists<effect_challenge>());  // the flourish over the button
  b.hold(btn, 30);
  EXPECT_EQ(b->instances.count<default_guardian>(), 1);
  auto* gd = b->instances.first<default_guardian>();
  EXPECT_EQ(gd->kind, &default_guardian::guardian_djinn);
  EXPECT_EQ(gd->y, info_of(default_guardian::guardian_djinn).button_y);
  EXPECT_NE(gd->y, info_of(default_guardian::guardian_djinn).auto_y);
  EXPECT_EQ(s.djinn_ready, 310);  // the Djinn clears it when it acts
  EXPECT_FALSE(btn.lit());
}

TEST(guardian_tab, no_summon_once_the_run_is_over) {
  tab_battle b;
  b->store.guardian_shiva_lvl = 1, b->store.shiva_ready = 240;
  b.controller().game_over = 1;
  b.hold(b.button(default_guardian::guardian_shiva), 3);
  EXPECT_FALSE(guardian_on_field(*b.g));
}

}  // namespace
}  // namespace tamsovar::testing
