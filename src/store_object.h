// The state record's own object: it exists from game start to exit, in every room, and
// carries the developer keys that work anywhere.
#pragma once

#include <string_view>

#include "platform/instance.h"

namespace tamsovar {

// Holding this key for more than dev_hold_frames frames in all (holds add up for as long as
// the game runs) switches developer mode on.
inline constexpr std::string_view dev_key = "D";
inline constexpr double dev_hold_frames = 180;

class store_object : public instance {
 public:
  static inline const kind_info kind_def{"store", &instance::kind_def};
  void on_create() override;
  void on_step() override;
  void on_key_down(std::string_view key) override;
  void on_draw(canvas&) override {}
};

// What one frame of the developer gem key gives: gems and guardian keys, more the richer.
void dev_grant_gems(store_record& s);

}  // namespace tamsovar
