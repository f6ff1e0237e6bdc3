#include "battlefield/spacing.h"

#include <cmath>
#include <algorithm>
#include <iterator>

#include "battlefield/default_enemy.h"
#include "battlefield/wave_gen.h"
#include "platform/game.h"

namespace tamsovar {

namespace {

// Both walks try the newcomer at x0, x0 + step, x0 + 2 step, ... computed the same way, so
// they agree to the last bit. An obstacle blocks x when it overlaps the rectangle there:
// x in the open stretch (l - w, r + w), and the boxes overlap vertically.
double try_at(double x0, double step, long j) { return x0 + step * static_cast<double>(j); }

bool bands_overlap(double t, double b, double y, double h) { return t < y + h && y - h < b; }

}  // namespace

void keep_apart(instance& n) {
  const double w = n.sprite_width(), h = n.sprite_height();
  if (!(w > 0)) return;  // no picture, no size: nothing to step by
  if (auto* wave = n.g.instances.first<waveGen>(); wave && wave->spacing) {
    wave->spacing->place(n);
    return;
  }
  const double x0 = n.x, step = 4 * w;
  for (long j = 0;; ++j) {
    const double x = try_at(x0, step, j);
    bool hit = false;
    n.g.instances.for_each<default_enemy>([&](default_enemy& o) {
      double l, t, r, b;
      if (hit || &o == &n || !o.bbox(l, t, r, b)) return;
      hit = x > l - w && x < r + w && bands_overlap(t, b, n.y, h);
    });
    if (!hit) {
      n.x = x;
      return;
    }
  }
}

spacing_field::spacing_field(game& g) {
  g.instances.for_each<default_enemy>([&](default_enemy& o) { record(o); });
}

void spacing_field::record(const instance& i) {
  box bx;
  if (i.bbox(bx.l, bx.t, bx.r, bx.b)) boxes_.push_back(bx);
}

spacing_field::shape& spacing_field::shape_for(double w, double h, double y) {
  for (auto& s : shapes_)
    if (s.w == w && s.h == h && s.y == y) return s;
  return shapes_.emplace_back(shape{w, h, y, {}, 0});
}

void spacing_field::place(instance& n) {
  const double w = n.sprite_width(), h = n.sprite_height();
  shape& s = shape_for(w, h, n.y);
  // Fold in the obstacles recorded since this size was last asked about.
  auto& blocked = s.blocked;
  // The first stretch starting at or after x. The halving picks its half without a branch:
  // where a newcomer lands is anybody's guess, so a branch would be mispredicted half the time.
  const auto from_at_least = [&](double x) {
    auto first = blocked.begin();
    for (auto len = blocked.size(); len > 1;) {
      const auto half = len / 2;
      first = first[static_cast<std::ptrdiff_t>(half) - 1].from < x ? first + static_cast<std::ptrdiff_t>(half)
                                                                    : first;
      len -= half;
    }
    return first != blocked.end() && first->from < x ? first + 1 : first;
  };
  for (; s.seen < boxes_.size(); ++s.seen) {
    const box& o = boxes_[s.seen];
    if (!bands_overlap(o.t, o.b, s.y, s.h)) continue;
    double a = o.l - w, e = o.r + w;
    auto it = from_at_least(a);
    if (it != blocked.begin() && std::prev(it)->to > a) --it;
    auto last = it;
    for (; last != blocked.end() && last->from < e; ++last) {
      a = std::min(a, last->from);
      e = std::max(e, last->to);
    }
    if (it == last) {
      blocked.insert(it, stretch{a, e});
    } else {
      *it = stretch{a, e};
      blocked.erase(std::next(it), last);
    }
  }
  const double x0 = n.x, step = 4 * w, per_step = 1 / step;
  long j = 0;
  double x = try_at(x0, step, j);
  // The first stretch starting at or after x: only the one before it can hold x. The tries
  // only move right, so after a leap the search goes on from here.
  auto it = from_at_least(x);
  while (it != blocked.begin()) {
    const double end = std::prev(it)->to;
    if (!(x < end)) break;
    // Every try before `end` lies inside this stretch: leap to the first at or past it. Most
    // stretches are a single enemy's, shorter than a step, so the next try clears them.
    long k = j + 1;
    double at = try_at(x0, step, k);
    if (at < end) {
      // A crowd's long stretch. The estimate (end > x >= x0, so truncating is flooring) is
      // nearly always the try just before `end`; the walks settle on the exact one whatever
      // the rounding.
      k = std::max(k + 1, static_cast<long>((end - x0) * per_step));
      at = try_at(x0, step, k);
      if (at < end) {
        do at = try_at(x0, step, ++k);
        while (at < end);
      } else {
        for (double before; k - 1 > j && (before = try_at(x0, step, k - 1)) >= end; --k) at = before;
      }
    }
    j = k;
    x = at;
    while (it != blocked.end() && it->from < x) ++it;
  }
  n.x = try_at(x0, step, j);
  record(n);
}

}  // namespace tamsovar
