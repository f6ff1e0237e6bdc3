// The story intro, shown once: seven pages of text over pictures, skeletons and then the
// Knight walking across below, and a closing fade into the first battle.
#pragma once

#include <string>
#include <string_view>

#include "platform/instance.h"

namespace tamsovar {

inline constexpr int story_pages = 7;
// The text of page 0 to 6.
std::string_view story_page_text(int page);

class story_controller : public instance {
  TAMSOVAR_KIND(story_controller, instance)
 public:
  double story_frame = 0;  // page 0 to 6; 7 once the last page was tapped away
  double show_frame = 0;   // opacity of the text box; -1 at a page turn, so it starts blank
  std::string text_frame;
  double wait = 15;      // frames before the first tap counts
  double show_fade = 0;  // the closing black cover

  void on_create() override;
  void on_step() override;
  void on_press_anywhere() override;
  void on_timer(int n) override;
  void on_draw(canvas& c) override;
  void on_draw_late(canvas& c) override;
  void describe(field_sink& out) const override;

 private:
  bool left_ = false;
};

// The walkers under the pages: right by 2 pixels a frame at any game speed, gone 120 pixels
// past the right edge. The skeletons face right, mirrored from their battle sprite.
class story_walker : public instance {
  TAMSOVAR_KIND(story_walker, instance)
 public:
  void on_step() override;
};
class story_bonesy : public story_walker {
  TAMSOVAR_KIND(story_bonesy, story_walker)
 public:
  void on_create() override;
};
class story_knight : public story_walker {
  TAMSOVAR_KIND(story_knight, story_walker)
 public:
  void on_create() override;
};

}  // namespace tamsovar
