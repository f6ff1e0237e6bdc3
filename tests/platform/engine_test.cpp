// The engine contract: creation, removal, timers, rooms, queries, touches and input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

#include "test_support.h"

namespace tamsovar {
namespace {

using testing::test_game;

// A log every test kind writes to, so the order of events can be checked.
std::vector<std::string>* event_log = nullptr;
void note(const std::string& s) {
  if (event_log) event_log->push_back(s);
}

class probe : public instance {
  TAMSOVAR_KIND(probe, instance)
 public:
  std::string tag;
  int steps = 0;
  void on_create() override { note("create"); }
  void on_step() override {
    ++steps;
    note("step " + tag);
  }
  void on_timer(int n) override { note("timer " + std::to_string(n) + " " + tag); }
};

class probe_child : public probe {
  TAMSOVAR_KIND(probe_child, probe)
};

class box : public instance {
  TAMSOVAR_KIND(box, instance)
 public:
  box() { set_mask(0, 0, 10, 10); }
  int presses = 0, holds = 0, releases = 0, anywhere = 0, doubles = 0;
  void on_press() override { ++presses; }
  void on_hold() override { ++holds; }
  void on_release() override { ++releases; }
  void on_release_anywhere() override { ++anywhere; }
  void on_double_tap() override { ++doubles; }
};

class sweeper : public instance {
  TAMSOVAR_KIND(sweeper, instance)
 public:
  sweeper() { set_mask(0, 0, 40, 40); }
  std::vector<uint64_t> touched;
  std::span<const kind_info* const> touch_kinds() const override {
    static const kind_info* const kinds[] = {&box::kind_def};
    return kinds;
  }
  void on_touch(instance& other) override { touched.push_back(other.id); }
};

// Touches through its parent's touch_kinds().
class sweeper_child : public sweeper {
  TAMSOVAR_KIND(sweeper_child, sweeper)
};

// Wants touches only while switched on (as a blade does only while it swings).
class switched_sweeper : public instance {
  TAMSOVAR_KIND(switched_sweeper, instance)
 public:
  switched_sweeper() { set_mask(0, 0, 40, 40); }
  bool on = false;
  int touches = 0;
  std::span<const kind_info* const> touch_kinds() const override {
    static const kind_info* const kinds[] = {&box::kind_def};
    if (on) return kinds;
    return {};
  }
  void on_touch(instance&) override { ++touches; }
};

// Makes a sweeper in its first step: it joins the touch phase of the same frame.
class sweeper_maker : public instance {
  TAMSOVAR_KIND(sweeper_maker, instance)
 public:
  sweeper_child* made = nullptr;
  void on_step() override {
    if (!made) made = create<sweeper_child>(x, y);
  }
};

class remover : public instance {
  TAMSOVAR_KIND(remover, instance)
 public:
  probe* victim = nullptr;
  void on_step() override {
    victim->remove();
    // created during the step phase: it joins from the next phase on
    create<probe>(0, 0)->tag = "late";
  }
};

class goer : public instance {
  TAMSOVAR_KIND(goer, instance)
 public:
  void on_step() override { g.room_goto("rm_b"); }
};

// Its timer arms an older instance again and makes a new one with a timer.
class armer : public instance {
  TAMSOVAR_KIND(armer, instance)
 public:
  probe* older = nullptr;
  void on_timer(int) override {
    note("timer armer");
    older->alarm[2] = 1;
    auto* n = create<probe>(0, 0);
    n->tag = "new";
    n->alarm[0] = 1;
  }
};

struct engine : ::testing::Test {
  std::vector<std::string> log;
  test_game tg;
  void SetUp() override {
    event_log = &log;
    tg->add_room("rm_a", [](game&) {});
    tg->add_room("rm_b", [](game& g) { g.create<probe>(0, 0)->tag = "from_b"; });
    tg->start("rm_a");
  }
  void TearDown() override { event_log = nullptr; }
};

TEST_F(engine, creation_runs_create_at_once_and_steps_in_creation_order) {
  auto* a = tg->create<probe>(1, 2);
  EXPECT_EQ(log, std::vector<std::string>{"create"});
  a->tag = "a";
  tg->create<probe>(0, 0)->tag = "b";
  EXPECT_EQ(a->x, 1);
  EXPECT_EQ(a->ystart, 2);
  log.clear();
  tg.run(1);
  EXPECT_EQ(log, (std::vector<std::string>{"step a", "step b"}));
}

TEST_F(engine, removed_instance_takes_no_more_events_and_goes_at_phase_end) {
  auto* r = tg->create<remover>(0, 0);
  auto* v = tg->create<probe>(0, 0);
  v->tag = "victim";
  r->victim = v;
  log.clear();
  tg.run(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "step victim"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "step late"), 0);
  EXPECT_EQ(tg->instances.count<probe>(), 1);
  EXPECT_EQ(tg->instances.size(), 2u);
}

// A few removed among thousands are found by id, not by reading everyone: every list must
// still hold exactly the live ones, in creation order, and queries must agree.
TEST_F(engine, removing_a_few_among_thousands_keeps_every_list_in_creation_order) {
  std::vector<instance*> live;
  for (int i = 0; i < 3000; ++i) {
    instance* p = i % 3 == 0   ? static_cast<instance*>(tg->create<probe>(i, 0))
                  : i % 3 == 1 ? static_cast<instance*>(tg->create<probe_child>(i, 0))
                               : static_cast<instance*>(tg->create<box>(i, 0));
    live.push_back(p);
  }
  tg.run(1);
  const auto check = [&] {
    std::vector<instance*> all;
    for (auto& p : tg->instances.all()) all.push_back(p.get());
    EXPECT_EQ(all, live);
    std::vector<instance*> probes;
    tg->instances.for_each<probe>([&](probe& p) { probes.push_back(&p); });
    std::vector<instance*> expected;
    for (auto* p : live)
      if (p->is<probe>()) expected.push_back(p);
    EXPECT_EQ(probes, expected);
    EXPECT_EQ(tg->instances.count<box>(), static_cast<int>(live.size() - expected.size()));
  };
  // the first, the last, neighbours and one of each kind
  for (size_t at : {2999u, 0u, 1u, 2u, 1500u, 1501u, 777u}) live[at]->remove();
  std::vector<instance*> kept;
  for (auto* p : live)
    if (!p->removed) kept.push_back(p);
  live = kept;
  tg.run(1);
  check();
  EXPECT_EQ(tg->instances.first<probe>(), live[0]);
  auto* next_to_gap = tg->instances.nearest<instance>(1500, 0);  // 1500 and 1501 are gone
  ASSERT_NE(next_to_gap, nullptr);
  EXPECT_EQ(next_to_gap->x, 1499);
  // many at once
  for (size_t at = 0; at < live.size(); at += 2) live[at]->remove();
  kept.clear();
  for (auto* p : live)
    if (!p->removed) kept.push_back(p);
  live = kept;
  tg.run(1);
  check();
}

// Counts the rounds of its animation.
class spinner : public instance {
  TAMSOVAR_KIND(spinner, instance)
 public:
  int ends = 0;
  void on_animation_end() override { ++ends; }
};

// After the step the frame moves on by the sprite's speed times the instance's; past either
// end it comes back into the sprite as fmod says, to the last bit, and the round ends once.
TEST_F(engine, an_animation_wraps_into_its_sprite_as_fmod_does_and_ends_once) {
  sprite_asset four;
  four.frames.resize(4);
  sprite_asset still = four;
  still.speed = 0;
  struct row {
    double speed, image_speed, from;
    const sprite_asset* sprite;
  } rows[] = {
      {0.3, 1, 3.9, &four},      // just past the last frame
      {1, 1, 3, &four},          // onto the end exactly
      {0.2, 1, 2.9, &four},      // not there yet
      {1, 9.5, 0.25, &four},     // more than a round in one step
      {1, 1, 1e17, &four},       // far beyond, set by hand
      {0.25, -1, 0.125, &four},  // backwards past the first
      {1, 0, 7, &four},          // a still instance keeps a frame put out of range
      {1, 1, 7, &still},         // so does a still sprite
      {1, 1, 7, nullptr},        // and no sprite
  };
  for (const auto& r : rows) {
    four.speed = r.speed;
    auto* p = tg->create<spinner>(0, 0);
    p->sprite_index = r.sprite;
    p->image_speed = r.image_speed;
    p->image_index = r.from;
    tg.run(1);
    double expected = r.from;
    bool ends = false;
    if (r.image_speed != 0 && r.sprite && r.sprite->speed != 0) {
      expected = r.from + r.speed * r.image_speed;
      if (expected >= 4 || expected < 0) {
        expected = std::fmod(expected, 4);
        if (expected < 0) expected += 4;
        ends = true;
      }
    }
    EXPECT_EQ(p->image_index, expected) << r.from << " + " << r.speed << " * " << r.image_speed;
    EXPECT_EQ(p->ends, ends ? 1 : 0) << r.from;
    p->remove();
  }
}

TEST_F(engine, timers_fire_once_after_their_frames_in_timer_order) {
  auto* p = tg->create<probe>(0, 0);
  p->tag = "p";
  p->alarm[3] = 2;
  p->alarm[1] = 2;
  p->alarm[0] = 0;  // zero never fires
  log.clear();
  tg.run(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "timer 1 p"), 0);
  tg.run(1);
  std::vector<std::string> timers;
  for (auto& s : log)
    if (s.rfind("timer", 0) == 0) timers.push_back(s);
  EXPECT_EQ(timers, (std::vector<std::string>{"timer 1 p", "timer 3 p"}));
  tg.run(5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "timer 1 p"), 1);
  // timers come before the step in a frame
  EXPECT_LT(std::find(log.begin(), log.end(), "timer 1 p") - log.begin(),
            std::find(log.begin() + 1, log.end(), "step p") - log.begin() + 1);
}

