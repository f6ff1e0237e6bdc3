// The Knight: runs while the world scrolls, stops at the nearest enemy in reach, swings when
// his buffer is full, and applies every on-hit effect. A tick about once a second regenerates,
// poisons and charges the guardians. His health and stats live in the store.
#pragma once

#include <span>
#include <string>

#include "platform/instance.h"

namespace tamsovar {

class hud;
class default_enemy;

class player : public instance {
  TAMSOVAR_KIND(player, instance)
 public:
  std::string mode = "run";       // "run", "battle" (standing at an enemy), "attack" (swinging)
  double attack_buffer = 0;       // grows every frame; a swing needs store.attack_buffer_cap
  double attack_range = 70;       // reach at which he stops; enemies use it too
  double hit_check = 0;           // 1 once this swing has hit; a swing hits one enemy
  double damaged = 0;             // hurt window in frames, set by enemy attacks
  double tmp_guardian_boost = 0;  // extra guardian charge per tick (Lamp Oil)

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_animation_end() override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;

  // The hit sequence of a swing on one enemy (the sword's touch calls it).
  void hit(default_enemy& enemy);
  // His body box, relative to his feet.
  static constexpr double body_l = -10, body_t = -48, body_r = 10, body_b = 0;
  // Where the sword reaches during a swing, relative to his feet: past the stop distance,
  // and up to the fliers.
  static constexpr double sword_l = -10, sword_t = -110, sword_r = 84, sword_b = 0;

 private:
  void regen_tick();
  void charge_guardians();
  void auto_summon();
  bool swinging() const;
  hud* hud_ = nullptr;
  friend class player_sword;
};

// The reach of the Knight's swing: follows him and touches enemies only while a swing that
// has not hit yet is playing, so the crowd is not searched between swings.
class player_sword : public instance {
  TAMSOVAR_KIND(player_sword, instance)
 public:
  player* knight = nullptr;
  void on_create() override;
  void on_step() override;
  std::span<const kind_info* const> touch_kinds() const override;
  void on_touch(instance& other) override;
};

}  // namespace tamsovar
