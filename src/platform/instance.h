// Kinds and their instances: the shape every object of the game takes.
//
// A kind is a C++ class deriving from `instance` (or from its parent kind) and naming
// itself with TAMSOVAR_KIND. A class may also serve a table of kinds that differ only in
// numbers: it then creates its instances with an explicit kind_info (see world::create_as).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/assets.h"
#include "platform/canvas.h"

namespace tamsovar {

class game;
struct store_record;
class instance;

struct kind_info {
  std::string_view name;
  const kind_info* parent = nullptr;
  // A small serial of its own, handed out the first time any world meets the kind (1, 2, ...;
  // 0 until then), so that a world finds a kind's lists by indexing, not hashing. Serials are
  // never reused, and they order nothing: two runs may hand them out differently.
  mutable std::atomic<uint32_t> serial_{0};
  bool is_a(const kind_info& k) const {
    for (auto* p = this; p; p = p->parent)
      if (p == &k) return true;
    return false;
  }
  uint32_t serial() const {
    const uint32_t s = serial_.load(std::memory_order_relaxed);
    return s != 0 ? s : take_serial();
  }

 private:
  uint32_t take_serial() const;
};

// Names the kind of a class: `class enemy_bat : public default_enemy { TAMSOVAR_KIND(enemy_bat, default_enemy) ...`
#define TAMSOVAR_KIND(NAME, PARENT) \
 public:                            \
  static inline const ::tamsovar::kind_info kind_def{#NAME, &PARENT::kind_def};

// Writes named fields for the dump (the stage controller's fields, a button's label ...).
class field_sink {
 public:
  virtual ~field_sink() = default;
  virtual void number(std::string_view name, double v) = 0;
  virtual void text(std::string_view name, std::string_view v) = 0;
};

// What the platform delivers to instances at the start of a frame.
struct async_event {
  enum class type { ad, text_reply } kind = type::ad;
  std::string ad_kind;  // the advertising callback's kind ("consent_info_updated", ...)
  int id = 0;           // text_reply: the request id
  bool ok = false;      // text_reply: confirmed
  std::string text;     // text_reply: what was typed
};

// The twelve timers of an instance, in frames. A timer above 0 counts down by one in every
// frame's timer phase and fires when it reaches 0 (it then reads -1); 0, below and NaN stand
// still. The world keeps the running ones by the phase they fire in, so the phase looks at
// the timers due, not at every timer every frame; a timer's value is worked out when read.
// Any access through the non-const operator[] (a read too) lists the instance with the
// phase, which decides whether a timer set during a phase counts in it (see world).
class timer_bank {
 public:
  class ref {
   public:
    operator double() const { return b_.value(n_); }
    ref& operator=(double v) {
      b_.set(n_, v);
      return *this;
    }
    ref& operator=(const ref& r) { return *this = static_cast<double>(r); }

   private:
    friend class timer_bank;
    ref(timer_bank& b, size_t n) : b_(b), n_(n) {}
    timer_bank& b_;
    size_t n_;
  };
  ref operator[](size_t n) {
    if (listed_ == unlisted || !to_check_) touch();
    return {*this, n};
  }
  double operator[](size_t n) const { return value(n); }
  static constexpr size_t size() { return 12; }

 private:
  friend class instance;
  friend class world;
  void touch();
  double value(size_t n) const;
  void set(size_t n, double v);
  instance* owner_ = nullptr;
  // With the timer phase: not at all, since before the phase running now, or joined during it
  // (a timer set then waits for the next phase).
  enum : uint8_t { unlisted, listed, joined_in_phase } listed_ = unlisted;
  bool to_check_ = false;  // the world looks at it when the phase ends (it may leave then)
  uint16_t running_ = 0;   // bit n: timer n runs down from t_[n], the value it was set to
  uint32_t times_ = 0;     // the world's record of when its running timers started (index + 1)
  std::array<double, 12> t_;
};

class instance {
 public:
  static inline const kind_info kind_def{"instance", nullptr};

  instance();
  virtual ~instance() = default;
  instance(const instance&) = delete;
  instance& operator=(const instance&) = delete;

  // The fields sit in the order of the cache lines a frame reads. A battle holds thousands of
  // enemies, and every phase and query walks them: the first line (vtable pointer, id, flags,
  // position) is read by all of them, then come the fields only drawing and timers read, and
  // the last line (sprite and animation, the rest of the box) is the one the kinds' own hot
  // fields follow on, so an enemy's step reads three lines of its block (see instance_pool).
  game& g;
  store_record& store;
  const kind_info* kind = &kind_def;
  uint64_t id = 0;        // creation serial: creation order
  bool removed = false;   // read it; set it with remove()
  bool has_mask = false;  // the mask below, not the sprite's box, is its box
  bool visible = true;
  bool persistent = false;  // survives room changes

 private:
  friend class world;
  friend struct instance_release;
  uint32_t pool_bytes_ = 0;  // the size its world's pool gave it

 public:
  double x = 0, y = 0;

  // Collision and tap box in logical pixels relative to (x, y), when the kind has no sprite
  // or wants another box than its sprite's.
  double mask_l = 0, mask_t = 0, mask_r = 0, mask_b = 0;
  void set_mask(double l, double t, double r, double b) {
    has_mask = true, mask_l = l, mask_t = t, mask_r = r, mask_b = b;
  }
  double xstart = 0, ystart = 0;
  double image_angle = 0;
  colour image_blend = c_white;
  double image_alpha = 1;
  double depth = 0;  // larger depths are drawn first (further back)
  timer_bank alarm;  // timers in frames; a timer that reaches 0 fires once

  // Read by every step and box test: the last line, shared with the kind's first fields.
  const sprite_asset* sprite_index = nullptr;
  double image_xscale = 1, image_yscale = 1;
  double image_index = 0;
  double image_speed = 1;  // multiplies the sprite's own speed

  // Events.
  virtual void on_create() {}
  virtual void on_step() {}
  virtual void on_timer(int n) { (void)n; }
  virtual void on_touch(instance& other) { (void)other; }
  // The kinds this one wants touch events with (descendants included).
  virtual std::span<const kind_info* const> touch_kinds() const { return {}; }
  virtual void on_press() {}             // a finger went down on this instance
  virtual void on_hold() {}              // every frame a finger is held on it
  virtual void on_release() {}           // a finger went up over it
  virtual void on_press_anywhere() {}    // a finger went down anywhere
  virtual void on_release_anywhere() {}  // a finger went up anywhere
  virtual void on_double_tap() {}
  virtual void on_key_down(std::string_view key) { (void)key; }
  virtual void on_key_up(std::string_view key) { (void)key; }
  virtual void on_animation_end() {}
  virtual void on_async(const async_event& e) { (void)e; }
  virtual void on_room_start() {}
  virtual void on_draw(canvas& c) { draw_self(c); }
  virtual void on_draw_late(canvas& c) { (void)c; }
  // For the dump: the kind's own fields, and the text a button shows.
  virtual void describe(field_sink& out) const { (void)out; }
  virtual std::string label() const { return {}; }

  // Helpers.
  void draw_self(canvas& c) const;
  void set_sprite(std::string_view name);  // keeps the frame when the sprite is the same
  void set_sprite(const sprite_asset* s) {
    if (s == sprite_index) return;
    sprite_index = s;
    image_index = 0;
  }
  // Marks the instance; it takes no further events and goes at the end of the phase.
  void remove();
  bool is(const kind_info& k) const { return kind->is_a(k); }
  template <class K>
  bool is() const {
    return kind->is_a(K::kind_def);
  }
  // Box in room coordinates; false when the instance has neither sprite nor mask (the box is
  // then the point where it stands).
  bool bbox(double& l, double& t, double& r, double& b) const {
    box_across(l, r);
    box_down(t, b);
    return has_mask || sprite_index;
  }
  // One axis of the box at a time (the reach tests of the battlefield ask the width first):
  // the left and right edges, the top and bottom ones.
  void box_across(double& l, double& r) const {
    if (has_mask) {
      l = x + mask_l, r = x + mask_r;
    } else if (!sprite_index) {
      l = r = x;
    } else {
      box_edges(x, sprite_index->box_l, sprite_index->box_r, sprite_index->scale * image_xscale, l, r);
    }
  }
  void box_down(double& t, double& b) const {
    if (has_mask) {
      t = y + mask_t, b = y + mask_b;
    } else if (!sprite_index) {
      t = b = y;
    } else {
      box_edges(y, sprite_index->box_t, sprite_index->box_b, sprite_index->scale * image_yscale, t, b);
    }
  }
  bool contains(double px, double py) const;
  double sprite_width() const { return sprite_index ? sprite_index->width() * image_xscale : 0; }
  double sprite_height() const { return sprite_index ? sprite_index->height() * image_yscale : 0; }

  template <class K>
  K* create(double cx, double cy);

 private:
  // A sprite's two box edges from the origin at `at`, the lower first (swapped when flipped).
  static void box_edges(double at, double lo, double hi, double scale, double& a, double& b) {
    const double e1 = at + lo * scale, e2 = at + hi * scale;
    a = e1 > e2 ? e2 : e1, b = e1 > e2 ? e1 : e2;
  }
};

}  // namespace tamsovar
