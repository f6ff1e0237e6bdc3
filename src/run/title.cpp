#include "run/title.h"

#include <algorithm>
#include <cmath>

#include "ads/ads.h"
#include "state/save_file.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/sound_settings.h"

namespace tamsovar {

namespace {
constexpr double pulse_step = 0.0001, pulse_low = 0.9;
}

void title::on_create() {
  g.audio.stop_all();
  ad_load_interstitial(g);  // ready by the time the first offer appears
  fade = 0;
  alarm[1] = 3;
  set_sprite("spr_title_logo");
  image_alpha = 0;
  depth = 10;
  save_line = save_notice_preview(g);  // behind the maker's logo: this one also draws the backdrop
}

void title::on_timer(int n) {
  if (n == 1) {
    g.audio.play("bgm_title", true);
    apply_sound_settings(g.audio, store);  // still the defaults here
  } else if (n == 0) {
    if (!truthy(store.story_scene)) g.room_goto("rm_story_intro");
    // A run whose Knight has no health left has ended (its payout is already in the record):
    // it is never resumed, or every start would end it and pay it again.
    else if (store.current_stage >= 2 && store.hp > 0)
      g.room_goto("rm_maingame");
    else
      g.room_goto("rm_menu_home");
  }
}

void title::on_step() {
  image_alpha = std::min(1.0, image_alpha + 0.025);
  if (grow < 0) {
    scale -= pulse_step;
    if (scale <= pulse_low) grow = 1;
  } else {
    scale += pulse_step;
    if (scale >= 1) grow = -1;
  }
  if (fade > 0) {
    fade += 0.05;
    scale += 0.01;
  }
  // The first frame with a finger down reads the save; the cover then keeps fade above 0,
  // so the file is read exactly once.
  if (fade == 0 && g.finger_down()) {
    load_game(g);
    apply_sound_settings(g.audio, store);
    if (truthy(store.sfx_volume)) g.audio.play("sfx_upgrade");
    alarm[0] = 30;
    fade = 0.1;
  }
}

void title::on_draw(canvas& c) {
  if (auto* back = g.assets.sprite("spr_title_backdrop")) c.sprite(back, 0, 0, 0);
  else
    c.gradient(0, 0, room_width, room_height, 0x2f6db0, 0x16122a);
  // The pulse moves the logo's edge by a small fraction of a pixel a frame: drawn at the
  // nearest whole-pixel width, the picture changes only when its edge crosses a pixel, and an
  // idle title is drawn again a few times a second instead of every frame.
  double shown = scale;
  if (sprite_index && sprite_index->width() > 0)
    shown = std::max(1.0, std::round(sprite_index->width() * scale)) / sprite_index->width();
  c.sprite(sprite_index, 0, x, y, shown, shown, 0, c_white, image_alpha);
  text_style hint;
  hint.h = halign::center;
  hint.shadow = true;
  hint.alpha = image_alpha;
  c.text(240, 340, "Tap to begin", hint);
  if (!save_line.empty()) {
    text_style note = hint;
    note.font = font_id::small;
    note.top = 0xffe27a;
    note.bottom = 0xf0b43c;
    note.wrap = 440;
    c.rect(0, 366, room_width, 392, 0x16122a, 0.55 * image_alpha);  // legible over the bright sky
    c.text(240, 372, save_line, note);
  }
}

void title::on_draw_late(canvas& c) {
  if (fade > 0) c.rect(0, 0, room_width, room_height, 0x000000, std::min(1.0, fade));
}

void title::describe(field_sink& out) const {
  out.number("fade", fade);
  out.number("grow", grow);
  out.text("save_line", save_line);
}

void orvelle_logo::on_create() {
  set_sprite("spr_maker_logo");
  image_alpha = 0;
}

void orvelle_logo::on_step() { image_alpha = std::min(1.0, image_alpha + 0.025); }

}  // namespace tamsovar
