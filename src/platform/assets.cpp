/*
 * Turns text files of colours, drawn sprites and baked glyph bits into an asset_store and packs
 * them into atlas pages. load_assets sets the order: the palette comes before the sprites, whose
 * parser copies it when built, and every sprite and glyph must be in the store before build_atlas
 * hands out regions. Faults are gathered in one error list while loading goes on. Pixels are
 * painted into whole pages, or left in the frames for compose_band to copy out in bands until
 * release_pixels frees them. Without keep_pixels the same layout is worked out from empty frames.
 */
#include "platform/assets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/synth/load_audio.h"
#include "platform/text_lines.h"

namespace tamsovar {

namespace {

// Indexed by font_id, so the rows must stay in the order of that enum. The cell sizes decide both
// the atlas layout and the 'face' headings that parse_glyph_text accepts.
const font_face faces[] = {
    {"font_small", 14, false, 8, 14}, {"font_main", 16, true, 8, 16},  {"font_large", 24, true, 12, 24},
    {"font_title", 32, true, 16, 32}, {"font_tiny", 12, false, 6, 12},
};

std::string read_file(const std::filesystem::path& p, bool& ok) {
  std::string out;
  ok = read_whole_file(p, out);
  return out;
}

// The lines of a text, without their line ends; nothing after a final '\n'.
template <class F>
void each_line(std::string_view text, F&& f) {
  text_lines lines(text);
  for (std::string_view line; lines.next(line);) {
    if (lines.ended() && line.empty()) break;
    // Files saved with "\r\n" line ends would otherwise carry the '\r' into their last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(lines.number(), line);
  }
}

// The words are views into the line, so the text behind it must outlive them. Runs of blanks and
// tabs count as one gap, and a blank line gives no words.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Trailing blanks end here; without this test they would add an empty last word.
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word must be a number: for "12px" strtod stops at 'p', *end is not 0 and the word is
// refused. The copy gives strtod the terminating zero a view lacks, and isfinite turns away "inf"
// and "nan", which strtod accepts.
bool to_number(std::string_view w, double& out) {
  std::string s(w);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == 0 && !s.empty() && std::isfinite(out);
}

// 4 x 4 ordered dither: how a blend of two palette colours stays pixel art.
const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A short-lived view of one frame. It holds a reference to the frame's pixels, so it must not be
// kept once the list of frames grows. put drops whatever falls outside, which lets callers draw
// over the edges.
struct frame_painter {
  int w, h;
  std::vector<pixel>& px;
  bool on() const { return !px.empty(); }  // false where pixels are not kept: nothing to paint
  void put(int x, int y, pixel c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[y * w + x] = c;
  }
  pixel get(int x, int y) const { return (x >= 0 && y >= 0 && x < w && y < h) ? px[y * w + x] : 0; }
};

// Reads line by line with one sprite open at a time in cur_. A fault marks that sprite bad but
// parsing continues, so one run reports all its faults; finish then stores the sprite or drops it.
class sprite_parser {
 public:
  // The palette is copied into the tables here, so colours added to the store later are unknown to
  // this parser. The store, file name and error list are held by reference and must outlive it.
  sprite_parser(asset_store& store, const std::string& file, std::vector<asset_error>& errors)
      : store_(store), file_(file), errors_(errors) {
    for (const auto& [key, c] : store.palette) {
      keys_[static_cast<unsigned char>(key)] = true;
      colours_[static_cast<unsigned char>(key)] = c;
    }
  }

  void run(std::string_view text) {
    text_lines lines(text);
    for (std::string_view line; lines.next(line);) {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // A '#' starts a comment anywhere in the line, even inside a pixel row, so it cannot serve
      // as a colour key.
      if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
      line_ = lines.number();
      handle(line);
    }
    // Closes the last sprite when the text stops without an 'end'.
    finish();
  }

 private:
  void fail(const std::string& msg) {
    errors_.push_back({file_, line_, msg});
    if (cur_) cur_bad_ = true;
  }

  // '.' gives 0, the transparent pixel, so a shape drawn with it erases what lies beneath. keys_
  // is what tells a key missing from the palette from one that has a colour.
  bool colour(std::string_view w, pixel& out) {
    if (w.size() != 1) {
      fail("colour key must be one character, got '" + std::string(w) + "'");
      return false;
    }
    if (w[0] == '.') {
      out = 0;
      return true;
    }
    if (!keys_[static_cast<unsigned char>(w[0])]) {
      fail(std::string("colour key '") + w[0] + "' is not in the palette");
      return false;
    }
    out = colours_[static_cast<unsigned char>(w[0])];
    return true;
  }

  static constexpr int max_measure = 4096;
  // Reads words 1 to count into out, which must have room for them; w[0] is the command and is
  // used in the message. Fractions pass, and callers that need whole pixels cut them off. Surplus
  // words are not looked at here.
  bool nums(const std::vector<std::string_view>& w, size_t count, double* out) {
    if (w.size() < count + 1) {
      fail("'" + std::string(w[0]) + "' needs " + std::to_string(count) + " numbers");
      return false;
    }
    for (size_t i = 0; i < count; ++i) {
      if (!to_number(w[i + 1], out[i])) {
        fail("'" + std::string(w[i + 1]) + "' is not a number");
        return false;
      }
      // every number of a sprite is a pixel measure: far beyond any sprite it is a fault,
      // not a loop of billions of pixels or a conversion out of the range of int
      if (!(std::abs(out[i]) <= max_measure)) {
        fail("'" + std::string(w[i + 1]) + "' is out of range (at most " + std::to_string(max_measure) + ")");
        return false;
      }
    }
    return true;
  }

