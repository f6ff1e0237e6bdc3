// The stage controller: one per stage in the battle room, created by the Knight. It saves and
// prepares the stage, holds the run-wide flags every battle-room object reads, counts down
// the timed items, and leads from a cleared stage to the next and from 0 health to the end.
#pragma once

#include <string>

#include "progression/card_book.h"
#include "platform/instance.h"

namespace tamsovar {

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

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_key_down(std::string_view key) override;
  void on_draw_late(canvas& c) override;
  void describe(field_sink& out) const override;

  // Advances the area when the stage opens a new one (stages 11, 21, 31 ...).
  void set_area();
  // Ends the run: pays the gems and puts up the game-over panel.
  void set_gameover();
  // Opens the level-up screen when the experience has reached the next level.
  void check_lvl_up();

 private:
  // The card and perk effects of a stage start; prepared: the record already holds them.
  void start_stage_effects(bool prepared);
  void dev_keys();
  bool leaving_ = false;  // the next stage has been asked for
};

// The game-over panel's Home button: between the farewell line and the chest, clear of the
// grave's sword and of the in-run menu under the panel, whose buttons would share its taps.
inline constexpr double gameover_home_x = 240, gameover_home_y = 424;

// The area that follows `area` in the cycle; a name not in the cycle stays as it is.
std::string next_area(const std::string& area);
// The music of an area.
const char* area_track(const std::string& area);
// The gems a run ended at the record's stage, level and kills pays.
double run_payout(const store_record& s);

}  // namespace tamsovar
