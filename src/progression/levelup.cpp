#include "progression/levelup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ads/ads.h"
#include "battlefield/challenges.h"
#include "ui/effects.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/perks.h"
#include "ui/format.h"
#include "battle/context.h"

namespace tamsovar {

namespace {

// The screen draws over the pause veil (the stage controller's, at -10000); its cards over
// the screen, and the confetti over them all.
constexpr double depth_screen = -12000, depth_cards = -12001;
constexpr double title_y = 150;
constexpr colour yellow = 0xfff07a, cyan = 0x5fe0f0;

}  // namespace

void show_levelup::on_create() {
  depth = depth_screen;
  image_xscale = image_yscale = 0;  // no face, so no tap box
  // A chained level-up replaces the screen it follows, so one screen and one shower show.
  g.instances.for_each(kind_def, [&](instance& other) {
    if (&other != this) other.remove();
  });
  g.instances.for_each<effect_confetti>([](effect_confetti& c) { c.remove(); });
  store.level += 1;
  store.xp -= store.next_level;  // what lies beyond the threshold carries over
  store.next_level = 100 + 10 * std::floor(store.level);
  g.audio.play("sfx_levelup");
  challenge_count(store, challenge_learning_id);
  spawn_confetti(g);
  alarm[0] = 1;  // the offer comes a frame later
}

void show_levelup::on_step() {
  def_pause_menu::on_step();
  if (removed) return;
  ray_angle += 1;
}

void show_levelup::on_timer(int n) {
  if (n == 0) draw_offers();
}

void show_levelup::draw_offers() {
  g.instances.for_each<btn_lvl_upgrade>([](btn_lvl_upgrade& b) { b.remove(); });
  auto draw = [&] { return std::ceil(g.random(total_choices)); };
  slot_1 = draw();
  slot_2 = draw();
  slot_3 = draw();
  // The perks still below their caps. With three or more the draws go on until each card
  // holds a different one; with fewer the offer shows those that remain and leaves the rest
  // of the cards empty (id 0, "Slot Empty"), since no draw could fill them.
  std::vector<double> open;
  for (double id = 1; id <= perk_count; ++id)
    if (check_lvl_valid(store, id)) open.push_back(id);
  if (open.size() >= 3) {
    while (!check_lvl_valid(store, slot_1)) slot_1 = draw();
    while (near(slot_2, slot_1) || !check_lvl_valid(store, slot_2)) slot_2 = draw();
    while (near(slot_3, slot_1) || near(slot_3, slot_2) || !check_lvl_valid(store, slot_3)) slot_3 = draw();
  } else {
    slot_1 = open.size() > 0 ? open[0] : 0;
    slot_2 = open.size() > 1 ? open[1] : 0;
    slot_3 = 0;
  }
  const double slots[3] = {slot_1, slot_2, slot_3};
  for (int i = 0; i < 3; ++i) create<btn_lvl_upgrade>(levelup_card_x, levelup_card_y[i])->my_id = slots[i];
  if (!g.instances.exists<btn_reroll>() && !truthy(store.auto_perk))
    create<btn_reroll>(levelup_card_x, levelup_reroll_y);
}

void show_levelup::on_draw_late(canvas& c) {
  if (const sprite_asset* ray = g.assets.sprite("spr_levelup_ray"))
    for (int i = 0; i < 12; ++i)
      c.sprite(ray, 0, room_width / 2, title_y, i % 2 == 0 ? 1.25 : 1, 1, ray_angle + 30 * i, c_white, 0.14);
  text_style st;
  st.font = font_id::title;
  st.h = halign::center;
  st.v = valign::middle;
  draw_text_color2(c, room_width / 2, title_y, "Leveled Up!", yellow, 0xe6ab2a, 1, c_black, c_black, 1, st);
}

void show_levelup::describe(field_sink& out) const {
  out.number("slot_1", slot_1);
  out.number("slot_2", slot_2);
  out.number("slot_3", slot_3);
  out.number("total_choices", total_choices);
  out.number("ray_angle", ray_angle);
}

void btn_lvl_upgrade::on_create() {
  def_pause_menu::on_create();
  depth = depth_cards;
  image_xscale = image_yscale = 2;
  set_face(button_face::wide);
  image_alpha = 0.01;
  alarm[0] = 3;                                // the texts
  if (truthy(store.auto_perk)) alarm[1] = 10;  // takes itself
}

void btn_lvl_upgrade::on_step() {
  def_pause_menu::on_step();
  if (removed) return;
  if (image_alpha < 1) image_alpha = std::min(1.0, image_alpha + (truthy(store.auto_perk) ? 0.25 : 0.05));
}

void btn_lvl_upgrade::on_timer(int n) {
  if (n == 0) level_set_slot();
  // A card still fading in ignores the tap.
  if (n == 1 && reached(image_alpha, 1)) pick();
}

void btn_lvl_upgrade::level_set_slot() {
  const perk_texts t = perk_card_texts(store, my_id);
  myHeader = t.header;
  myInfo = t.info;
  myLevel = t.level_line;
  isNew = t.is_new ? 1 : 0;
}

void btn_lvl_upgrade::pick() {
  g.audio.play("sfx_upgrade");
  const double gems_before = store.gems_earned, hp_before = store.hp;
  level_upgrade(store, my_id);
  if (store.gems_earned > gems_before) g.note_gems("perk", store.gems_earned - gems_before);
  if (store.hp < hp_before) g.note_hurt("perk");
  // One pick per level: the offer closes with it. (With auto-perk every card's timer runs
  // out in the same frame; the top card, first in that frame, is the one taken.)
  g.instances.for_each<btn_lvl_upgrade>([](btn_lvl_upgrade& b) { b.remove(); });
  if (hud* h = g.instances.first<hud>()) {
    h->game_paused = 0;
    h->check_lvl_up();
  }
}

void btn_lvl_upgrade::on_draw_late(canvas& c) {
  draw_face(c);
  const double a = std::clamp(image_alpha, 0.0, 1.0);
  const double l = x - face_width() / 2 + 18, r = x + face_width() / 2 - 18, t = y - face_height() / 2;
  text_style st;
  st.shadow = true;
  st.shadow_colour = c_black;
  st.shadow_offset = 2;
  st.alpha = a;
  st.font = font_id::large;
  st.top = st.bottom = yellow;
  c.text(l, t + 8, myHeader, st);
  if (truthy(isNew)) {
    st.h = halign::right;
    c.text(r, t + 8, "New!", st);
    st.h = halign::left;
  }
  st.font = font_id::main;
  st.top = st.bottom = c_white;
  st.wrap = r - l;
  st.line_gap = 0;
  st.shadow_offset = 1;
  c.text(l, t + 36, myInfo, st);
  st.wrap = 0;
  st.top = st.bottom = cyan;
  st.v = valign::bottom;
  c.text(l, y + face_height() / 2 - 18, myLevel, st);
}

void btn_lvl_upgrade::describe(field_sink& out) const {
  button::describe(out);
  out.number("my_id", my_id);
  out.text("myInfo", myInfo);
  out.text("myLevel", myLevel);
  out.number("isNew", isNew);
  out.number("alpha", image_alpha);
}

void btn_reroll::on_create() {
  def_pause_menu::on_create();
  depth = depth_cards;
  myName = "Reroll";
  image_alpha = 0;  // shown from its first step, faint or full
  ad_load_interstitial(g);
}

void btn_reroll::on_step() {
  def_pause_menu::on_step();
  if (removed) return;
  image_alpha = ad_ready(g) ? 1 : 0.1;
}

void btn_reroll::on_tap() {
  if (!reached(image_alpha, 1) || !ad_ready(g)) return;
  g.audio.play("sfx_click");
  ad_show_interstitial(g);
  if (show_levelup* s = g.instances.first<show_levelup>()) s->reroll_soon();
  remove();
}

}  // namespace tamsovar
