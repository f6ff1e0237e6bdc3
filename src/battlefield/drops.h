// What the Knight collects on the battlefield: the loot roll, the item pickups, the gem,
// the guardian key and the experience orb. Pickups fall to the pickup line and ride the
// ground to him; orbs fly to him instead.
#pragma once

#include <span>
#include <string>

#include "battlefield/default_enemy.h"
#include "platform/instance.h"
#include "state/store.h"

namespace tamsovar {

// Pickups come to rest on this line, a little above the ground.
inline constexpr double pickup_line_y = battle_ground_y - 13;

// Drops one item pickup at the instance (2 px right of it, 16 px up): the first of the
// items to win its own roll, in a fixed order, or a Potion when none does.
void drop_item(instance& at);

// The parent of the items, the gem and the key.
class pickup : public instance {
  TAMSOVAR_KIND(pickup, instance)
 public:
  double ready_wait = 5;  // it can be collected once this has run out

  void on_create() override;
  void on_step() override;
  std::span<const kind_info* const> touch_kinds() const override;
  // Collected on touching the Knight once ready, also while the battle is paused.
  void on_touch(instance& other) override;
  void describe(field_sink& out) const override { out.number("ready_wait", ready_wait); }

 protected:
  // How far it moves right each frame while it falls.
  virtual double fall_drift() { return 4; }
  // Adds itself to the store and says what was found, 60 px left of and `status_rise`
  // above the Knight.
  virtual void collect(instance& knight);
  void say(instance& knight, const std::string& text, double status_rise);
};

// One of the nine consumables; a row of the table below says which.
class item_pickup : public pickup {
  TAMSOVAR_KIND(item_pickup, pickup)
 public:
  void on_create() override;
  std::string label() const override;

 protected:
  void collect(instance& knight) override;
};

struct item_row {
  kind_info kind;
  const char* sprite;
  double store_record::*stock;  // the lasting inventory it adds one to
  const char* found;            // what the status words say
  double chance;                // its chance at its turn in the loot roll
};
// The items in the loot roll's order.
std::span<const item_row> item_rows();
const item_row* item_row_of(const kind_info& k);
// The one item pickup of that kind's name ("item_potion"); null for another name.
const item_row* item_row_named(std::string_view kind_name);

class item_gem : public pickup {
  TAMSOVAR_KIND(item_gem, pickup)
 public:
  void on_create() override;
  std::string label() const override { return "Gem"; }

 protected:
  double fall_drift() override;
  void collect(instance& knight) override;
};

// A boss's key: worth more keys the deeper the run. It holds the stage open until taken.
class item_guardiankey : public pickup {
  TAMSOVAR_KIND(item_guardiankey, pickup)
 public:
  double myReward = 0;  // keys it gives, fixed when it drops
  void on_create() override;
  std::string label() const override;
  void describe(field_sink& out) const override;

 protected:
  void collect(instance& knight) override;
};

// Experience: drifts out of a slain enemy, is drawn to the Knight after a moment (or at
// once when the player holds a finger on it) and gives 1 XP plus the Wisdom perk's level.
class xp_orb : public instance {
  TAMSOVAR_KIND(xp_orb, instance)
 public:
  double blackhole_used = 0;  // 1 once it is drawn to the Knight
  double drift_speed = 1, drift_direction = 0;

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_hold() override { blackhole_used = 1; }
  std::span<const kind_info* const> touch_kinds() const override;
  void on_touch(instance& other) override;
  void describe(field_sink& out) const override { out.number("blackhole_used", blackhole_used); }
};

}  // namespace tamsovar
