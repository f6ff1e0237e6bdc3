// What a frame draws: every sprite, shape and glyph becomes textured triangles from the one
// atlas, gathered into batches by atlas page, so a busy frame is a handful of draw calls.
// The core fills it; the desktop backend hands the batches to the GPU; headless skips it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/assets.h"

namespace tamsovar {

// 0xRRGGBB
using colour = uint32_t;
constexpr colour c_white = 0xffffff, c_black = 0x000000;

// Laid out like SDL_Vertex so the desktop backend passes it through untouched.
struct vertex {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;
};

struct draw_batch {
  int page = 0;
  std::vector<vertex> vertices;
  std::vector<int> indices;
};

enum class halign { left, center, right };
enum class valign { top, middle, bottom };

struct text_style {
  font_id font = font_id::main;
  halign h = halign::left;
  valign v = valign::top;
  colour top = c_white;     // gradient from the top of each line ...
  colour bottom = c_white;  // ... to its bottom
  double alpha = 1;
  double scale = 1;
  bool shadow = false;
  colour shadow_colour = 0x16122a;
  double shadow_offset = 2;
  double wrap = 0;      // wrap at this width in logical pixels; 0: no wrapping
  double line_gap = 2;  // extra pixels between lines
};

class canvas {
 public:
  explicit canvas(const asset_store& assets) : assets_(assets) {}

  // When off (headless), every call returns at once and nothing is gathered.
  bool enabled = true;
  // The picture's size in logical pixels: whatever lies wholly outside it is never turned
  // into triangles.
  static constexpr float view_w = 480, view_h = 800;

  // Empties the batches but keeps their storage for the next frame.
  void clear();
  std::span<const draw_batch> batches() const { return {batches_.data(), used_}; }
  size_t quad_count() const { return quads_; }
  // A hash of everything gathered: two frames with the same one show the same picture, so the
  // second need not be drawn again.
  uint64_t fingerprint() const;
  // Moves everything gathered so far by (dx, dy) logical pixels.
  void translate(double dx, double dy);

  // Sprite frame at (x, y) (its origin lands there), scaled, turned by angle degrees
  // (counter-clockwise), tinted, with opacity.
  void sprite(const sprite_asset* s, double frame, double x, double y, double xscale = 1, double yscale = 1,
              double angle = 0, colour tint = c_white, double alpha = 1);
  // Only part of a frame: left, top, width, height in art pixels (bars that fill).
  void sprite_part(const sprite_asset* s, double frame, double left, double top, double w, double h, double x,
                   double y, double xscale = 1, double yscale = 1, colour tint = c_white, double alpha = 1);
  // Filled rectangle with a vertical gradient.
  void gradient(double x1, double y1, double x2, double y2, colour top, colour bottom, double alpha = 1);
  void rect(double x1, double y1, double x2, double y2, colour c, double alpha = 1) {
    gradient(x1, y1, x2, y2, c, c, alpha);
  }
  // Rectangle with a horizontal gradient.
  void gradient_h(double x1, double y1, double x2, double y2, colour left, colour right, double alpha = 1);
  void frame_rect(double x1, double y1, double x2, double y2, double thickness, colour c, double alpha = 1);
  // Disc with a gradient from its centre to its rim.
  void disc(double cx, double cy, double r, colour centre, colour rim, double alpha = 1);

  void text(double x, double y, std::string_view s, const text_style& st = {});
  double text_width(std::string_view s, const text_style& st = {}) const;
  double text_height(std::string_view s, const text_style& st = {}) const;

 private:
  draw_batch& batch_for(int page);
  // False when the quad lies wholly outside the picture and was left out.
  bool quad(const atlas_region& r, double u0, double v0, double u1, double v1, const float* xy, colour c_top,
            colour c_bottom, double alpha);
  bool part(const sprite_asset* s, double frame, double left, double top, double w, double h, double x, double y,
            double xscale, double yscale, double angle, colour tint, double alpha);
  void glyph_line(double x, double y, std::string_view line, const text_style& st, colour top, colour bottom,
                  double alpha);
  std::vector<std::string_view> layout(std::string_view s, const text_style& st) const;

  const asset_store& assets_;
  std::vector<draw_batch> batches_;  // the first used_ are this frame's; the rest wait, emptied
  size_t used_ = 0;
  size_t quads_ = 0;
};

// Where a centred text stands so that none of it runs off the screen's sides.
double inside_screen(const canvas& c, double centre_x, std::string_view s, const text_style& st);

// A box on the logical screen: left, top, right, bottom.
struct screen_box {
  float l, t, r, b;
};

// The picture last drawn, kept so that the next one need only be drawn again where it
// differs: a slow pulse or a drifting cloud then costs its own few pixels, not the screen's.
class kept_picture {
 public:
  enum class change { none, some, all };
  // How `now` differs from the kept picture. `some`: the two have the same batches, pages and
  // triangles in the same order, and `boxes` covers every triangle that moved or changed, both
  // where it was and where it is now (every pixel outside them is as it was); `all`: they
  // differ in shape, or so much that drawing all of it is as cheap.
  change compare(std::span<const draw_batch> now, std::vector<screen_box>& boxes) const;
  void keep(std::span<const draw_batch> now);
  void forget() { kept_ = false; }

 private:
  std::vector<draw_batch> batches_;
  bool kept_ = false;
  mutable std::vector<char> moved_;  // per vertex, while comparing
};

// Decodes one UTF-8 character starting at s[i], advancing i.
uint32_t next_codepoint(std::string_view s, size_t& i);

}  // namespace tamsovar
