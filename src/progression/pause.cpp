#include "progression/pause.h"

#include "battlefield/challenges.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/auto_perk.h"
#include "progression/battle_menu.h"
#include "progression/run_toggles.h"
#include "ui/card_face.h"
#include "ui/format.h"
#include "battle/context.h"
#include "ui/sound_settings.h"
#include "state/store.h"

namespace tamsovar {

namespace {

// The menu draws in the late pass after the stage controller, so over its veil.
constexpr double menu_depth = -10100;
constexpr colour white = 0xf4f1e6, tile = 0x2a2440, tile_rim = 0x8a72b8;
// a card tile: a card at full size (84 x 136) and a frame round it
constexpr double tile_half_w = 54, tile_half_h = 74;

// A button of the settings screen, drawn in the late pass so it stands over the veil.
template <class B>
class over_veil : public B {
 public:
  void on_create() override {
    B::on_create();
    this->depth = menu_depth;
  }
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override { B::on_draw(c); }
};

template <class B>
B* put(game& g, double x, double y) {
  return g.instances.create_as<over_veil<B>>(B::kind_def, x, y);
}

constexpr double left_x = 124, right_x = 356;

}  // namespace

void btn_pause::on_create() {
  button::on_create();
  set_face(button_face::square);
  depth = -10050;
}

// In the scheme's colour like the speed button beside it: a grey face read as switched off.
bool btn_pause::lit() const { return true; }

void btn_pause::on_step() { step_face_kept(); }  // nothing else sizes its box

void btn_pause::on_tap() {
  g.audio.play("sfx_click");
  hud* h = battle_hud(g);
  if (!h) return;
  if (!truthy(h->game_paused) && !truthy(h->game_over)) open_pause_menu(g);
  else
    h->game_paused = 0;
}

void btn_pause::on_key_down(std::string_view key) {
  if (key != "Escape" && key != "P") return;
  hud* h = battle_hud(g);
  if (!h || truthy(h->game_over)) return;
  if (!truthy(h->game_paused)) {
    g.audio.play("sfx_click");
    open_pause_menu(g);
  } else if (g.instances.exists<btn_resume>()) {
    g.audio.play("sfx_click");
    h->game_paused = 0;
  }
}

void btn_pause::on_draw_late(canvas& c) {
  if (battle_over(g)) return;
  draw_face(c);
  // the two bars of a pause sign
  const double top = y - 13, bottom = y + 9;
  c.rect(x - 10, top, x - 3, bottom, 0x16122a);
  c.rect(x + 3, top, x + 10, bottom, 0x16122a);
  c.rect(x - 9, top + 1, x - 4, bottom - 1, white);
  c.rect(x + 4, top + 1, x + 9, bottom - 1, white);
}

void pause_menu_item::on_create() {
  button::on_create();
  depth = menu_depth;
}

void pause_menu_item::on_step() {
  button::on_step();
  if (!battle_paused(g)) remove();
}

void btn_resume::on_create() {
  pause_menu_item::on_create();
  myName = "Resume Game";
  acts_on = tap_on::release;
  image_alpha = 0.8;
}

void btn_resume::on_tap() {
  if (hud* h = battle_hud(g)) h->game_paused = 0;
}

void btn_abandon_run::on_create() {
  pause_menu_item::on_create();
  myName = "Abandon Run\n (Double Tap)";
}

void btn_abandon_run::on_double_tap() {
  hud* h = battle_hud(g);
  if (!h || !truthy(h->game_paused)) return;
  g.audio.play("sfx_click");
  h->set_gameover();
}

void card_show_pause::on_create() {
  pause_menu_item::on_create();
  sprite_index = nullptr;
  set_mask(-tile_half_w, -tile_half_h, tile_half_w, tile_half_h);
}

void card_show_pause::on_step() {
  const double slots[] = {store.card_slot_1, store.card_slot_2, store.card_slot_3, store.card_slot_4};
  const int i = static_cast<int>(std::clamp(round_num(my_slot), 0.0, 3.0));
  my_id = slots[i];
  if (!battle_paused(g)) remove();
}

std::string card_show_pause::label() const {
  return my_id > 1 ? "Card " + number_text(my_id) : "Card Slot " + number_text(my_slot + 1);
}

void card_show_pause::on_draw_late(canvas& c) {
  c.rect(x - tile_half_w, y - tile_half_h, x + tile_half_w, y + tile_half_h, tile_rim);
  c.rect(x - tile_half_w + 2, y - tile_half_h + 2, x + tile_half_w - 2, y + tile_half_h - 2, tile);
  if (my_id > 1) {
    draw_card(c, *this, my_id);  // full size: a shrunk card's type cannot be read
    return;
  }
  text_style st;
  st.font = font_id::small;
  st.h = halign::center;
  st.v = valign::middle;
  draw_text2(c, x, y, label(), white, st);
}

void card_show_pause::describe(field_sink& out) const {
  out.number("my_slot", my_slot);
  out.number("my_id", my_id);
}

void open_pause_menu(game& g) {
  hud* h = battle_hud(g);
  if (!h) return;
  h->game_paused = 1;
  // Ten pixels higher than the rows' natural steps; the card tiles, tall enough for a card at
  // full size, reach over the veiled menu tabs.
  g.create<btn_resume>(240, 86);
  g.create<btn_abandon_run>(240, 138);
  put<btn_sfx>(g, left_x, 196);
  put<btn_bgm>(g, right_x, 196);
  put<btn_autoupgrade>(g, left_x, 246);
  put<btn_autoguardian>(g, right_x, 246);
  put<btn_set_colorscheme>(g, left_x, 296);
  put<btn_healthbars>(g, right_x, 296);
  put<btn_autoperk>(g, left_x, 346);
  put<btn_autoevent>(g, right_x, 346);
  for (int slot = 0; slot < 3; ++slot) create_challenge_panel(g, slot, 240, 404 + 35 * slot);
  for (int slot = 0; slot < 4; ++slot)
    g.create<card_show_pause>(62 + 118 * slot, 494 + tile_half_h)->my_slot = slot;
}

void focus_changed(game& g, bool focused) {
  if (focused) {
    apply_sound_settings(g.audio, g.store);
    return;
  }
  g.audio.set_group_gain(audio_group::music, 0, sound_settings_fade_ms);
  g.audio.set_group_gain(audio_group::effects, 0, sound_settings_fade_ms);
  hud* h = battle_hud(g);
  if (h && !truthy(h->game_paused) && !truthy(h->game_over)) open_pause_menu(g);
}

}  // namespace tamsovar
