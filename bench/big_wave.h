// A battle room holding one of the heaviest waves the game can bring (a late area under
// hundreds of lure charges), for the benchmarks of the spawn frame and of steady frames.
#pragma once

#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "battlefield/wave_gen.h"
#include "platform/game.h"
#include "platform/headless/headless.h"
#include "rooms.h"
#include "state/store.h"

namespace tamsovar::bench {

inline const asset_store& content() {
  static const asset_store* a = [] {
    auto* s = new asset_store;
    std::vector<asset_error> faults;
    load_assets(*s, TAMSOVAR_ASSET_DIR, faults);
    return s;
  }();
  return *a;
}

struct wave_setup {
  const char* area;
  double stage, lures, enemy_base_level;
  uint64_t seed;
};

struct big_wave {
  headless_platform platform;
  std::unique_ptr<game> g;
  explicit big_wave(const wave_setup& w) {
    const auto dir = std::filesystem::temp_directory_path() / "tamsovar-bench";
    std::filesystem::create_directories(dir);
    g = std::make_unique<game>(content(), platform.services(), dir);
    g->start_seed = w.seed;
    g->screen.enabled = false;
    install_game(*g);
    g->start(first_room);  // the game-start sequence resets the record: set it up after
    auto& s = g->store;
    s.current_area = w.area;
    s.current_stage = w.stage;
    s.enemy_base_level = w.enemy_base_level;
    s.active_lures = w.lures;
    s.hp = s.maxhp = 1e12;  // the Knight outlasts the measurement
    g->room_goto("rm_maingame");
  }
  // Steps to the frame before the wave comes.
  void to_spawn() {
    for (int i = 0; i < 149; ++i) g->frame();
  }
  // The spawn frame with every lure answered, past max_wave_enemies if asked. Call right
  // after to_spawn().
  void spawn_frame() {
    waveGen* w = g->instances.first<waveGen>();
    if (w) {
      w->alarm[0] = -1;  // the frame's own spawn would stop at the cap
      w->spawn(std::numeric_limits<double>::infinity());
    }
    g->frame();
  }
};

}  // namespace tamsovar::bench
