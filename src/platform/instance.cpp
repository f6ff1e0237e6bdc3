#include "platform/instance.h"

#include <cmath>
#include <stdexcept>

#include "platform/game.h"
#include "platform/world.h"

namespace tamsovar {

uint32_t kind_info::take_serial() const {
  // Games may run side by side on threads: whoever sets the kind's serial first wins, and a
  // number drawn by the loser is simply never used.
  static std::atomic<uint32_t> next{1};
  const uint32_t mine = next.fetch_add(1, std::memory_order_relaxed);
  uint32_t seen = 0;
  // The loser of the race finds the winner's serial in seen, so both threads return the same
  // number.
  return serial_.compare_exchange_strong(seen, mine, std::memory_order_relaxed) ? mine : seen;
}

static game& constructing_game() {
  if (!detail::constructing) throw std::logic_error("instances are made by world::create");
  return *detail::constructing;
}

instance::instance() : g(constructing_game()), store(g.store) {
  alarm.owner_ = this;
  // Filled through t_, since operator[] would arm the bank and list every new instance as timed.
  alarm.t_.fill(-1);
}

void timer_bank::touch() { owner_->g.instances.timer_touched(*owner_); }
double timer_bank::value(size_t n) const { return owner_->g.instances.timer_value(*owner_, n); }
void timer_bank::set(size_t n, double v) { owner_->g.instances.timer_set(*owner_, n, v); }

void instance::remove() {
  if (removed) return;
  // its timers stop where they stand: the timer phase passes the removed by
  if (alarm.running_) g.instances.timers_stop(*this);
  removed = true;
  g.instances.note_removed(this);
}

void instance::draw_self(canvas& c) const {
  if (sprite_index)
    c.sprite(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
}

void instance::set_sprite(std::string_view name) { set_sprite(g.assets.sprite(name)); }

bool instance::contains(double px, double py) const {
  double l, t, r, b;
  return bbox(l, t, r, b) && px >= l && px < r && py >= t && py < b;
}

}  // namespace tamsovar
