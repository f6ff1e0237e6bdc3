#include "platform/game.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/numbers.h"

namespace tamsovar {

namespace {
constexpr double grid_cell = 64;
constexpr size_t direct_scan_pairs = 512;  // touchers times boxes below which no grid is built
static_assert(canvas::view_w == room_width && canvas::view_h == room_height, "the canvas culls to the room");
constexpr uint64_t double_tap_frames = 20;
constexpr double double_tap_distance = 32;

}  // namespace

game::game(const asset_store& a, platform_services s, const std::filesystem::path& save_dir)
    : record_(make_record()),
      store(*record_),
      assets(a),
      audio(*s.audio),
      ads(*s.ads),
      links(*s.links),
      clipboard(s.clipboard),
      storage(save_dir),
      instances(*this),
      screen(a) {
  text_input.clipboard = clipboard;
}

game::~game() { instances.clear_all(); }

std::vector<std::string> game::room_names() const {
  std::vector<std::string> names;
  for (const auto& entry : rooms_) names.push_back(entry.first);
  return names;
}

void game::add_room(std::string name, room_builder build) { rooms_[std::move(name)] = std::move(build); }

void game::room_goto(const std::string& name) {
  if (!rooms_.count(name)) throw std::invalid_argument("no room named " + name);
  if (in_frame_) pending_room_ = name;
  else
    enter_room(name);
}

void game::enter_room(const std::string& name) {
  auto it = rooms_.find(name);
  if (it == rooms_.end()) throw std::invalid_argument("no room named " + name);
  instances.clear_room();
  room_ = name;
  it->second(*this);
  each_live([](instance& i) { i.on_room_start(); });
  instances.compact();
}

void game::start(const std::string& first_room) {
  enter_room(first_room);
  if (on_game_start) on_game_start(*this);
  instances.compact();
}

template <class F>
void game::each_live(F&& f) {
  const auto& all = instances.all();
  for (size_t i = 0, n = all.size(); i < n; ++i) {
    instance* p = all[i].get();
    if (!p->removed) f(*p);
  }
}

template <class F>
void game::each_under(double x, double y, F&& f) {
  each_live([&](instance& i) {
    if (i.contains(x, y)) f(i);
  });
}

void game::press_at(double x, double y) {
  finger_ = {true, x, y};
  pressed_this_frame_ = true;
  if (feel) feel->press(*this, x, y);
  each_under(x, y, [](instance& i) { i.on_press(); });
  each_live([](instance& i) { i.on_press_anywhere(); });
  if (last_tap_.any && frame_ - last_tap_.frame <= double_tap_frames &&
      std::hypot(x - last_tap_.x, y - last_tap_.y) <= double_tap_distance) {
    each_under(x, y, [](instance& i) { i.on_double_tap(); });
    last_tap_.any = false;
  } else {
    last_tap_ = {frame_, x, y, true};
  }
}

void game::release_at(double x, double y) {
  finger_.down = false;
  each_under(x, y, [](instance& i) { i.on_release(); });
  each_live([](instance& i) { i.on_release_anywhere(); });
}

void game::deliver_input(const input_event& e) {
  using t = input_event::type;
  switch (e.kind) {
    case t::down:
      if (ads.covering()) return ads.press(e.x, e.y);
      if (text_input.active()) return text_input.press(e.x, e.y);
      press_at(e.x, e.y);
      break;
    case t::up:
      if (!finger_.down) return;  // the press went to an overlay
      // A quick click can press and release within one frame: the tap is held through this
      // frame and let go at the start of the next, so everything that reads the finger in its
      // step, or acts while it is held, takes it like any other tap.
      if (pressed_this_frame_) {
        latched_release_ = {true, e.x, e.y};
        return;
      }
      release_at(e.x, e.y);
      break;
    case t::move: finger_.x = e.x, finger_.y = e.y; break;
    case t::key_down:
      keys_held_.insert(e.key);
      if (ads.covering() && e.key == "Escape") return ads.dismiss();
      if (text_input.active()) return text_input.key(e.key);
      each_live([&](instance& i) { i.on_key_down(e.key); });
      break;
    case t::key_up:
      keys_held_.erase(e.key);
      each_live([&](instance& i) { i.on_key_up(e.key); });
      break;
    case t::text_typed: text_input.type(e.text); break;
    case t::text_reply: text_input.answer(e.ok, e.text); break;
    case t::focus_lost:
    case t::focus_gained: {
      const bool now = e.kind == t::focus_gained;
      if (now == focused_) return;
      focused_ = now;
      if (on_focus_change) on_focus_change(*this, now);
      break;
    }
  }
  instances.compact();
}

void game::run_timers() { instances.run_timers(); }

void game::run_steps() {
  // By index: what a step makes joins the list (and may move it) but steps from the next frame.
  const auto& all = instances.all();
  for (size_t at = 0, n = all.size(); at < n; ++at) {
    instance& i = *all[at];
    if (i.removed) continue;
    i.on_step();
    // A still frame (a face, a layer) is told by its own field, before its sprite is read:
    // image_speed is 0 or -0 when its bits but the sign are all clear.
    if (i.removed || (bits_of(i.image_speed) << 1) == 0) continue;
    const sprite_asset* s = i.sprite_index;
    if (!s || s->speed == 0) continue;
    const double frames = s->frame_count();
    const double f = i.image_index + s->speed * i.image_speed;
    i.image_index = f;
    if (!(f >= frames || f < 0)) continue;
    // Past the last frame by less than a round (nearly always): fmod's answer is f - frames,
    // which is exact there (f and frames are within a factor of two of each other).
    if (f >= frames && f < frames + frames) {
      i.image_index = f - frames;
    } else {
      i.image_index = std::fmod(f, frames);
      if (i.image_index < 0) i.image_index += frames;
    }
    i.on_animation_end();
  }
}

void game::run_touches() {
  // Which kinds anyone wants to touch this frame; only those go into the grid.
  auto& targets = touch_targets_;
  targets.clear();
  touchers_.clear();
  // Only a class with touch_kinds() of its own can want any (a battle's thousands of enemies
  // have none), so only those instances are asked: the same ones, in the same order.
  for (instance* i : instances.touch_candidates()) {
    if (i->removed) continue;
    auto kinds = i->touch_kinds();
    if (kinds.empty()) continue;
    touchers_.push_back(i);
    for (auto* k : kinds)
      if (std::find(targets.begin(), targets.end(), k) == targets.end()) targets.push_back(k);
  }
  if (touchers_.empty()) return;
  auto& lists = touch_lists_;
  lists.clear();
  for (auto* k : targets)
    for (auto* l : instances.lists_of(*k))
      if (std::find(lists.begin(), lists.end(), l) == lists.end()) lists.push_back(l);
  boxes_.clear();
  double min_x = 1e300, max_x = -1e300;
  for (auto* l : lists)
    for (instance* i : *l) {
      double bl, bt, br, bb;
      if (i->removed || !i->bbox(bl, bt, br, bb)) continue;
      boxes_.push_back({i, bl, bt, br, bb});
      min_x = std::min(min_x, bl);
      max_x = std::max(max_x, br);
    }
  if (boxes_.empty()) return;
  // A few touchers among a few boxes (a battle's frame: the blade and an orb or two among the
  // wave) look at every box; many among many go through the grid. Both find the same boxes.
  const bool scan_all = touchers_.size() * boxes_.size() <= direct_scan_pairs;
  double cell = grid_cell;
  int columns = 1;
  auto col = [&](double v) { return std::clamp(static_cast<int>((v - min_x) / cell), 0, columns - 1); };
  if (!scan_all) {
    // The battlefield is a wide strip, so the grid is one row of columns, filled by a counting
    // sort: two passes over the targets, no hashing, no per-cell allocation.
    while ((max_x - min_x) / cell > 1 << 16) cell *= 2;
    columns = static_cast<int>((max_x - min_x) / cell) + 1;
    column_start_.assign(static_cast<size_t>(columns) + 1, 0);
    for (auto& b : boxes_)
      for (int c = col(b.l); c <= col(b.r); ++c) ++column_start_[c + 1];
    for (int c = 0; c < columns; ++c) column_start_[c + 1] += column_start_[c];
    column_items_.resize(column_start_[columns]);
    fill_.assign(column_start_.begin(), column_start_.end() - 1);
    for (size_t n = 0; n < boxes_.size(); ++n)
      for (int c = col(boxes_[n].l); c <= col(boxes_[n].r); ++c)
        column_items_[fill_[c]++] = static_cast<uint32_t>(n);
  }

  auto& hits = hits_;
  for (instance* a : touchers_) {
    if (a->removed) continue;
    double l, t, r, b;
    if (!a->bbox(l, t, r, b) || r < min_x || l > max_x) continue;
    hits.clear();
    const auto overlaps = [&](const box_entry& o) { return o.l < r && l < o.r && o.t < b && t < o.b && o.who != a; };
    if (scan_all) {
      for (size_t n = 0; n < boxes_.size(); ++n)
        if (overlaps(boxes_[n])) hits.push_back(static_cast<uint32_t>(n));
    } else {
      for (int c = col(l); c <= col(r); ++c)
        for (size_t k = column_start_[c]; k < column_start_[c + 1]; ++k)
          if (overlaps(boxes_[column_items_[k]])) hits.push_back(column_items_[k]);
    }
    std::sort(hits.begin(), hits.end(),
              [&](uint32_t p, uint32_t q) { return boxes_[p].who->id < boxes_[q].who->id; });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    const auto kinds = a->touch_kinds();
    for (uint32_t h : hits) {
      instance* other = boxes_[h].who;
      if (a->removed) break;
      if (other->removed) continue;
      bool match = false;
      for (auto* k : kinds) match = match || other->kind->is_a(*k);
      if (!match) continue;
      // both may have moved in an earlier touch of this frame
      double l2, t2, r2, b2, al, at, ar, ab;
      if (!other->bbox(l2, t2, r2, b2) || !a->bbox(al, at, ar, ab)) continue;
      if (al < r2 && l2 < ar && at < b2 && t2 < ab) a->on_touch(*other);
    }
  }
}

void game::run_draw() {
  screen.clear();
  if (screen.enabled) draw_all();  // headless runs without a screen draw nothing, every frame
}

void game::draw_all() {
  order_.clear();
  each_live([&](instance& i) {
    if (i.visible) order_.push_back(&i);
  });
  std::stable_sort(order_.begin(), order_.end(), [](instance* a, instance* b) { return a->depth > b->depth; });
  for (instance* i : order_)
    if (!i->removed) i->on_draw(screen);
  for (instance* i : order_)
    if (!i->removed) i->on_draw_late(screen);
  if (feel) {
    feel->draw(*this, screen);
    double dx = 0, dy = 0;
    feel->offset(dx, dy);
    if (dx != 0 || dy != 0) screen.translate(dx, dy);
  }
  ads.draw(screen);
  notices.draw(screen);
  text_input.draw(screen);
}

void game::take_save_results() {
  // The writer may finish on its own thread: the frame collects what it has reported.
  if (!storage.writer().has_results()) return;
  for (const write_result& r : storage.writer().take_results()) {
    if (!r.ok) {
      notices.show("Could not save (" + r.error + "): trying again at the next save.");
      save_failing_ = true;
    } else if (save_failing_) {
      notices.show("Saved again.");
      save_failing_ = false;
    }
  }
}

void game::frame(const std::vector<input_event>& input) {
  in_frame_ = true;
  pressed_this_frame_ = false;
  if (latched_release_.down) {
    latched_release_.down = false;
    if (finger_.down) release_at(latched_release_.x, latched_release_.y);
    instances.compact();
  }
  for (const auto& e : input) deliver_input(e);
  ad_callbacks_.clear();
  ads.poll(ad_callbacks_);
  for (auto& kind : ad_callbacks_) {
    async_event e;
    e.kind = async_event::type::ad;
    e.ad_kind = kind;
    each_live([&](instance& i) { i.on_async(e); });
  }
  if (text_input.has_replies())
    for (auto& reply : text_input.take_replies()) each_live([&](instance& i) { i.on_async(reply); });
  // A phone leaves the game while an advertisement fills its screen: the world stands still
  // under it, so nothing can befall the Knight where the player cannot see.
  if (!ads.covering()) {
    if (finger_.down && !text_input.active()) each_under(finger_.x, finger_.y, [](instance& i) { i.on_hold(); });
    instances.compact();
    run_timers();
    instances.compact();
    run_steps();
    instances.compact();
    run_touches();
  }
  instances.compact();
  if (feel) feel->step(*this);
  if (wait_for_saves) storage.writer().flush();
  take_save_results();
  notices.step();
  run_draw();
  instances.compact();
  audio.advance(1.0 / frames_per_second);
  in_frame_ = false;
  ++frame_;
  if (!pending_room_.empty()) {
    const std::string next = std::move(pending_room_);
    pending_room_.clear();
    enter_room(next);
  }
}

}  // namespace tamsovar
