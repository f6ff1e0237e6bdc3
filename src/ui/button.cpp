#include "ui/button.h"

#include <cmath>

#include "platform/game.h"
#include "platform/numbers.h"
#include "state/store.h"

namespace tamsovar {

namespace {
struct face_size {
  const char* sprite;
  double w, h;  // logical pixels, as the art draws them
  double lip;   // the darker bottom edge: the label sits above it
};
constexpr face_size faces[] = {
    {"spr_button_wide", 200, 44, 8},
    {"spr_button_square", 48, 48, 8},
    {"spr_button_tab", 152, 36, 6},
    {"spr_button_small", 96, 40, 6},
};
const face_size& size_of(button_face f) { return faces[static_cast<int>(f)]; }

// The fallback bevel when a face sprite is missing: grey, then the four schemes.
struct bevel {
  colour body, light, dark;
};
constexpr bevel bevels[] = {
    {0x585d6b, 0x8a90a0, 0x34363f},  // grey
    {0x2f6db0, 0x5fb0e8, 0x1d3866},  // royal blue
    {0x4f9a3f, 0x8fcf5a, 0x2e6b3c},  // emerald
    {0xc23a33, 0xf0744f, 0x6e1c29},  // crimson
    {0xe6ab2a, 0xfff07a, 0x9a5b2e},  // amber
};
}  // namespace

const char* face_sprite(button_face f) { return size_of(f).sprite; }

void button::on_create() {
  image_speed = 0;  // the frame is the face, never an animation
  set_face(button_face::wide);
}

void button::set_face(button_face f) {
  face_ = f;
  set_sprite(size_of(f).sprite);
  size_box();
}

void button::size_box() {
  const double w = face_width(), h = face_height();
  set_mask(-w / 2, -h / 2, w / 2, h / 2);
  box_sprite_ = sprite_index;
  box_xscale_ = bits_of(image_xscale);
  box_yscale_ = bits_of(image_yscale);
}

double button::art_width() const { return size_of(face_).w * image_xscale; }
double button::art_height() const { return size_of(face_).h * image_yscale; }

void button::on_step() { step_face(); }

bool button::repeat_due(hold_repeat r, double count) {
  if (r == hold_repeat::none) return false;
  if (near(count, 1)) return true;
  if (r == hold_repeat::fast_after_120 && count > 120) return true;
  return near(std::fmod(count, 10), 0);
}

void button::on_press() {
  if (repeat == hold_repeat::none && acts_on == tap_on::press) on_tap();
}

// The engine calls on_hold in the press frame too, so the first held frame acts at once.
void button::on_hold() {
  if (repeat == hold_repeat::none) return;
  hold_count += 1;
  if (repeat_due(repeat, hold_count)) on_tap();
}

void button::on_release() {
  if (repeat == hold_repeat::none && acts_on == tap_on::release) on_tap();
}

void button::describe(field_sink& out) const {
  out.number("face", image_index);
  if (repeat != hold_repeat::none) out.number("hold_count", hold_count);
}

double button::label_y() const {
  const double scale = image_yscale;
  return y - face_height() / 2 + (face_height() - size_of(face_).lip * scale) / 2;
}

namespace {
void draw_face_at(canvas& c, const sprite_asset* art, button_face f, double frame, double l, double t, double w,
                  double h, double xscale, double yscale, colour blend, double alpha) {
  if (art) {
    c.sprite(art, frame, l, t, xscale, yscale, 0, blend, alpha);
    return;
  }
  // No art for this face: a bevel in the scheme's colours, so the screen stays usable.
  int i = static_cast<int>(round_num(frame));
  if (i < 0 || i > 4) i = 0;
  const bevel& b = bevels[i];
  const double lip = size_of(f).lip * yscale;
  c.rect(l, t, l + w, t + h, 0x16122a, alpha);
  c.rect(l + 2, t + 2, l + w - 2, t + h - 2, b.dark, alpha);
  c.rect(l + 2, t + 2, l + w - 2, t + h - lip, b.body, alpha);
  c.rect(l + 2, t + 2, l + w - 2, t + 8, b.light, alpha);
}

void draw_label_at(canvas& c, double x, double y, const std::string& label, font_id font, colour top,
                   colour bottom, double alpha) {
  if (label.empty()) return;
  text_style st;
  // two lines of the main font crowd a face; they drop to the small one
  st.font = font == font_id::main && label.find('\n') != std::string::npos ? font_id::small : font;
  st.h = halign::center;
  st.v = valign::middle;
  st.top = top;
  st.bottom = bottom;
  st.alpha = alpha;
  st.shadow = true;
  st.line_gap = 0;
  if (st.font == font_id::small) {
    // The small face's strokes are one pixel thin: a shadow two pixels off stands apart from
    // them and leaves white on the light faces (the yellow scheme) unreadable. A dark rim
    // one pixel round every stroke reads on any face.
    text_style rim = st;
    rim.shadow = false;
    rim.top = rim.bottom = st.shadow_colour;
    for (double dx : {-1.0, 1.0})
      for (double dy : {-1.0, 1.0}) c.text(x + dx, y + dy, label, rim);
    st.shadow = false;
  }
  c.text(x, y, label, st);
}

void look_size(const sprite_asset* art, const button_look& look, double& w, double& h) {
  w = (art ? art->width() : size_of(look.face).w) * look.xscale;
  h = (art ? art->height() : size_of(look.face).h) * look.yscale;
}
}  // namespace

void button::draw_face(canvas& c) const {
  const double w = face_width(), h = face_height();
  draw_face_at(c, sprite_index, face_, image_index, x - w / 2, y - h / 2, w, h, image_xscale, image_yscale,
               image_blend, image_alpha);
}

void button::draw_label(canvas& c) const {
  draw_label_at(c, x, label_y(), myName, label_font, label_top, label_bottom, image_alpha);
}

void button_look_box(const sprite_asset* face_art, double x, double y, const button_look& look, double& l,
                     double& t, double& r, double& b) {
  double w, h;
  look_size(face_art, look, w, h);
  l = x - w / 2, t = y - h / 2, r = x + w / 2, b = y + h / 2;
}

void draw_button_look(canvas& c, const sprite_asset* face_art, double x, double y, const button_look& look) {
  double w, h;
  look_size(face_art, look, w, h);
  draw_face_at(c, face_art, look.face, look.frame, x - w / 2, y - h / 2, w, h, look.xscale, look.yscale,
               look.blend, look.alpha);
  // the label's centre line sits over the face, above its lip
  const double label_y = y - h / 2 + (h - size_of(look.face).lip * look.yscale) / 2;
  draw_label_at(c, x, label_y, look.label, look.font, look.top, look.bottom, look.alpha);
}

void button::on_draw(canvas& c) {
  draw_face(c);
  draw_label(c);
}

}  // namespace tamsovar