TEST_F(engine, timers_armed_by_a_timer_wait_a_frame_then_go_in_creation_order) {
  auto* older = tg->create<probe>(0, 0);
  older->tag = "older";
  older->alarm[0] = 1;  // fires at once and leaves the timer list
  auto* a = tg->create<armer>(0, 0);
  a->older = older;
  a->alarm[0] = 2;
  auto* late = tg->create<probe>(0, 0);
  late->tag = "late";
  late->alarm[0] = 3;
  const auto timers_of_a_frame = [&] {
    log.clear();
    tg.run(1);
    std::vector<std::string> timers;
    for (auto& s : log)
      if (s.rfind("timer", 0) == 0) timers.push_back(s);
    return timers;
  };
  EXPECT_EQ(timers_of_a_frame(), std::vector<std::string>{"timer 0 older"});
  EXPECT_EQ(timers_of_a_frame(), std::vector<std::string>{"timer armer"});
  EXPECT_EQ(timers_of_a_frame(), (std::vector<std::string>{"timer 2 older", "timer 0 late", "timer 0 new"}));
}

// Whatever a test gives it to do when a timer fires.
class timer_hook : public instance {
  TAMSOVAR_KIND(timer_hook, instance)
 public:
  std::function<void(int)> fire;
  void on_timer(int n) override {
    if (fire) fire(n);
  }
};

