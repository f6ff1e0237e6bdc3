/*
 * Turns sprites, shapes and text into textured triangles, and finds which parts of a picture
 * differ from the one last kept. Sprites go through part, rectangles through gradient, and text
 * through layout and then glyph_line; all of these end in quad, which drops what is off the screen
 * and appends four vertices to the batch batch_for gives it. disc builds its own fan of triangles
 * in the same batches. Batches stay in drawing order and only the last one is open for more. clear
 * starts the next picture, while translate and fingerprint work on what has been gathered up to
 * the call. kept_picture holds its own copy of the batches, set by keep, and compare reduces the
 * differences to a few boxes on the screen.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tamsovar {

// The caller makes sure i < s.size(), since the first byte is read unchecked. i moves by at least
// one, so loops built on this end. A sequence cut short by the end of s gives the bits read so
// far.
uint32_t next_codepoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
  // The mask keeps the payload bits of the lead byte: 0x1f, 0x0f or 0x07 for one, two or three
  // further bytes. The bytes C3 A9 give 3, then 3 * 64 + 41 = 233.
  uint32_t cp = b & (0x3f >> extra);
  while (extra-- > 0 && i < s.size()) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
  return cp;
}

// Only the first used_ batches can hold anything, so emptying those leaves every batch empty.
// batch_for relies on this: it sets only the page of a batch it takes up again.
void canvas::clear() {
  for (size_t i = 0; i < used_; ++i) batches_[i].vertices.clear(), batches_[i].indices.clear();
  used_ = 0;
  quads_ = 0;
}

// A text 100 wide gives half = 54, so its centre is held between 54 and 426.
double inside_screen(const canvas& c, double centre_x, std::string_view s, const text_style& st) {
  constexpr double margin = 4;
  const double half = c.text_width(s, st) / 2 + margin;
  // Text too wide for both margins is centred at 240. Returning here also keeps the lower bound of
  // the clamp below its upper one, which std::clamp requires.
  if (half * 2 >= canvas::view_w) return canvas::view_w / 2;
  return std::clamp(centre_x, half, canvas::view_w - half);
}

// Works on finished vertices, so what is drawn after the call is not moved. Quads that
// outside_view has already left out do not come back, even if the move would bring them into view.
void canvas::translate(double dx, double dy) {
  const auto fx = static_cast<float>(dx), fy = static_cast<float>(dy);
  for (size_t b = 0; b < used_; ++b)
    for (vertex& v : batches_[b].vertices) v.x += fx, v.y += fy;
}

uint64_t canvas::fingerprint() const {
  static_assert(sizeof(vertex) == 20, "vertices hash as plain bytes: no padding");
  uint64_t h = 0x9e3779b97f4a7c15ull ^ used_;
  auto mix = [&h](const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    // Eight bytes at a time for speed. With 20-byte vertices an odd count leaves four bytes over,
    // which the byte loop below takes in.
    for (; i + 8 <= bytes; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      h = (h ^ w) * 0xff51afd7ed558ccdull;
      h ^= h >> 32;
    }
    for (; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  };
  for (size_t b = 0; b < used_; ++b) {
    const draw_batch& d = batches_[b];
    // The page and both sizes go in before the data, so the hash also depends on where one batch
    // ends and the next begins, not just on the bytes run together.
    const uint64_t head[3] = {static_cast<uint64_t>(d.page), d.vertices.size(), d.indices.size()};
    mix(head, sizeof head);
    mix(d.vertices.data(), d.vertices.size() * sizeof(vertex));
    mix(d.indices.data(), d.indices.size() * sizeof(int));
  }
  return h;
}

namespace {

// Each box is drawn in a pass of its own, so two boxes become one where that adds little
// (in square logical pixels) to what is drawn: the two triangles of a quad, a line of letters.
constexpr double join_slack = 24 * 24;
constexpr size_t most_boxes = 8;
// Past this share of the screen, drawing the whole picture costs no more than the boxes.
constexpr double most_area = 0.5;

// Grows a in place to the smallest box that holds both.
void join(screen_box& a, const screen_box& b) {
  a.l = std::min(a.l, b.l), a.t = std::min(a.t, b.t), a.r = std::max(a.r, b.r), a.b = std::max(a.b, b.b);
}
double area(const screen_box& a) { return static_cast<double>(a.r - a.l) * (a.b - a.t); }
// What drawing a and b as one box adds to drawing them apart.
double join_cost(const screen_box& a, const screen_box& b) {
  screen_box u = a;
  join(u, b);
  // Overlap is subtracted twice, so the cost can be negative: two equal 10 by 10 boxes give 100 -
  // 200 = -100. Two such boxes side by side with a gap of 10 cost 300 - 200 = 100, well under
  // join_slack.
  return area(u) - area(a) - area(b);
}

// Adds b, joined with every box it is cheap to join, so the list stays short.
void add_box(std::vector<screen_box>& boxes, screen_box b) {
  for (size_t i = 0; i < boxes.size();) {
    if (join_cost(boxes[i], b) <= join_slack) {
      join(b, boxes[i]);
      // The order of the boxes means nothing, so the last one fills the hole instead of shifting
      // the rest. Each join removes a box, so starting again from 0 still comes to an end.
      boxes[i] = boxes.back();
      boxes.pop_back();
      i = 0;  // the grown box may now be cheap to join with others
    } else {
      ++i;
    }
  }
  boxes.push_back(b);
  // The 33rd box triggers this. The list therefore holds at most 32 boxes, which bounds the search
  // through all pairs in fewer_boxes.
  if (boxes.size() > most_boxes * 4) {  // many scattered changes: one box for them all
    for (size_t i = 1; i < boxes.size(); ++i) join(boxes[0], boxes[i]);
    boxes.erase(boxes.begin() + 1, boxes.end());
  }
}

// Joins the two boxes that cost least to join until no more than most_boxes are left.
void fewer_boxes(std::vector<screen_box>& boxes) {
  while (boxes.size() > most_boxes) {
    size_t bi = 0, bj = 1;
    double best = join_cost(boxes[0], boxes[1]);
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        if (const double c = join_cost(boxes[i], boxes[j]); c < best) best = c, bi = i, bj = j;
    join(boxes[bi], boxes[bj]);
    // bj is always greater than bi, so moving the last box into bj and dropping the end leaves the
    // joined box at bi in place.
    boxes[bj] = boxes.back();
    boxes.pop_back();
  }
}

}  // namespace

// Works in two passes: the first makes sure both pictures have the same shape, the second boxes
// the changed triangles. Equal vertex counts and indices are what let the second pass use one
// index into both pictures.
kept_picture::change kept_picture::compare(std::span<const draw_batch> now, std::vector<screen_box>& boxes) const {
  boxes.clear();
  if (!kept_ || now.size() != batches_.size()) return change::all;
  for (size_t b = 0; b < now.size(); ++b) {
    const draw_batch &was = batches_[b], &is = now[b];
    if (was.page != is.page || was.vertices.size() != is.vertices.size() || was.indices != is.indices)
      return change::all;
  }
  for (size_t b = 0; b < now.size(); ++b) {
    const draw_batch &was = batches_[b], &is = now[b];
    const size_t n = is.vertices.size();
    // Vertices are compared as bytes, so a change of colour, opacity or texture position counts as
    // much as a move. Most batches that stand still are passed over here without a look at their
    // triangles.
    if (n == 0 || std::memcmp(was.vertices.data(), is.vertices.data(), n * sizeof(vertex)) == 0) continue;
    moved_.assign(n, 0);
    for (size_t v = 0; v < n; ++v) moved_[v] = std::memcmp(&was.vertices[v], &is.vertices[v], sizeof(vertex)) != 0;
    for (size_t k = 0; k + 2 < is.indices.size(); k += 3) {
      const int* tri = &is.indices[k];
      if (!moved_[tri[0]] && !moved_[tri[1]] && !moved_[tri[2]]) continue;
      // Starts as a single point at the first corner; the loop then stretches it over all three
      // corners, old and new. A triangle that went from x 10..20 to 12..22 gets a box from 10 to
      // 22.
      screen_box box{is.vertices[tri[0]].x, is.vertices[tri[0]].y, is.vertices[tri[0]].x, is.vertices[tri[0]].y};
      for (int c = 0; c < 3; ++c)
        for (const vertex* v : {&was.vertices[tri[c]], &is.vertices[tri[c]]})
          join(box, screen_box{v->x, v->y, v->x, v->y});
      add_box(boxes, box);
    }
  }
  fewer_boxes(boxes);
  double covered = 0;
  size_t kept = 0;
  for (screen_box box : boxes) {
    // Clipping comes before the areas are summed, so parts off the screen do not count towards
    // most_area. The boxes kept are written back at or before the place being read, which is why
    // the loop takes each box by value.
    box.l = std::max(box.l, 0.0f), box.t = std::max(box.t, 0.0f);
    box.r = std::min(box.r, canvas::view_w), box.b = std::min(box.b, canvas::view_h);
    if (box.r < box.l || box.b < box.t) continue;  // wholly off the screen
    covered += area(box);
    boxes[kept++] = box;
  }
  boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(kept), boxes.end());
  // The limit is 0.5 * 480 * 800 = 192000 square pixels. Boxes that overlap count their shared
  // part twice. On this return boxes still holds the clipped list, whereas the earlier returns of
  // change::all leave it empty.
  if (covered > most_area * canvas::view_w * canvas::view_h) return change::all;
  // none also covers changes that lie wholly off the screen.
  return boxes.empty() ? change::none : change::some;
}

// Copies the contents, so the kept picture survives the canvas being cleared and filled again.
// resize and assign reuse storage already held where they can.
void kept_picture::keep(std::span<const draw_batch> now) {
  batches_.resize(now.size());
  for (size_t b = 0; b < now.size(); ++b) {
    batches_[b].page = now[b].page;
    batches_[b].vertices.assign(now[b].vertices.begin(), now[b].vertices.end());
    batches_[b].indices.assign(now[b].indices.begin(), now[b].indices.end());
  }
  kept_ = true;
}

// Only the last batch is tried, because adding to an earlier one would put new triangles beneath
// those drawn since. Pages 0, 1, 0 therefore make three batches. The reference holds only until a
// later call adds a batch, which may move the whole vector.
draw_batch& canvas::batch_for(int page) {
  if (used_ == 0 || batches_[used_ - 1].page != page) {
    if (used_ == batches_.size()) batches_.emplace_back();
    batches_[used_++].page = page;
  }
  return batches_[used_ - 1];
}

namespace {

// cos and sin of i / segs of a turn, for every count of segments a disc can have.
constexpr int max_segments = 48;
// Row segs, column i holds the angle i / segs of a full turn. Column segs repeats the angle of
// column 0, so a rim can close on its own last point.
struct disc_table {
  double cs[max_segments + 1][max_segments + 1];
  double sn[max_segments + 1][max_segments + 1];
  disc_table() {
    for (int segs = 1; segs <= max_segments; ++segs)
      for (int i = 0; i <= segs; ++i) {
        const double t = i * 2 * 3.14159265358979323846 / segs;
        cs[segs][i] = std::cos(t);
        sn[segs][i] = std::sin(t);
      }
  }
};
// Built at the first call and kept from then on.
const disc_table& discs() {
  static const disc_table table;
  return table;
}

// xy holds x, y pairs. The test uses the box around the corners, so a turned quad may be kept
// although it misses the screen, but one that shows is not dropped. Merely touching an edge counts
// as outside.
bool outside_view(const float* xy, int corners) {
  float l = xy[0], r = xy[0], t = xy[1], b = xy[1];
  for (int k = 1; k < corners; ++k) {
    l = std::min(l, xy[k * 2]), r = std::max(r, xy[k * 2]);
    t = std::min(t, xy[k * 2 + 1]), b = std::max(b, xy[k * 2 + 1]);
  }
  return r <= 0 || b <= 0 || l >= canvas::view_w || t >= canvas::view_h;
}

}  // namespace

// u0 to v1 are in atlas pixels from the corner of the region. xy runs top left, top right, bottom
// right, bottom left; gradient_h depends on that order.
bool canvas::quad(const atlas_region& r, double u0, double v0, double u1, double v1, const float* xy, colour c_top,
                  colour c_bottom, double alpha) {
  if (r.page >= static_cast<int>(assets_.pages.size()) || outside_view(xy, 4)) return false;
  const auto& pg = assets_.pages[r.page];
  const float iw = 1.0f / pg.w, ih = 1.0f / pg.h;
  const float tu0 = static_cast<float>((r.x + u0) * iw), tv0 = static_cast<float>((r.y + v0) * ih);
  const float tu1 = static_cast<float>((r.x + u1) * iw), tv1 = static_cast<float>((r.y + v1) * ih);
  // Adding 0.5 rounds to the nearest step: an alpha of 0.5 becomes 128.
  const auto a = static_cast<uint8_t>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
  auto mk = [&](int k, colour c, float u, float v) {
    return vertex{xy[k * 2],
                  xy[k * 2 + 1],
                  static_cast<uint8_t>(c >> 16),
                  static_cast<uint8_t>(c >> 8),
                  static_cast<uint8_t>(c),
                  a,
                  u,
                  v};
  };
  auto& b = batch_for(r.page);
  // Indices count from the start of the batch, so base is read before the vertices go in. With 8
  // vertices present the two triangles are 8, 9, 10 and 8, 10, 11.
  const int base = static_cast<int>(b.vertices.size());
  b.vertices.push_back(mk(0, c_top, tu0, tv0));
  b.vertices.push_back(mk(1, c_top, tu1, tv0));
  b.vertices.push_back(mk(2, c_bottom, tu1, tv1));
  b.vertices.push_back(mk(3, c_bottom, tu0, tv1));
  for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + k);
  ++quads_;
  return true;
}

void canvas::sprite(const sprite_asset* s, double frame, double x, double y, double xscale, double yscale,
                    double angle, colour tint, double alpha) {
  // s must be tested here and not only in part, because its w and h are read for the call.
  if (!enabled || !s || s->regions.empty()) return;
  part(s, frame, 0, 0, s->w, s->h, x, y, xscale, yscale, angle, tint, alpha);
}

void canvas::sprite_part(const sprite_asset* s, double frame, double left, double top, double w, double h,
                         double x, double y, double xscale, double yscale, colour tint, double alpha) {
  part(s, frame, left, top, w, h, x, y, xscale, yscale, 0, tint, alpha);
}

bool canvas::part(const sprite_asset* s, double frame, double left, double top, double w, double h, double x,
                  double y, double xscale, double yscale, double angle, colour tint, double alpha) {
  if (!enabled || !s || s->regions.empty() || w <= 0 || h <= 0) return false;
  const int n = s->frame_count();
  // floor and the correction below wrap the frame both ways: with 4 frames, 5.7 shows frame 1 and
  // -0.5 shows frame 3.
  int f = static_cast<int>(std::floor(frame)) % n;
  if (f < 0) f += n;
  const auto& r = s->regions[f];
  const double sx = s->scale * xscale, sy = s->scale * yscale;
  // The origin is that of the whole frame, so a part lands where it would stand in the full
  // sprite. With origin_x 10, left 4 and sx 2, x0 is x - 12. A negative scale mirrors about (x,
  // y).
  const double x0 = x + (left - s->origin_x) * sx, y0 = y + (top - s->origin_y) * sy;
  const double x1 = x0 + w * sx, y1 = y0 + h * sy;
  float xy[8] = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y0),
                 static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x0), static_cast<float>(y1)};
  if (angle != 0) {
    // turned about (x, y)
    const double rad = -angle * 3.14159265358979323846 / 180.0;
    // y grows downwards and rad has its sign turned, so at 90 degrees a corner 10 to the right of
    // (x, y) ends up 10 above it.
    const double cs = std::cos(rad), sn = std::sin(rad);
    for (int k = 0; k < 4; ++k) {
      const double dx = xy[k * 2] - x, dy = xy[k * 2 + 1] - y;
      xy[k * 2] = static_cast<float>(x + dx * cs - dy * sn);
      xy[k * 2 + 1] = static_cast<float>(y + dx * sn + dy * cs);
    }
  }
  return quad(r, left, top, left + w, top + h, xy, tint, tint, alpha);
}

void canvas::gradient(double x1, double y1, double x2, double y2, colour top, colour bottom, double alpha) {
  if (!enabled) return;
  const float xy[8] = {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                       static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                       static_cast<float>(x1), static_cast<float>(y2)};
  quad(assets_.white, 0.5, 0.5, 1.5, 1.5, xy, top, bottom, alpha);
}

void canvas::gradient_h(double x1, double y1, double x2, double y2, colour left, colour right, double alpha) {
  if (!enabled) return;
  const float xy[8] = {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                       static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                       static_cast<float>(x1), static_cast<float>(y2)};
  // Without this return a rectangle off the screen would add no vertices, and the lines below
  // would recolour those of an earlier shape.
  if (!quad(assets_.white, 0.5, 0.5, 1.5, 1.5, xy, left, left, alpha)) return;
  auto& b = batches_[used_ - 1];
  auto set = [&](vertex& v, colour c) {
    v.r = static_cast<uint8_t>(c >> 16), v.g = static_cast<uint8_t>(c >> 8), v.b = static_cast<uint8_t>(c);
  };
  // The last four vertices are the quad just added; n - 3 and n - 2 are its top right and bottom
  // right corners.
  const size_t n = b.vertices.size();
  set(b.vertices[n - 3], right);
  set(b.vertices[n - 2], right);
}

// The border lies inside the rectangle. The two sides stop short of the top and bottom bars, so no
// corner is painted twice, which would show when alpha is below 1.
void canvas::frame_rect(double x1, double y1, double x2, double y2, double t, colour c, double alpha) {
  rect(x1, y1, x2, y1 + t, c, alpha);
  rect(x1, y2 - t, x2, y2, c, alpha);
  rect(x1, y1 + t, x1 + t, y2 - t, c, alpha);
  rect(x2 - t, y1 + t, x2, y2 - t, c, alpha);
}

void canvas::disc(double cx, double cy, double r, colour centre, colour rim, double alpha) {
  if (!enabled || r <= 0) return;
  // Larger discs get more segments: r 10 gives 12, r 40 gives 32, and from r 60 on it is 48. The
  // upper bound also keeps segs within the table.
  const int segs = std::clamp(static_cast<int>(r * 0.8), 12, max_segments);
  const float box[4] = {static_cast<float>(cx - r), static_cast<float>(cy - r), static_cast<float>(cx + r),
                        static_cast<float>(cy + r)};
  // Tested before batch_for, so a disc off the screen does not open a batch.
  if (outside_view(box, 2)) return;
  const disc_table& table = discs();
  auto& b = batch_for(assets_.white.page);
  const auto& pg = assets_.pages[assets_.white.page];
  const float u = (assets_.white.x + 1.0f) / pg.w, v = (assets_.white.y + 1.0f) / pg.h;
  const auto a = static_cast<uint8_t>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
  auto mk = [&](double x, double y, colour c) {
    return vertex{static_cast<float>(x),
                  static_cast<float>(y),
                  static_cast<uint8_t>(c >> 16),
                  static_cast<uint8_t>(c >> 8),
                  static_cast<uint8_t>(c),
                  a,
                  u,
                  v};
  };
  const int base = static_cast<int>(b.vertices.size());
  b.vertices.push_back(mk(cx, cy, centre));
  for (int i = 0; i <= segs; ++i)
    b.vertices.push_back(mk(cx + table.cs[segs][i] * r, cy + table.sn[segs][i] * r, rim));
  // A fan round the centre at base. The rim has segs + 1 points, the last on top of the first, so
  // the final triangle needs no wrapped index.
  for (int i = 0; i < segs; ++i) {
    b.indices.push_back(base);
    b.indices.push_back(base + 1 + i);
    b.indices.push_back(base + 2 + i);
  }
  ++quads_;
}

// The lines are views into s and must not outlive it. There is always at least one, even for an
// empty s, which the gap sums of (lines - 1) count on. A newline at the end adds an empty line.
std::vector<std::string_view> canvas::layout(std::string_view s, const text_style& st) const {
  std::vector<std::string_view> lines;
  const double cw = font_info(st.font).cell_w * st.scale;
  size_t start = 0;
  while (start <= s.size()) {
    size_t nl = s.find('\n', start);
    if (nl == std::string_view::npos) nl = s.size();
    std::string_view para = s.substr(start, nl - start);
    if (st.wrap > 0) {
      // greedy wrap at spaces; a word longer than the width stands alone
      while (!para.empty()) {
        size_t chars = 0, i = 0, last_space = std::string_view::npos;
        size_t cut = para.size();
        while (i < para.size()) {
          size_t before = i;
          next_codepoint(para, i);
          ++chars;
          if (para[before] == ' ') last_space = before;
          // The 0.01 lets a line that fits exactly pass despite rounding. With cells 10 wide and
          // wrap 50, "hello world" overflows at the space and is cut there. Where no space came
          // before, the cut falls in front of the character that did not fit.
          if (chars * cw > st.wrap + 0.01) {
            cut = last_space != std::string_view::npos ? last_space : before;
            break;
          }
        }
        // At least one byte must leave para on each turn, or the loop would not end.
        if (cut == 0) cut = std::min<size_t>(1, para.size());
        lines.push_back(para.substr(0, cut));
        para = para.substr(cut);
        while (!para.empty() && para.front() == ' ') para.remove_prefix(1);
      }
      // An empty paragraph skips the loop above, so its blank line is added here and keeps its
      // height.
      if (nl - start == 0) lines.push_back({});
    } else {
      lines.push_back(para);
    }
    if (nl >= s.size()) break;
    start = nl + 1;
  }
  return lines;
}

static size_t count_chars(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) next_codepoint(s, i), ++n;
  return n;
}

// Takes the widest line after wrapping. Every character is one cell wide, so counting characters
// is enough.
double canvas::text_width(std::string_view s, const text_style& st) const {
  double w = 0;
  for (auto line : layout(s, st)) w = std::max(w, count_chars(line) * font_info(st.font).cell_w * st.scale);
  return w;
}

double canvas::text_height(std::string_view s, const text_style& st) const {
  const auto n = layout(s, st).size();
  const double lh = font_info(st.font).cell_h * st.scale;
  return n == 0 ? 0 : n * lh + (n - 1) * st.line_gap;
}

void canvas::glyph_line(double x, double y, std::string_view line, const text_style& st, colour top, colour bottom,
                        double alpha) {
  const auto& face = font_info(st.font);
  const auto& block = assets_.glyphs[static_cast<int>(st.font)];
  const double cw = face.cell_w * st.scale, ch = face.cell_h * st.scale;
  for (size_t i = 0; i < line.size();) {
    const uint32_t cp = next_codepoint(line, i);
    int g = glyph_index(cp);
    if (g < 0) g = glyph_index('?');
    // A space adds no quad but still moves x on below.
    if (cp != ' ') {
      atlas_region r = block.first;
      // Glyphs sit in a grid with one pixel between cells. With 16 columns and cells 8 wide, glyph
      // 35 is in column 3 of row 2, 27 pixels to the right.
      r.x += (g % block.columns) * (face.cell_w + 1);
      r.y += (g / block.columns) * (face.cell_h + 1);
      const float xy[8] = {static_cast<float>(x), static_cast<float>(y),      static_cast<float>(x + cw),
                           static_cast<float>(y), static_cast<float>(x + cw), static_cast<float>(y + ch),
                           static_cast<float>(x), static_cast<float>(y + ch)};
      quad(r, 0, 0, face.cell_w, face.cell_h, xy, top, bottom, alpha);
    }
    x += cw;
  }
}

void canvas::text(double x, double y, std::string_view s, const text_style& st) {
  if (!enabled || s.empty()) return;
  const auto lines = layout(s, st);
  const auto& face = font_info(st.font);
  const double lh = face.cell_h * st.scale;
  const double total = lines.size() * lh + (lines.size() - 1) * st.line_gap;
  double yy = st.v == valign::top ? y : st.v == valign::middle ? y - total / 2 : y - total;
  // Starts the block on a whole logical pixel after the division for middle alignment.
  yy = std::round(yy);
  const double cw = face.cell_w * st.scale;
  for (auto line : lines) {
    // Centred and right-aligned lines stand on their visible letters: spaces padding a
    // label at either end do not push it aside.
    const size_t first = line.find_first_not_of(' ');
    // lead is a count of bytes, which equals characters here because all of them are spaces. A
    // line of nothing but spaces gets zero for both lead and shown.
    const size_t lead = first == std::string_view::npos ? 0 : first;
    const size_t shown = first == std::string_view::npos
                             ? 0
                             : count_chars(line.substr(lead, line.find_last_not_of(' ') + 1 - lead));
    const double w = shown * cw, pad = lead * cw;
    // Subtracting pad lets leading spaces hang out to the left. Centred at 100 with cells 10 wide,
    // two spaces and "ab" start at 70, so the letters fill 90 to 110.
    double xx = st.h == halign::left ? x : st.h == halign::center ? x - w / 2 - pad : x - w - pad;
    xx = std::round(xx);
    // The shadow goes in first so that the letters cover it.
    if (st.shadow)
      glyph_line(xx + st.shadow_offset, yy + st.shadow_offset, line, st, st.shadow_colour, st.shadow_colour,
                 st.alpha);
    glyph_line(xx, yy, line, st, st.top, st.bottom, st.alpha);
    yy += lh + st.line_gap;
  }
}

}  // namespace tamsovar
