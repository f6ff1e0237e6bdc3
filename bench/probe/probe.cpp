// Side-by-side figures for the measured scripts in bench/: the game's peak memory with the
// heaviest wave, headless or in a window, and a bare SDL window with the game's renderer that
// uploads one texture of the atlas's size and presents it at 60 Hz (what the window's share is
// measured against, and what idle menus are compared with).
//
//   tamsovar_probe wave-headless          peak RSS through the 4,000-enemy wave, no window
//   tamsovar_probe wave-window            the same drawn in a window, with the sound on (effects
//                                         rendered, tracks planned, the battle's track playing)
//   tamsovar_probe bare FRAMES [W H]      a bare window, the size of the game's first one,
//                                         presenting one W x H texture
//   tamsovar_probe changes ROOM [pause]   how many frames of a screen show a new picture
//   tamsovar_probe sound                  how soon each track sounds once asked for
//   tamsovar_probe movers ROOM F [pause]  what draws differently in frame F than in F - 1
//   tamsovar_probe redraw ROOM FRAMES [pause] [window]
//                                         pictures drawn again in part match whole ones
// The memory modes print one line: `peak_rss_kb N ...`.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "battlefield/default_enemy.h"
#include "big_wave.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/screen_fit.h"
#include "state/store.h"

namespace {

using namespace tamsovar;

long peak_rss_kb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

const bench::wave_setup dark_lair{"Dark Lair", 100, 331, 0, 3};

void pace(std::chrono::steady_clock::time_point& next) {
  next += std::chrono::microseconds(1000000 / frames_per_second);
  std::this_thread::sleep_until(next);
}

int wave(bool window) {
  auto* assets = new asset_store;  // kept to the end, as the game keeps its own
  assets->keep_pixels = window;
  assets->paint_pages = false;  // as the game: the display composes the pages
  std::vector<asset_error> faults;
  load_assets(*assets, TAMSOVAR_ASSET_DIR, faults);
  std::unique_ptr<sdl_platform> sdl;
  sdl_audio audio;
  headless_platform hp;
  platform_services services = hp.services();
  std::string err;
  if (window) {
    sdl = std::make_unique<sdl_platform>();
    if (!sdl->open(*assets, {}, err)) {
      std::fprintf(stderr, "probe: %s\n", err.c_str());
      return 1;
    }
    if (audio.open(err)) {
      audio.load_later(std::move(assets->scores));
      services.audio = &audio;
    }
  }
  const auto dir = std::filesystem::temp_directory_path() / "tamsovar-probe";
  std::filesystem::create_directories(dir);
  game g(*assets, services, dir);
  g.start_seed = dark_lair.seed;
  g.screen.enabled = window;
  install_game(g);
  g.start(first_room);
  auto& s = g.store;
  s.current_area = dark_lair.area;
  s.current_stage = dark_lair.stage;
  s.active_lures = dark_lair.lures;
  s.hp = s.maxhp = 1e12;
  s.attack_damage = 1;
  g.room_goto("rm_maingame");
  auto next = std::chrono::steady_clock::now();
  std::vector<input_event> events;
  // The wave comes at frame 150; the field is then full for the rest, and in a window every
  // effect is rendered, every track planned and the playing one rendered by the end.
  for (int f = 0; f < 600 || audio.loading(); ++f) {
    if (f == 149)
      if (waveGen* w = g.instances.first<waveGen>()) {
        w->alarm[0] = -1;  // every lure answered, whatever the cap
        w->spawn(std::numeric_limits<double>::infinity());
      }
    g.frame();
    if (sdl) {
      events.clear();
      sdl->poll(events);
      sdl->present(g.screen);
      pace(next);
    }
  }
  std::printf("peak_rss_kb %ld enemies %d held_sound_kb %zu\n", peak_rss_kb(), g.instances.count<default_enemy>(),
              audio.held_samples() * sizeof(int16_t) / 1024);
  std::fflush(stdout);
  std::_Exit(0);  // the figure is out; tearing down the wave proves nothing
}

int bare(int frames, int w, int h) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  // As large as the window the game first opens on this display, so both show as many pixels.
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  int win_w = 0, win_h = 0;
  first_window_size(usable.w, usable.h, win_w, win_h);
  SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win_w, win_h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return 1;
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u);
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
  }
  auto next = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
    if (f + 1 < frames) pace(next);
  }
  std::printf("peak_rss_kb %ld\n", peak_rss_kb());
  std::fflush(stdout);
  std::_Exit(0);
}

// The shipped content with its pixels, kept to the end as the game keeps its own.
asset_store& loaded_content() {
  auto* assets = new asset_store;
  std::vector<asset_error> faults;
  load_assets(*assets, TAMSOVAR_ASSET_DIR, faults);
  return *assets;
}

