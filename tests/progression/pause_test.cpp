/*
 * Drives the pause button, the menu it opens and the game speed button with simulated taps and
 * frames. The freeze test runs a full battle, since it needs enemies on the move; the others use
 * the lighter menu_battle. The shared state is the controller's game_paused flag: the menu's
 * pieces come up with it and go once it is cleared, whoever clears it. Tests find a button by its
 * kind, tap where it stands, and then read the flags, the store and the number of pieces left.
 */
#include "progression/pause.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "battlefield/default_enemy.h"
#include "battlefield/scenery.h"
#include "menu_fixture.h"
#include "platform/numbers.h"
#include "progression/game_speed.h"
#include "progression/pause_menu.h"
#include "progression/run_toggles.h"
#include "run/battle_fixture.h"
#include "state/store.h"

namespace tamsovar {
namespace {

using testing::battle;
using testing::menu_battle;

// Callers dereference the result unchecked, so the button must already be on the stage.
template <class K>
K* first(game& g) {
  return g.instances.first<K>();
}

void tap_on(testing::test_game& tg, const instance& i) { tg.tap(i.x, i.y); }

// Everything a pause brings up, by kind.
int pause_pieces(game& g) {
  return g.instances.count<pause_menu_item>() + g.instances.count<setting_toggle>() +
         g.instances.count<def_pause_menu>();
}

// Where every moving thing of the battle stands, and the counters that run with it.
std::vector<double> battle_snapshot(battle& b) {
  // The list's length varies with the number of enemies and ground pieces, so comparing two
  // snapshots also catches one that appears or vanishes.
  std::vector<double> out;
  b->instances.for_each<default_enemy>([&](default_enemy& e) { out.push_back(e.x); });
  b->instances.for_each<stage_ground>([&](stage_ground& e) { out.push_back(e.x); });
  out.push_back(b.knight().attack_buffer);
  out.push_back(b->store.active_focus);
  out.push_back(b->store.hp);
  return out;
}

TEST(pause, the_pause_button_freezes_the_battle_and_opens_the_whole_menu) {
  battle b;
  b->store.active_focus = 5000;
  b.run(200);  // the wave has come
  // With no enemy on the field the frozen snapshot would prove nothing about enemy movement.
  ASSERT_GT(b->instances.count<default_enemy>(), 0);
  tap_on(b, *first<btn_pause>(*b));
  ASSERT_EQ(b.controller().game_paused, 1);
  const auto before = battle_snapshot(b);
  b.run(120);
  EXPECT_EQ(battle_snapshot(b), before);
  const std::map<std::string_view, int> expected{
      {"btn_resume", 1},
      {"btn_abandon_run", 1},
      {"btn_sfx", 1},
      {"btn_bgm", 1},
      {"btn_autoupgrade", 1},
      {"btn_autoguardian", 1},
      {"btn_set_colorscheme", 1},
      {"btn_healthbars", 1},
      {"btn_autoperk", 1},
      {"btn_autoevent", 1},
      {"card_show_pause", 4},
  };
  std::map<std::string_view, int> seen;
  // Removed instances can linger in the list, so they are skipped. Comparing whole maps fails on
  // an unlisted kind or a second copy as well as on a missing one.
  for (const auto& p : b->instances.all())
    if (!p->removed && (p->is<pause_menu_item>() || p->is<setting_toggle>())) ++seen[p->kind->name];
  EXPECT_EQ(seen, expected);
  // and the battle goes on once resumed
  tap_on(b, *first<btn_resume>(*b));
  b.run(30);
  EXPECT_NE(battle_snapshot(b), before);
}

// A piece of a level-up screen, standing in for it.
class levelup_piece : public def_pause_menu {
  // It has no behaviour of its own: whatever removes it comes from def_pause_menu.
  TAMSOVAR_KIND(levelup_piece, def_pause_menu)
};

TEST(pause, every_way_out_of_the_pause_removes_every_piece_of_it_within_a_frame) {
  enum class way { resume, pause_button, flag_cleared, abandon };
  for (const way w : {way::resume, way::pause_button, way::flag_cleared, way::abandon}) {
    SCOPED_TRACE(static_cast<int>(w));
    menu_battle m;
    tap_on(m.tg, *first<btn_pause>(m.g()));
    // Created only after the pause has begun, because a piece of this kind goes away while the
    // flag is clear.
    m.g().create<levelup_piece>(240, 300);
    m.tg.run(1);
    // Makes the zero at the end meaningful: there was a full menu to remove.
    ASSERT_GT(pause_pieces(m.g()), 10);
    switch (w) {
      case way::resume: tap_on(m.tg, *first<btn_resume>(m.g())); break;
      case way::pause_button: tap_on(m.tg, *first<btn_pause>(m.g())); break;
      case way::flag_cleared: m.h->game_paused = 0; break;  // a perk picked, an event answered
      case way::abandon: {
        const auto* a = first<btn_abandon_run>(m.g());
        m.tg.tap(a->x, a->y);
        m.tg.tap(a->x, a->y);
        EXPECT_EQ(m.h->game_over, 1);
        break;
      }
    }
    m.tg.run(1);
    EXPECT_EQ(m.h->game_paused, 0);
    EXPECT_EQ(pause_pieces(m.g()), 0);
  }
}

TEST(pause, abandon_needs_a_double_tap_and_pays_nothing_at_stage_one) {
  menu_battle m;
  m.store().current_stage = 1;
  const double gems = m.store().gems;
  tap_on(m.tg, *first<btn_pause>(m.g()));
  const auto* a = first<btn_abandon_run>(m.g());
  m.tg.tap(a->x, a->y);
  // Thirty frames keep this lone tap from pairing with the next one; the two taps after it come
  // back to back and do count.
  m.tg.run(30);
  EXPECT_EQ(m.h->game_over, 0);
  m.tg.tap(a->x, a->y);
  m.tg.tap(a->x, a->y);
  EXPECT_EQ(m.h->game_over, 1);
  EXPECT_EQ(m.store().total_runs, 1);
  EXPECT_EQ(m.store().gems, gems);
}

TEST(pause, after_the_run_the_pause_button_only_clears_the_flag) {
  menu_battle m;
  m.h->set_gameover();
  m.h->game_paused = 1;
  tap_on(m.tg, *first<btn_pause>(m.g()));
  EXPECT_EQ(m.h->game_paused, 0);
  EXPECT_EQ(pause_pieces(m.g()), 0);
  // The flag is already 0 here, so this tap shows that the button no longer pauses once the run is
  // over.
  tap_on(m.tg, *first<btn_pause>(m.g()));
  EXPECT_EQ(m.h->game_paused, 0);
}

TEST(game_speed, taps_step_by_a_quarter_up_to_the_maximum_then_back_to_one) {
  for (const double max : {2.0, 5.0}) {
    SCOPED_TRACE(max);
    menu_battle m;
    m.store().max_gamespeed = max;
    m.store().game_speed = 1;
    std::vector<double> seen{1};
    // The list starts at 1, so the size check lets the first tap happen; after that a return to 1
    // ends the loop. The limit of 40 stops a speed that never wraps.
    for (int i = 0; i < 40 && (seen.size() == 1 || seen.back() != 1); ++i) {
      tap_on(m.tg, *first<btn_gamespeed>(m.g()));
      m.tg.run(40);  // apart, so no tap counts as a long press
      seen.push_back(m.store().game_speed);
    }
    const size_t speeds = static_cast<size_t>((max - 1) / 0.25) + 1;  // 5 for 2, 17 for 5
    ASSERT_EQ(seen.size(), speeds + 1);
    // Quarters are exact in binary, so plain equality is enough.
    for (size_t i = 0; i < speeds; ++i) EXPECT_EQ(seen[i], 1 + 0.25 * static_cast<double>(i));
    EXPECT_EQ(seen.back(), 1);
  }
}

TEST(game_speed, while_paused_a_tap_does_nothing_but_29_held_frames_jump_to_the_maximum) {
  struct row {
    bool paused;
    int frames;
    double speed;
  };
  // In the fourth row a release that also counted as a tap would step on from the maximum of 3 and
  // wrap to 1.
  const row rows[] = {{true, 1, 1}, {true, 28, 1}, {true, 29, 3}, {false, 29, 3}, {false, 2, 1.25}};
  for (const row& r : rows) {
    // Adding 100 for paused rows tells the two 29-frame rows apart, as 129 and 29.
    SCOPED_TRACE(r.frames + (r.paused ? 100 : 0));
    menu_battle m;
    m.store().max_gamespeed = 3;
    m.store().game_speed = 1;
    m.h->game_paused = r.paused;
    m.hold(*first<btn_gamespeed>(m.g()), r.frames);
    EXPECT_EQ(m.store().game_speed, r.speed);
  }
}

}  // namespace
}  // namespace tamsovar
