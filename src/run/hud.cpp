#include "run/hud.h"

#include "platform/game.h"

namespace tamsovar {

void hud::on_create() {}
void hud::on_step() {}
void hud::on_timer(int n) { (void)n; }
void hud::on_key_down(std::string_view key) { (void)key; }
void hud::on_draw_late(canvas& c) { (void)c; }
void hud::describe(field_sink& out) const {
  out.number("game_paused", game_paused);
  out.number("game_over", game_over);
  out.number("current_speed", current_speed);
  out.number("stage_complete", stage_complete);
  out.number("show_fade", show_fade);
  out.number("show_stage", show_stage);
  out.number("menu_tab", menu_tab);
  out.number("throw_axe", throw_axe);
  out.number("luck_boost", luck_boost);
  out.number("tmp_crit_boost", tmp_crit_boost);
  out.number("tmp_lifesteal_boost", tmp_lifesteal_boost);
  out.number("endMessage", endMessage);
  out.number("banner_gap", banner_gap);
}
void hud::set_area() {}
void hud::set_gameover() {}
void hud::check_lvl_up() {}
void hud::start_stage_effects() {}
void hud::dev_keys() {}

}  // namespace tamsovar