// A timer stopped by a later instance's timer event, after the phase passed it, leaves the
// list at the phase's end as one that ran out does: set again in the next frame by an earlier
// instance, it waits a frame like any newly set timer.
TEST_F(engine, a_timer_stopped_behind_the_walk_waits_a_frame_when_set_again) {
  auto* restarter = tg->create<timer_hook>(0, 0);
  auto* target = tg->create<probe>(0, 0);
  auto* stopper = tg->create<timer_hook>(0, 0);
  target->tag = "target";
  target->alarm[0] = 10;
  stopper->alarm[0] = 1;
  stopper->alarm[1] = 100;  // keeps it listed with a timer running
  stopper->fire = [&](int n) {
    if (n == 0) target->alarm[0] = -1;
  };
  restarter->alarm[0] = 2;
  restarter->fire = [&](int n) {
    if (n == 0) target->alarm[0] = 1;
  };
  std::vector<uint64_t> fired;
  for (uint64_t f = 1; f <= 4; ++f) {
    log.clear();
    tg.run(1);
    if (std::find(log.begin(), log.end(), "timer 0 target") != log.end()) fired.push_back(f);
  }
  EXPECT_EQ(fired, std::vector<uint64_t>{3});
}

// What the timer phase is to do, told the plain way: every frame it walks the instances
// listed when it began, in creation order, and counts each running timer of theirs down by
// one, in timer order, firing it at 0. Any access lists an instance; it leaves at the end of
// a phase in which it has no timer above 0.
struct timer_walk_model {
  struct one {
    std::array<double, 12> t;
    bool listed = false, removed = false;
  };
  std::vector<one> all;
  std::function<void(size_t, int)> fire;
  void touch(size_t i) { all[i].listed = true; }
  void phase() {
    std::vector<size_t> walk;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].listed) walk.push_back(i);
    for (size_t i : walk)
      for (int n = 0; n < 12 && !all[i].removed; ++n) {
        double& t = all[i].t[static_cast<size_t>(n)];
        if (!(t > 0)) continue;
        t -= 1;
        if (t <= 0) {
          t = -1;
          fire(i, n);
        }
      }
    for (auto& o : all)
      if (o.listed && (o.removed || std::none_of(o.t.begin(), o.t.end(), [](double t) { return t > 0; })))
        o.listed = false;
  }
};

