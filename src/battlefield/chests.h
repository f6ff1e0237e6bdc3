// The chests: the loot chest the Knight breaks open in battle, and the three advertised
// ones (the coin chest of every third stage with its rare variant, the end-of-run chest on
// the game-over panel, the gem chest on the home screen). An advertised chest is offered
// only while an advertisement is ready; a tap shows it and pays in the same frame.
#pragma once

#include "battlefield/default_enemy.h"
#include "platform/instance.h"

namespace tamsovar {

// A member of the enemy family, so the Knight stops at it and hits it, it keeps its
// distance from the wave and the stage cannot be cleared while it stands. It never
// attacks and leaves no orb.
class loot_chest : public default_enemy {
  TAMSOVAR_KIND(loot_chest, default_enemy)
 public:
  double gem_reward = 0, gold_reward = 0;  // its contents, fixed when it appears

  void on_create() override;
  void on_step() override;
  void describe(field_sink& out) const override;

 private:
  void open();
};

// Gold for an advertisement, on stages divisible by 3; drawn over the battle display.
class chest_coins : public instance {
  TAMSOVAR_KIND(chest_coins, instance)
 public:
  double reward = 0;

  void on_create() override;
  void on_press() override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
  void describe(field_sink& out) const override { out.number("reward", reward); }

 protected:
  // Asks for an advertisement and sets the reward; false when there is nothing to offer.
  bool offer(const char* sprite, double amount);
};

// The rare chest the coin chest sometimes turns into: the same offer, a larger reward.
class rare_chest_coins : public chest_coins {
  TAMSOVAR_KIND(rare_chest_coins, chest_coins)
 public:
  void on_create() override;
};

// Half the run's gem payout again for an advertisement, on the game-over panel. It stays
// and waits, invisible while no advertisement is ready.
class chest_endgame : public instance {
  TAMSOVAR_KIND(chest_endgame, instance)
 public:
  double reward = 0;

  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
  void describe(field_sink& out) const override { out.number("reward", reward); }
};

// Gems for an advertisement, on the home screen; worth more the more advertisements were
// watched, and offered at most eight times per start of the game.
class chest_gems : public instance {
  TAMSOVAR_KIND(chest_gems, instance)
 public:
  double reward = 0;

  void on_create() override;
  void on_press() override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override { out.number("reward", reward); }
};

// The rewards by stage and by advertisements watched.
double coin_chest_reward(double stage);
double rare_coin_chest_reward(double stage);
double gem_chest_reward(double ads_watched);

// Where the coin chest stands: in the sky at the right, under the counters and clear of
// the upgrade buttons below the ground.
inline constexpr double coin_chest_x = 446, coin_chest_y = 170;
// Where the end-of-run chest stands on the game-over panel.
inline constexpr double endgame_chest_x = 240, endgame_chest_y = 520;

}  // namespace tamsovar
