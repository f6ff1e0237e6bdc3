// The guardians: allies the player unlocks at home with guardian keys, that charge during
// a run and, once summoned, fly in from the left, do their one thing as soon as enemies are
// about, and fly away. One is on the field at a time; its level sets how strong it is.
//
// One class serves all the kinds (rows of a table, like the enemies); the kinds differ in
// numbers and in the effect they perform.
#pragma once

#include <span>

#include "platform/instance.h"
#include "state/store.h"

namespace tamsovar {

class default_guardian;

struct guardian_info {
  const kind_info* kind;
  const char* name;   // "Shiva": the log line, the home buttons
  const char* title;  // "Shiva - Ice Storm": the in-run button
  const kind_info* run_button;
  double unlock_price;              // in guardian keys
  double store_record::*level;      // 0 = locked
  double store_record::*ready;      // charge gathered this run
  double store_record::*readytime;  // charge needed
  double button_y, auto_y;          // room y it enters at: from its button, or summoned by the Knight
  double target_x;                  // where it stops flying in
  double speed;                     // flight speed in px per frame at game speed 1
  double retreat_time;              // frames of game time before it turns back
  const char* sprite;
  void (*effect)(default_guardian&);
};

// The six in the order they charge, are summoned automatically and stand in the tab.
inline constexpr size_t guardian_count = 6;
std::span<const guardian_info> guardian_table();
const guardian_info* guardian_of(const kind_info& k);

// The price of the next level in keys: the unlock price while locked, else 2 × level + 3.
double guardian_price(const guardian_info& gi, double level);
// Whether a guardian is ready to summon: unlocked and fully charged.
bool guardian_charged(const store_record& s, const guardian_info& gi);
// Whether any guardian is on the field.
bool guardian_on_field(game& g);
// Creates the guardian off-screen to the left at room height y. The charge is left alone:
// the guardian clears it when it acts.
default_guardian* summon_guardian(game& g, const guardian_info& gi, double y);
// "Summoned Shiva" and so on.
std::string summon_log_text(const guardian_info& gi);

class default_guardian : public instance {
  TAMSOVAR_KIND(default_guardian, instance)
 public:
  const guardian_info* info = nullptr;
  double retreatTime = 0;  // frames of game time left before it turns back
  double used = 0;         // 1 once its effect has been performed

  void on_create() override;
  void on_step() override;
  void describe(field_sink& out) const override;
  std::string label() const override;

  // Its level as the store holds it now.
  double level() const { return store.*(info->level); }

  static inline const kind_info guardian_shiva{"guardian_shiva", &kind_def};
  static inline const kind_info guardian_phoenix{"guardian_phoenix", &kind_def};
  static inline const kind_info guardian_ifrit{"guardian_ifrit", &kind_def};
  static inline const kind_info guardian_titan{"guardian_titan", &kind_def};
  static inline const kind_info guardian_djinn{"guardian_djinn", &kind_def};
  static inline const kind_info guardian_bahamut{"guardian_bahamut", &kind_def};

 private:
  void act();
};

}  // namespace tamsovar
