// Quick challenges: nine standing goals, three of them active in the slots challenge_a,
// challenge_b and challenge_c. Each has a counter, a level and a goal that grows with the
// level; the player claims a reached goal on its panel for gems, and the slot then draws
// another challenge. All of it lives in the store, so it lasts across runs and restarts.
#pragma once

#include <span>
#include <string>

#include "ui/button.h"
#include "state/store.h"

namespace tamsovar {

class game;

enum challenge_id : int {
  challenge_mushroom_slayer_id = 0,
  challenge_boss_slayer_id = 1,
  challenge_survivor_id = 2,
  challenge_headshot_king_id = 3,
  challenge_bloodthirst_id = 4,
  challenge_healer_id = 5,
  challenge_shopaholic_id = 6,
  challenge_learning_id = 7,
  challenge_item_master_id = 8,
};
inline constexpr int challenge_count_total = 9;

struct challenge_row {
  const char* name;
  double store_record::*counter;
  double store_record::*level;
  double goal_base, goal_step;  // goal = base + step x level
  const char* desc_head;        // the description: head, goal, tail
  const char* desc_tail;
};

// The rows in id order.
std::span<const challenge_row> challenge_table();
// The row of an id, or null for an id no challenge has (a damaged save).
const challenge_row* challenge_of(double id);

double challenge_goal(const store_record& s, const challenge_row& r);
// 20 + L squared gems.
double challenge_reward(double level);
// The head, the goal as a plain whole number (never the compact form) and the tail.
std::string challenge_description(const store_record& s, const challenge_row& r);
// True when one of the three slots holds the id.
bool challenge_active(const store_record& s, double id);

// The counting rule all nine share: the counter grows by `amount` only while the challenge
// is active and its counter is below the goal. A step larger than 1 may pass the goal by
// less than itself (the Healer counts by the regeneration).
void challenge_count(store_record& s, double id, double amount = 1);

// The counters other pieces call when the counted thing happens.
void challenge_mushroom_slayer(store_record& s);
void challenge_boss_slayer(store_record& s);
void challenge_headshot_king(store_record& s);
void challenge_bloodthirst(store_record& s);
void challenge_item_master(store_record& s);

// One challenge panel, for slot 0, 1 or 2. It shows the copies taken at its last refresh,
// lights up in the colour scheme once the copied counter has reached the copied goal, and a
// tap then claims the reward. In a run it belongs to the pause and goes when the pause ends;
// on the home screen there is no stage controller and it stays.
// "Quick Challenges" over the first panel: a caption, not part of any panel's tap box.
class show_challenge_heading : public instance {
  TAMSOVAR_KIND(show_challenge_heading, instance)
 public:
  void on_step() override;  // goes with the panels
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
};

class btn_challenge : public button {
  TAMSOVAR_KIND(btn_challenge, button)
 public:
  double my_slot = 0;
  double my_id = 0;
  std::string myDesc;
  double myCap = 0, myCur = 0, myLevel = 1, myReward = 0;
  double checking = 5;  // tap lock in frames

  static constexpr double panel_w = 440, panel_h = 34;

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;  // 0 redraws the slot's challenge, 1 refreshes the copies
  void on_tap() override;
  void on_key_down(std::string_view key) override;
  bool lit() const override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
  std::string label() const override;
  void describe(field_sink& out) const override;
  // "Level " L " - " counter "/" goal, the counter and goal as plain whole numbers.
  std::string progress_text() const;

  void refresh();
  void redraw();

 private:
  double& slot_field();
};

// Puts up the panel of a slot at (x, y); the home screen and the pause menu place three.
btn_challenge* create_challenge_panel(game& g, int slot, double x, double y);

}  // namespace tamsovar
