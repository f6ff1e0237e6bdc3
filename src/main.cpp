// The command line: picks the backend, runs the fixed-step loop, replays and records input,
// writes the dump and the shot.
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "content_check.h"
#include "feel/feel.h"
#include "platform/dump.h"
#include "platform/game.h"
#include "platform/headless/headless.h"
#include "platform/house_ads.h"
#include "platform/main_loop.h"
#include "platform/step_clock.h"
#include "platform/synth/load_audio.h"
#include "platform/synth/wav_writer.h"
#include "rooms.h"
#include "state/save_in_use_room.h"
#include "state/save_lock.h"
#include "tunables.h"

#ifdef TAMSOVAR_HAVE_SDL
#include <SDL.h>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#endif
#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#endif

using namespace tamsovar;

namespace {

const char* usage_text =
    "usage: tamsovar [options]\n"
    "  --save-dir DIR      where savegame.ini lives (default: the platform's private folder)\n"
    "  --seed N            seed the random source instead of the clock\n"
    "  --headless          no window, no sound; run as fast as possible\n"
    "  --frames N          stop after N frames\n"
    "  --input FILE        replay timed input\n"
    "  --record FILE       write the input of this session\n"
    "  --dump FILE         at exit, write the state as JSON\n"
    "  --shot FILE         write the last frame as a PNG (works without a display)\n"
    "  --ads MODE          none | house | instant (default house)\n"
    "  --check-data        load and check every asset and every name asked for, then exit\n"
    "  --export-audio DIR  write every sound and music track as DIR/NAME.wav, then exit\n"
    "  --no-feel           without the presentation layer (flying coins, badges, shake ...)\n"
    "  --frame-hashes FILE write a hash of the record and the instances after every frame\n"
    "  --tune FILE         developer: play by the numbers this file overrides (name = value lines)\n"
    "  --list-tunables     the numbers a tune file may set, with defaults and bounds, then exit\n"
    "  --room NAME         start in this room instead of the first one (an unknown name lists them)\n"
    "  --help              show this and exit\n";

struct options {
  std::string save_dir, input, record, dump, shot, export_audio, room, frame_hashes, tune;
  bool headless = false, check_data = false, seeded = false, no_feel = false;
  uint64_t seed = 0;
  long long frames = -1;
  ads_mode ads = ads_mode::house;
};

bool parse_args(int argc, char** argv, options& o, std::string& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        err = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto whole = [&](const std::string& s, long long& out) {
      char* end = nullptr;
      errno = 0;
      out = std::strtoll(s.c_str(), &end, 10);
      if (s.empty() || *end || out < 0 || errno == ERANGE) {
        err = a + " needs a whole number, got '" + s + "'";
        return false;
      }
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--headless") o.headless = true;
    else if (a == "--no-feel")
      o.no_feel = true;
    else if (a == "--frame-hashes") {
      if (!value(o.frame_hashes)) return false;
    } else if (a == "--check-data")
      o.check_data = true;
    else if (a == "--save-dir") {
      if (!value(o.save_dir)) return false;
    } else if (a == "--input") {
      if (!value(o.input)) return false;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
    } else if (a == "--dump") {
      if (!value(o.dump)) return false;
    } else if (a == "--shot") {
      if (!value(o.shot)) return false;
    } else if (a == "--room") {
      if (!value(o.room)) return false;
    } else if (a == "--export-audio") {
      if (!value(o.export_audio)) return false;
    } else if (a == "--tune") {
      if (!value(o.tune)) return false;
    } else if (a == "--list-tunables") {
      std::fputs(list_tunables().c_str(), stdout);
      std::exit(0);
    } else if (a == "--seed") {
      if (!value(v) || !whole(v, n)) return false;
      o.seed = static_cast<uint64_t>(n);
      o.seeded = true;
    } else if (a == "--frames") {
      if (!value(v) || !whole(v, n)) return false;
      o.frames = n;
    } else if (a == "--ads") {
      if (!value(v)) return false;
      if (!parse_ads_mode(v, o.ads)) {
        err = "--ads takes none, house or instant, got '" + v + "'";
        return false;
      }
    } else if (a == "--help" || a == "-h") {
      std::fputs(usage_text, stdout);
      std::exit(0);
    } else {
      err = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

std::filesystem::path default_save_dir() {
#ifdef TAMSOVAR_HAVE_SDL
  if (char* p = SDL_GetPrefPath("tamsovar", "tamsovar")) {
    std::filesystem::path dir(p);
    SDL_free(p);
    return dir;
  }
#endif
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tamsovar";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "tamsovar";
  return "tamsovar-save";
}

// One session of play, however it is driven: the frame count, the scripted and recorded
// input and the step clock. The desktop and the browser tick it at the display's rate;
// headless runs step it as fast as they can.
struct session {
  session(game& game_, input_script& script_, std::ofstream& record_, long long limit_)
      : g(game_), script(script_), record(record_), limit(limit_) {}
  game& g;
  input_script& script;
  std::ofstream& record;
  long long limit;  // below 0: no limit
  bool shot_at_end = false;
  std::ofstream* hashes = nullptr;  // --frame-hashes: one line per frame
  bool window = false;              // a window or a page shows every tick
#ifdef TAMSOVAR_HAVE_SDL
  sdl_platform* sdl = nullptr;
  sdl_audio* audio = nullptr;  // its rendering waits for the first frame shown
#endif
  long long f = 0;
  step_clock clock;
  std::vector<input_event> pending;  // arrived, waiting for the step that takes it

  bool done() const { return limit >= 0 && f >= limit; }

  // The events the next step takes. A release that follows a press in the same batch waits
  // for the step after: a quick tap (one display frame) is then seen held for a frame, as a
  // finger on a phone always is.
  std::vector<input_event> take_for_step() {
    size_t cut = pending.size();
    bool pressed = false;
    for (size_t i = 0; i < pending.size() && cut == pending.size(); ++i) {
      if (pending[i].kind == input_event::type::down) pressed = true;
      else if (pending[i].kind == input_event::type::up && pressed)
        cut = i;
    }
    std::vector<input_event> now(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(cut));
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(cut));
    return now;
  }

  // One step of the game with the input due at it; false once the frame limit is reached.
  bool step_once(bool draw = true) {
    if (done()) return false;
    std::vector<input_event> events = take_for_step();
    if (auto it = script.by_frame.find(static_cast<uint64_t>(f)); it != script.by_frame.end())
      events.insert(events.end(), it->second.begin(), it->second.end());
    if (record)
      for (auto& e : events) write_input_event(record, static_cast<uint64_t>(f), e);
    const bool last = limit >= 0 && f == limit - 1;
    g.screen.enabled = window ? draw || last : last && shot_at_end;
    // a headless run ends on this frame: what the writer says of the saves belongs in it
    g.wait_for_saves = last && !window;
#ifdef __EMSCRIPTEN__
    web_page_before_step(g);
#endif
    g.frame(events);
    if (hashes) *hashes << g.frame_number() << ' ' << std::hex << state_hash(g) << std::dec << '\n';
    ++f;
#ifdef TAMSOVAR_HAVE_SDL
    if (sdl && !window && last) sdl->present(g.screen);
#endif
    return !done();
  }

  // A display tick: gathers input, runs the steps the clock owes (drawing only the last) and
  // shows the result. False once the window closed or the frame limit is reached.
  bool tick(double seconds) {
#ifdef TAMSOVAR_HAVE_SDL
    if (sdl && !sdl->poll(pending)) return false;
#endif
#ifdef __EMSCRIPTEN__
    web_page_poll(g, pending);
#endif
    const int steps = clock.advance(seconds);
    const auto started = std::chrono::steady_clock::now();
    // the step that reaches the frame limit is still shown
    bool more = true;
    for (int i = 0; i < steps && more; ++i) more = step_once(i == steps - 1);
    const double game_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
#ifdef TAMSOVAR_HAVE_SDL
    if (sdl && steps > 0) sdl->present(g.screen);
    if (audio && steps > 0) audio->hold_loading(false);
#endif
#ifdef __EMSCRIPTEN__
    web_page_after_tick(g, steps, game_seconds);  // after the present: the page's first frame is one it shows
#else
    (void)game_seconds;
#endif
    return more;
  }
};

// --check-data: the files parsed (their faults are printed already); then every name the
// tables and a short scripted run ask for. Returns the exit status.
int check_data(const asset_store& assets, const std::filesystem::path& assets_dir, size_t load_faults) {
  const auto missing = check_content(assets, assets_dir.parent_path());
  for (const content_fault& f : missing) {
    if (f.where.empty()) std::fprintf(stderr, "%s\n", f.message.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", f.where.c_str(), f.message.c_str());
  }
  const size_t faults = load_faults + missing.size();
  if (faults > 0) {
    std::fprintf(stderr, "tamsovar: %zu fault(s) in %s\n", faults, assets_dir.string().c_str());
    return 1;
  }
  std::printf(
      "data ok: %zu sprites, %zu sounds and tracks, %zu atlas page(s) from %s; every name the tables and the "
      "rooms ask for exists\n",
      assets.sprites.size(), assets.clips.size(), assets.pages.size(), assets_dir.string().c_str());
  return 0;
}

// Saves are written by a thread of their own, so no frame waits for the disk; the game's end
// waits for the last one.
void start_save_writer(game& g) {
#ifdef __EMSCRIPTEN__
  (void)g;  // a page has no threads: its saves are written at once, into memory, and synced later
#else
  g.storage.writer().set_threaded(true);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  options opt;
  std::string err;
  if (!parse_args(argc, argv, opt, err)) {
    std::fprintf(stderr, "tamsovar: %s\n%s", err.c_str(), usage_text);
    return 2;
  }
  if (!opt.tune.empty()) {
    std::vector<std::string> tune_errors;
    if (!apply_tune_file(opt.tune, tune_errors)) {
      for (auto& e : tune_errors) std::fprintf(stderr, "%s\n", e.c_str());
      return 2;
    }
  }

  asset_store assets;
  std::vector<asset_error> faults;
  const auto assets_dir = find_assets_dir(argv[0]);
  // Pixels only where something is drawn.
  assets.keep_pixels = (!opt.headless || !opt.shot.empty()) && !opt.check_data && opt.export_audio.empty();
  assets.paint_pages = false;  // the display composes the atlas on its way to the GPU
  load_assets(assets, assets_dir, faults);
  if (opt.check_data || !opt.export_audio.empty())
    for (auto& f : faults) std::fprintf(stderr, "%s:%d: %s\n", f.file.c_str(), f.line, f.message.c_str());
  if (opt.check_data) return check_data(assets, assets_dir, faults.size());
  if (!opt.export_audio.empty()) {
    if (!export_wavs(opt.export_audio, render_clips(assets.scores), err)) {
      std::fprintf(stderr, "tamsovar: %s\n", err.c_str());
      return 1;
    }
    std::printf("wrote %zu sounds and tracks to %s\n", assets.clips.size(), opt.export_audio.c_str());
    return faults.empty() ? 0 : 1;
  }
  // A game whose content has faults would play on with invisible sprites and silent sounds:
  // it does not start, and says what is wrong.
  if (const auto missing = check_tables(assets); !faults.empty() || !missing.empty()) {
    std::string listed;
    size_t n = 0;
    auto list = [&](const std::string& line) {
      std::fprintf(stderr, "%s\n", line.c_str());
      if (++n <= 12) listed += line + "\n";
    };
    for (auto& f : faults) list(f.file + ":" + std::to_string(f.line) + ": " + f.message);
    for (auto& f : missing) list(f.message);
    if (n > 12) listed += "... and " + std::to_string(n - 12) + " more\n";
    std::fprintf(stderr, "tamsovar: %zu fault(s) in the content at %s: not starting\n", n,
                 assets_dir.string().c_str());
#ifdef TAMSOVAR_HAVE_SDL
    if (!opt.headless) {
      const std::string text = "The game's content at " + assets_dir.string() + " has " + std::to_string(n) +
                               " fault(s), so the game cannot start:\n\n" + listed;
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tamsovar cannot start", text.c_str(), nullptr);
    }
#endif
    return 1;
  }

  input_script script;
  if (!opt.input.empty()) {
    std::ifstream in(opt.input);
    std::error_code ec;
    // a folder opens as a stream that reads nothing: it is no input file either
    if (!in || std::filesystem::is_directory(opt.input, ec)) {
      std::fprintf(stderr, "tamsovar: cannot read input file %s\n", opt.input.c_str());
      return 2;
    }
    if (!parse_input_script(in, script, err)) {
      std::fprintf(stderr, "tamsovar: %s: %s\n", opt.input.c_str(), err.c_str());
      return 2;
    }
  }
  std::ofstream record;
  if (!opt.record.empty()) {
    record.open(opt.record);
    if (!record) {
      std::fprintf(stderr, "tamsovar: cannot write %s\n", opt.record.c_str());
      return 2;
    }
    record << "# tamsovar input, seed " << opt.seed << "\n";
  }

#ifndef TAMSOVAR_HAVE_SDL
  if (!opt.headless || !opt.shot.empty()) {
    std::fprintf(stderr, "tamsovar: built without the desktop backend; use --headless and no --shot\n");
    return 2;
  }
#endif

  const std::filesystem::path save_dir = opt.save_dir.empty() ? default_save_dir()
                                                              : std::filesystem::path(opt.save_dir);
  // One running copy owns the save folder: a second one writes nothing there, or it would
  // write its older record over the first's progress. (A browser's tabs share one folder
  // through the page's own lock.)
  save_folder_lock lock;
  bool in_use = false;
#ifndef __EMSCRIPTEN__
  in_use = lock.acquire(save_dir) == save_folder_lock::outcome::in_use;
#else
  in_use = web_save_in_use();
#endif
  if (in_use) {
    std::fprintf(stderr, "tamsovar: %s (%s)\n", save_in_use_message.data(), save_dir.string().c_str());
    if (opt.headless) return 2;
  } else if (lock.held()) {
    sweep_stale_temporaries(save_dir);  // what writers killed mid-write left
  }
  headless_platform null_platform;
  house_ads ads(opt.ads, &assets);
  platform_services services = null_platform.services();
  services.ads = &ads;
  services.audio = &null_platform.audio;

#ifdef TAMSOVAR_HAVE_SDL
  std::unique_ptr<sdl_platform> sdl;
  const bool want_window = !opt.headless;
  if (want_window || !opt.shot.empty()) {
    if (!want_window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    sdl = std::make_unique<sdl_platform>();
    sdl_platform::options so;
    so.visible = want_window;
    if (!in_use) so.settings_dir = save_dir;  // the window's own small file, beside the save
    if (!sdl->open(assets, so, err)) {
      std::fprintf(stderr, "tamsovar: cannot open the display: %s\n", err.c_str());
      return 1;
    }
    if (want_window) services.links = &sdl->links(), services.clipboard = &sdl->clipboard();
#ifdef __EMSCRIPTEN__
    services.clipboard = &web_clipboard();
#endif
  }
  // Sound only in a window. With no audio device the headless service stands in, so the
  // game's questions about what is playing still get sensible answers.
  sdl_audio desktop_audio;
  if (want_window && !in_use) {
    if (desktop_audio.open(err)) {
      services.audio = &desktop_audio;
      desktop_audio.load_later(std::move(assets.scores));  // rendered between frames, the title's first
      desktop_audio.hold_loading(true);                    // from the first frame shown on
    } else {
      std::fprintf(stderr, "tamsovar: no sound: %s\n", err.c_str());
    }
  }
#endif

  game g(assets, services, save_dir);
  g.start_seed = opt.seeded ? opt.seed
                            : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  g.screen.enabled = !opt.headless;
#ifdef __EMSCRIPTEN__
  web_page_attach(g);  // before the first save
#endif
  if (in_use) {
    // the window says why and stays until it is closed; the game's rooms are never entered
    add_save_in_use_room(g);
    g.start(std::string(save_in_use_room));
  } else {
    start_save_writer(g);
    install_game(g);
    if (!opt.no_feel) install_feel(g, read_feel_settings(save_dir));
    if (!opt.room.empty() && !g.has_room(opt.room)) {
      std::string names;
      for (const std::string& name : g.room_names()) names += "\n  " + name;
      std::fprintf(stderr, "tamsovar: no room named %s; the rooms are:%s\n", opt.room.c_str(), names.c_str());
      return 2;
    }
    if (opt.room.empty()) g.start(first_room);
    else
      start_in_room(g, opt.room);
  }

  // Headless runs stop at --frames, or a minute of game time after the last scripted event.
  long long limit = opt.frames;
  if (limit < 0 && opt.headless)
    limit = (script.by_frame.empty() ? 0 : static_cast<long long>(script.by_frame.rbegin()->first)) + 3600;

  session s(g, script, record, limit);
  s.shot_at_end = !opt.shot.empty();
  std::ofstream hashes;
  if (!opt.frame_hashes.empty()) {
    hashes.open(opt.frame_hashes);
    if (!hashes) {
      std::fprintf(stderr, "tamsovar: cannot write %s\n", opt.frame_hashes.c_str());
      return 2;
    }
    s.hashes = &hashes;
  }
#ifdef TAMSOVAR_HAVE_SDL
  s.sdl = sdl.get();
  if (services.audio == &desktop_audio) s.audio = &desktop_audio;
  s.window = want_window;
#endif
  if (opt.headless) {
    while (s.step_once()) {
    }
  } else {
    run_display_loop([&](double seconds) { return s.tick(seconds); });
  }
  int rc = in_use ? 2 : 0;
  if (!opt.dump.empty()) {
    std::ofstream out(opt.dump);
    write_dump(g, out);
    if (!out) {
      std::fprintf(stderr, "tamsovar: cannot write %s\n", opt.dump.c_str());
      rc = 1;
    }
  }
#ifdef TAMSOVAR_HAVE_SDL
  if (!opt.shot.empty()) {
    if (!sdl->save_png(opt.shot, err)) {
      std::fprintf(stderr, "tamsovar: cannot write the shot: %s\n", err.c_str());
      rc = 1;
    }
  }
#endif
  return rc;
}
