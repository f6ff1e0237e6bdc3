// The Knight: runs while the world scrolls, stops at the nearest enemy in reach, swings when
// his buffer is full, and applies every on-hit effect. A tick about once a second regenerates,
// poisons and charges the guardians. His health and stats live in the store.
#pragma once

#include <span>
#include <string>

#include "battle/context.h"

namespace tamsovar {

class run_hud;
class default_enemy;

class run_player final : public player {
 public:
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_animation_end() override;
  void on_draw(canvas& c) override;

  // The hit sequence of a swing on one enemy (the sword's touch calls it).
  void hit(default_enemy& enemy);

 private:
  void regen_tick();
  void charge_guardians();
  void auto_summon();
  bool swinging() const;
  run_hud* hud_ = nullptr;
  named_sprite run_pose_{"spr_player_run"}, idle_pose_{"spr_player_idle"}, attack_pose_{"spr_player_attack"};
  friend class player_sword;
};

// The reach of the Knight's swing: follows him and touches enemies only while a swing that
// has not hit yet is playing, so the crowd is not searched between swings.
class player_sword : public instance {
  TAMSOVAR_KIND(player_sword, instance)
 public:
  run_player* knight = nullptr;
  void on_create() override;
  void on_step() override;
  std::span<const kind_info* const> touch_kinds() const override;
  void on_touch(instance& other) override;
};

}  // namespace tamsovar
