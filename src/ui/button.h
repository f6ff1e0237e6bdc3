// The button kit every screen builds on: a face from a face set (grey frame 0, one frame per
// colour scheme 1 to 4, re-read every frame), a label that may break over lines, and the
// press / hold / release rules.
//
// A button stands at its centre (x, y); its tap box is its face. Kinds override on_tap()
// for what a tap does and lit() for when the face shows the scheme instead of grey.
#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "platform/instance.h"
#include "platform/numbers.h"
#include "state/store.h"

namespace tamsovar {

// The face sets the interface art provides, with the size each has in logical pixels.
enum class button_face { wide, square, tab, small };

// How a held finger repeats the action.
enum class hold_repeat {
  none,            // one action per press
  every_tenth,     // the first held frame, then every 10th
  fast_after_120,  // as every_tenth, and every frame once held longer than 120 frames
};

// When a press counts: at once, or when the finger lifts over the button.
enum class tap_on { press, release };

class button : public instance {
  TAMSOVAR_KIND(button, instance)
 public:
  std::string myName;  // the label, line breaks and all
  hold_repeat repeat = hold_repeat::none;
  tap_on acts_on = tap_on::press;
  double hold_count = 0;  // frames held, for repeating buttons
  // The label's gradient and font.
  colour label_top = c_white, label_bottom = c_white;
  font_id label_font = font_id::main;

  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_hold() override;
  void on_release() override;
  void on_release_anywhere() override { hold_count = 0; }
  void on_draw(canvas& c) override;
  std::string label() const override { return myName; }
  void describe(field_sink& out) const override;

  // Picks the face set and sizes the tap box to it (scaled by image_xscale / image_yscale).
  void set_face(button_face f);
  button_face face() const { return face_; }
  double face_width() const { return sprite_index ? sprite_index->width() * image_xscale : art_width(); }
  double face_height() const { return sprite_index ? sprite_index->height() * image_yscale : art_height(); }

  // What a tap (or a repeat of a hold) does.
  virtual void on_tap() {}
  // Scheme face while true, grey face while false.
  virtual bool lit() const { return true; }
  // The face frame this frame: the scheme when lit, else grey. A few kinds differ.
  virtual double face_frame() const { return lit() ? store.color_scheme : 0; }
  // Whether the action is due in this held frame (after the count was raised).
  static bool repeat_due(hold_repeat r, double count);

 protected:
  // What every button's step does: the face for this frame, and the tap box sized to it (a
  // creator may have scaled the face after creating it). Inline, so a final kind's step
  // reads its own lit() without a call.
  void step_face() {
    image_index = face_frame();
    const double w = face_width(), h = face_height();
    set_mask(-w / 2, -h / 2, w / 2, h / 2);
  }
  // The same for a kind whose tap box nothing else writes: the box is sized again only when
  // the sprite or a scale differs from what it was last sized from (a few compares instead
  // of the sums every frame). A kind that sets its own box, even now and then, uses
  // step_face(): this one would leave that box standing.
  void step_face_kept() {
    image_index = face_frame();
    keep_box();
  }
  void keep_box() {
    if (!box_kept()) size_box();
  }
  // Whether the tap box was last sized from the sprite and scales it has now.
  bool box_kept() const {
    return sprite_index == box_sprite_ && bits_of(image_xscale) == box_xscale_ &&
           bits_of(image_yscale) == box_yscale_;
  }
  // The tap box sized to the face, and what it was sized from: the sprite and the scales'
  // bits (all ones, which no sum yields, until the first sizing).
  void size_box();
  // Draws the face and the label; kinds that add lines below call it first.
  void draw_face(canvas& c) const;
  void draw_label(canvas& c) const;
  // The label's centre line, over the face above its lip.
  double label_y() const;

 private:
  // the face set's own size when its art is missing, scaled
  double art_width() const;
  double art_height() const;
  button_face face_ = button_face::wide;
  const sprite_asset* box_sprite_ = nullptr;
  uint64_t box_xscale_ = ~uint64_t{0}, box_yscale_ = ~uint64_t{0};
};

// The sprite name of a face set.
const char* face_sprite(button_face f);

// A button's picture without a button: what draws a switch of its own (the feel layer's)
// in the same look as the game's buttons. The face is the face set's art at frame `frame`
// (0 grey, 1 to 4 the colour schemes), or the fallback bevel where the art is missing.
struct button_look {
  button_face face = button_face::wide;
  double frame = 0;
  std::string label;
  font_id font = font_id::main;
  colour top = c_white, bottom = c_white;
  double xscale = 1, yscale = 1, alpha = 1;
  colour blend = c_white;
};
void draw_button_look(canvas& c, const sprite_asset* face_art, double x, double y, const button_look& look);
// The box a face of this look covers, centred on (x, y).
void button_look_box(const sprite_asset* face_art, double x, double y, const button_look& look, double& l,
                     double& t, double& r, double& b);

}  // namespace tamsovar
