/*
 * Drives a tap-counting button with scripted finger events and checks when it acts: on the press,
 * on later held frames or on the release. Each test builds its own game through button_fixture,
 * steps it frame by frame, then reads the tap count, the hold count or the face's look.
 */
#include "ui/button.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "state/store.h"

namespace tamsovar {
namespace {

using testing::test_game;

class counting_button : public button {
  TAMSOVAR_KIND(counting_button, button)
 public:
  int taps = 0;
  bool on = true;
  void on_tap() override { ++taps; }
  bool lit() const override { return on; }
};

input_event finger(input_event::type k, double x, double y) {
  input_event e;
  e.kind = k;
  e.x = x, e.y = y;
  return e;
}

struct button_fixture {
  test_game tg;
  counting_button* b = nullptr;
  explicit button_fixture(hold_repeat r, tap_on when = tap_on::press) {
    tg->add_room("rm_a", [](game&) {});
    tg->start("rm_a");
    b = tg->create<counting_button>(240, 400);
    b->repeat = r;
    b->acts_on = when;
  }
  // Holds a finger on the button for n frames (the press frame included), then lifts it.
  void hold(int n, double up_x = 240, double up_y = 400) {
    tg->frame({finger(input_event::type::down, 240, 400)});
    // Starts at 1 because the press frame is the first held frame: hold(10) runs the press and
    // nine empty frames before the lift.
    for (int i = 1; i < n; ++i) tg->frame();
    tg->frame({finger(input_event::type::up, up_x, up_y)});
  }
};

TEST(button, repeat_schedule_acts_on_the_first_held_frame_then_every_tenth_and_fast_kinds_every_frame_past_120) {
  struct row {
    hold_repeat r;
    int frames;
    int taps;
  };
  // Under every_tenth, 130 frames give 14 taps: one on frame 1, then one on each of the thirteen
  // multiples of ten.
  const row rows[] = {
      {hold_repeat::none, 1, 1},
      {hold_repeat::none, 50, 1},
      {hold_repeat::every_tenth, 1, 1},
      {hold_repeat::every_tenth, 9, 1},
      {hold_repeat::every_tenth, 10, 2},
      {hold_repeat::every_tenth, 130, 14},
      {hold_repeat::fast_after_120, 120, 13},  // 1, 10, 20 ... 120
      {hold_repeat::fast_after_120, 130, 23},  // then 121 ... 130 each
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.frames);
    button_fixture f(r.r);
    f.hold(r.frames);
    EXPECT_EQ(f.b->taps, r.taps);
    EXPECT_EQ(f.b->hold_count, 0);  // the release reset the count
  }
}

TEST(button, a_release_anywhere_resets_the_count_so_the_next_hold_starts_over) {
  button_fixture f(hold_repeat::every_tenth);
  f.hold(5, 10, 10);  // lifted far from the button
  EXPECT_EQ(f.b->hold_count, 0);
  // Had the count carried on from 5, this press would be held frame 6 and add no tap, leaving the
  // total at 1.
  f.hold(1);
  EXPECT_EQ(f.b->taps, 2);  // the second press acts on its first frame again
}

TEST(button, release_buttons_act_only_when_the_finger_lifts_over_them) {
  button_fixture f(hold_repeat::none, tap_on::release);
  // The press lands on the button but the lift is at (10, 10), so neither end of this hold may
  // count.
  f.hold(3, 10, 10);
  EXPECT_EQ(f.b->taps, 0);
  f.hold(3);
  EXPECT_EQ(f.b->taps, 1);
}

TEST(button, face_follows_the_scheme_every_frame_and_goes_grey_when_unlit) {
  button_fixture f(hold_repeat::none);
  f.b->myName = "Two\nLines";
  for (double scheme : {1, 2, 3, 4}) {
    f.tg->store.color_scheme = scheme;
    f.tg.run(1);
    EXPECT_EQ(f.b->image_index, scheme);
  }
  f.b->on = false;
  f.tg.run(1);
  // The scheme is still 4 here, so 0 shows that being unlit overrides it.
  EXPECT_EQ(f.b->image_index, 0);
  EXPECT_EQ(f.b->label(), "Two\nLines");
  // taps outside the face miss it
  f.tg.tap(240 + f.b->face_width() / 2 + 2, 400);
  EXPECT_EQ(f.b->taps, 0);
}

TEST(button, draws_a_bevel_when_its_face_art_is_missing) {
  button_fixture f(hold_repeat::none);
  f.b->sprite_index = nullptr;
  f.tg->screen.enabled = true;
  f.tg.run(1);
  EXPECT_GT(f.tg->last_draw_batches(), 0u);
  // With the sprite gone the width cannot come from the art, so a fixed 200 has to stand in.
  EXPECT_EQ(f.b->face_width(), 200);
}

}  // namespace
}  // namespace tamsovar