  // Enforces the order 'size', 'frame', then drawing: the drawing code takes frames.back() and
  // relies on its being there.
  bool need_frame(std::string_view cmd) {
    if (!cur_) {
      fail("'" + std::string(cmd) + "' outside a sprite");
      return false;
    }
    if (cur_->w <= 0) {
      fail("'" + std::string(cmd) + "' before 'size'");
      return false;
    }
    if (cur_->frames.empty()) {
      fail("'" + std::string(cmd) + "' before 'frame'");
      return false;
    }
    return true;
  }

  // A frame kept without pixels gets a 0 x 0 painter, so put drops everything and nothing indexes
  // the empty vector. The commands still read their arguments first, so a run without pixels
  // reports the same argument faults.
  frame_painter painter() {
    auto& px = cur_->frames.back();
    return {px.empty() ? 0 : cur_->w, px.empty() ? 0 : cur_->h, px};
  }

  // Every command that draws on or moves within a frame must be listed here as well as handled
  // below; a name left out is reported as unknown before it reaches its branch.
  static bool frame_command(std::string_view cmd) {
    for (std::string_view c : {"copy", "rows", "mirror", "outline", "rect", "vgrad", "hgrad", "disc", "ring",
                               "ellipse", "line", "tri", "pixel"})
      if (cmd == c) return true;
    return false;
  }

  // Shapes draw only inside the frame, so a shape far larger than its sprite costs no more
  // than one that fits. The part of [from, to] (in art pixels) that lies inside [0, size).
  static void clip(int& from, int& to, int size) {
    // Both ends are inclusive. With size 16, -3..2 becomes 0..2, while 20..25 becomes 20..15, an
    // empty range that the callers' loops skip.
    from = std::max(from, 0);
    to = std::min(to, size - 1);
  }

  bool is_row(std::string_view line) {
    for (char c : line)
      if (c != '.' && !keys_[static_cast<unsigned char>(c)]) return false;
    return !line.empty();
  }

  // A lone word made of palette keys is taken as a pixel row before it is looked up as a command.
  // 'end', 'frame' and 'mirror', the commands that stand alone on a line, are excepted, or a
  // palette holding their letters would turn them into pixels.
  void handle(std::string_view line) {
    auto w = split_words(line);
    if (w.empty()) return;
    // A pixel row is a single word made only of palette keys and '.'.
    if (w.size() == 1 && cur_ && !cur_->frames.empty() && is_row(w[0]) && w[0] != "end" && w[0] != "frame" &&
        w[0] != "mirror") {
      auto p = painter();
      // The room left depends on where 'rows' put the start: in a sprite 16 wide with row_x_ at 8,
      // a row of 10 is a fault. Painting goes on, as put drops the excess and the sprite is
      // already marked bad.
      if (static_cast<int>(w[0].size()) > cur_->w - row_x_) fail("pixel row is wider than the sprite");
      if (p.on())
        for (size_t i = 0; i < w[0].size(); ++i) {
          // In a row '.' leaves the pixel as it was, so rows can be laid over earlier drawing. A
          // shape given '.' as its colour clears pixels instead.
          if (w[0][i] == '.') continue;
          p.put(row_x_ + static_cast<int>(i), row_y_, colours_[static_cast<unsigned char>(w[0][i])]);
        }
      ++row_y_;
      return;
    }
    const std::string_view cmd = w[0];
    double n[8];
    if (cmd == "sprite") {
      // A new 'sprite' closes the one before it, so 'end' may be left out. This comes before the
      // name is checked: after a nameless 'sprite' no sprite is open, and the lines that follow
      // cannot alter the previous one.
      finish();
      if (w.size() != 2) return fail("'sprite' needs a name");
      cur_ = std::make_unique<sprite_asset>();
      cur_->name = std::string(w[1]);
      cur_->file = file_;
      cur_->line = line_;
      cur_bad_ = false;
      bbox_set_ = false;
      return;
    }
    if (!cur_) return fail("'" + std::string(cmd) + "' outside a sprite");
    if (cmd == "size") {
      if (!nums(w, 2, n)) return;
      if (n[0] < 1 || n[1] < 1 || n[0] > 2048 || n[1] > 2048) return fail("size must be between 1 and 2048");
      // Frames are allocated at w * h, so a later change of size would leave them with the wrong
      // number of pixels.
      if (!cur_->frames.empty()) return fail("'size' after the first frame");
      cur_->w = static_cast<int>(n[0]);
      cur_->h = static_cast<int>(n[1]);
    } else if (cmd == "origin") {
      if (nums(w, 2, n)) cur_->origin_x = n[0], cur_->origin_y = n[1];
    } else if (cmd == "bbox") {
      if (!nums(w, 4, n)) return;
      if (n[2] <= n[0] || n[3] <= n[1]) return fail("bbox must have right > left and bottom > top");
      cur_->bbox_l = static_cast<int>(n[0]);
      cur_->bbox_t = static_cast<int>(n[1]);
      cur_->bbox_r = static_cast<int>(n[2]);
      cur_->bbox_b = static_cast<int>(n[3]);
      bbox_set_ = true;
    } else if (cmd == "speed") {
      if (nums(w, 1, n)) cur_->speed = n[0];
    } else if (cmd == "scale") {
      if (!nums(w, 1, n)) return;
      if (n[0] <= 0) return fail("scale must be above 0");
      cur_->scale = n[0];
    } else if (cmd == "frame") {
      if (cur_->w <= 0) return fail("'frame' before 'size'");
      // Without keep_pixels the frame is an empty vector, but it still counts towards frame_count
      // and gets its region. The limit of 2048 a side keeps w * h within int.
      cur_->frames.emplace_back(store_.keep_pixels ? static_cast<size_t>(cur_->w * cur_->h) : 0);  // transparent
      // Each frame takes its pixel rows from the top left corner until a 'rows' command moves
      // them.
      row_x_ = row_y_ = 0;
    } else if (cmd == "end") {
      finish();
    } else if (!frame_command(cmd)) {
      fail("unknown command '" + std::string(cmd) + "'");
    } else if (!need_frame(cmd)) {
      return;
    } else if (cmd == "copy") {
      if (!nums(w, 1, n)) return;
      const int k = static_cast<int>(n[0]);
      // The last frame is the one being drawn, so copying stops short of it: with three frames, 0
      // and 1 can be copied.
      if (k < 0 || k >= cur_->frame_count() - 1) return fail("'copy' of a frame that does not exist yet");
      cur_->frames.back() = cur_->frames[k];
    } else if (cmd == "rows") {
      // Sets where the next pixel row starts. The column holds for the rows that follow, while
      // row_y_ steps down after each one.
      if (nums(w, 2, n)) row_x_ = static_cast<int>(n[0]), row_y_ = static_cast<int>(n[1]);
    } else if (cmd == "mirror") {
      auto p = painter();
      if (p.on())
        for (int y = 0; y < p.h; ++y) std::reverse(p.px.begin() + y * p.w, p.px.begin() + (y + 1) * p.w);
    } else if (cmd == "outline") {
      pixel c;
      if (w.size() != 2 || !colour(w[1], c)) return fail("'outline' needs a colour");
      auto p = painter();
      if (!p.on()) return;
      // Neighbours are read from this copy. Reading the frame itself would take freshly painted
      // outline for sprite and spread it over the empty pixels that come after.
      std::vector<pixel> copy = p.px;
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
          // The outline goes on empty pixels that touch the sprite left, right, above or below.
          // Pixels that touch it just at a corner stay empty, which keeps the line one pixel thin.
          if (copy[y * p.w + x]) continue;
          auto opaque = [&](int xx, int yy) {
            return xx >= 0 && yy >= 0 && xx < p.w && yy < p.h && copy[yy * p.w + xx];
          };
          if (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)) p.put(x, y, c);
        }
    } else {
      shape(cmd, w);
    }
  }