// Sets, reads, removes and makes whatever its script says when a timer fires.
class scripted_timers : public instance {
  TAMSOVAR_KIND(scripted_timers, instance)
 public:
  size_t index = 0;
  std::function<void(size_t, int)> fire, step;
  void on_timer(int n) override { fire(index, n); }
  void on_step() override {
    if (step) step(index, -1);
  }
};

// The same random script played by the game and by the plain walk: timers set ahead of the
// walk and behind it, on the firing instance and others, to fractions, 0, below and NaN, read
// while they run, by instances made and removed meanwhile. Every fire and every value read
// must agree, frame by frame.
TEST_F(engine, timers_fire_and_read_as_a_walk_over_every_running_timer_would) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    std::vector<scripted_timers*> real;
    timer_walk_model model;
    std::vector<std::string> real_log, model_log;
    const double values[] = {-1, 0, 0.25, 0.5, 1, 1, 1.5, 2, 2, 3, 3.75, 7, 12.5, std::nan("")};
    // one script, drawn the same in both: it acts on (game or model) through the callbacks
    struct script {
      random_source rng;
      size_t pick(size_t n) { return static_cast<size_t>(rng.random(static_cast<double>(n))); }
    };
    script real_draw{random_source(seed)}, model_draw{random_source(seed)};
    std::vector<size_t> real_live, model_live;
    uint64_t frame = 0;
    const auto act = [&](script& d, std::vector<size_t>& live, std::vector<std::string>& out, size_t who, int n,
                         const std::function<void(size_t, size_t, double)>& set,
                         const std::function<double(size_t, size_t)>& read,
                         const std::function<void(size_t)>& remove, const std::function<size_t()>& make) {
      out.push_back(std::to_string(frame) + (n < 0 ? " step " : " fire ") + std::to_string(who) + " " +
                    std::to_string(n));
      for (size_t k = d.pick(4); k > 0 && !live.empty(); --k) {
        const size_t target = live[d.pick(live.size())];
        const size_t t = d.pick(12);
        const double r = d.rng.random(1);
        if (r < 0.6) {
          set(target, t, values[d.pick(std::size(values))]);
        } else if (r < 0.9) {
          char text[64];
          std::snprintf(text, sizeof text, " read %zu %zu %a", target, t, read(target, t));
          out.push_back(text);
        } else if (r < 0.95 && live.size() > 4 && target != 0) {  // the first keeps acting
          live.erase(std::find(live.begin(), live.end(), target));
          remove(target);
        } else {
          live.push_back(make());
        }
      }
    };
    std::function<void(size_t, int)> real_fire = [&](size_t who, int n) {
      act(
          real_draw, real_live, real_log, who, n, [&](size_t i, size_t t, double v) { real[i]->alarm[t] = v; },
          [&](size_t i, size_t t) { return static_cast<double>(real[i]->alarm[t]); },
          [&](size_t i) { real[i]->remove(); },
          [&] {
            auto* p = tg->create<scripted_timers>(0, 0);
            p->index = real.size();
            p->fire = real_fire;
            real.push_back(p);
            return p->index;
          });
    };
    model.fire = [&](size_t who, int n) {
      act(
          model_draw, model_live, model_log, who, n,
          [&](size_t i, size_t t, double v) {
            model.touch(i);
            model.all[i].t[t] = v;
          },
          [&](size_t i, size_t t) {
            model.touch(i);
            return model.all[i].t[t];
          },
          [&](size_t i) { model.all[i].removed = true; },
          [&] {
            model.all.push_back({});
            model.all.back().t.fill(-1);
            return model.all.size() - 1;
          });
    };
    for (size_t i = 0; i < 8; ++i) {
      auto* p = tg->create<scripted_timers>(0, 0);
      p->index = i;
      p->fire = real_fire;
      real.push_back(p);
      real_live.push_back(i);
      model.all.push_back({});
      model.all.back().t.fill(-1);
      model_live.push_back(i);
    }
    // the first one also acts in its step, between the phases
    real[0]->step = real_fire;
    for (size_t i = 0; i < 8; ++i) {
      real[i]->alarm[i] = static_cast<double>(i + 1);
      model.touch(i);
      model.all[i].t[i] = static_cast<double>(i + 1);
    }
    for (frame = 0; frame < 400; ++frame) {
      tg.run(1);
      model.phase();
      model.fire(0, -1);
      if (real_log != model_log) break;
    }
    ASSERT_EQ(real_log, model_log) << "seed " << seed;
    const auto lines_with = [&](const char* what) {
      return std::count_if(real_log.begin(), real_log.end(), [&](auto& l) { return l.find(what) != l.npos; });
    };
    EXPECT_GT(lines_with(" fire "), 200);
    EXPECT_GT(lines_with(" read "), 200);
    for (size_t i : real_live) real[i]->remove();
    tg.run(1);
  }
}

