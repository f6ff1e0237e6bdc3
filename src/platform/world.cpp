#include "platform/world.h"

#include <algorithm>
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
  timed_.erase(std::remove_if(timed_.begin(), timed_.end(), gone), timed_.end());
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
