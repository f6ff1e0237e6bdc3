/*
 * Runs the intro from taps and frame counters: a tap arms an alarm, the alarm turns the page and
 * resets show_frame, and on_step raises it again while on_draw reads it for the fades. Once
 * story_frame passes the last page, on_step darkens the screen, marks the story seen, saves and
 * leaves for the battle. That mark in the store silences both on_step and the taps.
 */
#include "run/story.h"

#include <algorithm>

#include "state/save_file.h"
#include "platform/game.h"
#include "platform/numbers.h"

namespace tamsovar {

namespace {
constexpr std::string_view pages[story_pages] = {
    "It was a quiet night in the village, until the sky turned red and the roofs began to burn.",
    "Out of the smoke came the Dark One's spawn, hunting the villagers from door to door.",
    "One Knight stood and fought back. He cut his way through them and escaped, barely alive.",
    "From the hills he watched his home burn to the ground, and could do nothing but watch.",
    "He hid deep in the woods and waited, day after day, for his wounds to heal.",
    "The Dark One moved on and left only ashes behind. The Knight swore he would find him and "
    "stop him.",
    "Healed at last, the Knight took up his sword and ran toward his vengeance.",
};
constexpr double walker_feet = 780;  // the walkers' ground, at the bottom of the screen
constexpr double scene_x = 40, scene_y = 120;
}  // namespace

// The clamp matters after the last tap: story_frame is then 7, on_step still asks for a text, and
// gets page 6.
std::string_view story_page_text(int page) { return pages[std::clamp(page, 0, story_pages - 1)]; }

void story_controller::on_create() {
  story_frame = 0;
  show_frame = 0;
  wait = 15;
  show_fade = 0;
  g.audio.stop_all();
  g.audio.play("bgm_icedungeon", true);
}

void story_controller::on_step() {
  if (truthy(store.story_scene)) return;  // seen: nothing here runs
  if (show_frame < 1) show_frame += 0.05;
  if (wait > 0) wait -= 1;
  text_frame = std::string(story_page_text(static_cast<int>(story_frame)));
  if (story_frame >= story_pages) {
    show_fade += 0.025;
    // The cover passes 1 after about 40 frames. left_ keeps the save and the room change to a
    // single run, and story_scene is set first so that the save records the intro as seen.
    if (show_fade > 1 && !left_) {
      left_ = true;
      store.story_scene = 1;
      save_game(g);
      g.room_goto("rm_maingame");
    }
  }
}

void story_controller::on_press_anywhere() {
  if (truthy(store.story_scene) || wait > 0 || story_frame >= story_pages) return;
  alarm[0] = 15;  // a second tap before the turn starts the 15 frames again
}

void story_controller::on_timer(int n) {
  if (n != 0 || story_frame >= story_pages) return;
  show_frame = -1;
  story_frame += 1;
  if (near(story_frame, 1)) {
    // The four start left of the screen, each 60 to 80 pixels behind the one before, so they file
    // in with uneven gaps.
    double wx = -30;
    for (int i = 0; i < 4; ++i) {
      create<story_bonesy>(wx, walker_feet);
      wx -= 60 + g.random(20);
    }
  } else if (near(story_frame, 2)) {
    create<story_knight>(-30, walker_feet);
  }
}

void story_controller::on_draw(canvas& c) {
  c.gradient(0, 0, room_width, room_height, 0x16122a, 0x2b2140);
  // One counter drives two fades: from -1 to 0, about 20 frames, the picture comes in, and from 0
  // to 1 the text box follows. The first page starts at 0, so its picture is there at once.
  const double page_alpha = std::clamp(show_frame + 1, 0.0, 1.0);
  // After the last tap story_frame is 7, past the last page, and no picture is drawn.
  if (auto* scene = g.assets.sprite("spr_story_scene"); scene && story_frame < story_pages) {
    c.sprite(scene, story_frame, scene_x, scene_y, 1, 1, 0, c_white, page_alpha);
    // A light rim round the picture and a dark line outside it: a frame in the backdrop's own
    // dark read as the picture's ground running on past its edges.
    const double l = scene_x, t = scene_y, r = scene_x + scene->width(), b = scene_y + scene->height();
    c.frame_rect(l - 4, t - 4, r + 4, b + 4, 2, 0x16122a, page_alpha);
    c.frame_rect(l - 2, t - 2, r + 2, b + 2, 2, 0x8a72b8, page_alpha);
  }
  // The text box goes as soon as the closing fade begins; the cover in on_draw_late darkens what
  // is left.
  if (show_fade > 0) return;
  const double a = std::clamp(show_frame, 0.0, 1.0);
  if (a <= 0) return;
  const double l = 30, t = 450, r = 450, b = 640;
  c.gradient(l, t, r, b, 0x2f6db0, 0x1d3866, a * 0.92);
  c.frame_rect(l, t, r, b, 3, 0xb0e4f7, a);
  text_style st;
  st.h = halign::center;
  st.v = valign::middle;
  st.wrap = r - l - 40;
  st.shadow = true;
  st.alpha = a;
  st.line_gap = 6;
  c.text((l + r) / 2, (t + b) / 2, text_frame, st);
  // what to do next, once the page has come in
  text_style hint;
  hint.font = font_id::small;
  hint.h = halign::center;
  hint.shadow = true;
  hint.shadow_offset = 1;
  hint.top = hint.bottom = 0xc2c7d2;
  hint.alpha = a;
  c.text((l + r) / 2, b + 14, "Tap to continue", hint);
}

void story_controller::on_draw_late(canvas& c) {
  if (show_fade > 0) c.rect(0, 0, room_width, room_height, 0x000000, std::min(1.0, show_fade));
}

void story_controller::describe(field_sink& out) const {
  out.number("story_frame", story_frame);
  out.number("show_frame", show_frame);
  out.number("wait", wait);
  out.number("show_fade", show_fade);
  out.text("text_frame", text_frame);
}

void story_walker::on_step() {
  x += 2;
  if (x > room_width + 120) remove();
}

void story_bonesy::on_create() {
  set_sprite("spr_bonesy");
  image_xscale = -1;
}

void story_knight::on_create() { set_sprite("spr_player_run"); }

}  // namespace tamsovar
