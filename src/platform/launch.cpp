#include "platform/launch.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/display_backend.h"
#include "platform/dump.h"
#include "platform/game.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/main_loop.h"
#include "platform/step_clock.h"

namespace tamsovar {
namespace {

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
  std::ofstream* hashes = nullptr;   // --frame-hashes: one line per frame
  bool window = false;               // a window or a page shows every tick
  display_backend* shown = nullptr;  // the open display, for a window or a shot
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
    if (shown) shown->before_step(g);
    g.frame(events);
    if (hashes) *hashes << g.frame_number() << ' ' << std::hex << state_hash(g) << std::dec << '\n';
    ++f;
    if (shown && !window && last) shown->present(g.screen);
    return !done();
  }

  // A display tick: gathers input, runs the steps the clock owes (drawing only the last) and
  // shows the result. False once the window closed or the frame limit is reached.
  bool tick(double seconds) {
    if (shown && !shown->poll(g, pending)) return false;
    const int steps = clock.advance(seconds);
    const auto started = std::chrono::steady_clock::now();
    // the step that reaches the frame limit is still shown
    bool more = true;
    for (int i = 0; i < steps && more; ++i) more = step_once(i == steps - 1);
    const double game_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (shown && steps > 0) shown->present(g.screen);
    if (shown) shown->after_tick(g, steps, game_seconds);
    return more;
  }
};

// --input: the timed input to replay. False, once it said why, when it cannot be read.
bool read_input(const std::string& path, input_script& script) {
  if (path.empty()) return true;
  std::ifstream in(path);
  std::error_code ec;
  // a folder opens as a stream that reads nothing: it is no input file either
  if (!in || std::filesystem::is_directory(path, ec)) {
    std::fprintf(stderr, "tamsovar: cannot read input file %s\n", path.c_str());
    return false;
  }
  std::string err;
  if (!parse_input_script(in, script, err)) {
    std::fprintf(stderr, "tamsovar: %s: %s\n", path.c_str(), err.c_str());
    return false;
  }
  return true;
}

