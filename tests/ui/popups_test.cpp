// How long popups, floating numbers and lessons stay, and what holds them up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../run/bare_battle.h"
#include "../run/battle_fixture.h"
#include "battlefield/wave_gen.h"
#include "ui/effects.h"
#include "ui/popups.h"
#include "run/tutorial.h"

namespace tamsovar {
namespace {

using testing::bare_battle;

struct lifetime_case {
  const char* kind;
  std::function<instance*(game&)> make;
  int alive_after;  // still there after this many frames
  int gone_after;   // removed by this many
};

// None of them follows the pause or the game speed: run them paused at speed 5.
TEST(popups, lifetimes_ignore_pause_and_speed) {
  const lifetime_case cases[] = {
      {"show_reward", [](game& g) { return g.create<show_reward>(0, 0); }, 179, 181},
      {"show_status", [](game& g) { return g.create<show_status>(0, 0); }, 51, 53},
      {"show_status_long", [](game& g) { return g.create<show_status_long>(0, 0); }, 301, 303},
      {"show_damage", [](game& g) { return g.create<show_damage>(0, 0); }, 37, 39},
      {"show_damage_player", [](game& g) { return g.create<show_damage_player>(0, 0); }, 37, 39},
      {"show_heal_player", [](game& g) { return g.create<show_heal_player>(0, 0); }, 42, 44},
      {"show_criticalhit", [](game& g) { return g.create<show_criticalhit>(0, 0); }, 49, 51},
      {"show_lifesteal", [](game& g) { return g.create<show_lifesteal>(0, 0); }, 44, 46},
      {"show_free_upgrade", [](game& g) { return g.create<show_free_upgrade>(0, 0); }, 37, 39},
  };
  for (const auto& k : cases) {
    bare_battle b;
    b.h->game_paused = 1;
    b.tg->store.game_speed = 5;
    const uint64_t id = k.make(*b.tg)->id;
    auto alive = [&] { return testing::alive(*b.tg, id); };
    b.tg.run(k.alive_after);
    EXPECT_TRUE(alive()) << k.kind;
    b.tg.run(k.gone_after - k.alive_after);
    EXPECT_FALSE(alive()) << k.kind;
  }
}

TEST(popups, floating_numbers_show_compact_values_and_rise) {
  bare_battle b;
  auto* d = b.tg->create<show_damage>(100, 300);
  d->myDamage = 12632256;
  auto* heal = b.tg->create<show_heal_player>(100, 300);
  heal->myNumber = 24.5;
  EXPECT_EQ(d->label(), "12.6M");
  EXPECT_EQ(heal->label(), "24.50");
  b.tg.run(10);
  EXPECT_NEAR(d->y, 295, 1e-9);
}

TEST(tutorial, a_lesson_plays_260_frames_fades_100_and_waits_out_pauses) {
  bare_battle b;
  auto* lesson = b.tg->create<show_tutorial>(0, 0);
  EXPECT_EQ(lesson->label(), lesson_text(0));
  b.h->game_paused = 1;
  b.tg.run(500);
  EXPECT_DOUBLE_EQ(lesson->image_alpha, 3.6);
  b.h->game_paused = 0;
  int frames = 0;
  while (b.tg->instances.exists<show_tutorial>() && frames < 1000) {
    b.tg.run(1);
    ++frames;
  }
  EXPECT_GE(frames, 360);
  EXPECT_LE(frames, 361);
  EXPECT_EQ(b.tg->store.tutorial, 1);
  EXPECT_EQ(b.h->alarm[0], 180);  // the next lesson follows soon after
}

TEST(tutorial, seven_lessons_then_never_again) {
  for (int n = 0; n < lesson_count; ++n) EXPECT_FALSE(lesson_text(n).empty()) << n;
  bare_battle b;
  b.tg->store.tutorial = 7;
  b.tg->create<show_tutorial>(0, 0);
  EXPECT_FALSE(b.tg->instances.exists<show_tutorial>());
  b.tg.run(400);
  EXPECT_EQ(b.tg->store.tutorial, 7);
  EXPECT_EQ(b.h->alarm[0], -1);
}

TEST(tutorial, a_lesson_cut_short_by_the_stage_end_is_not_counted) {
  bare_battle b;
  b.tg->create<show_tutorial>(0, 0);
  b.tg.run(200);
  b.tg->room_goto("rm_bare");
  b.tg.run(1);
  EXPECT_FALSE(b.tg->instances.exists<show_tutorial>());
  EXPECT_EQ(b.tg->store.tutorial, 0);
}

// In the battle room: the first lesson 240 frames into the stage, the next 180 frames after
// one has played out, and none at all once the seventh has been taught.
TEST(tutorial, lessons_follow_one_another_through_the_stages) {
  testing::battle b;
  auto quiet_field = [&] { b->instances.for_each<waveGen>([](waveGen& w) { w.remove(); }); };
  quiet_field();  // no wave, so the stage stays open while the lessons run
  auto frames_until = [&](bool want, int limit) {
    int n = 0;
    while (b->instances.exists<show_tutorial>() != want && n < limit) {
      b.run(1);
      ++n;
    }
    return n;
  };
  EXPECT_NEAR(frames_until(true, 400), 240, 2);
  EXPECT_EQ(b->instances.first<show_tutorial>()->label(), lesson_text(0));
  EXPECT_NEAR(frames_until(false, 500), 360, 2);
  EXPECT_EQ(b->store.tutorial, 1);
  EXPECT_NEAR(frames_until(true, 400), 180, 2);
  EXPECT_EQ(b->instances.first<show_tutorial>()->label(), lesson_text(1));

  b->store.tutorial = 7;
  b.clear_stage();
  quiet_field();
  EXPECT_EQ(frames_until(true, 600), 600);
  EXPECT_EQ(b->store.tutorial, 7);
}

// A message made near an edge (the Knight stands far left) is drawn whole: as many letters
// as when it stands mid-screen, and none of them off the screen, wherever its creator put it.
TEST(popups, rising_texts_stay_inside_the_screen) {
  struct edge_case {
    const char* what;
    std::function<void(game&, double x)> make;
    double edge_x;
  };
  const edge_case cases[] = {
      {"status at the left edge",
       [](game& g, double x) { g.create<show_status>(x, 400)->myText = "Found Guardian Key x2"; }, 10},
      {"long status at the right edge",
       [](game& g, double x) { g.create<show_status_long>(x, 400)->myText = "Found 12.5K Gold"; }, 470},
      {"damage number at the right edge",
       [](game& g, double x) { g.create<show_damage>(x, 400)->myDamage = 123456; }, 478},
  };
  struct drawn {
    size_t quads;
    float l, r;
  };
  const auto draw = [](const edge_case& c, double x) {
    testing::test_game tg;
    tg->add_room("rm_blank", [](game&) {});
    tg->start("rm_blank");
    c.make(*tg, x);
    tg->screen.enabled = true;
    tg.run(1);
    drawn d{tg->screen.quad_count(), 1e9f, -1e9f};
    for (const auto& b : tg->screen.batches())
      for (const auto& v : b.vertices) d.l = std::min(d.l, v.x), d.r = std::max(d.r, v.x);
    return d;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const drawn mid = draw(c, 240), edge = draw(c, c.edge_x);
    EXPECT_EQ(edge.quads, mid.quads);
    EXPECT_GT(mid.quads, 0u);
    EXPECT_GE(edge.l, 0);
    EXPECT_LE(edge.r, 480);
  }
}

}  // namespace
}  // namespace tamsovar