// A game started in ROOM on the headless services, drawing every frame, its save in a fresh
// folder of the system's temporary one.
struct screen_game {
  headless_platform hp;
  game g;
  screen_game(asset_store& assets, const char* folder, const std::string& room)
      : g(assets, hp.services(), fresh_folder(folder)) {
    g.start_seed = 1;
    g.screen.enabled = true;
    install_game(g);
    g.start(room.c_str());
  }
  static std::filesystem::path fresh_folder(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }
};

// Frame F's input: with PAUSE, a tap on the pause button at frames 90 and 91.
std::vector<input_event> pause_tap(int f, bool pause) {
  std::vector<input_event> in;
  if (pause && (f == 90 || f == 91)) {
    input_event e;
    e.kind = f == 90 ? input_event::type::down : input_event::type::up;
    e.x = 32, e.y = 88;
    in.push_back(e);
  }
  return in;
}

// How many of 600 frames of a screen gather a picture other than the frame before's: those are
// the frames a window draws anew. ROOM: the room to start in; PAUSE: tap the pause button.
int changes(const std::string& room, bool pause) {
  asset_store& assets = loaded_content();
  screen_game run(assets, "tamsovar-probe-changes", room);
  game& g = run.g;
  uint64_t last = 0;
  int changed = 0;
  for (int f = 0; f < 700; ++f) {
    g.frame(pause_tap(f, pause));
    const uint64_t print = g.screen.fingerprint();
    if (f >= 100 && print != last) ++changed;
    last = print;
  }
  std::printf("changed_frames %d of 600\n", changed);
  return 0;
}

// The mixer's first pull from the music channel after a track was asked for.
struct first_pull {
  std::atomic<int64_t> at_ns{0};
  static void take(int, void* stream, int len, void* self) {
    auto* p = static_cast<first_pull*>(self);
    const auto* x = static_cast<const int16_t*>(stream);
    bool heard = false;
    for (int i = 0; i < len / 2 && !heard; ++i) heard = x[i] != 0;
    if (heard && p->at_ns.load() == 0) p->at_ns.store(std::chrono::steady_clock::now().time_since_epoch().count());
  }
};

// Ask-to-sound: the time from play() to the mixer's first pull of a non-silent block of the
// track, on a device ticking every 1024 samples (23 ms), with frames of 60 Hz and their slices
// going on meanwhile. The first track is asked for as the scores arrive (the title's case);
// every other is asked for once the plans are known, one after another, as the game moves on.
int sound() {
  std::vector<asset_error> faults;
  std::vector<synth::score> scores = load_scores(TAMSOVAR_ASSET_DIR, faults);
  std::vector<std::string> tracks;
  for (const synth::score& s : scores)
    if (s.group == audio_group::music) tracks.push_back(s.name);
  std::sort(tracks.begin(), tracks.end());
  std::rotate(tracks.begin(), std::find(tracks.begin(), tracks.end(), "bgm_title"), tracks.end());
  sdl_audio audio;
  std::string err;
  if (!audio.open(err)) {
    std::fprintf(stderr, "probe: %s\n", err.c_str());
    return 1;
  }
  audio.load_later(std::move(scores));
  auto next = std::chrono::steady_clock::now();
  for (size_t t = 0; t < tracks.size(); ++t) {
    if (t == 1)
      while (audio.loading()) {  // the rest of the plans, then the title's samples
        audio.advance(1.0 / frames_per_second);
        pace(next);
      }
    first_pull pull;
    const auto asked = std::chrono::steady_clock::now();
    audio.play(tracks[t], true);
    const auto played = std::chrono::steady_clock::now();
    bool tapped = false;
    int frames = 0;
    for (; frames < 600 && pull.at_ns.load() == 0; ++frames) {
      if (!tapped && Mix_Playing(0)) tapped = Mix_RegisterEffect(0, first_pull::take, nullptr, &pull) != 0;
      audio.advance(1.0 / frames_per_second);
      pace(next);
    }
    const double heard_ms = pull.at_ns.load() ? (pull.at_ns.load() - asked.time_since_epoch().count()) / 1e6 : -1;
    std::printf("track %-15s play() %6.2f ms  sounds after %7.1f ms (%d frames)  held_sound_kb %zu\n",
                tracks[t].c_str(), std::chrono::duration<double, std::milli>(played - asked).count(), heard_ms,
                frames, audio.held_samples() * sizeof(int16_t) / 1024);
  }
  std::printf("peak_rss_kb %ld\n", peak_rss_kb());
  std::fflush(stdout);
  std::_Exit(0);
}

