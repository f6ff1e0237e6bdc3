// The command line: reads the options, loads and checks the content, then hands the game to
// the platform, which picks the display, runs the loop and writes the dump and the shot.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content_check.h"
#include "feel/feel.h"
#include "platform/game.h"
#include "platform/launch.h"
#include "platform/synth/load_audio.h"
#include "platform/synth/wav_writer.h"
#include "rooms.h"
#include "state/save_in_use_room.h"
#include "state/save_lock.h"
#include "tunables.h"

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
  launch_options run;  // what the platform starts the game with
  std::string export_audio, room, tune;
  bool check_data = false, no_feel = false;
};

// The options that are one word.
bool* flag_option(options& o, const std::string& a) {
  if (a == "--headless") return &o.run.headless;
  if (a == "--no-feel") return &o.no_feel;
  if (a == "--check-data") return &o.check_data;
  return nullptr;
}

// The options whose value is kept as it is written.
std::string* text_option(options& o, const std::string& a) {
  if (a == "--frame-hashes") return &o.run.frame_hashes;
  if (a == "--save-dir") return &o.run.save_dir;
  if (a == "--input") return &o.run.input;
  if (a == "--record") return &o.run.record;
  if (a == "--dump") return &o.run.dump;
  if (a == "--shot") return &o.run.shot;
  if (a == "--room") return &o.room;
  if (a == "--export-audio") return &o.export_audio;
  if (a == "--tune") return &o.tune;
  return nullptr;
}

bool whole_number(const std::string& a, const std::string& s, long long& out, std::string& err) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || *end || out < 0 || errno == ERANGE) {
    err = a + " needs a whole number, got '" + s + "'";
    return false;
  }
  return true;
}

// The options whose value is read: --seed, --frames and --ads.
bool read_value(options& o, const std::string& a, const std::string& v, std::string& err) {
  long long n = 0;
  if (a == "--ads") {
    if (parse_ads_mode(v, o.run.ads)) return true;
    err = "--ads takes none, house or instant, got '" + v + "'";
    return false;
  }
  if (!whole_number(a, v, n, err)) return false;
  if (a == "--seed") o.run.seed = static_cast<uint64_t>(n), o.run.seeded = true;
  else
    o.run.frames = n;
  return true;
}

bool parse_args(int argc, char** argv, options& o, std::string& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (bool* flag = flag_option(o, a)) {
      *flag = true;
      continue;
    }
    if (a == "--list-tunables") {
      std::fputs(list_tunables().c_str(), stdout);
      std::exit(0);
    }
    if (a == "--help" || a == "-h") {
      std::fputs(usage_text, stdout);
      std::exit(0);
    }
    std::string* text = text_option(o, a);
    if (!text && a != "--seed" && a != "--frames" && a != "--ads") {
      err = "unknown option '" + a + "'";
      return false;
    }
    if (i + 1 >= argc) {
      err = a + " needs a value";
      return false;
    }
    const std::string v = argv[++i];
    if (text) *text = v;
    else if (!read_value(o, a, v, err))
      return false;
  }
  return true;
}

// --tune: the numbers the game plays by, changed before anything reads them.
bool apply_tune(const std::string& file) {
  if (file.empty()) return true;
  std::vector<std::string> tune_errors;
  if (apply_tune_file(file, tune_errors)) return true;
  for (auto& e : tune_errors) std::fprintf(stderr, "%s\n", e.c_str());
  return false;
}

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

// --export-audio: every sound and track as a WAV file. Returns the exit status.
int export_audio(const asset_store& assets, const std::string& dir, size_t load_faults) {
  std::string err;
  if (!export_wavs(dir, render_clips(assets.scores), err)) {
    std::fprintf(stderr, "tamsovar: %s\n", err.c_str());
    return 1;
  }
  std::printf("wrote %zu sounds and tracks to %s\n", assets.clips.size(), dir.c_str());
  return load_faults == 0 ? 0 : 1;
}

// A game whose content has faults would play on with invisible sprites and silent sounds:
// it does not start, and says what is wrong. False when it does not.
bool content_can_start(const asset_store& assets, const std::filesystem::path& assets_dir,
                       const std::vector<asset_error>& faults, const options& opt) {
  const auto missing = check_tables(assets);
  if (faults.empty() && missing.empty()) return true;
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
  tell_cannot_start(opt.run, "Tamsovar cannot start",
                    "The game's content at " + assets_dir.string() + " has " + std::to_string(n) +
                        " fault(s), so the game cannot start:\n\n" + listed);
  return false;
}

// What the game does at start-up: a copy that finds the save folder taken shows only why;
// any other puts in the rooms, the presentation layer and the first room (or --room's).
int start_game(game& g, bool in_use, const std::filesystem::path& save_dir, const options& opt) {
  if (in_use) {
    // the window says why and stays until it is closed; the game's rooms are never entered
    add_save_in_use_room(g);
    g.start(std::string(save_in_use_room));
    return -1;
  }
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
  return -1;
}

// The game's side of start-up, for the platform. The lock holds the save folder for as long
// as this copy runs.
launch_hooks game_hooks(const options& opt, save_folder_lock& lock) {
  launch_hooks hooks;
  hooks.claim_save_folder = [&lock](const std::filesystem::path& dir) {
    if (lock.acquire(dir) == save_folder_lock::outcome::in_use) return false;
    if (lock.held()) sweep_stale_temporaries(dir);  // what writers killed mid-write left
    return true;
  };
  hooks.save_in_use_message = std::string(save_in_use_message);
  hooks.start = [&opt](game& g, bool in_use, const std::filesystem::path& save_dir) {
    return start_game(g, in_use, save_dir, opt);
  };
  return hooks;
}

}  // namespace

int main(int argc, char** argv) {
  options opt;
  std::string err;
  if (!parse_args(argc, argv, opt, err)) {
    std::fprintf(stderr, "tamsovar: %s\n%s", err.c_str(), usage_text);
    return 2;
  }
  if (!apply_tune(opt.tune)) return 2;

  asset_store assets;
  std::vector<asset_error> faults;
  const auto assets_dir = find_assets_dir(argv[0]);
  // Pixels only where something is drawn.
  assets.keep_pixels = (!opt.run.headless || !opt.run.shot.empty()) && !opt.check_data && opt.export_audio.empty();
  assets.paint_pages = false;  // the display composes the atlas on its way to the GPU
  load_assets(assets, assets_dir, faults);
  if (opt.check_data || !opt.export_audio.empty())
    for (auto& f : faults) std::fprintf(stderr, "%s:%d: %s\n", f.file.c_str(), f.line, f.message.c_str());
  if (opt.check_data) return check_data(assets, assets_dir, faults.size());
  if (!opt.export_audio.empty()) return export_audio(assets, opt.export_audio, faults.size());
  if (!content_can_start(assets, assets_dir, faults, opt)) return 1;

  save_folder_lock lock;
  return run_game(opt.run, assets, game_hooks(opt, lock));
}