  void shape(std::string_view cmd, const std::vector<std::string_view>& w) {
    double n[8];
    pixel c, c2;
    auto p = painter();
    // The word count must match exactly: the command, count numbers and one colour. Callers run
    // this before asking p.on(), so faults are found even when nothing is painted.
    auto last_colour = [&](size_t count, pixel& out) {
      if (w.size() != count + 2) {
        fail("'" + std::string(cmd) + "' needs " + std::to_string(count) + " numbers and a colour");
        return false;
      }
      return nums(w, count, n) && colour(w[count + 1], out);
    };
    if (cmd == "rect") {
      if (!last_colour(4, c) || !p.on()) return;
      const int x0 = static_cast<int>(n[0]), y0 = static_cast<int>(n[1]);
      // The last column and row are inclusive: "rect 2 3 4 1" covers columns 2 to 5 of row 3. A
      // width or height of 0 puts the end before the start, and nothing is drawn.
      int xa = x0, xb = x0 + static_cast<int>(n[2]) - 1, ya = y0, yb = y0 + static_cast<int>(n[3]) - 1;
      clip(xa, xb, p.w);
      clip(ya, yb, p.h);
      for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) p.put(x, y, c);
    } else if (cmd == "vgrad" || cmd == "hgrad") {
      if (w.size() != 7) return fail("'" + std::string(cmd) + "' needs 4 numbers and 2 colours");
      if (!nums(w, 4, n) || !colour(w[5], c) || !colour(w[6], c2) || !p.on()) return;
      const bool vertical = cmd == "vgrad";
      const int x0 = static_cast<int>(n[0]), y0 = static_cast<int>(n[1]);
      const int ww = static_cast<int>(n[2]), hh = static_cast<int>(n[3]);
      int ya = 0, yb = hh - 1, xa = 0, xb = ww - 1;
      // only the offsets that land inside the frame
      ya = std::max(ya, -y0), yb = std::min(yb, p.h - 1 - y0);
      // x and y are offsets from the shape's corner rather than frame positions, so a gradient
      // that starts outside the frame keeps its true progress when cut. With x0 = -5 the first
      // offset is 5.
      xa = std::max(xa, -x0), xb = std::min(xb, p.w - 1 - x0);
      for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
          // t runs from 0 at the first row or column to 1 at the last: with hh = 5, row 2 gives
          // 0.5. A gradient one pixel long has no span to divide by and stays at 0.
          const double t = vertical ? (hh > 1 ? static_cast<double>(y) / (hh - 1) : 0)
                                    : (ww > 1 ? static_cast<double>(x) / (ww - 1) : 0);
          const int gx = x0 + x, gy = y0 + y;
          // The thresholds run from 0.03125 to 0.96875, so t = 0 gives the first colour everywhere
          // and t = 1 the second. At t = 0.5 the eight matrix values 0 to 7 lie below it, so half
          // of each 4 x 4 block changes colour. The matrix is indexed by frame position, so the
          // patterns of neighbouring gradients line up.
          const double threshold = (bayer[((gy % 4) + 4) % 4][((gx % 4) + 4) % 4] + 0.5) / 16.0;
          p.put(gx, gy, t > threshold ? c2 : c);
        }
    } else if (cmd == "disc" || cmd == "ring") {
      if (!last_colour(3, c) || !p.on()) return;
      const double cx = n[0], cy = n[1], r = n[2];
      const bool filled = cmd == "disc";
      // The bounds reach one pixel past the radius so that the slack in the distance test below is
      // not cut off.
      int ya = static_cast<int>(std::floor(cy - r - 1)), yb = static_cast<int>(std::ceil(cy + r + 1));
      int xa = static_cast<int>(std::floor(cx - r - 1)), xb = static_cast<int>(std::ceil(cx + r + 1));
      clip(xa, xb, p.w);
      clip(ya, yb, p.h);
      for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
          // The halves cancel, so distance runs from pixel index to centre and a whole-numbered
          // centre falls on a pixel. With r = 2, the pixel at offset (2, 1) is 2.236 away: inside
          // the disc's 2.25 and within the ring's band of 1.5 to 2.5. Offset (1, 1), at 1.414,
          // belongs to the disc but not the ring.
          const double d = std::hypot(x + 0.5 - cx - 0.5, y + 0.5 - cy - 0.5);
          if (filled ? d <= r + 0.25 : (d <= r + 0.5 && d > r - 0.5)) p.put(x, y, c);
        }
    } else if (cmd == "ellipse") {
      if (!last_colour(4, c) || !p.on()) return;
      // Radii below half a pixel are raised to 0.5, which also keeps the divisions below from
      // dividing by zero.
      const double cx = n[0], cy = n[1], rx = std::max(0.5, n[2]), ry = std::max(0.5, n[3]);
      int ya = static_cast<int>(cy - ry - 1), yb = static_cast<int>(cy + ry + 1);
      int xa = static_cast<int>(cx - rx - 1), xb = static_cast<int>(cx + rx + 1);
      clip(xa, xb, p.w);
      clip(ya, yb, p.h);
      for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
          const double dx = (x - cx) / rx, dy = (y - cy) / ry;
          if (dx * dx + dy * dy <= 1.0) p.put(x, y, c);
        }
    } else if (cmd == "line") {
      if (!last_colour(4, c) || !p.on()) return;
      int x0 = static_cast<int>(n[0]), y0 = static_cast<int>(n[1]);
      const int x1 = static_cast<int>(n[2]), y1 = static_cast<int>(n[3]);
      const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
      const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
      // Integer Bresenham, both end points included. From (0, 0) to (3, 1), err starts at 3 - 1 =
      // 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1). The line is not clipped first: put
      // drops the pixels outside, and the limit in nums bounds the number of steps.
      int err = dx + dy;
      for (;;) {
        p.put(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before either step, since both tests must judge the same error; the first
        // step changes err.
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
      }
    } else if (cmd == "tri") {
      if (!last_colour(6, c) || !p.on()) return;
      const double minx = std::min({n[0], n[2], n[4]}), maxx = std::max({n[0], n[2], n[4]});
      const double miny = std::min({n[1], n[3], n[5]}), maxy = std::max({n[1], n[3], n[5]});
      // The sign tells on which side of the line from a to b the point p lies; 0 means on it.
      auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
      };
      int ya = static_cast<int>(miny), yb = static_cast<int>(maxy);
      int xa = static_cast<int>(minx), xb = static_cast<int>(maxx);
      clip(xa, xb, p.w);
      clip(ya, yb, p.h);
      for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
          // Pixels are tested at their centres, while the corners are used as given.
          const double px = x + 0.5, py = y + 0.5;
          const double e0 = edge(n[0], n[1], n[2], n[3], px, py);
          const double e1 = edge(n[2], n[3], n[4], n[5], px, py);
          const double e2 = edge(n[4], n[5], n[0], n[1], px, py);
          // Accepting all signs positive or all negative lets the corners be listed in either
          // direction. A centre exactly on an edge counts as inside.
          if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) p.put(x, y, c);
        }
    } else if (cmd == "pixel") {
      if (last_colour(2, c)) p.put(static_cast<int>(n[0]), static_cast<int>(n[1]), c);
    } else {
      fail("unknown command '" + std::string(cmd) + "'");
    }
  }

  // Ends the open sprite, if there is one: whole-sprite faults are checked, the box is filled in,
  // then the sprite is stored or dropped. The checks come first because fail sets cur_bad_, which
  // decides between the two.
  void finish() {
    if (!cur_) return;
    const int here = line_;
    line_ = cur_->line;  // faults of a whole sprite point at its 'sprite' line
    if (cur_->w <= 0) fail("sprite '" + cur_->name + "' has no size");
    else if (cur_->frames.empty())
      fail("sprite '" + cur_->name + "' has no frame");
    // A sprite that names no box collides with its whole area. The flag is needed because a box's
    // numbers alone do not show whether they were given.
    if (!bbox_set_) {
      cur_->bbox_l = cur_->bbox_t = 0;
      cur_->bbox_r = cur_->w;
      cur_->bbox_b = cur_->h;
    }
    if (!store_.keep_pixels)
      for (auto& fr : cur_->frames) std::vector<pixel>().swap(fr);
    // The first definition stays in the store and the later one is dropped. A sprite dropped for
    // faults was never stored, so its name is free for another.
    if (store_.find(cur_->name)) fail("sprite '" + cur_->name + "' is defined twice");
    else if (!cur_bad_)
      store_.add_sprite(std::move(cur_));
    // Needed for the dropped sprites too: cur_ must be empty so that following lines, or a second
    // finish, do not touch this one.
    cur_.reset();
    line_ = here;
  }

  asset_store& store_;
  const std::string& file_;
  std::vector<asset_error>& errors_;
  std::unique_ptr<sprite_asset> cur_;
  bool cur_bad_ = false;
  bool bbox_set_ = false;
  int line_ = 0;
  // Where the next pixel row lands, in pixels of the current frame.
  int row_x_ = 0, row_y_ = 0;
  bool keys_[256] = {};  // the palette by key, for the rows' every pixel
  pixel colours_[256] = {};
};

}  // namespace