// Which instances draw something different in frame F than in frame F - 1 (one line each:
// kind, position, depth, and its quads then and now): what keeps a screen's picture moving.
int movers(const std::string& room, bool pause, int at) {
  asset_store& assets = loaded_content();
  screen_game run(assets, "tamsovar-probe-movers", room);
  game& g = run.g;
  struct drawn {
    std::string what;
    uint64_t print;
    size_t quads;
  };
  std::vector<drawn> before;
  canvas one(assets);
  for (int f = 0; f <= at; ++f) {
    g.frame(pause_tap(f, pause));
    if (f < at - 1) continue;
    std::vector<drawn> now;
    g.instances.for_each(instance::kind_def, [&](instance& i) {
      if (!i.visible) return;
      one.clear();
      i.on_draw(one);
      i.on_draw_late(one);
      char where[96];
      std::snprintf(where, sizeof where, " at %.2f,%.2f depth %g", i.x, i.y, i.depth);
      now.push_back({std::string(i.kind->name) + where, one.fingerprint(), one.quad_count()});
    });
    if (f == at) {
      for (size_t k = 0; k < now.size(); ++k)
        if (k >= before.size() || before[k].print != now[k].print)
          std::printf("%s quads %zu -> %zu\n", now[k].what.c_str(), k < before.size() ? before[k].quads : 0,
                      now[k].quads);
      if (before.size() != now.size()) std::printf("instances %zu -> %zu\n", before.size(), now.size());
    }
    before = std::move(now);
  }
  return 0;
}

// Draws FRAMES frames of a screen as a window does, each drawn again where it changed only,
// and checks every one against the same picture drawn whole: prints how many frames were shown
// again, drawn in part (with the share of the screen drawn) or drawn whole, and how many
// partly drawn pictures differed from whole ones (it must be none), in how many frames any
// pixel changed at all, and how many pixels were not opaque (none: the window copies the
// picture without blending). WINDOW: a visible window
// at the size a player's first start gets (so the renderer's scale is the screen's); otherwise
// a hidden one.
int redraw(const std::string& room, int frames, bool pause, bool window) {
  asset_store& assets = loaded_content();
  sdl_platform sdl;
  std::string err;
  sdl_platform::options so;
  so.visible = window;
  if (!sdl.open(assets, so, err)) {
    std::fprintf(stderr, "probe: %s\n", err.c_str());
    return 1;
  }
  screen_game run(assets, "tamsovar-probe-redraw", room);
  game& g = run.g;
  kept_picture kept;
  std::vector<screen_box> boxes;
  std::vector<uint32_t> part, whole, before;
  int shown = 0, some = 0, all = 0, wrong = 0, w = 0, h = 0, new_pixels = 0;
  size_t see_through = 0;
  double drawn_share = 0;
  std::vector<input_event> events;
  for (int f = 0; f < frames; ++f) {
    g.frame(pause_tap(f, pause));
    events.clear();
    sdl.poll(events);
    const auto change = kept.compare(g.screen.batches(), boxes);
    kept.keep(g.screen.batches());
    if (f == 0 || change == kept_picture::change::all) {
      ++all;
    } else if (change == kept_picture::change::none) {
      ++shown;
    } else {
      ++some;
      for (const screen_box& b : boxes)
        drawn_share += (b.r - b.l) * (b.b - b.t) / (canvas::view_w * canvas::view_h);
    }
    sdl.present(g.screen);
    if (!sdl.read_pixels(w, h, part)) return 1;
    sdl.redraw_all();
    sdl.present(g.screen);
    if (!sdl.read_pixels(w, h, whole)) return 1;
    for (uint32_t px : whole) see_through += (px >> 24) != 0xff;  // the screen must stay opaque
    new_pixels += f > 0 && whole != before;
    before = whole;
    if (part != whole) {
      ++wrong;
      size_t n = 0;
      for (size_t i = 0; i < part.size(); ++i) n += part[i] != whole[i];
      std::printf("frame %d: %zu pixels differ\n", f, n);
    }
  }
  std::printf(
      "%dx%d: shown again %d, drawn in part %d (%.1f%% of the screen each), drawn whole %d, wrong %d; "
      "pixels changed in %d frames; %zu pixels not opaque\n",
      w, h, shown, some, some ? 100 * drawn_share / some : 0.0, all, wrong, new_pixels, see_through);
  return wrong == 0 && see_through == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "wave-headless") return wave(false);
  if (mode == "wave-window") return wave(true);
  if (mode == "sound") return sound();
  if (mode == "redraw" && argc > 3) {
    auto has = [&](const char* word) {
      for (int i = 4; i < argc; ++i)
        if (std::string(argv[i]) == word) return true;
      return false;
    };
    return redraw(argv[2], std::atoi(argv[3]), has("pause"), has("window"));
  }
  if (mode == "movers" && argc > 3)
    return movers(argv[2], argc > 4 && std::string(argv[4]) == "pause", std::atoi(argv[3]));
  if (mode == "changes" && argc > 2) return changes(argv[2], argc > 3 && std::string(argv[3]) == "pause");
  if (mode == "bare" && argc > 2)
    return bare(std::atoi(argv[2]), argc > 4 ? std::atoi(argv[3]) : 2048, argc > 4 ? std::atoi(argv[4]) : 1665);
  std::fprintf(
      stderr,
      "usage: tamsovar_probe wave-headless | wave-window | sound | changes | movers | redraw | bare FRAMES [W H]\n");
  return 2;
}
