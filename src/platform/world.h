// The instances of the current room, in creation order, with queries by kind that include
// descendants. Creation runs the create event at once; removal marks an instance, which then
// takes no further events and is dropped at the end of the phase.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/instance.h"
#include "platform/instance_pool.h"

namespace tamsovar {

class game;

namespace detail {
// The game an instance is being constructed for (instances reach the game and the store
// through references set in their constructor). One per thread: games may run side by side.
extern thread_local game* constructing;
}  // namespace detail

// Ends an instance the world owns and gives its block back to the world's pool.
struct instance_release {
  void operator()(instance* p) const;
};
using instance_ptr = std::unique_ptr<instance, instance_release>;

class world {
 public:
  explicit world(game& g) : g_(g) {}

  template <class K>
  K* create(double x, double y) {
    return create_as<K>(K::kind_def, x, y);
  }
  // Creates an instance of class K that is of kind k (a row of a table of kinds).
  template <class K>
  K* create_as(const kind_info& k, double x, double y) {
    static_assert(alignof(K) <= instance_pool::line);
    void* block = pool_.take(sizeof(K));
    game* prev = detail::constructing;
    detail::constructing = &g_;
    K* p;
    try {
      p = new (block) K();
    } catch (...) {
      detail::constructing = prev;
      pool_.give_back(block, sizeof(K));
      throw;
    }
    detail::constructing = prev;
    p->pool_bytes_ = sizeof(K);
    instance_ptr owned(p);
    p->kind = &k;
    p->x = p->xstart = x;
    p->y = p->ystart = y;
    adopt(std::move(owned), may_touch<K>());
    p->on_create();
    return p;
  }

  // Every live (not removed) instance of kind k or a descendant, in creation order.
  template <class F>
  void for_each(const kind_info& k, F&& f) {
    const auto& lists = lists_for(k);
    if (lists.size() == 1) {
      auto& v = *lists[0];
      for (size_t i = 0, n = v.size(); i < n; ++i)
        if (!v[i]->removed) f(*v[i]);
      return;
    }
    // Several exact lists: their instances in creation order, merged once and kept until an
    // instance is made or dropped (a battle's frames mostly make none). A walk inside a walk
    // of the same kind merges into a list of its own, so neither disturbs the other.
    kind_slot& slot = queried_slot(k);
    if (slot.walking) {
      std::vector<instance*> local;
      gather(k, local);
      for (auto* p : local)
        if (!p->removed) f(*p);
      return;
    }
    if (slot.merged_at != changes_ + 1) {
      gather(k, slot.merged);
      slot.merged_at = changes_ + 1;
    }
    struct walk_guard {
      kind_slot& s;
      ~walk_guard() { s.walking = false; }
    } guard{slot};
    slot.walking = true;
    // by index: what f makes does not join this walk (nor does it touch the merged list)
    const auto& v = slot.merged;
    for (size_t i = 0, n = v.size(); i < n; ++i)
      if (!v[i]->removed) f(*v[i]);
  }
  template <class K, class F>
  void for_each(F&& f) {
    for_each(K::kind_def, [&](instance& i) { f(static_cast<K&>(i)); });
  }

  // The live instance of kind k (or a descendant) made first. Asked many times a frame
  // (the effects, drops and chests ask for the stage controller in their steps): one exact
  // list, the common case, is scanned here.
  // The answer is kept until that instance is removed: any instance made later comes after it.
  // None found is kept too, until an instance is made: removal cannot bring one back.
  instance* first(const kind_info& k) {
    kind_slot& slot = queried_slot(k);
    if (slot.first_live && !slot.first_live->removed) return slot.first_live;
    if (slot.none_at == made_ + 1) return nullptr;
    slot.first_live = first_of(slot.lists);
    if (!slot.first_live) slot.none_at = made_ + 1;
    return slot.first_live;
  }
  template <class K>
  K* first() {
    return static_cast<K*>(first(K::kind_def));
  }
  // How many compactions have dropped instances: a pointer to a live instance taken at the
  // same count still points at it (its memory is only given back when a compaction drops it).
  uint64_t drops() const { return drops_; }
  // How many instances have been made so far.
  uint64_t made() const { return made_; }
  // How many instances have been made or dropped so far: a list of live instances taken at
  // the same count still holds every one of them, in the same order.
  uint64_t changes() const { return changes_; }
  int count(const kind_info& k);
  template <class K>
  int count() {
    return count(K::kind_def);
  }
  template <class K>
  bool exists() {
    return first(K::kind_def) != nullptr;
  }
  instance* nearest(const kind_info& k, double x, double y);
  template <class K>
  K* nearest(double x, double y) {
    return static_cast<K*>(nearest(K::kind_def, x, y));
  }
  // The exact-kind lists (creation order, removed ones included until compaction) of every
  // kind that is k or descends from it.
  const std::vector<std::vector<instance*>*>& lists_of(const kind_info& k) { return lists_for(k); }

  // The instances whose class has touch_kinds() of its own, creation order (removed ones still
  // listed until the phase ends): only they can want touches, so the touch phase asks only them.
  const std::vector<instance*>& touch_candidates() const { return touch_candidates_; }

  // All instances, creation order (removed ones still listed until the phase ends).
  const std::vector<instance_ptr>& all() const { return all_; }
  size_t size() const { return all_.size(); }