// f must name a real face; font_id::count lies one past the table.
const font_face& font_info(font_id f) { return faces[static_cast<int>(f)]; }

// Closes the gap between the two printable ranges: 'A' (65) gives 33, 126 gives 94, 160 gives 95
// and 255 gives 190, which is glyph_count - 1. The control codes between them give -1.
int glyph_index(uint32_t cp) {
  if (cp >= 32 && cp <= 126) return static_cast<int>(cp - 32);
  if (cp >= 160 && cp <= 255) return static_cast<int>(95 + cp - 160);
  return -1;
}

const sprite_asset* asset_store::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

// Names that are found take no lock; it guards just the list of misses, which several threads may
// extend at once. The name map is read without it, so sprites must not be added while other
// threads look them up. The search keeps a name asked for repeatedly to one entry.
const sprite_asset* asset_store::sprite(std::string_view name) const {
  if (auto* s = find(name)) return s;
  std::lock_guard lock(*missing_lock_);
  if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) missing_.emplace_back(name);
  return nullptr;
}

std::vector<std::string> asset_store::missing() const {
  std::lock_guard lock(*missing_lock_);
  return missing_;
}

// Shifts the box to be relative to the origin: a box of 2..14 with its origin at 8 becomes -6..6.
// Later changes to bbox or origin do not reach these edges. Names are not checked here, so a
// repeated one would take over the map entry; the parser checks first. The returned pointer
// survives growth of the list because each sprite has its own allocation.
const sprite_asset* asset_store::add_sprite(std::unique_ptr<sprite_asset> s) {
  s->box_l = s->bbox_l - s->origin_x, s->box_r = s->bbox_r - s->origin_x;
  s->box_t = s->bbox_t - s->origin_y, s->box_b = s->bbox_b - s->origin_y;
  sprites.push_back(std::move(s));
  by_name_[sprites.back()->name] = sprites.back().get();
  return sprites.back().get();
}

