/*
 * Gives the tests their fixtures and two ways to drive the game, in this process and as a child
 * process. shared_assets loads the content on first use and takes the audio from a cache file when
 * read_clips accepts it, rendering and storing it otherwise. test_game joins those assets to a
 * headless platform and a scratch folder, and steps the game frame by frame. run_binary goes
 * through the shell; a headless replay with a save folder runs on the folder and on a copy, and
 * first_difference compares the results. The copy has to be taken before the first run, which may
 * change the folder.
 */
#include "test_support.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ini_store.h"
#include "platform/synth/load_audio.h"
#include "state/store.h"

namespace tamsovar::testing {

namespace {

// Every test runs in a process of its own, and rendering the music takes a CPU-second under
// the sanitizers: the clips are rendered once and kept in the temporary folder under a hash
// of the scores, so a changed score is rendered afresh.
uint64_t scores_hash(const std::filesystem::path& assets) {
  uint64_t h = 1469598103934665603ULL;
  std::vector<std::filesystem::path> files;
  for (const char* sub : {"sounds", "music"}) {
    // With an error code a folder that cannot be opened gives an empty range instead of throwing,
    // so it adds nothing to the hash.
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(assets / sub, ec)) files.push_back(e.path());
  }
  // Directory order is unspecified; without the sort the same scores could hash differently and
  // miss their cache.
  std::sort(files.begin(), files.end());
  auto mix = [&h](const std::string& text) {
    // The cast keeps a byte above 127 from being sign-extended, which would flip the upper bits of
    // h as well.
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  };
  for (auto& f : files) {
    mix(f.filename().string());
    mix(slurp(f));
  }
  return h;
}

// Reads the fields in the order and widths write_clips puts them, in the machine's own byte order;
// change the two together. On false, out may already hold the clips read before the failure, so
// the caller must replace it.
bool read_clips(const std::filesystem::path& p, std::vector<audio_clip>& out) {
  std::ifstream in(p, std::ios::binary);
  uint32_t n = 0;
  // A missing file fails here too, since reading from an unopened stream fails.
  if (!in.read(reinterpret_cast<char*>(&n), sizeof n)) return false;
  for (uint32_t i = 0; i < n; ++i) {
    audio_clip c;
    uint32_t name_len = 0, group = 0, loop = 0, rate = 0;
    uint64_t samples = 0;
    in.read(reinterpret_cast<char*>(&name_len), sizeof name_len);
    // Lengths are checked before the resize, so a garbled file is refused rather than asking for a
    // huge allocation.
    if (!in || name_len > 256) return false;
    c.name.resize(name_len);
    in.read(c.name.data(), name_len);
    in.read(reinterpret_cast<char*>(&group), sizeof group);
    in.read(reinterpret_cast<char*>(&loop), sizeof loop);
    in.read(reinterpret_cast<char*>(&rate), sizeof rate);
    in.read(reinterpret_cast<char*>(&samples), sizeof samples);
    // The limit is 64 * 1048576 = 67108864 samples, or 128 MiB at two bytes each.
    if (!in || samples > (64u << 20)) return false;
    c.group = group ? audio_group::music : audio_group::effects;
    c.loop = loop != 0;
    c.rate = static_cast<int>(rate);
    c.samples.resize(samples);
    in.read(reinterpret_cast<char*>(c.samples.data()), static_cast<std::streamsize>(samples * sizeof(int16_t)));
    if (!in) return false;
    out.push_back(std::move(c));
  }
  return true;
}

void write_clips(const std::filesystem::path& p, const std::vector<audio_clip>& clips) {
  std::string bytes;
  auto put = [&](const void* d, size_t n) { bytes.append(static_cast<const char*>(d), n); };
  const auto n = static_cast<uint32_t>(clips.size());
  put(&n, sizeof n);
  for (auto& c : clips) {
    const auto name_len = static_cast<uint32_t>(c.name.size());
    // The two yes-or-no values are widened to 32 bits because read_clips reads four bytes for
    // each.
    const uint32_t group = c.group == audio_group::music, loop = c.loop, rate = static_cast<uint32_t>(c.rate);
    const uint64_t samples = c.samples.size();
    put(&name_len, sizeof name_len);
    put(c.name.data(), name_len);
    put(&group, sizeof group);
    put(&loop, sizeof loop);
    put(&rate, sizeof rate);
    put(&samples, sizeof samples);
    put(c.samples.data(), samples * sizeof(int16_t));
  }
  write_file_atomically(p, bytes);  // parallel tests may race: the rename keeps it whole
}

}  // namespace

