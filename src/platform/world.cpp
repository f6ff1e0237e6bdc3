#include "platform/world.h"

#include <algorithm>
#include <limits>

namespace tamsovar {

namespace detail {
thread_local game* constructing = nullptr;
}

void world::adopt(std::unique_ptr<instance> p) {
  p->id = next_id_++;
  const kind_info* k = p->kind;
  auto [it, fresh] = by_kind_.try_emplace(k);
  if (fresh) {
    // a kind seen for the first time joins the lists of every kind it descends from
    for (auto& [queried, lists] : descendants_)
      if (k->is_a(*queried)) lists.push_back(&it->second);
  }
  it->second.push_back(p.get());
  all_.push_back(std::move(p));
}

const std::vector<std::vector<instance*>*>& world::lists_for(const kind_info& k) {
  auto [it, fresh] = descendants_.try_emplace(&k);
  if (fresh)
    for (auto& [exact, list] : by_kind_)
      if (exact->is_a(k)) it->second.push_back(&list);
  return it->second;
}

void world::gather(const kind_info& k, std::vector<instance*>& out) {
  out.clear();
  for (auto* list : lists_for(k)) out.insert(out.end(), list->begin(), list->end());
  std::sort(out.begin(), out.end(), [](instance* a, instance* b) { return a->id < b->id; });
}

instance* world::first(const kind_info& k) {
  instance* best = nullptr;
  for (auto* list : lists_for(k))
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
  timed_.erase(std::remove_if(timed_.begin(), timed_.end(), [](instance* p) { return p->removed; }), timed_.end());
  for (auto& [k, list] : by_kind_)
    list.erase(std::remove_if(list.begin(), list.end(), [](instance* p) { return p->removed; }), list.end());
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