// The sprites' frames are thousands of small blocks: once freed, hand the pages they sat on
// back to the system rather than keeping them for allocations that will not come.
static void give_back_freed_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Paints the rows y0 .. y1 of a page's glyph cells into out (the page's width, from row y0).
static void paint_glyphs(const asset_store& s, int page, int page_w, int y0, int y1, pixel* out) {
  for (int f = 0; f < static_cast<int>(font_id::count); ++f) {
    const glyph_block& b = s.glyphs[f];
    const std::vector<uint32_t>& rows = s.glyph_rows[f];
    // A face without rows was not loaded or was faulty; its cells stay blank. Testing the first
    // cell's page is enough because build_atlas places a face's cells as one block.
    if (b.first.page != page || rows.empty()) continue;
    const int cw = b.first.w, ch = b.first.h;
    for (int g = 0; g < glyph_count; ++g) {
      // The + 1 is the padding build_atlas leaves around cells, and the two must agree. In
      // font_small, glyph 33 is in column 1 of row 1, so it starts 9 pixels right of the first
      // cell and 15 below it.
      const int cx = b.first.x + (g % b.columns) * (cw + 1), cy = b.first.y + (g / b.columns) * (ch + 1);
      // Takes the part of the cell that lies in the band, so a glyph cut by a band's edge is
      // finished by the next band.
      for (int y = std::max(y0, cy); y < std::min(y1, cy + ch); ++y) {
        const uint32_t bits = rows[static_cast<size_t>(g) * ch + (y - cy)];
        pixel* row = out + static_cast<size_t>(y - y0) * page_w + cx;
        for (int x = 0; x < cw; ++x)
          if (bits & (1u << (cw - 1 - x))) row[x] = 0xffffffff;
      }
    }
  }
}

