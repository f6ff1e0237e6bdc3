// What an enemy releases when its attack buffer is full. The attack object alone decides, on
// touching the Knight, whether he dodges, what he loses and whether he is slowed or poisoned.
// The releasing enemy sets `attack_damage` right after creating it.
#pragma once

#include <span>

#include "platform/instance.h"

namespace tamsovar {

class hud;
class player;

// The shared contact rules of every attack object.
class enemy_hit : public instance {
  TAMSOVAR_KIND(enemy_hit, instance)
 public:
  double attack_damage = 0;           // raw damage, the enemy's attack damage at release
  double dodged = 0;                  // 1 once the Knight has dodged it; it can no longer hit
  double check_hit = 0;               // 1 once it has hit; it cannot hit twice
  const kind_info* sender = nullptr;  // the enemy that let it go, when one did

  std::span<const kind_info* const> touch_kinds() const override;
  void on_touch(instance& other) override;
  void describe(field_sink& out) const override;

 protected:
  // The Knight's hurt window a hit opens, and what else a hit leaves on him.
  virtual double hurt_window() const = 0;
  virtual void on_hit() {}
  // Projectiles are used up by any contact; the slash lingers.
  virtual bool used_up_by_contact() const = 0;
};

// The melee slash: appears on the Knight, drifts right and lingers for its animation.
class enemy_hit_medium : public enemy_hit {
  TAMSOVAR_KIND(enemy_hit_medium, enemy_hit)
 public:
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_animation_end() override { remove(); }
  void on_draw(canvas& c) override;

 protected:
  double hurt_window() const override { return 45; }
  void on_hit() override;
  bool used_up_by_contact() const override { return false; }

 private:
  double speed_ = 1;  // the game speed at its release
};

// A homing projectile: flies to the Knight and is used up on reaching him.
class enemy_hit_projectile : public enemy_hit {
  TAMSOVAR_KIND(enemy_hit_projectile, enemy_hit)
 public:
  void on_create() override;
  void on_step() override;

 protected:
  double hurt_window() const override { return 20; }
  bool used_up_by_contact() const override { return true; }
  virtual const char* sprite_name() const = 0;
};

class enemy_hit_flying : public enemy_hit_projectile {
  TAMSOVAR_KIND(enemy_hit_flying, enemy_hit_projectile)
 protected:
  const char* sprite_name() const override { return "spr_fireball"; }
};

// Leaves the Knight swinging at half rate for 300 frames.
class enemy_hit_slow : public enemy_hit_projectile {
  TAMSOVAR_KIND(enemy_hit_slow, enemy_hit_projectile)
 protected:
  void on_hit() override;
  const char* sprite_name() const override { return "spr_projectile_slow"; }
};

// Leaves the Knight poisoned for 300 frames.
class enemy_hit_poison : public enemy_hit_projectile {
  TAMSOVAR_KIND(enemy_hit_poison, enemy_hit_projectile)
 protected:
  void on_hit() override;
  const char* sprite_name() const override { return "spr_projectile_poison"; }
};

}  // namespace tamsovar
