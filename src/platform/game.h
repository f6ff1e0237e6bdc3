// The game: owns the state record, the world of instances, the random source, the content
// and the platform services, and runs the frame. Tests build a fresh one for every case.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/canvas.h"
#include "platform/game_record.h"
#include "platform/ini_store.h"
#include "platform/input.h"
#include "platform/notices.h"
#include "platform/observer.h"
#include "platform/presentation.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/text_dialog.h"
#include "platform/world.h"

namespace tamsovar {

constexpr double room_width = 480, room_height = 800;
constexpr int frames_per_second = 60;

struct platform_services {
  audio_service* audio = nullptr;
  ads_extension* ads = nullptr;
  link_opener* links = nullptr;
  clipboard_service* clipboard = nullptr;  // none where the platform has no clipboard
};

// A room is a name and what stands in it when it is entered.
using room_builder = std::function<void(game&)>;

class game {
  record_ptr record_;  // first: every kind made later holds on to it

 public:
  game(const asset_store& assets, platform_services services, const std::filesystem::path& save_dir);
  ~game();

  // The pieces every kind reaches. The record is the game's (state/store.h).
  store_record& store;
  random_source rng;
  const asset_store& assets;
  audio_service& audio;
  ads_extension& ads;
  link_opener& links;
  clipboard_service* clipboard;  // null where the platform has none
  text_dialog text_input;
  ini_store storage;
  notice_board notices;
  world instances;
  canvas screen;
  // The presentation layer over the rules, when one is installed (the game's own, unless
  // --no-feel); tests and the lab run without one unless they ask for it.
  std::unique_ptr<presentation> feel;
  // What a counter of the record shows on screen (the record's value without a layer).
  double shown(presentation::counter c, double actual) const { return feel ? feel->shown(c, actual) : actual; }

  // Rooms, by name.
  void add_room(std::string name, room_builder build);
  bool has_room(const std::string& name) const { return rooms_.count(name) > 0; }
  std::vector<std::string> room_names() const;  // every room, in name order
  // Enters a room at the end of the frame (at once when no frame is running).
  void room_goto(const std::string& name);
  const std::string& room() const { return room_; }

  // When set, the frame waits for the save writer before it reports its outcome and draws:
  // the last frame of a headless run shows what became of its saves.
  bool wait_for_saves = false;

  // The seed the game-start sequence gives the random source (the clock, or --seed).
  uint64_t start_seed = 1;

  // Whoever listens to the career (the balance lab); null in ordinary play.
  play_observer* observer = nullptr;
  void note_gems(std::string_view source, double gems) {
    if (observer) observer->gems_in(source, gems);
  }
  void note_bought(std::string_view what, std::string_view currency, double price) {
    if (observer) observer->bought(what, currency, price);
  }
  void note_hurt(std::string_view by) {
    if (observer) observer->knight_hurt(by);
  }

  // Runs once, after the first room's instances exist (the game-start sequence).
  std::function<void(game&)> on_game_start;
  // Told when the player leaves the game (false) and comes back (true); called once per
  // change, from the input of the frame it happens in.
  std::function<void(game&, bool focused)> on_focus_change;
  bool focused() const { return focused_; }

  // Starts the game in its first room.
  void start(const std::string& first_room);

  // One frame, with the input that arrived before it.
  void frame(const std::vector<input_event>& input = {});
  uint64_t frame_number() const { return frame_; }

  // Convenience for kinds.
  template <class K>
  K* create(double x, double y) {
    return instances.create<K>(x, y);
  }
  double random(double n) { return rng.random(n); }
  bool key_held(std::string_view key) const { return keys_held_.count(std::string(key)) > 0; }
  bool finger_down() const { return finger_.down; }
  double finger_x() const { return finger_.x; }
  double finger_y() const { return finger_.y; }

  // Counts of what drawing produced in the last frame (for tests and benchmarks).
  size_t last_draw_batches() const { return screen.batches().size(); }

 private:
  void deliver_input(const input_event& e);
  void press_at(double x, double y);
  void release_at(double x, double y);
  template <class F>
  void each_live(F&& f);
  template <class F>
  void each_under(double x, double y, F&& f);
  void enter_room(const std::string& name);
  void run_timers();
  void run_steps();
  void run_touches();
  void run_draw();
  void draw_all();
  void take_save_results();

  std::map<std::string, room_builder> rooms_;
  std::string room_;
  std::string pending_room_;
  bool in_frame_ = false;
  uint64_t frame_ = 0;
  struct finger_state {
    bool down = false;
    double x = 0, y = 0;
  } finger_;
  // a press of this frame's input, and a release that came with it, delivered next frame
  bool pressed_this_frame_ = false;
  finger_state latched_release_;
  struct tap_state {
    uint64_t frame = 0;
    double x = -1e9, y = -1e9;
    bool any = false;
  } last_tap_;
  std::set<std::string> keys_held_;
  bool focused_ = true;
  std::vector<std::string> ad_callbacks_;
  std::vector<instance*> order_;
  // the touch phase's scratch, kept between frames to spare allocations
  struct box_entry {
    instance* who;
    double l, t, r, b;
  };
  std::vector<instance*> touchers_;
  std::vector<const kind_info*> touch_targets_;
  std::vector<std::vector<instance*>*> touch_lists_;
  std::vector<uint32_t> hits_;
  std::vector<box_entry> boxes_;
  std::vector<size_t> column_start_, fill_;
  std::vector<uint32_t> column_items_;
  bool save_failing_ = false;
};

template <class K>
K* instance::create(double cx, double cy) {
  return g.create<K>(cx, cy);
}

}  // namespace tamsovar