// Shelf packing into 2048-wide pages: sprite frames at art resolution, then a glyph cell per
// character and font (painted from the baked glyphs), then white.
void asset_store::build_atlas() {
  constexpr int page_w = 2048, page_h = 4096, pad = 1;
  // First every region, then pages of just the height they use, then the pixels.
  pages.clear();
  pages.push_back({page_w, page_h, {}});
  int sx = 0, sy = 0, shelf_h = 0;
  // Fills a shelf from left to right. A region too wide for the rest of it opens a new shelf below
  // the tallest region so far, and one too tall for the rest of the page opens a new page. The
  // width is tested first because a new shelf changes the height left.
  auto place = [&](int w, int h) {
    if (sx + w + pad > page_w) sx = 0, sy += shelf_h + pad, shelf_h = 0;
    if (sy + h + pad > page_h) {
      pages.push_back({page_w, page_h, {}});
      sx = sy = shelf_h = 0;
    }
    atlas_region r{static_cast<int>(pages.size()) - 1, sx, sy, w, h};
    sx += w + pad;
    shelf_h = std::max(shelf_h, h);
    return r;
  };
  // Placed first, so it is on page 0, where the painting below writes it.
  white = place(2, 2);
  for (int f = 0; f < static_cast<int>(font_id::count); ++f) {
    const auto& face = faces[f];
    glyphs[f].font = static_cast<font_id>(f);
    glyphs[f].columns = 32;
    // a block of 32 x 6 cells for this face
    const int bw = 32 * (face.cell_w + pad), bh = 6 * (face.cell_h + pad);
    // 32 x 6 gives 192 cells for the 191 glyphs. Placing them as one block keeps a face on one
    // page, so the position of the first cell is enough to find the rest.
    atlas_region block = place(bw, bh);
    glyphs[f].first = {block.page, block.x, block.y, face.cell_w, face.cell_h};
  }
  // Tall sprites first packs tighter.
  std::vector<sprite_asset*> order;
  for (auto& s : sprites) order.push_back(s.get());
  // Stable, so sprites of equal height keep their load order and the same content gives the same
  // layout.
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->h > b->h; });
  for (auto* s : order) {
    // Regions match frames by index, so those of an earlier build must go first.
    s->regions.clear();
    for (size_t k = 0; k < s->frames.size(); ++k) s->regions.push_back(place(s->w, s->h));
  }
  // Trim the last page to what it uses.
  pages.back().h = std::max(1, std::min(page_h, sy + shelf_h + pad));

  // The frames stay where the pages are composed a band at a time on their way to the GPU.
  if (keep_pixels && !paint_pages) return;
  if (keep_pixels) {
    for (auto& pg : pages) pg.pixels.assign(static_cast<size_t>(pg.w) * pg.h, 0);
    for (int i = 0; i < 4; ++i) pages[0].pixels[(white.y + i / 2) * page_w + white.x + i % 2] = 0xffffffff;
    for (int p = 0; p < static_cast<int>(pages.size()); ++p)
      paint_glyphs(*this, p, pages[p].w, 0, pages[p].h, pages[p].pixels.data());
  }
  for (auto* s : order) {
    for (size_t k = 0; k < s->frames.size(); ++k) {
      auto& fr = s->frames[k];
      const atlas_region& r = s->regions[k];
      auto& pg = pages[r.page];
      if (keep_pixels && fr.size() == static_cast<size_t>(s->w) * s->h)
        for (int y = 0; y < s->h; ++y)
          std::copy(fr.begin() + y * s->w, fr.begin() + (y + 1) * s->w, pg.pixels.begin() + (r.y + y) * pg.w + r.x);
      // Swapping with an empty vector gives the memory back, which clear() would not. The emptied
      // frame stays in the list, so frame_count still holds.
      std::vector<pixel>().swap(fr);  // the atlas holds it now
    }
  }
  give_back_freed_memory();
}

// out must hold rows times the page width. The last band of a page may be shorter: rows beyond the
// page's height are left unwritten.
void asset_store::compose_band(int page, int y0, int rows, pixel* out) const {
  const atlas_page& pg = pages[static_cast<size_t>(page)];
  const size_t w = static_cast<size_t>(pg.w);
  const int y1 = std::min(pg.h, y0 + rows);
  if (pg.pixels.size() == w * pg.h) {
    std::copy(pg.pixels.begin() + y0 * w, pg.pixels.begin() + y1 * w, out);
    return;
  }
  // The band must be blank first, since paint_glyphs writes lit pixels alone and the gaps between
  // regions are not written at all.
  std::fill(out, out + w * (y1 - y0), pixel{0});
  if (white.page == page)
    for (int y = std::max(y0, white.y); y < std::min(y1, white.y + 2); ++y)
      for (int x = 0; x < 2; ++x) out[(y - y0) * w + white.x + x] = 0xffffffff;
  paint_glyphs(*this, page, pg.w, y0, y1, out);
  for (const auto& s : sprites)
    for (size_t k = 0; k < s->frames.size() && k < s->regions.size(); ++k) {
      const atlas_region& r = s->regions[k];
      const auto& fr = s->frames[k];
      if (r.page != page || fr.size() != static_cast<size_t>(s->w) * s->h) continue;
      // Copies the rows shared by frame and band: for a frame 32 high at y = 100 and a band of
      // 64..128, frame rows 0 to 27 go to band rows 36 to 63.
      for (int y = std::max(y0, r.y); y < std::min(y1, r.y + s->h); ++y)
        std::copy(fr.begin() + (y - r.y) * s->w, fr.begin() + (y - r.y + 1) * s->w, out + (y - y0) * w + r.x);
    }
}

