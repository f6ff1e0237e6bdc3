// The stage controller as the run plays it: one per stage in the battle room, created by the
// Knight. It saves and prepares the stage, counts down the timed items, and leads from a
// cleared stage to the next and from 0 health to the end. Its fields, and what the rest of the
// battle asks of it, are in battle/context.h.
#pragma once

#include <string>

#include "state/card_book.h"
#include "battle/context.h"

namespace tamsovar {

class run_hud final : public hud {
 public:
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_key_down(std::string_view key) override;
  void on_draw_late(canvas& c) override;

  // Advances the area when the stage opens a new one (stages 11, 21, 31 ...).
  void set_area();
  void set_gameover() override;
  void check_lvl_up() override;

 private:
  // The card and perk effects of a stage start; prepared: the record already holds them.
  void start_stage_effects(bool prepared);
  void dev_keys();
  // Asks for the next stage once the fade-out is done; off the step's own path, which runs
  // every frame.
  [[gnu::noinline]] void leave_stage();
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