// Removed, an instance's timers stop where they stand and never fire: a later instance firing
// in the same phase reads what they had, and a room change drops the ones it ends while a
// persistent instance's timer runs on to its frame.
TEST_F(engine, timers_of_the_removed_stop_where_they_stand_and_a_persistent_ones_run_on) {
  auto* remover_of = tg->create<timer_hook>(0, 0);
  auto* victim = tg->create<probe>(0, 0);
  auto* reader = tg->create<timer_hook>(0, 0);
  auto* keeper = tg->create<probe>(0, 0);
  victim->tag = "victim";
  keeper->tag = "keeper";
  keeper->persistent = true;
  victim->alarm[0] = 5;
  victim->alarm[1] = 3;
  keeper->alarm[2] = 6;
  remover_of->alarm[0] = 3;
  reader->alarm[0] = 3;
  remover_of->fire = [&](int) { victim->remove(); };
  double seen0 = 0, seen1 = 0;
  reader->fire = [&](int) {
    seen0 = victim->alarm[0];
    seen1 = victim->alarm[1];
    tg->room_goto("rm_b");
  };
  log.clear();
  tg.run(3);
  EXPECT_EQ(seen0, 3);  // counted in two phases, not in the third, which passed it removed
  EXPECT_EQ(seen1, 1);  // and it would have run out in that third one
  EXPECT_EQ(std::count(log.begin(), log.end(), "timer 1 victim"), 0);
  EXPECT_EQ(tg->room(), "rm_b");
  tg.run(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "timer 2 keeper"), 0);
  tg.run(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "timer 2 keeper"), 1);
}

// A timer counts down by whole frames however large it is: from 2^53 on, a count of one may
// round as the subtraction does, and a timer so large never runs out.
TEST_F(engine, large_and_odd_timer_values_count_as_repeated_subtraction_does) {
  const double values[] = {0x1p53, 0x1p53 + 2, 0x1p53 + 6, 0x1p54, 0x1p52 + 0.5, 1e300, HUGE_VAL, 2.75, 0.001};
  std::vector<probe*> made;
  for (double v : values) {
    auto* p = tg->create<probe>(0, 0);
    p->alarm[0] = v;
    made.push_back(p);
  }
  for (int frame = 1; frame <= 4; ++frame) {
    tg.run(1);
    for (size_t k = 0; k < made.size(); ++k) {
      double expected = values[k];
      for (int c = 0; c < frame && expected > 0; ++c) expected = expected - 1 > 0 ? expected - 1 : -1;
      EXPECT_EQ(static_cast<double>(made[k]->alarm[0]), expected) << values[k] << " after " << frame;
    }
  }
}

