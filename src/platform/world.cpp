#include "platform/world.h"

#include <algorithm>
#include <limits>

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
  const size_t bytes = p->pool_bytes_;
  p->~instance();
  w.pool_.give_back(p, bytes);
}

void world::adopt(instance_ptr p, bool may_touch) {
  p->id = next_id_++;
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
      if (d < best_d || (d == best_d && best && p->id < best->id)) best = p, best_d = d;
    }
  return best;
}

void world::compact() {
  if (pending_removed_ == 0) return;
  pending_removed_ = 0;
  for (kind_slot* q : queried_kinds_) q->first_live = nullptr;  // it may be about to go
  const auto gone = [](instance* p) { return p->removed; };
  timed_.erase(std::remove_if(timed_.begin(), timed_.end(), gone), timed_.end());
  touch_candidates_.erase(std::remove_if(touch_candidates_.begin(), touch_candidates_.end(), gone),
                          touch_candidates_.end());
  for (kind_slot* s : exact_kinds_)
    s->exact.erase(std::remove_if(s->exact.begin(), s->exact.end(), [](instance* p) { return p->removed; }),
                   s->exact.end());
  all_.erase(std::remove_if(all_.begin(), all_.end(), [](auto& p) { return p->removed; }), all_.end());
}

void world::clear_room() {
  for (auto& p : all_)
    if (!p->persistent) p->removed = true;
  pending_removed_ = 1;
  compact();
}

void world::clear_all() {
  for (auto& p : all_) p->removed = true;
  pending_removed_ = 1;
  compact();
}

}  // namespace tamsovar
