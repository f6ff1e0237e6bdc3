#include "run/player.h"

#include "platform/game.h"

namespace tamsovar {

void player::on_create() {}
void player::on_step() {}
void player::on_timer(int n) { (void)n; }
void player::on_animation_end() {}
void player::on_draw(canvas& c) { draw_self(c); }
void player::describe(field_sink& out) const {
  out.text("mode", mode);
  out.number("attack_buffer", attack_buffer);
  out.number("hit_check", hit_check);
  out.number("damaged", damaged);
}
void player::hit(default_enemy& enemy) { (void)enemy; }
void player::regen_tick() {}
hud* player::controller() { return nullptr; }

}  // namespace tamsovar
