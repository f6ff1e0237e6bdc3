#include "run/tutorial.h"

#include <algorithm>

#include "platform/game.h"
#include "platform/numbers.h"
#include "run/hud.h"

namespace tamsovar {

namespace {
const std::string_view lessons[lesson_count] = {
    "Welcome to Tamsovar! The Knight\nruns and fights on his own.",
    "Slain enemies drop gold: spend it\non upgrades in the menu below.",
    "Use items from the Items tab and\nsummon guardians when you can.",
    "Watch your health! Too much\ndamage and your run is over.",
    "The button at the top left\nraises the game speed.",
    "Need help? The Guidebook waits\nfor you on the home screen.",
    "Good luck, Knight! Stay sharp:\na boss is coming!",
};
}  // namespace

std::string_view lesson_text(double n) {
  if (!(n >= 0) || n >= lesson_count) return {};
  return lessons[static_cast<int>(n)];
}

void show_tutorial::on_create() {
  // Every lesson has been taught: the lesson timer of each stage finds nothing more to say.
  if (store.tutorial >= lesson_count || store.tutorial < 0) {
    remove();
    return;
  }
  myText = lesson_text(store.tutorial);
  depth = -11000;  // over the battle display's tints
  image_alpha = 3.6;
}

void show_tutorial::on_step() {
  hud* h = g.instances.first<hud>();
  if (h && truthy(h->game_paused)) return;
  image_alpha -= 0.01;
  if (image_alpha >= 0) return;
  // Counted only once it has played out; the next lesson follows soon after.
  store.tutorial += 1;
  if (h) h->alarm[0] = 180;
  remove();
}

void show_tutorial::on_draw_late(canvas& c) {
  // A pause veils the battle, and the lesson with it.
  hud* h = g.instances.first<hud>();
  if (h && (truthy(h->game_paused) || truthy(h->game_over))) return;
  // The stage's fade to black takes the lesson with it: a lesson alone on a black screen
  // reads as something gone wrong.
  const double fade = h ? std::clamp(h->show_fade, 0.0, 1.0) : 0;
  const double a = std::clamp(image_alpha, 0.0, 1.0) * (1 - fade);
  if (a <= 0) return;
  // Below the area banner and the advertised chest at the top right, above the fighters.
  const double x1 = 24, y1 = 340, x2 = room_width - 24, y2 = 400;
  c.rect(x1, y1, x2, y2, 0x2f6db0, a * 0.9);
  c.frame_rect(x1, y1, x2, y2, 2, 0xb0e4f7, a);
  text_style st;
  st.h = halign::center;
  st.v = valign::middle;
  st.alpha = a;
  st.shadow = true;
  st.shadow_colour = c_black;
  st.top = st.bottom = 0xf4f1e6;
  c.text(room_width / 2, (y1 + y2) / 2, myText, st);
}

}  // namespace tamsovar
