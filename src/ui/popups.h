// Short-lived messages over the game: the reward banner, the rising status words, and the
// status log's entry point. None of them follows the pause or the game speed.
#pragma once

#include <string>
#include <string_view>

#include "platform/canvas.h"
#include "platform/instance.h"

namespace tamsovar {

// "Rewarded 500 Gems!": over a dim of the whole screen, an open chest and a boxed line,
// always at the same height. Fully opaque for 80 frames, gone after 180.
class show_reward : public instance {
  TAMSOVAR_KIND(show_reward, instance)
 public:
  std::string myReward;
  void on_create() override;
  void on_step() override;
  void on_draw_late(canvas& c) override;
  std::string label() const override { return myReward; }
  void describe(field_sink& out) const override { out.number("alpha", image_alpha); }
};

// "Dodged", "Found Potion": yellow words rising from where the creator put them.
class show_status : public instance {
  TAMSOVAR_KIND(show_status, instance)
 public:
  std::string myText;
  void on_create() override;
  void on_step() override;
  void on_draw(canvas& c) override;
  std::string label() const override { return myText; }
  void describe(field_sink& out) const override { out.number("alpha", image_alpha); }
};

// The same, kept about six times as long: what a loot chest or the mine paid.
class show_status_long : public show_status {
  TAMSOVAR_KIND(show_status_long, show_status)
 public:
  void on_create() override;
};

// A status log's entry point; the game keeps no log, so it records nothing.
void log_rotate(colour c, std::string_view text);

}  // namespace tamsovar
