// What every battle-room object asks of the stage controller and the Knight: their fields,
// the two things the stage controller is asked to do, and how far the world scrolls. The run
// folder plays them (run/hud.h, run/player.h); everyone else reaches them through this file,
// found by kind as ever (`g.instances.first<hud>()`).
#pragma once

#include <string>

#include "platform/game.h"
#include "platform/instance.h"
#include "platform/numbers.h"
#include "state/store.h"

namespace tamsovar {

// The stage controller: one per stage in the battle room, holding the run-wide flags every
// battle-room object reads.
class hud : public instance {
  TAMSOVAR_KIND(hud, instance)
 public:
  double game_paused = 0;          // 1 freezes the battle (pause menu, level-up, random events)
  double game_over = 0;            // 1 once the run has ended
  double current_speed = 2;        // world scroll before the game-speed factor: 2 running, 0 fighting
  double stage_complete = 0;       // set by the wave generator when the wave is gone
  double show_fade = 1;            // black over the battlefield; falls at start, rises at the end
  double show_stage = 3;           // area banner opacity (above 1 draws fully opaque)
  double menu_tab = 0;             // in-run menu tab: 0 upgrades, 2 items, 3 guardians
  double throw_axe = 180;          // frames to the next axe of the axes card
  double luck_boost = 0;           // 7 while a Lucky Clover runs
  double tmp_crit_boost = 0;       // Focus Pill boost at the Knight's latest hit
  double tmp_lifesteal_boost = 0;  // Vampire Fang boost at the Knight's latest hit
  double endMessage = 0;           // which farewell line the game-over panel shows
  double banner_gap = 0;           // centres the area name on its banner

  void describe(field_sink& out) const override;

  // Ends the run: pays the gems and puts up the game-over panel.
  virtual void set_gameover() = 0;
  // Opens the level-up screen when the experience has reached the next level.
  virtual void check_lvl_up() = 0;
};

// The Knight: his health and stats live in the store; these are his own.
class player : public instance {
  TAMSOVAR_KIND(player, instance)
 public:
  std::string mode = "run";       // "run", "battle" (standing at an enemy), "attack" (swinging)
  double attack_buffer = 0;       // grows every frame; a swing needs store.attack_buffer_cap
  double attack_range = 70;       // reach at which he stops; enemies use it too
  double hit_check = 0;           // 1 once this swing has hit; a swing hits one enemy
  double damaged = 0;             // hurt window in frames, set by enemy attacks
  double tmp_guardian_boost = 0;  // extra guardian charge per tick (Lamp Oil)

  void describe(field_sink& out) const override;

  // His body box, relative to his feet.
  static constexpr double body_l = -10, body_t = -48, body_r = 10, body_b = 0;
  // Where the sword reaches during a swing, relative to his feet: past the stop distance,
  // and up to the fliers.
  static constexpr double sword_l = -10, sword_t = -110, sword_r = 84, sword_b = 0;
};

// The stage controller as a piece of scenery keeps it: found again only when the world has
// dropped instances since (until then a live one is still the first), or when there was none.
struct hud_link {
  const hud* h = nullptr;
  uint64_t at = 0;
  const hud* get(game& g) {
    if (h && at == g.instances.drops() && !h->removed) return h;
    at = g.instances.drops();
    return h = g.instances.first<hud>();
  }
};

// How far a battle object at `parallax` moves left this frame: the stage controller's
// scroll times the game speed, and nothing while the run is paused, over or fighting.
inline double world_scroll(const hud* h, game& g, double parallax) {
  if (!h || truthy(h->game_over) || truthy(h->game_paused) || !(h->current_speed > 0)) return 0;
  return h->current_speed * parallax * g.store.game_speed;
}
inline double world_scroll(game& g, double parallax) {
  return world_scroll(g.instances.first<hud>(), g, parallax);
}
// The same for the scenery, which asks in every step of every piece: through its link.
inline double world_scroll(game& g, double parallax, hud_link& l) { return world_scroll(l.get(g), g, parallax); }

}  // namespace tamsovar
