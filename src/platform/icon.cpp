#include "platform/icon.h"

#include <algorithm>
#include <cmath>

namespace tamsovar {

namespace {

constexpr int art = 32;  // the design is 32 x 32 art pixels

pixel argb(uint32_t rgb) { return 0xff000000u | rgb; }

// The design at one screen pixel per art pixel.
std::vector<pixel> design(const asset_store& assets) {
  std::vector<pixel> img(art * art, 0);
  const pixel rim = argb(0xe6ab2a), top = argb(0x4a3a6b), bottom = argb(0x2b2140), edge = argb(0x16122a);
  // a tile with its corners cut, a dark edge, a gold rim, and a vertical blend inside
  auto inside = [](int x, int y, int inset) {
    const int l = inset, r = art - 1 - inset;
    if (x < l || x > r || y < l || y > r) return false;
    const int cut = 3 - inset > 0 ? 3 - inset : 0;  // the rounded corners shrink with the inset
    const int dx = std::min(x - l, r - x), dy = std::min(y - l, r - y);
    return dx + dy >= cut;
  };
  for (int y = 0; y < art; ++y)
    for (int x = 0; x < art; ++x) {
      if (!inside(x, y, 0)) continue;
      pixel c = edge;
      if (inside(x, y, 1)) c = rim;
      if (inside(x, y, 2)) c = (y * 4 + ((x + y) & 1) * 2) / art < 2 ? top : bottom;  // two-tone, dithered seam
      img[y * art + x] = c;
    }
  // the Knight, inside the rim from his plume to his feet
  // (read from the atlas: once packed, a sprite's frames keep only their count)
  const sprite_asset* k = assets.sprite("spr_player_idle");
  if (k && !k->regions.empty() && k->regions[0].page < static_cast<int>(assets.pages.size()) &&
      !assets.pages[k->regions[0].page].pixels.empty()) {
    const atlas_region& r = k->regions[0];
    const atlas_page& pg = assets.pages[r.page];
    const int ox = (art - k->w) / 2, oy = art - 2 - k->h;
    for (int y = 0; y < k->h; ++y)
      for (int x = 0; x < k->w; ++x) {
        const pixel p = pg.pixels[static_cast<size_t>(r.y + y) * pg.w + r.x + x];
        const int tx = ox + x, ty = oy + y;
        if ((p >> 24) && tx >= 0 && ty >= 0 && tx < art && ty < art) img[ty * art + tx] = p;
      }
  }
  return img;
}

std::vector<pixel> enlarge(const std::vector<pixel>& src, int n, int k) {
  std::vector<pixel> out(static_cast<size_t>(n * k) * (n * k));
  for (int y = 0; y < n * k; ++y)
    for (int x = 0; x < n * k; ++x) out[y * n * k + x] = src[(y / k) * n + x / k];
  return out;
}

// Averages an m x m image down to s x s (m a whole multiple of s), weighting colour by opacity.
std::vector<pixel> shrink(const std::vector<pixel>& src, int m, int s) {
  const int f = m / s;
  std::vector<pixel> out(static_cast<size_t>(s) * s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      double a = 0, r = 0, g = 0, b = 0;
      for (int v = 0; v < f; ++v)
        for (int u = 0; u < f; ++u) {
          const pixel p = src[(y * f + v) * m + x * f + u];
          const double pa = (p >> 24) / 255.0;
          a += pa;
          r += pa * ((p >> 16) & 0xff);
          g += pa * ((p >> 8) & 0xff);
          b += pa * (p & 0xff);
        }
      const double n = f * f;
      auto ch = [](double v) { return static_cast<pixel>(std::clamp(std::lround(v), 0L, 255L)); };
      out[y * s + x] = a > 0 ? (ch(a / n * 255) << 24) | (ch(r / a) << 16) | (ch(g / a) << 8) | ch(b / a) : 0;
    }
  return out;
}

}  // namespace

icon_image game_icon(const asset_store& assets, int size) {
  icon_image out;
  out.size = size;
  if (size <= 0) return out;
  const std::vector<pixel> base = design(assets);
  if (size % art == 0) {
    out.argb = enlarge(base, art, size / art);
    return out;
  }
  // the smallest whole enlargement that is a whole multiple of the size, at least twice it
  int k = 1;
  while ((art * k) % size != 0 || art * k < 2 * size) ++k;
  out.argb = shrink(enlarge(base, art, k), art * k, size);
  return out;
}

}  // namespace tamsovar
