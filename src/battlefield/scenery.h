// The battle room's layered scenery (backdrop, middle layer, clouds, birds, ground decor and
// the ground strip) and the decorations of the menu screens. Every battle layer moves with
// the world's scroll times its parallax, so the far sky crawls while the ground keeps pace
// with the Knight's run.
#pragma once

#include <string_view>

#include "battlefield/areas.h"
#include "battle/context.h"
#include "platform/instance.h"

namespace tamsovar {

// The look of an area by its name; a name not in the cycle looks like the first area.
const area_scenery& scenery_of(std::string_view area);

constexpr double ground_line = 560;     // where feet stand
constexpr int blood_moon_backdrop = 7;  // the red sky, in any area

// Moves right by whole copies of a layer once it has slid a full width off the left edge.
// True when it wrapped.
bool wrap_layer(instance& i, double widths);

class stage_backdrop : public instance {
  TAMSOVAR_KIND(stage_backdrop, instance)
 public:
  scroll_link scroll{0.2};  // its parallax, and the world's scroll kept between steps
  void on_create() override;
  void on_step() override;
  void step_by(double by);  // its step, given how far the world scrolls
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override { out.number("parallax", scroll.parallax()); }
};

class stage_backdrop_layer1 : public instance {
  TAMSOVAR_KIND(stage_backdrop_layer1, instance)
 public:
  scroll_link scroll{0.25};  // its parallax, and the world's scroll kept between steps
  void on_create() override;
  void on_step() override;
  void step_by(double by);  // its step, given how far the world scrolls
  void describe(field_sink& out) const override { out.number("parallax", scroll.parallax()); }
};

// How far the wind moves a cloud in a frame, at game speed 1.
constexpr double wind_drift = 0.25;

class stage_clouds : public instance {
  TAMSOVAR_KIND(stage_clouds, instance)
 public:
  scroll_link scroll{0.75};  // its parallax, and the world's scroll kept between steps
  void on_create() override;
  void on_step() override;
  void step_by(double by);  // its step, given how far the world scrolls
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override { out.number("parallax", scroll.parallax()); }
};

class bird : public instance {
  TAMSOVAR_KIND(bird, instance)
 public:
  scroll_link scroll{0.95};  // its parallax, and the world's scroll kept between steps
  void on_create() override;
  void on_step() override;
  void step_by(double by);  // its step, given how far the world scrolls
  void describe(field_sink& out) const override { out.number("parallax", scroll.parallax()); }
};

class stage_decor : public instance {
  TAMSOVAR_KIND(stage_decor, instance)
 public:
  scroll_link scroll{1};  // its parallax, and the world's scroll kept between steps
  void on_create() override;
  void on_step() override;
  void step_by(double by);  // its step, given how far the world scrolls
  void on_timer(int n) override;
  void describe(field_sink& out) const override { out.number("parallax", scroll.parallax()); }

 private:
  // True while another piece overlaps this one's box widened by (dx, dy) on each side.
  bool crowded(double dx, double dy) const;
};

class stage_ground : public instance {
  TAMSOVAR_KIND(stage_ground, instance)
 public:
  scroll_link scroll{1};  // its parallax, and the world's scroll kept between steps
  void on_create() override;
  void on_step() override;
  void step_by(double by);  // its step, given how far the world scrolls
  void on_timer(int n) override;
  void describe(field_sink& out) const override { out.number("parallax", scroll.parallax()); }
};

// Places the still layers of the battle room: two backdrops, two middle layers, six ground
// strips side by side and the ground decor. Clouds and birds come from the stage controller.
void place_stage_scenery(game& g);
// Menu screens.
class menu_bird : public instance {
  TAMSOVAR_KIND(menu_bird, instance)
 public:
  double speed = 2;
  void on_create() override;
  void on_step() override;
};

class menu_gem : public instance {
  TAMSOVAR_KIND(menu_gem, instance)
 public:
  void on_create() override;
  void on_step() override;
  void on_hold() override;
};

class menu_topper : public instance {
  TAMSOVAR_KIND(menu_topper, instance)
 public:
  void on_create() override;
};

}  // namespace tamsovar