  void note_removed(instance* i) { removed_.push_back(i); }

  // The timer phase: fires the timers due, in creation order and, within an instance, timer
  // order, as a walk over every running timer would. A timer set during the phase counts in it
  // when the walk has yet to reach it: on an instance listed before the phase began and made
  // after the one firing, or a later timer of the firing one; any other waits for the next.
  void run_timers();
  // For timer_bank: an access through the non-const operator[], a value and a write.
  void timer_touched(instance& i);
  double timer_value(const instance& i, size_t n) const;
  void timer_set(instance& i, size_t n, double v);
  // Its running timers keep the values they have now and run no further (it was removed).
  void timers_stop(instance& i);
  // Drops removed instances. Called by the frame at the end of every phase, which mostly
  // removed none: that is told here, without a call.
  void compact() {
    if (!removed_.empty() || sweep_all_) drop_removed();
  }
  // Ends every instance that is not persistent.
  void clear_room();
  void clear_all();

 private:
  // What the world keeps for one kind, found by the kind's serial.
  struct kind_slot {
    const kind_info* kind = nullptr;
    std::vector<instance*> exact;                // instances of exactly this kind, creation order
    bool has_exact = false;                      // listed in exact_kinds_
    bool queried = false;                        // listed in queried_kinds_, and lists is kept up to date
    std::vector<std::vector<instance*>*> lists;  // when queried: the exact lists of k and its descendants
    instance* first_live = nullptr;  // when queried: the first live one, if known (compact() forgets it)
    uint64_t none_at = 0;            // made_ + 1 when none was live at that count of instances made
    std::vector<instance*> merged;   // when queried with several lists: their instances by id
    uint64_t merged_at = 0;          // changes_ + 1 when merged was gathered; stale after any change
    bool walking = false;            // a for_each is walking merged
  };

  // Whether class K declares touch_kinds() itself or inherits an override: the member found
  // by name is then another class's than instance's.
  template <class K>
  static constexpr bool may_touch() {
    return !std::is_same_v<decltype(&K::touch_kinds), std::span<const kind_info* const> (instance::*)() const>;
  }
  void adopt(instance_ptr p, bool may_touch);
  void drop_removed();
  // Every query asks this, many times a frame: an index into a vector, no hashing.
  kind_slot& queried_slot(const kind_info& k) {
    const uint32_t s = k.serial();
    if (s < slots_.size())
      if (kind_slot* slot = slots_[s].get(); slot && slot->queried) return *slot;
    return first_query(k);
  }
  const std::vector<std::vector<instance*>*>& lists_for(const kind_info& k) { return queried_slot(k).lists; }
  kind_slot& first_query(const kind_info& k);
  static instance* first_of(const std::vector<std::vector<instance*>*>& lists);
  kind_slot& slot_of(const kind_info& k);
  void gather(const kind_info& k, std::vector<instance*>& out);

  friend struct instance_release;
  game& g_;
  instance_pool pool_;  // before all_: the instances go first
  // The timer phase's records of when running timers started, by timer_bank::times_ - 1, and
  // those no one holds (before all_ too: an instance gives its record back when it goes).
  struct timer_times {
    std::array<uint64_t, 12> first, due;  // the phase that counts a timer first, and its last
  };
  std::vector<timer_times> times_;
  std::vector<uint32_t> free_times_;
  std::vector<instance_ptr> all_;
  uint64_t next_id_ = 1;
  std::vector<instance*> removed_;  // by remove() since the last compaction
  bool sweep_all_ = false;          // marked without remove() (a room ends): compact() reads everything
  // by kind serial; a slot never moves once made, so the lists it holds stay where they are
  std::vector<std::unique_ptr<kind_slot>> slots_;
  std::vector<kind_slot*> exact_kinds_;    // kinds that have had instances, first seen first
  std::vector<kind_slot*> queried_kinds_;  // kinds that have been asked for
  uint64_t made_ = 0;                      // instances made so far
  uint64_t changes_ = 0;                   // instances made or dropped so far (compactions that dropped any)
  uint64_t drops_ = 0;                     // compactions that dropped any
  // The timer phase. A running timer's value is what it was set to less the phases that have
  // counted it since: its record in times_ says from which phase on, so the value is worked
  // out on reading (exactly: below 2^53 every count is an exact subtraction). due_ is a heap
  // of (phase, id, timer), the earliest on top; an entry is stale once its timer is set
  // again, stopped or fired (the record names another phase then, or the timer runs no more).
  struct timer_due {
    uint64_t phase;
    uint64_t id;
    uint32_t n;
    instance* who;
  };
  // The heap's order: the earliest phase on top, then creation order, then timer order.
  static bool later_due(const timer_due& a, const timer_due& b);
  void release_times(timer_bank& b);
  void check_timers_later(instance& i);
  void drop_stale_timers();
  std::vector<timer_due> due_;
  size_t stale_due_ = 0;                // entries of due_ known to be stale
  std::vector<instance*> timer_check_;  // touched or fired since the last phase ended
  uint64_t phases_ = 0;                 // timer phases begun
  bool in_phase_ = false;
  uint64_t firing_id_ = 0;  // in a phase: the timer whose event runs
  size_t firing_n_ = 0;
  std::vector<instance*> touch_candidates_;
};

}  // namespace tamsovar
