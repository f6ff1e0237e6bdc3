// What the guardians throw: Shiva's and Bahamut's ice waves, Ifrit's and Bahamut's fireballs,
// Titan's iron blade. They keep flying and striking while the game is paused, like their
// guardians, and end with the battle room at the latest.
#pragma once

#include <span>

#include "platform/instance.h"

namespace tamsovar {

class default_enemy;

// An ice wave or a fireball: flies straight from where it was made, strikes the first enemy
// it touches once, and is used up after a few frames among enemies.
class guardian_spell : public instance {
  TAMSOVAR_KIND(guardian_spell, instance)
 public:
  double speed = 0;      // px per frame, fixed when made
  double direction = 0;  // degrees counter-clockwise from the right
  double used = 0;       // enemy touches so far; only the first one strikes
  double power = 0;      // the level of the guardian that made it

  void on_step() override;
  std::span<const kind_info* const> touch_kinds() const override;
  void on_touch(instance& other) override;
  void describe(field_sink& out) const override;

 protected:
  // Speed and direction from how many of its kind are on the field, itself included.
  virtual void aim(int n) = 0;
  virtual double damage() const = 0;
  virtual void afflict(default_enemy& e) const = 0;
  void launch(const char* sprite_name);
};

class ice_wave : public guardian_spell {
  TAMSOVAR_KIND(ice_wave, guardian_spell)
 public:
  void on_create() override;

 protected:
  void aim(int n) override;
  double damage() const override { return power * 3; }
  void afflict(default_enemy& e) const override;
};

class fireball : public guardian_spell {
  TAMSOVAR_KIND(fireball, guardian_spell)
 public:
  void on_create() override;

 protected:
  void aim(int n) override;
  double damage() const override { return power * 8; }
  void afflict(default_enemy& e) const override;
};

// Titan's blade: sweeps right along the ground line, cutting every enemy whose hurt window
// has run out, and leaves past the right edge.
class ironblade : public instance {
  TAMSOVAR_KIND(ironblade, instance)
 public:
  double power = 0;  // Titan's level
  void on_create() override;
  void on_step() override;
  void on_draw(canvas& c) override;
  std::span<const kind_info* const> touch_kinds() const override;
  void on_touch(instance& other) override;
  void describe(field_sink& out) const override { out.number("power", power); }
};

// The sprite frame the blade is drawn with.
inline constexpr double ironblade_frame = 2;

}  // namespace tamsovar
