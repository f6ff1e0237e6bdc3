/*
 * Lists the stage controller's and the Knight's fields for a field_sink, and works out the scroll
 * that a scenery piece keeps. Beside the scroll, work_out stores what holds() later compares.
 */
#include "battle/context.h"

#include "platform/game.h"
#include "platform/numbers.h"
#include "state/store.h"

namespace tamsovar {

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

double scroll_link::work_out(game& g) {
  // Counted before the search: a controller destroyed after it cannot be the one found.
  const uint64_t destroyed = huds_destroyed();
  const hud* h = g.instances.first<hud>();
  h_ = h;
  // With no controller this is none, which no count matches, so holds() fails before it reads the
  // null h_.
  at_ = h ? destroyed : none;
  if (h) {
    revision_ = h->revision();
    speed_ = bits_of(g.store.game_speed);
  }
  // Fighting is not frozen: at current_speed 0 the scroll is 0 but this stays false.
  frozen_ = h && (truthy(h->game_over) || truthy(h->game_paused));
  return scroll_ = world_scroll(h, g, parallax_);
}

void player::describe(field_sink& out) const {
  out.text("mode", mode);
  out.number("attack_buffer", attack_buffer);
  out.number("attack_range", attack_range);
  out.number("hit_check", hit_check);
  out.number("damaged", damaged);
  out.number("tmp_guardian_boost", tmp_guardian_boost);
}

}  // namespace tamsovar