const asset_store& shared_assets() {
  // A static local is initialised once, even when threads race to it. The store is never deleted,
  // so references to it hold until the process ends.
  static const asset_store* assets = [] {
    auto* a = new asset_store;
    std::vector<asset_error> errors;
    const std::filesystem::path dir = TAMSOVAR_ASSET_DIR;
    load_sprites(*a, dir, errors);
    a->build_atlas();
    const auto cache = std::filesystem::temp_directory_path() /
                       ("tamsovar-audio-cache-" + std::to_string(scores_hash(dir)) + ".bin");
    // Assigning the rendered clips also drops any that a failed read left behind.
    if (!read_clips(cache, a->clips)) {
      a->clips = load_audio(dir, errors);
      write_clips(cache, a->clips);
    }
    return a;
  }();
  return *assets;
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream ss;
  // An empty or unopened file inserts nothing and leaves the string empty, so callers that must
  // tell the two apart have to check that the file exists.
  ss << in.rdbuf();
  return ss.str();
}

void write_text(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

bool has(const std::string& text, const std::string& s) { return text.find(s) != std::string::npos; }

// tap(10, 5, 7) gives "10 down 5 7" and "11 up 5 7", each ended by a line break.
std::string tap(int frame, int x, int y) {
  std::string lines = std::to_string(frame);
  lines += " down " + std::to_string(x) + " " + std::to_string(y) + "\n";
  lines += std::to_string(frame + 1);
  lines += " up " + std::to_string(x) + " " + std::to_string(y) + "\n";
  return lines;
}

// Compares member pointers, so no record is needed; a field the table does not list gives an empty
// name.
std::string field_name(double store_record::*field) {
  for (const store_field& f : store_fields())
    if (f.number == field) return std::string(f.name);
  return {};
}

namespace {

// With TAMSOVAR_REPLAY_LOG set to a folder, every run of the game binary is kept there as a
// case: its input file, the save folder as it stood before the run, and the arguments with
// those paths (and the files it writes) as placeholders. tools/replay_check.py plays the
// cases with two builds and compares what they wrote.
void keep_case(const std::filesystem::path& log, const std::string& args) {
  namespace fs = std::filesystem;
  // The counter tells apart several runs within one test, and the process id tells apart processes
  // that each start counting at 0.
  static int serial = 0;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "case";
  const fs::path dir = log / (name + "-" + std::to_string(serial++) + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::istringstream in(args);
  std::string out, word, option;
  std::error_code ec;
  // option holds the previous word, so a path is recognised by the option before it: "--input
  // a.txt --dump /tmp/d.json" is kept as "--input {case}/input.txt --dump {run}/d.json".
  while (in >> word) {
    if (option == "--input") {
      fs::copy_file(word, dir / "input.txt", fs::copy_options::overwrite_existing, ec);
      word = "{case}/input.txt";
    } else if (option == "--save-dir") {
      if (fs::exists(word)) fs::copy(word, dir / "save-before", fs::copy_options::recursive, ec);
      word = "{run}/save";
    } else if (option == "--dump" || option == "--record" || option == "--shot") {
      word = "{run}/" + fs::path(word).filename().string();
    }
    option = word;
    out += (out.empty() ? "" : " ") + word;
  }
  std::ofstream(dir / "args") << out << "\n";
}

// Returns what system() gives, on POSIX a wait status: exit code 1 comes back as 256, and zero
// means success.
int run_plain(const std::string& args) {
  std::string cmd = TAMSOVAR_BINARY;
  cmd += ' ';
  cmd += args;
  cmd += " > /dev/null 2>&1";
  return std::system(cmd.c_str());
}

// Splits at whitespace only and knows no quoting, so paths in the arguments must hold no spaces.
std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string joined(const std::vector<std::string>& w) {
  std::string out;
  for (const auto& x : w) out += (out.empty() ? "" : " ") + x;
  return out;
}

// The first line where two files differ, for the message.
std::string first_difference(const std::filesystem::path& a, const std::filesystem::path& b) {
  // Two files that are both missing count as equal, and a file that ends early differs at the
  // first line it lacks.
  std::ifstream fa(a), fb(b);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool ga = static_cast<bool>(std::getline(fa, la)), gb = static_cast<bool>(std::getline(fb, lb));
    if (!ga && !gb) return {};
    if (ga != gb || la != lb) return "line " + std::to_string(n) + ": '" + la + "' against '" + lb + "'";
  }
}
}  // namespace

int run_binary(const std::string& args) {
  // Comes before any run, because the case must hold the save folder as the run will find it.
  if (const char* log = std::getenv("TAMSOVAR_REPLAY_LOG"); log && *log) keep_case(log, args);
  std::vector<std::string> w = words(args);
  const auto at = [&](std::string_view opt) { return std::find(w.begin(), w.end(), opt); };
  // A replay is played twice, with the presentation layer and without it (from a copy of
  // the same save), and the two must agree on every frame, the dump and the save: the layer
  // only shows what the rules did.
  const bool replay = at("--headless") != w.end() && at("--input") != w.end() && at("--no-feel") == w.end() &&
                      at("--frame-hashes") == w.end();
  const auto save_it = at("--save-dir");
  // Without a save folder to copy, or with its value missing, the game runs just once.
  if (!replay || save_it == w.end() || save_it + 1 == w.end()) return run_plain(args);
  const std::filesystem::path save = *(save_it + 1), plain_save = save.string() + ".plain";
  std::error_code ec;
  // Clears what an interrupted run may have left; the copy below does not overwrite and would
  // throw on a file already there.
  std::filesystem::remove_all(plain_save, ec);
  if (std::filesystem::exists(save))
    std::filesystem::copy(save, plain_save, std::filesystem::copy_options::recursive);
  const temp_dir scratch;
  std::vector<std::string> plain = w;
  std::filesystem::path dump, plain_dump;
  // Points each output of the second run into the scratch folder, so it cannot overwrite the files
  // the caller asked for. Shots and recordings are moved but not compared.
  for (size_t i = 0; i + 1 < plain.size(); ++i) {
    if (plain[i] == "--save-dir") plain[i + 1] = plain_save.string();
    if (plain[i] == "--dump") dump = w[i + 1], plain_dump = plain[i + 1] = (scratch.path / "dump.json").string();
    if (plain[i] == "--shot" || plain[i] == "--record")
      plain[i + 1] = (scratch.path / ("out" + plain[i])).string();
  }
  const auto hashes = scratch.path / "feel.txt", plain_hashes = scratch.path / "plain.txt";
  const int rc = run_plain(args + " --frame-hashes " + hashes.string());
  const int plain_rc = run_plain(joined(plain) + " --no-feel --frame-hashes " + plain_hashes.string());
  std::string fault;
  // Stops at the first disagreement, exit status first and then frames, dump and save, so the
  // message names the earliest check that failed.
  if (rc != plain_rc) fault = "exit " + std::to_string(rc) + " against " + std::to_string(plain_rc);
  else if (auto d = first_difference(hashes, plain_hashes); !d.empty())
    fault = "frame hashes differ at " + d;
  else if (auto d2 = dump.empty() ? "" : first_difference(dump, plain_dump); !d2.empty())
    fault = "dumps differ at " + d2;
  else if (auto d3 = first_difference(save / "savegame.ini", plain_save / "savegame.ini"); !d3.empty())
    fault = "saves differ at " + d3;
  std::filesystem::remove_all(plain_save, ec);
  if (fault.empty()) {
    if (const char* tally = std::getenv("TAMSOVAR_FEEL_TALLY"); tally && *tally) {
      std::ifstream h(hashes);
      size_t frames = 0;
      for (std::string line; std::getline(h, line);) ++frames;
      // Opened for appending, so replays from many test processes add to one tally.
      std::ofstream(tally, std::ios::app) << frames << " frames: " << args << "\n";
    }
    return rc;
  }
  std::fprintf(stderr, "with and without the presentation layer, %s\n  (tamsovar %s)\n", fault.c_str(),
               args.c_str());
  // A run that succeeded but disagreed must still fail the caller, hence 99; a failing status is
  // passed on as it is.
  return rc == 0 ? 99 : rc;
}

int run_binary(const std::string& args, std::string& output) {
  // appended piece by piece: gcc 12 at -O3 warns falsely on the chained form
  std::string cmd = TAMSOVAR_BINARY;
  cmd += ' ';
  cmd += args;
  // popen captures standard output alone, so errors are sent into it.
  cmd += " 2>&1";
  output.clear();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
  // Waits for the child and returns its wait status, not the bare exit code; -1 above means it was
  // never started.
  return pclose(p);
}

// Two random draws make up the name, so tests running in parallel get folders of their own.
temp_dir::temp_dir() {
  std::random_device rd;
  path = std::filesystem::temp_directory_path() / ("tamsovar-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path);
}

temp_dir::~temp_dir() {
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// The game borrows the folder's path and the platform's services. Both are declared before g, so
// they are built first and outlive it.
test_game::test_game(uint64_t seed) {
  g = std::make_unique<game>(shared_assets(), platform.services(), dir.path);
  g->start_seed = seed;
  g->rng.set_seed(seed);
  g->screen.enabled = false;
}

void test_game::run(int n) {
  for (int i = 0; i < n; ++i) g->frame();
}

// Takes two frames, which counts for tests that track frame numbers; the release copies the press
// and so lands on the same point.
void test_game::tap(double x, double y) {
  input_event down;
  down.kind = input_event::type::down;
  down.x = x, down.y = y;
  g->frame({down});
  input_event up = down;
  up.kind = input_event::type::up;
  g->frame({up});
}

}  // namespace tamsovar::testing
