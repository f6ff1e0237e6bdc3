#include "platform/world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>

#include "platform/game.h"

namespace tamsovar {

namespace detail {
thread_local game* constructing = nullptr;
}

world::kind_slot& world::slot_of(const kind_info& k) {
  const uint32_t s = k.serial();
  if (s >= slots_.size()) slots_.resize(s + 1);
  auto& slot = slots_[s];
  if (!slot) {
    slot = std::make_unique<kind_slot>();
    slot->kind = &k;
  }
  return *slot;
}

void instance_release::operator()(instance* p) const {
  world& w = p->g.instances;
  w.release_times(p->alarm);
  const size_t bytes = p->pool_bytes_;
  p->~instance();
  w.pool_.give_back(p, bytes);
}

void world::adopt(instance_ptr p, bool may_touch) {
  p->id = next_id_++;
  ++made_, ++changes_;
  kind_slot& s = slot_of(*p->kind);
  if (!s.has_exact) {
    // a kind seen for the first time joins the lists of every kind it descends from
    s.has_exact = true;
    exact_kinds_.push_back(&s);
    for (kind_slot* q : queried_kinds_)
      if (s.kind->is_a(*q->kind)) q->lists.push_back(&s.exact);
  }
  s.exact.push_back(p.get());
  if (may_touch) touch_candidates_.push_back(p.get());
  all_.push_back(std::move(p));
}

world::kind_slot& world::first_query(const kind_info& k) {
  kind_slot& q = slot_of(k);
  if (!q.queried) {
    q.queried = true;
    queried_kinds_.push_back(&q);
    for (kind_slot* e : exact_kinds_)
      if (e->kind->is_a(k)) q.lists.push_back(&e->exact);
  }
  return q;
}

void world::gather(const kind_info& k, std::vector<instance*>& out) {
  out.clear();
  for (auto* list : lists_for(k)) out.insert(out.end(), list->begin(), list->end());
  std::sort(out.begin(), out.end(), [](instance* a, instance* b) { return a->id < b->id; });
}

instance* world::first_of(const std::vector<std::vector<instance*>*>& lists) {
  if (lists.size() == 1) {
    for (instance* p : *lists[0])
      if (!p->removed) return p;
    return nullptr;
  }
  instance* best = nullptr;
  for (auto* list : lists)
    for (auto* p : *list)
      if (!p->removed) {
        if (!best || p->id < best->id) best = p;
        break;
      }
  return best;
}

int world::count(const kind_info& k) {
  int n = 0;
  for (auto* list : lists_for(k))
    for (auto* p : *list) n += !p->removed;
  return n;
}

instance* world::nearest(const kind_info& k, double x, double y) {
  instance* best = nullptr;
  double best_d = std::numeric_limits<double>::infinity();
  for (auto* list : lists_for(k))
    for (auto* p : *list) {
      if (p->removed) continue;
      const double d = (p->x - x) * (p->x - x) + (p->y - y) * (p->y - y);
      // the lists are walked kind by kind: of equal distances the one made first wins
      if (d <= best_d && (d < best_d || (best && p->id < best->id))) best = p, best_d = d;
    }
  return best;
}

namespace {

// Counting down from 2^53 on, a subtraction of 1 may round: the phase's way is kept here.
constexpr double exact_counts = 0x1p53;

// What a timer set to v reads after k counts of one (v above 0, not yet run out).
double counted_down(double v, uint64_t k) {
  if (v < exact_counts || std::isinf(v)) return v - static_cast<double>(k);
  // From 2^53 on the count rounds to even and soon stands still: one count at a time until
  // it does, or until it is below 2^53 again.
  for (; k > 0; --k) {
    const double next = v - 1;
    if (next == v) break;
    v = next;
    if (v < exact_counts) return v - static_cast<double>(k - 1);
  }
  return v;
}

}  // namespace

bool world::later_due(const timer_due& a, const timer_due& b) {
  if (a.phase != b.phase) return a.phase > b.phase;
  if (a.id != b.id) return a.id > b.id;
  return a.n > b.n;
}

void world::check_timers_later(instance& i) {
  if (i.alarm.to_check_) return;
  i.alarm.to_check_ = true;
  timer_check_.push_back(&i);
}

void world::timer_touched(instance& i) {
  auto& b = i.alarm;
  if (b.listed_ == timer_bank::unlisted) b.listed_ = in_phase_ ? timer_bank::joined_in_phase : timer_bank::listed;
  check_timers_later(i);
}

void world::release_times(timer_bank& b) {
  if (!b.times_) return;
  free_times_.push_back(b.times_ - 1);
  b.times_ = 0;
}

double world::timer_value(const instance& i, size_t n) const {
  const auto& b = i.alarm;
  if (!(b.running_ >> n & 1u)) return b.t_[n];
  const uint64_t first = times_[b.times_ - 1].first[n];
  // the phases ended since it started, and the one running if it has passed this timer
  uint64_t counts = 0;
  if (!in_phase_) {
    if (phases_ >= first) counts = phases_ - first + 1;
  } else if (phases_ >= first) {
    counts = phases_ - first;
    if (i.id < firing_id_ || (i.id == firing_id_ && n < firing_n_)) ++counts;
  }
  return counted_down(b.t_[n], counts);
}

void world::timer_set(instance& i, size_t n, double v) {
  auto& b = i.alarm;
  const auto bit = static_cast<uint16_t>(1u << n);
  if (b.running_ & bit) ++stale_due_;
  b.t_[n] = v;
  if (!(v > 0)) {  // 0, below or NaN: it stands
    b.running_ &= static_cast<uint16_t>(~bit);
    return;
  }
  // The phase that counts it first: the next, or this one when its walk has yet to reach it.
  uint64_t first = phases_ + 1;
  if (in_phase_ && b.listed_ == timer_bank::listed && (i.id > firing_id_ || (i.id == firing_id_ && n > firing_n_)))
    first = phases_;
  if (!b.times_) {
    if (free_times_.empty()) {
      times_.emplace_back();
      b.times_ = static_cast<uint32_t>(times_.size());
    } else {
      b.times_ = free_times_.back() + 1;
      free_times_.pop_back();
    }
  }
  auto& t = times_[b.times_ - 1];
  t.first[n] = first;
  b.running_ |= bit;
  if (v < exact_counts) {
    // it runs out at the count that takes it to 0 or below: ceil(v) counts (v below 2^53, so
    // the whole part is exact and compares exactly)
    uint64_t counts = static_cast<uint64_t>(v);
    if (static_cast<double>(counts) < v) ++counts;
    t.due[n] = first + counts - 1;
    due_.push_back({t.due[n], i.id, static_cast<uint32_t>(n), &i});
    std::push_heap(due_.begin(), due_.end(), later_due);
    if (stale_due_ > 64 && stale_due_ * 2 > due_.size()) drop_stale_timers();
  } else {
    t.due[n] = std::numeric_limits<uint64_t>::max();  // 2^53 phases and more: it never runs out
  }
}

void world::timers_stop(instance& i) {
  auto& b = i.alarm;
  for (unsigned rest = b.running_; rest; rest &= rest - 1) {
    const auto n = static_cast<size_t>(std::countr_zero(rest));
    b.t_[n] = timer_value(i, n);
    ++stale_due_;
  }
  b.running_ = 0;
}

void world::drop_stale_timers() {
  due_.erase(std::remove_if(due_.begin(), due_.end(),
                            [&](const timer_due& d) {
                              const auto& b = d.who->alarm;
                              return !(b.running_ >> d.n & 1u) || times_[b.times_ - 1].due[d.n] != d.phase;
                            }),
             due_.end());
  std::make_heap(due_.begin(), due_.end(), later_due);
  stale_due_ = 0;
}

void world::run_timers() {
  ++phases_;
  in_phase_ = true;
  struct phase_end {
    bool& on;
    ~phase_end() { on = false; }
  } end{in_phase_};
  while (!due_.empty() && due_.front().phase == phases_) {
    std::pop_heap(due_.begin(), due_.end(), later_due);
    const timer_due d = due_.back();
    due_.pop_back();
    instance& i = *d.who;
    auto& b = i.alarm;
    const auto bit = static_cast<uint16_t>(1u << d.n);
    if (i.removed || !(b.running_ & bit) || times_[b.times_ - 1].due[d.n] != phases_) {
      if (stale_due_) --stale_due_;
      continue;
    }
    b.running_ &= static_cast<uint16_t>(~bit);  // before the event, which may start it again
    b.t_[d.n] = -1;
    check_timers_later(i);
    firing_id_ = i.id;
    firing_n_ = d.n;
    i.on_timer(static_cast<int>(d.n));
  }
  in_phase_ = false;
  // Those touched or fired since the last phase ended leave the phase's list when no timer
  // of theirs runs; those that joined during this one are listed from now on.
  for (instance* i : timer_check_) {
    auto& b = i->alarm;
    b.to_check_ = false;
    if (b.listed_ == timer_bank::unlisted) continue;
    if (i->removed || b.running_ == 0) {
      b.listed_ = timer_bank::unlisted;
      release_times(b);
    } else {
      b.listed_ = timer_bank::listed;
    }
  }
  timer_check_.clear();
}

namespace {

instance* raw(instance* p) { return p; }
instance* raw(const instance_ptr& p) { return p.get(); }

// Drops the instances `gone` (sorted by id) from v, a list in creation order, finding each by
// halving on the id: only the pointers move, the instances kept are not read. False when one
// of them is not in v (v is then unchanged).
template <class V>
bool drop_by_id(V& v, std::span<instance* const> gone) {
  std::vector<size_t> at;
  at.reserve(gone.size());
  auto from = v.begin();
  for (instance* r : gone) {
    from = std::lower_bound(from, v.end(), r->id, [](const auto& p, uint64_t id) { return raw(p)->id < id; });
    if (from == v.end() || raw(*from) != r) return false;
    at.push_back(static_cast<size_t>(from - v.begin()));
    ++from;
  }
  if (at.empty()) return true;
  auto out = v.begin() + static_cast<std::ptrdiff_t>(at[0]);
  for (size_t n = 0; n < at.size(); ++n) {
    const auto keep_from = v.begin() + static_cast<std::ptrdiff_t>(at[n] + 1);
    const auto keep_to = n + 1 < at.size() ? v.begin() + static_cast<std::ptrdiff_t>(at[n + 1]) : v.end();
    out = std::move(keep_from, keep_to, out);
  }
  v.erase(out, v.end());
  return true;
}

}  // namespace

void world::drop_removed() {
  ++changes_, ++drops_;
  for (kind_slot* q : queried_kinds_) q->first_live = nullptr;  // it may be about to go
  const auto gone = [](instance* p) { return p->removed; };
  timer_check_.erase(std::remove_if(timer_check_.begin(), timer_check_.end(), gone), timer_check_.end());
  if (!due_.empty()) {
    const auto before = due_.size();
    due_.erase(std::remove_if(due_.begin(), due_.end(), [](const timer_due& d) { return d.who->removed; }),
               due_.end());
    if (due_.size() != before) {
      std::make_heap(due_.begin(), due_.end(), later_due);
      stale_due_ = std::min(stale_due_, due_.size());
    }
  }
  touch_candidates_.erase(std::remove_if(touch_candidates_.begin(), touch_candidates_.end(), gone),
                          touch_candidates_.end());
  // A few removed among many (a battle's frame): each is found by its id in the lists it is in,
  // so the thousands kept are not read. Many at once (a room ends): one pass over everything.
  bool found = !sweep_all_ && removed_.size() * 32 <= all_.size();
  if (found) {
    auto& r = removed_;
    std::sort(r.begin(), r.end(), [](instance* a, instance* b) {
      const uint32_t ka = a->kind->serial(), kb = b->kind->serial();
      return ka != kb ? ka < kb : a->id < b->id;
    });
    for (size_t from = 0, to = 0; found && from < r.size(); from = to) {
      while (to < r.size() && r[to]->kind == r[from]->kind) ++to;
      found = drop_by_id(slot_of(*r[from]->kind).exact, std::span(r).subspan(from, to - from));
    }
    std::sort(r.begin(), r.end(), [](instance* a, instance* b) { return a->id < b->id; });
    found = found && drop_by_id(all_, r);
  }
  if (!found) {
    for (kind_slot* s : exact_kinds_)
      s->exact.erase(std::remove_if(s->exact.begin(), s->exact.end(), gone), s->exact.end());
    all_.erase(std::remove_if(all_.begin(), all_.end(), [](auto& p) { return p->removed; }), all_.end());
  }
  removed_.clear();
  sweep_all_ = false;
}

void world::clear_room() {
  for (auto& p : all_)
    if (!p->persistent) p->removed = true;
  sweep_all_ = true;
  compact();
}

void world::clear_all() {
  for (auto& p : all_) p->removed = true;
  sweep_all_ = true;
  compact();
}

}  // namespace tamsovar