TEST_F(engine, room_change_waits_for_frame_end_and_keeps_persistent) {
  auto* keep = tg->create<probe>(0, 0);
  keep->persistent = true;
  keep->tag = "keep";
  tg->create<goer>(0, 0);
  tg->create<probe>(0, 0)->tag = "gone";
  log.clear();
  tg.run(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "step gone"), 1);  // the frame finished first
  EXPECT_EQ(tg->room(), "rm_b");
  EXPECT_EQ(tg->instances.count<probe>(), 2);  // keep + the one rm_b made
  EXPECT_EQ(tg->instances.count(instance::kind_def), 2);
  EXPECT_THROW(tg->room_goto("rm_nowhere"), std::invalid_argument);
}

TEST_F(engine, queries_include_descendants) {
  tg->create<probe>(100, 0);
  auto* c = tg->create<probe_child>(10, 0);
  tg->create<box>(0, 0);
  EXPECT_EQ(tg->instances.count<probe>(), 2);
  EXPECT_EQ(tg->instances.count<probe_child>(), 1);
  EXPECT_EQ(tg->instances.nearest<probe>(0, 0), c);
  EXPECT_TRUE(c->is<probe>());
  EXPECT_FALSE(tg->instances.first<box>()->is<probe>());
  int seen = 0;
  tg->instances.for_each<probe>([&](probe&) { ++seen; });
  EXPECT_EQ(seen, 2);
  c->remove();
  EXPECT_EQ(tg->instances.count<probe>(), 1);  // removed ones drop out of queries at once
  EXPECT_FALSE(tg->instances.exists<probe_child>());
  // a kind first created after it was queried is still found under its parent
  tg->create<probe_child>(0, 0);
  EXPECT_EQ(tg->instances.count<probe>(), 2);
}

// The world keeps its answers between queries (the first of a kind, none, the creation order
// of several kinds' lists): each must follow every instance made, removed and dropped, also
// from inside a walk of the same kind.
TEST_F(engine, kept_answers_follow_every_make_removal_and_drop) {
  auto& w = tg->instances;
  const auto truth = [&] {
    std::vector<instance*> v;
    for (const auto& p : w.all())
      if (!p->removed && p->is<probe>()) v.push_back(p.get());
    return v;
  };
  const auto walked = [&] {
    std::vector<instance*> v;
    w.for_each<probe>([&](probe& p) { v.push_back(&p); });
    return v;
  };
  const auto check = [&](const char* when) {
    const auto t = truth();
    EXPECT_EQ(walked(), t) << when;
    EXPECT_EQ(w.first<probe>(), t.empty() ? nullptr : t.front()) << when;
  };
  check("none yet");
  check("none, asked again");
  auto* c1 = tg->create<probe_child>(0, 0);
  check("a child made after none was found");
  auto* p1 = tg->create<probe>(0, 0);
  tg->create<box>(0, 0);
  auto* c2 = tg->create<probe_child>(0, 0);
  check("two lists");
  c1->remove();
  check("the first removed");
  tg.run(1);
  check("and dropped");
  p1->remove();
  c2->remove();
  tg.run(1);
  check("all dropped");
  tg->create<probe>(0, 0);
  tg->create<probe_child>(0, 0);
  check("made again");
  // a walk that makes and removes: what it makes waits, a walk inside it sees the moment's
  std::vector<size_t> inner;
  int outer = 0;
  w.for_each<probe>([&](probe& p) {
    ++outer;
    tg->create<probe_child>(0, 0);
    p.remove();
    inner.push_back(walked().size());
    EXPECT_EQ(walked(), truth());
  });
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(inner, (std::vector<size_t>{2, 2}));
  check("after the walk");
  tg.run(1);
  check("after its frame");
}

// Rows of a table of kinds (one class, told apart by their kind), met for the first time by
// two games at once on two threads: each world finds its own instances by kind, and the
// first of a kind is the earliest live one whichever row's list holds it.
#if defined(__SANITIZE_ADDRESS__)
#define TAMSOVAR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMSOVAR_TEST_ASAN 1
#endif
#endif