// Call this after the last compose_band: the pages, glyph rows and frames it reads from are all
// emptied here.
void asset_store::release_pixels() {
  for (auto& pg : pages) std::vector<pixel>().swap(pg.pixels);
  for (auto& g : glyph_rows) std::vector<uint32_t>().swap(g);
  for (auto& s : sprites)
    for (auto& fr : s->frames) std::vector<pixel>().swap(fr);
  give_back_freed_memory();
}

void parse_sprite_text(asset_store& store, std::string_view text, const std::string& file,
                       std::vector<asset_error>& errors) {
  sprite_parser(store, file, errors).run(text);
}

void load_sprites(asset_store& store, const std::filesystem::path& dir, std::vector<asset_error>& errors) {
  bool ok = false;
  const auto pal_path = dir / "palette.txt";
  const std::string pal = read_file(pal_path, ok);
  if (!ok) {
    errors.push_back({pal_path.string(), 0, "cannot read the palette"});
    // Without a palette no colour key would be known, so the sprites are not tried and this is the
    // one fault reported.
    return;
  }
  each_line(pal, [&](int line_no, std::string_view line) {
    if (auto h = line.find('#'); h != std::string_view::npos) line = line.substr(0, h);
    auto w = split_words(line);
    if (w.empty()) return;
    // '.' is refused as a key because sprites use it for transparent.
    if (w.size() < 2 || w[0].size() != 1 || w[1].size() != 6 || w[0] == ".") {
      errors.push_back({"palette.txt", line_no, "expected: KEY RRGGBB name"});
      return;
    }
    // The file gives no alpha, so every palette colour is made opaque: FF8000 becomes 0xffff8000.
    const pixel c = 0xff000000u | static_cast<pixel>(std::strtoul(std::string(w[1]).c_str(), nullptr, 16));
    if (store.palette.count(w[0][0])) errors.push_back({"palette.txt", line_no, "key defined twice"});
    // For a repeated key the fault is reported and the later colour is the one sprites get, while
    // palette_colors keeps both.
    store.palette[w[0][0]] = c;
    store.palette_colors.push_back(c);
  });
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With ec passed, a folder that cannot be opened yields no entries instead of throwing.
  for (auto& e : std::filesystem::directory_iterator(dir / "sprites", ec))
    if (e.path().extension() == ".spr") files.push_back(e.path());
  // Directory order differs between systems. Sorting fixes the load order, and with it the atlas
  // layout and which of two sprites with the same name is kept.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    const std::string text = read_file(f, ok);
    if (!ok) {
      errors.push_back({f.filename().string(), 0, "cannot read"});
      continue;
    }
    parse_sprite_text(store, text, "sprites/" + f.filename().string(), errors);
  }
}

// out is replaced, and left empty on failure, so a caller does not see half a file. An empty file
// is a success.
bool read_whole_file(const std::filesystem::path& path, std::string& out) {
  out.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = true;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long n = std::ftell(f);
    if (n > 0) out.resize(static_cast<size_t>(n));
    std::rewind(f);
    // A read shorter than the measured size counts as a failure.
    if (n > 0) ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    ok = ok && n >= 0;
  } else {
    char buf[1 << 14];  // not seekable: read to its end
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, got);
  }
  ok = ok && !std::ferror(f);
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

