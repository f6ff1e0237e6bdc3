/*
 * Runs the roadside events, from the landmark on the path to the change in the Knight's stats.
 * Touching a landmark opens a dialog that pauses the battle and brings its own Yes and No buttons.
 * Yes draws a random outcome, applies it to the store, shows its text and puts an Ok button in
 * place of both; No and Ok close the dialog, which lifts the pause. The buttons keep no pointer to
 * the dialog but look it up each time, and remove themselves once it is gone. The store's
 * auto_event setting can press them by timer.
 */
#include "battlefield/events.h"

#include <algorithm>
#include <cmath>

#include "battlefield/scenery.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/format.h"
#include "battle/context.h"
#include "state/store.h"

namespace tamsovar {

namespace {

constexpr colour yellow = 0xfff07a, white = 0xf4f1e6;
// The dialog draws over the whole battle display and its pause menu; its buttons over it.
constexpr double dialog_depth = -15500, dialog_button_depth = -15600;
// Where the dialog's panel stands, around the dialog's position (240, 240).
constexpr double panel_left = 40, panel_right = 440, panel_top = 92, panel_bottom = 462;
constexpr double message_wrap = event_message_layout::wrap, message_line_height = event_message_layout::line_height;
static_assert(event_message_layout::top == panel_top + 64, "the message starts 64 below the panel's top");
// Frames the automatic answers wait, so the player sees what was decided.
constexpr double auto_answer_frames = 30;

const std::string drink_good =
    "You dip a bucket down into the well and pull it up. Thirsty, you take a large sip of the cool water...\n\n";
const std::string drink_bad =
    "You dip a bucket down into the well and pull it up. Thirsty, you take a large sip of the water. You begin "
    "to feel sick...\n\n";

// Null when there is no hud, so callers test the result before using it.
hud* battle_controller(game& g) { return g.instances.first<hud>(); }

// A panel of any size from the nine-slice art: 8 x 8 corners, edges stretched.
void nine_slice(canvas& c, const sprite_asset* s, double l, double t, double r, double b) {
  // Without the art, two flat rectangles stand in: a frame 3 px wide and its filling.
  if (!s) {
    c.rect(l, t, r, b, 0x16122a);
    c.rect(l + 3, t + 3, r - 3, b - 3, 0x2b2140);
    return;
  }
  const double k = s->scale, corner = 8 * k;
  // Stretch factors for the edges and the middle, counted in corner sizes. The 400 x 370 dialog
  // panel at scale 2 has 16 px corners, so mx = 368 / 16 = 23 and my = 338 / 16 = 21.125. A panel
  // narrower or lower than two corners would turn a factor negative.
  const double mx = (r - l - 2 * corner) / corner, my = (b - t - 2 * corner) / corner;
  // A part at art (px, py) lands where the whole sprite, placed at (ox, oy), puts it.
  auto part = [&](double px, double py, double dx, double dy, double sx, double sy) {
    // The offset taken off must grow with the stretch: at scale 2 and mx = 23, the top edge (px =
    // 8) is placed 8 x 2 x 23 = 368 px left of where it should show.
    c.sprite_part(s, 0, px, py, 8, 8, dx - px * k * sx, dy - py * k * sy, sx, sy);
  };
  const double il = l + corner, it = t + corner, ir = r - corner, ib = b - corner;
  part(0, 0, l, t, 1, 1);
  part(16, 0, ir, t, 1, 1);
  part(0, 16, l, ib, 1, 1);
  part(16, 16, ir, ib, 1, 1);
  part(8, 0, il, t, mx, 1);
  part(8, 16, il, ib, mx, 1);
  part(0, 8, l, it, 1, my);
  part(16, 8, ir, it, 1, my);
  part(8, 8, il, it, mx, my);
}

}  // namespace

// --- landmarks -----------------------------------------------------------------------

void event_landmark::place(const char* sprite) {
  // No event on a boss stage, although the wave generator makes one there.
  if (near(std::fmod(store.current_stage, 10), 0)) {
    remove();
    return;
  }
  set_sprite(sprite);
  image_speed = 0;
  used = 0;
  // Step clear of the ground decor so the landmark stands on its own.
  const double w = sprite_width(), h = sprite_height();
  // A sprite without width could never step clear, as the step below is a multiple of w.
  if (w <= 0) return;
  auto crowded = [&] {
    double l, t, r, b;
    if (!bbox(l, t, r, b)) return false;
    bool hit = false;
    g.instances.for_each<stage_decor>([&](stage_decor& d) {
      // Overlap is tested against the landmark's box widened by one sprite size on every side.
      // With w = 32 and a left edge at 100, decor reaching past x = 68 still crowds it, and the
      // landmark moves on by 128 px. Once one piece hits, the rest are skipped.
      double dl, dt, dr, db;
      if (hit || !d.bbox(dl, dt, dr, db)) return;
      hit = dl < r + w && dr > l - w && dt < b + h && db > t - h;
    });
    return hit;
  };
  // The decor is a handful of pieces: a few steps always clear them.
  for (int i = 0; i < 64 && crowded(); ++i) x += 4 * w;
}

void event_landmark::on_step() { x -= world_scroll(g, 1); }

std::span<const kind_info* const> event_landmark::touch_kinds() const {
  static const kind_info* const kinds[] = {&player::kind_def};
  return kinds;
}

// While the battle is paused or over, the touch is ignored without using the landmark up, so a
// later one can still open it.
void event_landmark::on_touch(instance&) {
  hud* h = battle_controller(g);
  if (truthy(used) || !h || truthy(h->game_paused) || truthy(h->game_over)) return;
  // Marked before the dialog opens, so that continued contact cannot open a second one.
  used = 1;
  auto* d = g.create<event_handler>(240, 240);
  d->event_kind = event_kind();
}

// --- the dialog ----------------------------------------------------------------------

void event_handler::on_create() {
  depth = dialog_depth;
  if (hud* h = battle_controller(g)) h->game_paused = 1;
  g.create<btn_event_no>(x + 80, y + 185);
  g.create<btn_event_yes>(x - 80, y + 185);
  // The landmark sets event_kind only after create returns, so the scene text cannot be chosen
  // here; the timer fetches it a frame later.
  alarm[1] = 1;
}

void event_handler::on_timer(int n) {
  if (n == 1) event_message = event_scene(event_kind);
}

void event_handler::on_step() {
  hud* h = battle_controller(g);
  // If something else lifts the pause while the dialog is open, the dialog gives up its claim, and
  // closing it will not undo a pause that someone else sets afterwards.
  if (h && !truthy(h->game_paused)) holds_pause_ = false;
  if (h && truthy(h->game_over)) close();
}

// Repeated calls do nothing, so a button and the game-over check may both ask for it.
void event_handler::close() {
  if (removed) return;
  remove();
  hud* h = battle_controller(g);
  if (h && holds_pause_) h->game_paused = 0;
}

void event_handler::on_draw_late(canvas& c) {
  c.rect(0, 0, room_width, room_height, c_black, 0.8);
  nine_slice(c, g.assets.sprite("spr_panel_dialog"), panel_left, panel_top, panel_right, panel_bottom);
  text_style st;
  st.font = font_id::large;
  st.h = halign::center;
  // The kind string is both the key that selects the outcomes and the title shown to the player.
  draw_text2(c, x, panel_top + 20, event_kind, yellow, st);
  st.font = font_id::main;
  st.wrap = message_wrap;
  st.line_gap = message_line_height - 16;
  draw_text2(c, x, event_message_layout::top, event_message, white, st);
}

void event_handler::describe(field_sink& out) const {
  out.text("event_kind", event_kind);
  out.text("event_message", event_message);
}

// --- outcomes ------------------------------------------------------------------------

std::string event_scene(const std::string& kind) {
  if (kind == well_event_kind)
    return "You approach a stone Well on your path. The water down below looks cool and pure, although you can't "
           "tell for sure. Do you take a drink from the Well?";
  if (kind == forge_event_kind)
    return "You approach a seemingly intact Iron Forge. Do you use the anvil and hammer to try and improve your "
           "gear?";
  return {};
}

// Must match the number of cases in apply_event_outcome: the draw runs from 0 to count - 1, so a
// case beyond the count is never reached.
int event_outcome_count(const std::string& kind) {
  if (kind == well_event_kind) return 4;
  if (kind == forge_event_kind) return 3;
  return 0;
}

// Changes the store directly and returns the text to show. An unknown kind or number changes
// nothing and returns an empty string.
std::string apply_event_outcome(store_record& s, const std::string& kind, int n) {
  if (kind == well_event_kind) {
    switch (n) {
      case 0:
        s.maxhp += round_num(s.maxhp * 0.02);
        // Set after the maximum has grown, so the refill includes the gain: a maximum of 250
        // becomes 255, and so does the health.
        s.hp = s.maxhp;
        return drink_good + "Health fully Restored\nMax HP +2%";
      case 1:
        s.maxhp += 10;
        s.hp = s.maxhp;
        return drink_good + "Health fully Restored\nMax HP +10";
      case 2: s.regen += 0.1; return drink_good + "Regen +.10";
      // Takes a quarter of the current health, not of the maximum: 80 becomes 60.
      case 3: s.hp -= round_num(s.hp * 0.25); return drink_bad + "HP -25%";
    }
  }
  if (kind == forge_event_kind) {
    switch (n) {
      case 0:
        s.attack_damage += 5;
        return "You lay down your blade on the Anvil, pick up the hammer and begin to work the metal...\n\nAttack "
               "Damage +5\n";
      case 1:
        // A bent blade still cuts: it never drops below 1, where a hit would heal the enemy.
        s.attack_damage = std::max(s.attack_damage - 2, std::min(s.attack_damage, 1.0));
        s.hp = s.maxhp;
        return "You lay down your blade on the Anvil, pick up the hammer but miss and bend your blade...\n\nAttack "
               "Damage -2\n";
      case 2:
        // Defense is the percentage that enemy_hit::on_touch takes off a hit, so this outcome
        // stops raising it at 50, where hits are halved, and gives attack damage instead.
        if (s.defense < 50) {
          s.defense += 0.25;
          return "You lay down your armor on the Anvil, pick up the hammer and begin to work the metal...\n\nDefense "
                 "+.25\n";
        }
        s.attack_damage += 7;
        return "You're and expert and lay down your blade on the Anvil, pick up the hammer and begin to work the "
               "metal...\n\nAttack Damage +7\n";
    }
  }
  return {};
}

// --- the dialog's buttons ------------------------------------------------------------

void event_button::on_create() {
  // The shared set-up runs first so that the face and depth set here are the ones that last.
  button::on_create();
  set_face(button_face::small);
  depth = dialog_button_depth;
}

event_handler* event_button::dialog() const { return g.instances.first<event_handler>(); }

void event_button::on_step() {
  // Covers every way the dialog can end, including the end of the run, when no button was pressed.
  if (!dialog()) {
    remove();
    return;
  }
  button::on_step();
}

void event_button::dismiss() {
  event_handler* d = dialog();
  if (!d) return;
  g.audio.play("sfx_click");
  d->close();
}

void btn_event_yes::on_create() {
  event_button::on_create();
  myName = "Yes";
  // An auto_event of 1 answers Yes and then Ok by itself, 30 frames apiece; 2 answers No. With
  // other values the buttons set no timer here.
  if (near(store.auto_event, 1)) alarm[0] = auto_answer_frames;
}

void btn_event_yes::on_timer(int n) {
  // The dialog may have gone (a "No", the run's end) while the timer ran.
  event_handler* d = dialog();
  // Once chosen is set, a second firing cannot draw and apply another outcome.
  if (n != 0 || truthy(chosen) || !d) return;
  chosen = 1;
  const int count = event_outcome_count(d->event_kind);
  // Rounding down gives each outcome an equal share: with four of them, a draw of 3.7 picks number
  // 3. A kind without outcomes takes 0, gets an empty text back and leaves the message as it was,
  // but the Ok button still appears.
  event_outcome = count > 0 ? std::floor(g.random(count)) : 0;
  const std::string text = apply_event_outcome(store, d->event_kind, static_cast<int>(event_outcome));
  if (!text.empty()) d->event_message = text;
  g.create<btn_event_continue>(240, y);
  g.audio.play("sfx_click");
}

void btn_event_yes::describe(field_sink& out) const {
  button::describe(out);
  out.number("chosen", chosen);
  out.number("event_outcome", event_outcome);
}

void btn_event_no::on_create() {
  event_button::on_create();
  myName = "No";
  if (near(store.auto_event, 2)) alarm[0] = auto_answer_frames;
}

void btn_event_no::on_timer(int n) {
  if (n == 0) dismiss();
}

void btn_event_continue::on_create() {
  event_button::on_create();
  myName = "Ok";
  // Both answers go as soon as one outcome is shown. Otherwise a No, pressed or timed, could close
  // the dialog before the player has read the result.
  g.instances.for_each<btn_event_yes>([](btn_event_yes& b) { b.remove(); });
  g.instances.for_each<btn_event_no>([](btn_event_no& b) { b.remove(); });
  if (near(store.auto_event, 1)) alarm[0] = auto_answer_frames;
}

void btn_event_continue::on_timer(int n) {
  if (n == 0) dismiss();
}

}  // namespace tamsovar