// The world's pool puts every instance on a cache line of its own start, whatever its size,
// and a removed instance's block serves again: at once, or under AddressSanitizer only after
// many others, so that reading a removed instance is reported.
TEST_F(engine, instances_start_on_a_cache_line_and_removed_blocks_serve_again) {
  std::vector<instance*> made;
  for (int i = 0; i < 100; ++i) {
    made.push_back(tg->create<probe>(0, 0));
    made.push_back(tg->create<box>(0, 0));
    made.push_back(tg->create<sweeper_child>(0, 0));
  }
  for (auto* p : made) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
  for (auto* p : made) p->remove();
  tg.run(1);
  auto* again = tg->create<probe>(0, 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(again) % 64, 0u);
  const bool reused = std::find(made.begin(), made.end(), again) != made.end();
#ifdef TAMSOVAR_TEST_ASAN
  EXPECT_FALSE(reused);
#else
  EXPECT_TRUE(reused);
#endif
  EXPECT_EQ(tg->instances.count<probe>(), 1);
}

#ifdef TAMSOVAR_TEST_ASAN
TEST(instance_pool_death, reading_a_removed_instance_after_its_phase_is_reported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        test_game t;
        t->add_room("rm_a", [](game&) {});
        t->start("rm_a");
        auto* p = t->create<probe>(0, 0);
        p->remove();
        t.run(1);
        // the process dies on the next line, before t would remove its scratch folder
        std::filesystem::remove_all(t.dir.path);
        volatile double x = p->x;
        (void)x;
      },
      "use-after-poison");
}
#endif

TEST(kind_queries, two_worlds_on_two_threads_meet_new_kinds_at_once) {
  static const kind_info rows[] = {
      {"row_a", &probe::kind_def}, {"row_b", &probe::kind_def}, {"row_c", &probe_child::kind_def}};
  auto play = [](int flip, bool& ok) {
    test_game t;
    t->add_room("rm_rows", [](game&) {});
    t->start("rm_rows");
    auto& w = t->instances;
    ok = w.first<probe>() == nullptr;  // asked before any row exists
    auto* a = w.create_as<probe>(rows[flip], 0, 0);
    auto* b = w.create_as<probe>(rows[1 - flip], 5, 0);
    auto* c = w.create_as<probe>(rows[2], 9, 0);
    ok = ok && w.count<probe>() == 3 && w.count(rows[2]) == 1 && w.count<probe_child>() == 1;
    ok = ok && w.count(rows[0]) == 1 && w.count(rows[1]) == 1 && w.first<probe>() == a;
    a->remove();
    auto* a2 = w.create_as<probe>(rows[flip], 0, 0);  // a later one in the first row's list
    ok = ok && w.first<probe>() == b && w.nearest<probe>(0, 0) == a2 && w.nearest<probe>(10, 0) == c;
    t.run(1);
    ok = ok && w.count<probe>() == 3 && w.first(rows[flip]) == a2;
  };
  bool ok0 = false, ok1 = false;
  std::thread one(play, 0, std::ref(ok0)), two(play, 1, std::ref(ok1));
  one.join();
  two.join();
  EXPECT_TRUE(ok0);
  EXPECT_TRUE(ok1);
}

TEST_F(engine, touches_find_exactly_the_overlapping_among_thousands) {
  tg.g->rng.set_seed(7);
  std::vector<box*> boxes;
  for (int i = 0; i < 4000; ++i) boxes.push_back(tg->create<box>(tg->random(2000), tg->random(800)));
  auto* s = tg->create<sweeper>(500, 300);
  tg.run(1);
  std::vector<uint64_t> expected;
  for (auto* b : boxes)
    if (b->x < 540 && b->x + 10 > 500 && b->y < 340 && b->y + 10 > 300) expected.push_back(b->id);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(s->touched, expected);
}

// Only the kinds with touch_kinds() of their own are asked each frame: one that inherits it,
// one that switches it on later and one made during the step phase must all still touch.
TEST_F(engine, touches_reach_inherited_switched_and_newly_made_touchers) {
  auto* target = tg->create<box>(10, 10);
  auto* child = tg->create<sweeper_child>(0, 0);
  auto* sw = tg->create<switched_sweeper>(0, 0);
  auto* maker = tg->create<sweeper_maker>(5, 5);
  for (int i = 0; i < 300; ++i) tg->create<probe>(1000 + i, 0);  // many that never touch
  tg.run(1);
  ASSERT_NE(maker->made, nullptr);
  EXPECT_EQ(child->touched, std::vector<uint64_t>{target->id});
  EXPECT_EQ(maker->made->touched, std::vector<uint64_t>{target->id});
  EXPECT_EQ(sw->touches, 0);
  sw->on = true;
  tg.run(1);
  EXPECT_EQ(sw->touches, 1);
  EXPECT_EQ(child->touched.size(), 2u);
  child->remove();
  sw->on = false;
  tg.run(1);
  EXPECT_EQ(sw->touches, 1);
  EXPECT_EQ(maker->made->touched.size(), 3u);
}