void parse_glyph_text(asset_store& store, std::string_view text, const std::string& file,
                      std::vector<asset_error>& errors) {
  constexpr int faces_n = static_cast<int>(font_id::count);
  int face = -1;  // the face whose glyphs the lines give; -1 before the first, -2 after a faulty one
  std::vector<bool> seen[faces_n];
  // The line of each accepted heading; 0 means the face has not been accepted yet.
  int face_line[faces_n] = {};
  auto fault = [&](int line, std::string message) { errors.push_back({file, line, std::move(message)}); };
  each_line(text, [&](int line_no, std::string_view line) {
    if (auto h = line.find('#'); h != std::string_view::npos) line = line.substr(0, h);
    const auto w = split_words(line);
    if (w.empty()) return;
    if (w[0] == "face") {
      // Set before the checks, so that after any fault in the heading its glyph lines are skipped
      // silently instead of each adding a fault.
      face = -2;
      const std::string_view name = w.size() > 1 ? w[1] : std::string_view();
      int f = 0;
      while (f < faces_n && faces[f].name != name) ++f;
      if (f == faces_n) return fault(line_no, "no such face");
      const font_face& ff = faces[f];
      // Builds the heading these sizes call for, such as "face font_small 14 normal 8 14". The
      // words found are joined again with single spaces, so the comparison ignores spacing but
      // catches glyphs baked for another size.
      const std::string want = std::string("face ") + ff.name + " " + std::to_string(ff.size) +
                               (ff.bold ? " bold " : " normal ") + std::to_string(ff.cell_w) + " " +
                               std::to_string(ff.cell_h);
      std::string have;
      for (auto x : w) have.append(have.empty() ? "" : " ").append(x);
      if (have != want) return fault(line_no, "the game draws this face as '" + want + "': bake it again");
      if (face_line[f]) return fault(line_no, "the face is given a second time");
      face = f, face_line[f] = line_no;
      // A repeated face has been refused by now, so this cannot wipe glyphs already read.
      store.glyph_rows[f].assign(static_cast<size_t>(glyph_count) * ff.cell_h, 0);
      seen[f].assign(glyph_count, false);
      return;
    }
    if (face == -2) return;  // its face is faulty, and said so
    if (face < 0) return fault(line_no, "a glyph before its face");
    const font_face& ff = faces[face];
    // Rounded up to whole hex digits: cells 6 and 8 wide take 2 digits, 12 takes 3 and 16 takes 4.
    const int digits = (ff.cell_w + 3) / 4;
    char* end = nullptr;
    const std::string cp_text(w[0]);
    const unsigned long cp = std::strtoul(cp_text.c_str(), &end, 16);
    const int g = *end == 0 ? glyph_index(static_cast<uint32_t>(cp)) : -1;
    if (g < 0) return fault(line_no, "'" + cp_text + "' is no character the game keeps a cell for");
    // The exact length and lowercase digits are checked here because the decoding below tests
    // neither.
    if (w.size() != 2 || w[1].size() != static_cast<size_t>(digits) * ff.cell_h ||
        w[1].find_first_not_of("0123456789abcdef") != std::string_view::npos)
      return fault(line_no, "expected: CODE ROWS, " + std::to_string(ff.cell_h) + " rows of " +
                                std::to_string(digits) + " hex digits");
    if (seen[face][g]) return fault(line_no, "the character is given a second time");
    seen[face][g] = true;
    // a row of `digits` hex digits holds its pixels from the top bit down
    const char* hex = w[1].data();
    for (int y = 0; y < ff.cell_h; ++y) {
      uint32_t v = 0;
      for (int d = 0; d < digits; ++d, ++hex)
        v = v << 4 | static_cast<uint32_t>(*hex <= '9' ? *hex - '0' : *hex - 'a' + 10);
      // Drops the unused low bits left by rounding up to whole digits, so the leftmost pixel lands
      // in bit cell_w - 1. For a cell 6 wide, "fc" is 0xfc and shifts by 2 to 0x3f, six lit
      // pixels.
      store.glyph_rows[face][static_cast<size_t>(g) * ff.cell_h + y] = v >> (digits * 4 - ff.cell_w);
    }
  });
  // Runs after the last line, since glyphs may come in any order. A face whose heading was refused
  // counts as absent and is reported here too.
  for (int f = 0; f < faces_n; ++f) {
    if (!face_line[f]) {
      fault(0, std::string("no face ") + faces[f].name + ": its text will not show");
      continue;
    }
    const auto missing = std::count(seen[f].begin(), seen[f].end(), false);
    if (missing > 0)
      fault(face_line[f], std::string(faces[f].name) + " lacks " + std::to_string(missing) + " characters");
  }
}

void load_glyphs(asset_store& store, const std::filesystem::path& dir, std::vector<asset_error>& errors) {
  std::string text;
  if (!read_whole_file(dir / "glyphs.txt", text)) {
    errors.push_back({"glyphs.txt", 0, "cannot be read: text will not show"});
    return;
  }
  parse_glyph_text(store, text, "glyphs.txt", errors);
}

// Glyph bits are needed just for painting; their cells are laid out from the face table, so
// without pixels the file is not opened and the regions come out the same. The clips are made from
// the scores and so come after them.
void load_assets(asset_store& store, const std::filesystem::path& dir, std::vector<asset_error>& errors) {
  load_sprites(store, dir, errors);
  if (store.keep_pixels) load_glyphs(store, dir, errors);
  store.build_atlas();
  store.scores = load_scores(dir, errors);
  store.clips = clip_headers(store.scores);
}

std::filesystem::path find_assets_dir(const char* argv0) {
  namespace fs = std::filesystem;
  // An override is taken as it stands, without looking for a palette in it. An empty value counts
  // as not set.
  if (const char* env = std::getenv("TAMSOVAR_ASSETS"); env && *env) return env;
  std::error_code ec;
  // The program's own folder: where the system says it runs from (a program started through
  // PATH has no folder in its name), else its name as given.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Where there is no /proc link, the folder is worked out from argv0; a null argv0 leaves the
  // path empty and skips the search.
  if (ec || exe.empty()) {
    ec.clear();
    exe = argv0 ? fs::weakly_canonical(fs::path(argv0), ec) : fs::path();
  }
  const fs::path bin = exe.parent_path();
  if (!bin.empty()) {
    // installed: PREFIX/bin/tamsovar beside PREFIX/share/tamsovar
    if (const fs::path shared = bin.parent_path() / "share" / "tamsovar"; fs::exists(shared / "palette.txt", ec))
      return shared;
    // a build folder inside the checkout, or a copy with assets/ beside it
    for (fs::path p = bin; !p.empty(); p = p.parent_path()) {
      // The palette file is what marks a folder as the content. For /src/build/bin/tamsovar this
      // tries assets in /src/build/bin, /src/build, /src and then the root.
      if (fs::exists(p / "assets" / "palette.txt", ec)) return p / "assets";
      // The root is its own parent, so without this the loop would not end.
      if (p == p.parent_path()) break;
    }
  }
  return TAMSOVAR_ASSET_DIR;
}

}  // namespace tamsovar
