// Small visual objects that tell the player what happens: blood, dust, chest bursts,
// confetti at a level-up, and the numbers and words that float up over the fighters.
#pragma once

#include <string>

#include "platform/instance.h"

namespace tamsovar {

// A one-shot picture that ends with its animation.
class effect_once : public instance {
  TAMSOVAR_KIND(effect_once, instance)
 public:
  void on_animation_end() override { remove(); }
};

class effect_blood_hit : public effect_once {
  TAMSOVAR_KIND(effect_blood_hit, effect_once)
 public:
  void on_create() override;
  void on_step() override;
};

class effect_blood_kill : public effect_once {
  TAMSOVAR_KIND(effect_blood_kill, effect_once)
 public:
  void on_create() override;
  void on_step() override;
};

class effect_kickdust : public effect_once {
  TAMSOVAR_KIND(effect_kickdust, effect_once)
 public:
  void on_create() override;
};

class effect_open_lootchest : public effect_once {
  TAMSOVAR_KIND(effect_open_lootchest, effect_once)
 public:
  void on_create() override;
  void on_step() override;
};

// The flash of a claimed challenge or a summoned guardian; the moment is worth a save. It
// draws in the late pass, so it shows over the panels and the pause veil it bursts from.
class effect_challenge : public effect_once {
  TAMSOVAR_KIND(effect_challenge, effect_once)
 public:
  void on_create() override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override { draw_self(c); }
};

class show_open_card : public effect_once {
  TAMSOVAR_KIND(show_open_card, effect_once)
 public:
  void on_create() override;
};

// One scrap of the level-up shower. It lives exactly as long as the pause it celebrates.
class effect_confetti : public instance {
  TAMSOVAR_KIND(effect_confetti, instance)
 public:
  void on_create() override;
  void on_step() override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
};
// The 500 scraps of a level-up.
void spawn_confetti(game& g);

// Numbers and marks that rise and fade: drawn fully opaque while `fade` is above 1, fading
// out from 1 to 0; it drops 0.1 a frame whatever the pause and speed.
class floating_text : public instance {
  TAMSOVAR_KIND(floating_text, instance)
 public:
  double fade = 3.8;
  double rise = 0.5;
  double born = -1;   // the frame of its first step: numbers that appear together share it
  double placed = 0;  // 1 once it has made room for the numbers that appeared with it
  void on_step() override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override { out.number("fade", fade); }

 protected:
  virtual std::string text() const { return {}; }
  virtual colour text_colour() const { return c_white; }
  virtual double shadow_offset() const { return 1; }
  virtual bool large() const { return false; }
};

class show_damage : public floating_text {
  TAMSOVAR_KIND(show_damage, floating_text)
 public:
  double myDamage = 0;
  void on_create() override;
  std::string label() const override { return text(); }

 protected:
  std::string text() const override;
};

class show_damage_player : public show_damage {
  TAMSOVAR_KIND(show_damage_player, show_damage)

 protected:
  colour text_colour() const override { return 0xd83a3a; }
};

class show_heal_player : public floating_text {
  TAMSOVAR_KIND(show_heal_player, floating_text)
 public:
  double myNumber = 0;
  void on_create() override;
  std::string label() const override { return text(); }

 protected:
  std::string text() const override;
  colour text_colour() const override { return 0x5fd35a; }
};

class show_criticalhit : public floating_text {
  TAMSOVAR_KIND(show_criticalhit, floating_text)
 public:
  void on_create() override;
};

class show_lifesteal : public floating_text {
  TAMSOVAR_KIND(show_lifesteal, floating_text)
 public:
  void on_create() override;
};

class show_free_upgrade : public floating_text {
  TAMSOVAR_KIND(show_free_upgrade, floating_text)
 public:
  void on_create() override;
  std::string label() const override { return text(); }

 protected:
  std::string text() const override { return "Free Upgrade!"; }
  colour text_colour() const override { return 0x5fd35a; }
  double shadow_offset() const override { return 3; }
  bool large() const override { return true; }
};

}  // namespace tamsovar
