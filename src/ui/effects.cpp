#include "ui/effects.h"

#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/format.h"
#include "battle/context.h"
#include "state/save_file.h"

namespace tamsovar {

namespace {
// Effects sit just in front of the fighters; floating words in front of everything else.
constexpr double depth_effect = -10, depth_floating = -20;
}  // namespace

void effect_blood_hit::on_create() {
  depth = depth_effect;
  set_sprite("spr_effect_blood_hit");
  image_xscale = g.random(0.3);
}

void effect_blood_hit::on_step() {
  x -= world_scroll(g, 1);
  x += 0.3;
  y += 0.3;
  image_xscale += g.random(0.05);
  image_yscale += g.random(0.01);
}

void effect_blood_kill::on_create() {
  depth = depth_effect;
  set_sprite("spr_effect_blood_kill");
}

void effect_blood_kill::on_step() {
  x -= world_scroll(g, 1);
  y += 1;
  image_xscale += g.random(0.1);
}

void effect_kickdust::on_create() {
  depth = depth_effect;
  set_sprite("spr_effect_kickdust");
}

void effect_open_lootchest::on_create() {
  depth = depth_effect;
  set_sprite("spr_effect_open_lootchest");
}

void effect_open_lootchest::on_step() { x -= world_scroll(g, 1); }

void effect_challenge::on_create() {
  depth = depth_floating;
  set_sprite("spr_effect_challenge");
  g.audio.play("sfx_upgrade", false);
  save_game(g);
}

void show_open_card::on_create() {
  depth = depth_floating;
  set_sprite("spr_show_open_card");
  g.audio.play("sfx_upgrade", false);
}

void effect_confetti::on_create() {
  // over the battle display and the level-up screen's veil, under its three cards: scraps
  // falling over the perks' words made them hard to read
  depth = -12000.5;
  set_sprite("spr_effect_confetti");
  image_speed = 0;
  image_index = sprite_index ? std::floor(g.random(sprite_index->frame_count())) : 0;
  x = g.random(room_width);
  y = -g.random(1500);
  image_angle = g.random(360);
}

void effect_confetti::on_step() {
  hud* h = g.instances.first<hud>();
  if (!h || !truthy(h->game_paused)) {
    remove();
    return;
  }
  image_angle += g.random(6);
  y += 1 + g.random(2);
  x += g.random(1) - 0.5;
  if (y > room_height) y -= 1500;
}

void spawn_confetti(game& g) {
  for (int i = 0; i < 500; ++i) g.create<effect_confetti>(0, 0);
}

void floating_text::on_step() {
  if (!truthy(placed)) {
    // Numbers that appear together at one spot stack up instead of printing over each other
    // ("4.50" over "30" read as one number); the earlier ones keep their places.
    placed = 1;
    born = static_cast<double>(g.frame_number());
    const double line = sprite_index ? sprite_index->height() : large() ? 24 : 16;
    for (bool moved = true; moved;) {
      moved = false;
      g.instances.for_each<floating_text>([&](floating_text& o) {
        if (&o == this || !truthy(o.placed) || o.born != born) return;
        if (std::abs(o.x - x) < 40 && std::abs(o.y - y) < line) {
          y = o.y - line;
          moved = true;
        }
      });
    }
  }
  y -= rise;
  fade -= 0.1;
  if (fade < 0) remove();
}

void floating_text::on_draw(canvas& c) {
  const double alpha = std::clamp(fade, 0.0, 1.0);
  if (sprite_index) {
    c.sprite(sprite_index, image_index, x, y, image_xscale, image_yscale, 0, c_white, alpha);
    return;
  }
  text_style st;
  st.font = large() ? font_id::large : font_id::main;
  st.h = halign::center;
  st.v = valign::bottom;
  st.alpha = alpha;
  st.shadow = true;
  st.shadow_colour = c_black;
  st.shadow_offset = shadow_offset();
  st.top = st.bottom = text_colour();
  const std::string t = text();
  c.text(inside_screen(c, x, t, st), y, t, st);
}

void show_damage::on_create() { depth = depth_floating; }
std::string show_damage::text() const { return calc_number(myDamage); }

void show_heal_player::on_create() {
  depth = depth_floating;
  fade = 4.3;
}
std::string show_heal_player::text() const { return calc_number(myNumber); }

void effect_confetti::on_draw_late(canvas& c) {
  if (g.feel && g.feel->calm()) return;  // the scraps still fall; a calm screen just does not show them
  draw_self(c);
}

void show_criticalhit::on_create() {
  depth = depth_floating;
  set_sprite("spr_show_criticalhit");
  fade = 5;
}

void show_lifesteal::on_create() {
  depth = depth_floating;
  set_sprite("spr_show_lifesteal");
  fade = 4.5;
}

void show_free_upgrade::on_create() {
  depth = depth_floating;
  rise = 0.4;
}

}  // namespace tamsovar