// A box that touches boxes (the others of its kind too) and shoves each one it touches on.
class shover : public box {
  TAMSOVAR_KIND(shover, box)
 public:
  std::vector<std::string>* out = nullptr;
  std::span<const kind_info* const> touch_kinds() const override {
    static const kind_info* const kinds[] = {&box::kind_def};
    return kinds;
  }
  void on_touch(instance& other) override {
    out->push_back(std::to_string(id) + ">" + std::to_string(other.id));
    other.x += 7;
  }
};

// A few touchers among a few boxes are matched box by box, many among thousands through the
// grid: the same touches come out, in the same order, with the boxes shoved by earlier ones
// looked at again where they now stand.
TEST_F(engine, touches_come_out_the_same_among_a_few_and_among_thousands) {
  const auto play = [&](int far_boxes) {
    test_game fresh;
    fresh->add_room("rm", [](game&) {});
    fresh->start("rm");
    std::vector<std::string> out;
    for (int i = 0; i < 9; ++i) {  // made in turns: the lists of the two kinds interleave by id
      if (i % 3 == 0) fresh->create<shover>(i * 3, 0)->out = &out;
      else
        fresh->create<box>(i * 4, (i % 2) * 6);
    }
    for (int i = 0; i < far_boxes; ++i) fresh->create<box>(5000 + i * 3, 0);
    for (int f = 0; f < 4; ++f) {
      fresh.run(1);
      out.push_back("|");
    }
    return out;
  };
  const auto few = play(0);
  EXPECT_GT(std::count_if(few.begin(), few.end(), [](auto& s) { return s != "|"; }), 10);
  EXPECT_EQ(few, play(3000));
}

TEST_F(engine, input_reaches_instances_under_the_finger) {
  auto* b = tg->create<box>(100, 100);
  auto* other = tg->create<box>(300, 300);
  input_event down{input_event::type::down, 105, 105, {}, false, {}};
  input_event up = down;
  up.kind = input_event::type::up;
  tg->frame({down});
  tg->frame();
  tg->frame();
  tg->frame({up});
  EXPECT_EQ(b->presses, 1);
  EXPECT_EQ(b->holds, 3);  // the frame of the press and the two held after it
  EXPECT_EQ(b->releases, 1);
  EXPECT_EQ(other->presses, 0);
  EXPECT_EQ(other->anywhere, 1);
  tg.run(30);
  tg.tap(105, 105);
  EXPECT_EQ(b->doubles, 0);  // the press before this one was long ago
  tg.tap(106, 104);
  EXPECT_EQ(b->doubles, 1);
}

// A quick trackpad click can bring its press and release within one frame: the tap is held
// through that frame and let go at the start of the next, so whatever reads the finger in its
// step or acts on a held press sees an ordinary tap.
TEST_F(engine, a_press_and_release_in_one_frame_is_a_tap_held_for_that_frame) {
  auto* b = tg->create<box>(100, 100);
  input_event down{input_event::type::down, 105, 105, {}, false, {}};
  input_event up = down;
  up.kind = input_event::type::up;
  tg->frame({down, up});
  EXPECT_TRUE(tg->finger_down());
  EXPECT_EQ(b->presses, 1);
  EXPECT_EQ(b->holds, 1);
  EXPECT_EQ(b->releases, 0);
  tg->frame();
  EXPECT_FALSE(tg->finger_down());
  EXPECT_EQ(b->holds, 1);
  EXPECT_EQ(b->releases, 1);
  EXPECT_EQ(b->anywhere, 1);
  // the next frame's own press comes after the latched release
  tg->frame({down, up});
  tg->frame({down});
  EXPECT_EQ(b->presses, 3);
  EXPECT_EQ(b->releases, 2);
  EXPECT_TRUE(tg->finger_down());
}

TEST_F(engine, same_seed_same_rolls) {
  random_source a(42), b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.random(100), b.random(100));
  for (int i = 0; i < 1000; ++i) {
    const double v = a.random(3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
  }
}

}  // namespace
}  // namespace tamsovar
