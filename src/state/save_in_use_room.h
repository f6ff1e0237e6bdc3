// What a second copy of the game shows in its window when another running copy owns the save
// folder: one room, the message and nothing else. It never reads or writes the save.
#pragma once

#include <string_view>

#include "platform/instance.h"

namespace tamsovar {

class game;

inline constexpr std::string_view save_in_use_room = "rm_save_in_use";

class save_in_use_notice : public instance {
 public:
  static inline const kind_info kind_def{"save_in_use_notice", &instance::kind_def};
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;
};

// Adds the room; the game then starts in it.
void add_save_in_use_room(game& g);

}  // namespace tamsovar
