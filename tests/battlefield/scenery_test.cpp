// The battle scenery: the shared scroll rule, the areas' looks, wrapping and decor spacing.
#include "battlefield/scenery.h"

#include <gtest/gtest.h>

#include <functional>

#include "../run/bare_battle.h"

namespace tamsovar {
namespace {

using testing::bare_battle;

struct scroll_case {
  const char* name;
  double paused, over, speed;
  // At speed 2 and game speed 2 the ground moves 2 * 2 = 4 to the left. The backdrop takes a fifth
  // of that, 0.8, clouds three quarters, 3, and birds 3.8. Clouds and birds add their own motion
  // to the right, which a stopped run leaves untouched.
  double backdrop, ground, cloud, flyer;  // x moved in one frame at game speed 2
};

TEST(scenery, scrolls_with_the_run_and_holds_still_otherwise) {
  const scroll_case cases[] = {
      {"running", 0, 0, 2, -0.8, -4, -3 + 0.5, -3.8 + 6},
      {"fighting", 0, 0, 0, 0, 0, 0.5, 6},
      {"paused", 1, 0, 2, 0, 0, 0.5, 6},
      {"over", 0, 1, 2, 0, 0, 0.5, 6},
  };
  for (const auto& k : cases) {
    bare_battle b;
    b.tg->store.game_speed = 2;
    b.h->game_paused = k.paused;
    b.h->game_over = k.over;
    b.h->current_speed = k.speed;
    // The pieces stand at 100, well clear of the wrapping point, so the change in x is pure
    // scrolling.
    auto* sky = b.tg->create<stage_backdrop>(100, 0);
    auto* ground = b.tg->create<stage_ground>(100, ground_line);
    auto* cloud = b.tg->create<stage_clouds>(100, 50);
    auto* flyer = b.tg->create<bird>(100, 50);
    b.tg.run(1);
    EXPECT_NEAR(sky->x - 100, k.backdrop, 1e-9) << k.name;
    EXPECT_NEAR(ground->x - 100, k.ground, 1e-9) << k.name;
    EXPECT_NEAR(cloud->x - 100, k.cloud, 1e-9) << k.name;
    EXPECT_NEAR(flyer->x - 100, k.flyer, 1e-9) << k.name;
  }
}

// The scenery keeps the stage controller between its steps: it must follow the controller's
// fields as they change, and find another controller once the one it knew has gone (its
// memory may then hold something else) or one made after it.
TEST(scenery, scroll_follows_the_controller_of_the_moment) {
  bare_battle b;
  b.tg->store.game_speed = 1;
  b.h->remove();
  b.tg->instances.compact();
  auto* ground = b.tg->create<stage_ground>(100, ground_line);
  // a controller that runs at `speed` and does not move on to the next stage
  auto controller = [&](double speed) {
    hud* h = b.tg->create<run_hud>(0, 0);
    h->alarm[0] = -1;
    h->current_speed = speed;
    return h;
  };
  b.tg.run(1);
  EXPECT_EQ(ground->x, 100) << "no controller: no scroll";
  hud* first = controller(2);
  b.tg.run(1);
  EXPECT_EQ(ground->x, 98) << "a controller made after the scenery";
  first->current_speed = 3;
  b.tg.run(1);
  EXPECT_EQ(ground->x, 95) << "its fields are read afresh";
  first->remove();
  b.tg.run(1);
  EXPECT_EQ(ground->x, 95) << "removed in this frame: nothing scrolls";
  controller(5);
  b.tg.run(1);
  EXPECT_EQ(ground->x, 90) << "the one made after the first was dropped";
}

// Steps between two pieces of scenery and changes what the scroll is made of.
class meddler : public instance {
  TAMSOVAR_KIND(meddler, instance)
 public:
  std::function<void(game&, hud&)> act;
  void on_step() override {
    if (act) act(g, *g.instances.first<hud>());
  }
};

// Each piece keeps the scroll it worked out: one that steps after the controller's fields or
// the game speed changed, or the controller was removed, in the same frame, must move by the new numbers, one
// before by the old, and every piece by the new ones in the next frame.
TEST(scenery, a_change_between_two_pieces_reaches_only_the_later_one) {
  struct change_case {
    const char* name;
    std::function<void(game&, hud&)> act;
    double later;  // how far the later piece moves in that frame (the earlier moves 2)
  };
  const change_case cases[] = {
      {"paused", [](game&, hud& h) { h.game_paused = 1; }, 0},
      {"over", [](game&, hud& h) { h.game_over = 1; }, 0},
      {"fighting", [](game&, hud& h) { h.current_speed = 0; }, 0},
      {"faster", [](game&, hud& h) { h.current_speed = 3; }, 3},
      {"game speed", [](game& g, hud&) { g.store.game_speed = 2; }, 4},
      {"controller removed", [](game&, hud& h) { h.remove(); }, 0},
  };
  for (const auto& k : cases) {
    bare_battle b;
    b.tg->store.game_speed = 1;
    auto* earlier = b.tg->create<stage_ground>(200, ground_line);
    auto* m = b.tg->create<meddler>(0, 0);
    auto* later = b.tg->create<stage_ground>(300, ground_line);
    b.tg.run(1);  // both keep the running scroll
    m->act = k.act;
    b.tg.run(1);
    m->act = nullptr;
    EXPECT_EQ(earlier->x, 196) << k.name;
    EXPECT_EQ(later->x, 298 - k.later) << k.name;
    b.tg.run(1);
    EXPECT_EQ(earlier->x, 196 - k.later) << k.name;
    EXPECT_EQ(later->x, 298 - 2 * k.later) << k.name;
  }
}

// A controller destroyed before any piece looked again may leave its memory to the next one,
// with a revision that happens to match: the piece must not take the newcomer for the one it
// knew. A middle layer set to another parallax moves by it from its next step.
TEST(scenery, a_kept_scroll_goes_with_its_controller_and_its_parallax) {
  bare_battle b;
  b.tg->store.game_speed = 1;
  auto* ground = b.tg->create<stage_ground>(100, ground_line);
  auto* layer = b.tg->create<stage_backdrop_layer1>(100, 0);
  b.h->current_speed = 3;
  b.tg.run(1);
  EXPECT_EQ(ground->x, 97);
  b.h->remove();
  b.tg->instances.compact();
  hud* next = b.tg->create<run_hud>(0, 0);
  next->alarm[0] = -1;
  next->current_speed = 5;
  b.tg.run(1);
  EXPECT_EQ(ground->x, 92) << "the newcomer's speed";
  const double before = layer->x;
  layer->scroll.set_parallax(0.5);
  b.tg.run(1);
  EXPECT_EQ(layer->x, before - 2.5);
}

// The two clouds start at different fractions, .1 and .6. Rounded each on its own they would step
// in different frames and change the picture twice as often; one shared beat keeps three frames in
// four identical.
TEST(scenery, paused_clouds_drift_a_whole_pixel_together_every_fourth_frame) {
  bare_battle b;
  b.h->game_paused = 1;
  b.tg->store.game_speed = 1;
  auto* cloud = b.tg->create<stage_clouds>(100.1, 50);
  auto* other = b.tg->create<stage_clouds>(200.6, 90);
  canvas c(b.tg->assets);
  kept_picture kept;
  std::vector<screen_box> boxes;
  int changed = 0;
  for (int i = 0; i < 40; ++i) {
    b.tg.run(1);
    c.clear();
    cloud->on_draw(c);
    other->on_draw(c);
    // The first frame has nothing to be compared with, which leaves 39 comparisons out of 40
    // frames.
    if (i > 0 && kept.compare(c.batches(), boxes) != kept_picture::change::none) ++changed;
    // Kept after every frame, changed or not, so each comparison is with the frame just before.
    kept.keep(c.batches());
  }
  EXPECT_NEAR(cloud->x, 100.1 + 40 * 0.25, 1e-9);  // the wind keeps them moving
  EXPECT_NEAR(other->x, 200.6 + 40 * 0.25, 1e-9);
  EXPECT_EQ(changed, 10);  // of 39 frames compared: a step in four, both clouds on the same beat
}

TEST(scenery, every_area_dresses_the_room_and_a_blood_moon_reddens_any_sky) {
  const char* areas[] = {"Mystic Meadows",   "Sunset Meadows", "Whisper Woods", "Grim Graveyard", "Deadly Dungeon",
                         "Cursed Courtyard", "Ice Cavern",     "Snowy Peak",    "Deaths Hollow",  "Dark Lair"};
  // Both lists run parallel to the area names: entry i belongs to area i. The order matters for
  // the layer check too, which expects the last area to hide it.
  const int backdrop[] = {0, 1, 2, 3, 4, 4, 5, 6, 8, 9};
  const int ground[] = {0, 0, 1, 1, 2, 1, 4, 4, 3, 2};
  for (int i = 0; i < 10; ++i) {
    bare_battle b;
    b.tg->store.current_area = areas[i];
    EXPECT_EQ(b.tg->create<stage_backdrop>(0, 0)->image_index, backdrop[i]) << areas[i];
    auto* layer = b.tg->create<stage_backdrop_layer1>(0, 0);
    EXPECT_EQ(layer->visible, i != 9) << areas[i];
    auto* strip = b.tg->create<stage_ground>(0, ground_line);
    EXPECT_EQ(strip->image_index, 0) << areas[i];  // dressed a frame late
    b.tg.run(1);
    EXPECT_EQ(strip->image_index, ground[i]) << areas[i];
    b.tg->store.bloodmoon = 1;
    // A backdrop has its picture as soon as it is created, so a new one is made after the moon is
    // set.
    EXPECT_EQ(b.tg->create<stage_backdrop>(0, 0)->image_index, blood_moon_backdrop) << areas[i];
  }
}

TEST(scenery, the_deep_areas_raise_and_stretch_the_middle_layer) {
  bare_battle b;
  b.tg->store.current_area = "Ice Cavern";
  auto* layer = b.tg->create<stage_backdrop_layer1>(0, 0);
  EXPECT_DOUBLE_EQ(layer->scroll.parallax(), 0.75);
  EXPECT_DOUBLE_EQ(layer->image_yscale, 1.25);
  EXPECT_DOUBLE_EQ(layer->y, ground_line - 174);
  b.tg->store.current_area = "Sunset Meadows";
  EXPECT_DOUBLE_EQ(b.tg->create<stage_backdrop_layer1>(0, 0)->scroll.parallax(), 0.25);
}

TEST(scenery, layers_wrap_by_whole_copies_so_they_never_run_out) {
  bare_battle b;
  auto* sky = b.tg->create<stage_backdrop>(0, 0);
  auto* strip = b.tg->create<stage_ground>(0, ground_line);
  const double sky_w = sky->sprite_width(), strip_w = strip->sprite_width();
  // Starts just short of one full width to the left, so a single frame crosses the edge. With a
  // width of 500 the sky goes from -499.9 to -500.3 and lands at 499.7. The overshoot of 0.3 is
  // carried over, as a jump to a fixed x would open a gap between copies.
  sky->x = -sky_w + 0.1;
  strip->x = -strip_w + 1;
  b.tg.run(1);  // running at speed 1: the sky moves 0.4, the strip 2
  EXPECT_NEAR(sky->x, -sky_w - 0.3 + 2 * sky_w, 1e-9);
  EXPECT_NEAR(strip->x, -strip_w - 1 + 6 * strip_w, 1e-9);
}

TEST(scenery, decor_placed_on_another_piece_moves_four_widths_right) {
  bare_battle b;
  auto* first = b.tg->create<stage_decor>(100, ground_line);
  auto* second = b.tg->create<stage_decor>(100, ground_line);
  EXPECT_DOUBLE_EQ(first->x, 100);
  // The second piece is moved while it is created and the first stays put, so the order of
  // creation decides who gives way.
  EXPECT_DOUBLE_EQ(second->x, 100 + 4 * b.tg->assets.sprite("spr_decor_forest")->width());
}

TEST(scenery, birds_leave_past_the_right_edge_but_not_while_paused) {
  bare_battle b;
  auto* flyer = b.tg->create<bird>(room_width + 99, 50);
  // The id is kept because the pointer may no longer be valid once the bird has left.
  const uint64_t id = flyer->id;
  b.h->game_paused = 1;
  b.tg.run(5);
  EXPECT_TRUE(testing::alive(*b.tg, id));
  // Proves that the bird really passed the limit during the pause, so its survival is due to the
  // pause and not to its place.
  EXPECT_GT(flyer->x, room_width + 100);
  b.h->game_paused = 0;
  b.tg.run(1);
  EXPECT_FALSE(testing::alive(*b.tg, id));
}

TEST(menu_scenery, a_caught_gem_pays_one_and_a_missed_one_nothing) {
  testing::test_game tg;
  tg->add_room("rm_menu", [](game&) {});
  tg->start("rm_menu");
  auto* caught = tg->create<menu_gem>(0, 0);
  // The height is set by hand after creation, to give the tap a known target.
  caught->y = 300;
  tg.tap(caught->x, caught->y + 4);
  EXPECT_EQ(tg->store.gems, 1);
  EXPECT_EQ(tg->store.gems_earned, 1);
  // Reading the last sound from an empty list would be undefined, so the test stops if nothing was
  // played.
  ASSERT_FALSE(tg.platform.audio.played.empty());
  EXPECT_EQ(tg.platform.audio.played.back().name, "sfx_item_click");
  tg->create<menu_gem>(0, 0);
  // Long enough for an untouched gem to leave by itself. The balance must then still be the 1 from
  // the caught gem.
  tg.run(250);
  EXPECT_FALSE(tg->instances.exists<menu_gem>());
  EXPECT_EQ(tg->store.gems, 1);
}

}  // namespace
}  // namespace tamsovar