// Opens the file a --record, --frame-hashes ... writes to; false, once it said why, when it cannot.
bool open_output(const std::string& path, std::ofstream& out) {
  if (path.empty()) return true;
  out.open(path);
  if (!out) std::fprintf(stderr, "tamsovar: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

std::filesystem::path default_save_dir(display_backend* display) {
  if (display)
    if (std::filesystem::path dir = display->private_folder(); !dir.empty()) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tamsovar";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "tamsovar";
  return "tamsovar-save";
}

// One running copy owns the save folder: a second one writes nothing there, or it would
// write its older record over the first's progress.
bool save_folder_taken(display_backend* display, const launch_hooks& hooks, const std::filesystem::path& dir) {
  if (display)
    if (const std::optional<bool> taken = display->save_in_use()) return *taken;
  return !hooks.claim_save_folder(dir);
}

// The display of a window or of a shot, what it offers the game and, in a window, the sound.
bool open_display(display_backend& display, asset_store& assets, const launch_options& opt, bool in_use,
                  const std::filesystem::path& save_dir, platform_services& services) {
  const bool window = !opt.headless;
  std::string err;
  // the window's own small file lives beside the save, unless the save is another copy's
  if (!display.open(assets, window, in_use ? std::filesystem::path() : save_dir, err)) {
    std::fprintf(stderr, "tamsovar: cannot open the display: %s\n", err.c_str());
    return false;
  }
  display.offer(services, window);
  // Sound only in a window. With no audio device the headless service stands in, so the
  // game's questions about what is playing still get sensible answers.
  if (window && !in_use) {
    if (audio_service* audio = display.open_audio(assets, err)) services.audio = audio;
    else
      std::fprintf(stderr, "tamsovar: no sound: %s\n", err.c_str());
  }
  return true;
}

// A new game's seed and drawing, the display that serves it, and its save writer.
void prepare_game(game& g, display_backend* display, const launch_options& opt, bool in_use) {
  g.start_seed = opt.seeded ? opt.seed
                            : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  g.screen.enabled = !opt.headless;
  if (display) display->attach(g);  // before the first save
  // Saves are written by a thread of their own where there are threads, so no frame waits
  // for the disk; the game's end waits for the last one.
  if (!in_use) g.storage.writer().set_threaded(!display || display->threaded_saves());
}

// Headless runs step as fast as they can; a window or a page ticks at the display's rate.
void play(session& s, bool headless) {
  if (headless) {
    while (s.step_once()) {
    }
  } else {
    run_display_loop([&](double seconds) { return s.tick(seconds); });
  }
}

// Headless runs stop at --frames, or a minute of game time after the last scripted event.
long long frame_limit(const launch_options& opt, const input_script& script) {
  if (opt.frames >= 0 || !opt.headless) return opt.frames;
  return (script.by_frame.empty() ? 0 : static_cast<long long>(script.by_frame.rbegin()->first)) + 3600;
}

// The dump and the shot of the finished game: rc, or 1 when one of them cannot be written.
int write_results(const game& g, display_backend* shown, const launch_options& opt, int rc) {
  if (!opt.dump.empty()) {
    std::ofstream out(opt.dump);
    write_dump(g, out);
    if (!out) {
      std::fprintf(stderr, "tamsovar: cannot write %s\n", opt.dump.c_str());
      rc = 1;
    }
  }
  if (!opt.shot.empty()) {
    std::string err;
    if (!shown->save_png(opt.shot, err)) {
      std::fprintf(stderr, "tamsovar: cannot write the shot: %s\n", err.c_str());
      rc = 1;
    }
  }
  return rc;
}

}  // namespace

int run_game(const launch_options& opt, asset_store& assets, const launch_hooks& hooks) {
  input_script script;
  std::ofstream record;
  if (!read_input(opt.input, script) || !open_output(opt.record, record)) return 2;
  if (!opt.record.empty()) record << "# tamsovar input, seed " << opt.seed << "\n";

  const std::unique_ptr<display_backend> display = make_display_backend();
  const bool needs_display = !opt.headless || !opt.shot.empty();
  if (needs_display && !display) {
    std::fprintf(stderr, "tamsovar: built without the desktop backend; use --headless and no --shot\n");
    return 2;
  }

  const std::filesystem::path save_dir = opt.save_dir.empty() ? default_save_dir(display.get())
                                                              : std::filesystem::path(opt.save_dir);
  const bool in_use = save_folder_taken(display.get(), hooks, save_dir);
  if (in_use) {
    std::fprintf(stderr, "tamsovar: %s (%s)\n", hooks.save_in_use_message.c_str(), save_dir.string().c_str());
    if (opt.headless) return 2;
  }

  headless_platform null_platform;
  house_ads ads(opt.ads, &assets);
  platform_services services = null_platform.services();
  services.ads = &ads;
  services.audio = &null_platform.audio;
  display_backend* shown = needs_display ? display.get() : nullptr;
  if (shown && !open_display(*shown, assets, opt, in_use, save_dir, services)) return 1;

  game g(assets, services, save_dir);
  prepare_game(g, display.get(), opt, in_use);
  if (const int rc = hooks.start(g, in_use, save_dir); rc >= 0) return rc;

  session s(g, script, record, frame_limit(opt, script));
  s.shot_at_end = !opt.shot.empty();
  s.window = !opt.headless;
  s.shown = shown;
  std::ofstream hashes;
  if (!open_output(opt.frame_hashes, hashes)) return 2;
  if (hashes.is_open()) s.hashes = &hashes;
  play(s, opt.headless);
  return write_results(g, shown, opt, in_use ? 2 : 0);
}

void tell_cannot_start(const launch_options& opt, const std::string& title, const std::string& text) {
  if (opt.headless) return;
  if (const std::unique_ptr<display_backend> display = make_display_backend()) display->show_error(title, text);
}

}  // namespace tamsovar
