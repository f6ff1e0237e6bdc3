// The presentation layer's state: what flies, rises, pulses and shakes. It reads the world
// and the record after each frame's rules; it owns its own random source, so that where a
// coin flies never moves the game's dice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "feel/feel.h"
#include "platform/presentation.h"
#include "platform/random.h"

namespace tamsovar {

class instance;
struct kind_info;
class gold_upgrade;

class feel_layer : public presentation {
 public:
  explicit feel_layer(const feel_settings& s) : settings(s) {}
  void step(game& g) override;
  void draw(game& g, canvas& c) override;
  void press(game& g, double x, double y) override;
  void offset(double& dx, double& dy) const override;
  double shown(counter c, double actual) const override;
  bool calm() const override { return settings.reduced_motion; }

  feel_settings settings;

  // The layer's own switch for reduced motion, on the settings screen below its last row of
  // buttons, where no button of the game's lies and a tap does nothing else.
  static constexpr const char* switch_room = "rm_menu_settings";
  static constexpr double switch_x = 240, switch_y = 670;
  // Calms the screen at once (what is flying lands, the shake stops) or lets it move again.
  void set_reduced_motion(bool on);

  // Flying rewards: many kills at once merge into a few coins, and at most this many fly.
  static constexpr size_t most_coins = 48;
  static constexpr size_t most_risers = 14;
  static constexpr double pulse_frames = 14;  // a counter swells this long when a coin lands

  struct coin {
    double sx, sy, cx, cy;  // start and bend
    double age, delay, duration;
    double value;
    counter which;
  };
  struct riser {
    double x, y, age, amount;
    counter which;
    int column;
  };
  // One counter on screen: the value it shows catches up with the record minus what is
  // still on its way.
  struct drawn_counter {
    double shown = 0;
    double in_flight = 0;
    double last_actual = 0;
    double pulse = 0;  // frames of pulse left
    bool known = false;
    // The last step left nothing to do while the record stays at last_actual: nothing on its
    // way, the record shown, the pulse over (and the record not below zero, which would empty
    // coins still flying). A coin landing or taking off ends it.
    bool still = false;
  };

  const std::vector<coin>& coins() const { return coins_; }
  const drawn_counter& counter_of(counter c) const { return c == counter::gold ? gold_ : gems_; }
  // The in-run upgrades pulsing (id, frames left): each once when it comes within reach.
  const std::vector<std::pair<uint64_t, double>>& upgrade_pulses() const { return upgrade_pulse_; }
  // A boss is on the field and its bar is shown.
  bool boss_shown() const { return boss_alive_; }

 private:
  struct source {
    double x, y;
  };
  void enter_room(game& g);
  void watch_new_instances(game& g);
  // What a new instance of a kind asks of the layer, by the kind's serial (worked out once per kind).
  enum class sign : uint8_t { unknown, none, kill, reward, status, critical, hurt, spell, upgrade };
  sign sign_of(const kind_info& k);
  void pay_out(game& g, counter which, double amount, const std::vector<source>& from);
  void fly(counter which, double x, double y, double amount);
  void step_counter(game& g, drawn_counter& d, counter which, double actual);
  void step_coins(game& g);
  void step_boss(game& g);
  void step_badges(game& g);
  bool gather_upgrades(game& g);
  // The lit upgrades may differ from the last frame's: pulses for those that came within reach.
  // bits: one per place in upgrades_ (when in_bits; else each is asked again).
  void lit_changed(uint64_t bits, bool in_bits);
  void shake(double pixels);
  bool target_of(counter which, double& x, double& y) const;

  void draw_rewards(game& g, canvas& c);
  void draw_badges(game& g, canvas& c);
  void draw_boss(game& g, canvas& c);
  void draw_wave_count(game& g, canvas& c);
  void draw_outcomes(game& g, canvas& c);
  void draw_perk_signs(game& g, canvas& c);
  void draw_switch(game& g, canvas& c);

  random_source dice_{0x5eed};
  std::string room_;
  uint64_t room_at_ = 0;  // room_ was read at the world's count of changes + 1
  // what the step asks of the room's name, worked out when the room changes
  bool in_battle_ = false;     // the battle screen
  double room_balance_y_ = 0;  // where this room always shows the gem balance (0: only a menu may)
  uint64_t seen_id_ = 0;
  uint64_t seen_made_ = 0;     // the world's count of instances made when the step last looked
  uint64_t no_menu_made_ = 0;  // the world's count of instances made + 1 when no menu screen was live
  uint64_t frames_ = 0;
  drawn_counter gold_, gems_;
  std::vector<coin> coins_;
  std::vector<riser> risers_;
  std::vector<source> kills_, popups_;
  std::vector<sign> signs_;  // by kind serial
  double shake_ = 0, shake_x_ = 0, shake_y_ = 0;
  double balance_y_ = 0;  // where this screen (not a battle) shows the gem balance (0: it shows none)
  uint64_t last_coin_sound_ = 0, last_gem_sound_ = 0;
  // the boss
  uint64_t boss_id_ = 0;
  double boss_hp_ = 0, boss_maxhp_ = 0;
  std::string boss_name_;
  double banner_ = 0;
  bool boss_alive_ = false;
  uint64_t no_boss_made_ = 0;            // the world's count of instances made + 1 when no boss was live
  const instance* boss_seen_ = nullptr;  // the boss found at the world's count of changes + 1
  uint64_t boss_seen_at_ = 0;
  uint64_t boss_quiet_made_ = 0;  // the same, when the banner had gone too (0: a boss or a banner is up)
  // badges: which in-run upgrades could be bought last frame, and their pulses
  std::vector<std::pair<uint64_t, double>> upgrade_pulse_;
  std::vector<uint64_t> affordable_;
  std::vector<uint64_t> lit_now_, lit_before_;  // the lit upgrades' ids, this frame and the last
  bool lit_before_known_ = false;               // lit_before_ is the last battle frame's
  // lit_before_ as one bit per place in upgrades_, when they are at most 64 (else 0): kept
  // while upgrades_ is not gathered anew, the same bits then name the same ids
  uint64_t lit_bits_ = 0;
  std::vector<gold_upgrade*> upgrades_;  // the in-run upgrades, in creation order,
  uint64_t upgrades_at_ = 0;             // as they were at the world's count of changes + 1,
  // and the world's exact lists of them then: their total length, and the world's count of
  // drops when it was last compared
  size_t upgrades_listed_ = 0;
  uint64_t upgrades_drops_ = 0;
  bool upgrade_made_ = true;  // a new one has been seen since (or none gathered yet)
};

// What a perk's line says it does: a loss where a figure is taken away ("-10HP"), a gain
// where one is added ("+75 Gold") or the line plainly offers something; a few do both.
struct perk_sides {
  bool gain = false, loss = false;
};
perk_sides perk_line_sides(const std::string& info);

}  // namespace tamsovar
