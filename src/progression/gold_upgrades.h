// The gold upgrades of the Upgrades tab. Each raises one stat of the Knight by a fixed
// step for its price in gold; the price grows with every purchase, a purchase is free with
// the Knight's luck (plus the clover's boost) in percent, and with auto-upgrade on every
// button buys itself on its own timer.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/numbers.h"
#include "progression/battle_menu.h"
#include "state/store.h"

namespace tamsovar {

// One upgrade: the fields it moves and how its price grows. After the purchase that brings
// the level to n the price rises by `base_step` + 2n, and by a further `late_factor` × n
// once n is above `threshold`.
struct gold_upgrade_info {
  const kind_info* kind;
  const char* label;
  double store_record::*stat;
  double step;
  double store_record::*cost;
  double store_record::*level;
  double base_step, threshold, late_factor;
  double stat_cap;
  const char* log_text;
};

class gold_upgrade final : public default_upgrade_button {
  TAMSOVAR_KIND(gold_upgrade, default_upgrade_button)
 public:
  const gold_upgrade_info* info = nullptr;
  double maxxed = 0;  // 1 once the stat has reached the cap; stays for the button's life

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_hold() override;
  void on_tap() override;  // a held frame due to act
  // asked by the feel layer's badges every battle frame
  bool lit() const override { return !truthy(maxxed) && reached(store.gold, price()); }
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;

  // Buys once when the gold is there, the stat is below its cap and the game runs.
  void purchase();
  double price() const { return store.*(info->cost); }

  static inline const kind_info btn_upgrade_attackdamage{"btn_upgrade_attackdamage", &kind_def};
  static inline const kind_info btn_upgrade_attackspeed{"btn_upgrade_attackspeed", &kind_def};
  static inline const kind_info btn_upgrade_maxhealth{"btn_upgrade_maxhealth", &kind_def};
  static inline const kind_info btn_upgrade_defense{"btn_upgrade_defense", &kind_def};
  static inline const kind_info btn_upgrade_regen{"btn_upgrade_regen", &kind_def};
  static inline const kind_info btn_upgrade_dodgechance{"btn_upgrade_dodgechance", &kind_def};
  static inline const kind_info btn_upgrade_lifestealchance{"btn_upgrade_lifestealchance", &kind_def};
  static inline const kind_info btn_upgrade_lifestealamount{"btn_upgrade_lifestealamount", &kind_def};
  static inline const kind_info btn_upgrade_criticalchance{"btn_upgrade_criticalchance", &kind_def};
  static inline const kind_info btn_upgrade_criticalmultiplier{"btn_upgrade_criticalmultiplier", &kind_def};
  static inline const kind_info btn_upgrade_killgold{"btn_upgrade_killgold", &kind_def};
  static inline const kind_info btn_upgrade_luck{"btn_upgrade_luck", &kind_def};

  // The value beside the label, and whether a boost colours it orange.
  std::string shown_value(bool& boosted) const;
  double stat_cap() const { return stat_cap_; }

 private:
  double stat_cap_ = 0;  // the table's, set at creation
  // The bits of the cap mark, the gold, the price, the stat and the colour scheme the face
  // was last worked out from. The face, the cap mark and the tap box are all the step
  // writes, and nothing else writes the face or the box, so while these and the sprite and
  // scales stay the same the step has nothing to do (all ones: none yet, every value's bits
  // differ from them).
  struct face_inputs {
    uint64_t maxxed = ~uint64_t{0}, gold = ~uint64_t{0}, price = ~uint64_t{0}, stat = ~uint64_t{0},
             scheme = ~uint64_t{0};
  } face_of_;
  [[gnu::noinline]] void work_out_face();  // kept off the step's own path
  [[gnu::noinline]] void buy();            // purchase() once every test passed
};

// The rows, in the order the tab lays them out (row by row, left then right).
std::span<const gold_upgrade_info> gold_upgrade_table();
// The same rows, for the tunables table only.
std::span<gold_upgrade_info> tunable_gold_upgrades();
// The price after the purchase that brought the level to `new_level`.
double next_upgrade_price(const gold_upgrade_info& u, double price, double new_level);
// Puts up the Upgrades tab's buttons.
void build_upgrades_tab(game& g);

}  // namespace tamsovar
