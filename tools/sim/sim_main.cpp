// tamsovar_sim: plays whole careers headless on every core and writes one CSV row per run
// and a summary. Ctrl+C stops between frames and keeps what is done.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lab.h"
#include "lab_build_id.h"
#include "platform/assets.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "tunables.h"

using namespace tamsovar;
using namespace tamsovar::lab;

namespace {

// Goes to stdout for --help, and to stderr under the message when bad() reports a command-line
// error. The defaults quoted here are typed a second time in sim_options, so a changed default has
// to be edited in both places.
const char* usage_text =
    "usage: tamsovar_sim [options]\n"
    "  --players N        players, each with a career of its own (default 4)\n"
    "  --runs M           runs in each career (default 10)\n"
    "  --seed S           player p plays with seed S + p (default 1)\n"
    "  --threads T        games played at once (default: every core)\n"
    "  --out DIR          where runs.csv, ledger.csv, summary.csv and the players' saves go\n"
    "                     (default lab-out)\n"
    "  --from FILE        start every career from this savegame.ini instead of a fresh save\n"
    "  --policy NAME      a preset (--list shows them; default auto)\n"
    "  --buy R --perks R --items R --guardians R --ads R --home R --start R --speed R --events R\n"
    "                     change one rule of the preset (values: see --list)\n"
    "  --max-run-frames N a run still going after N frames is a fault (default 4000000)\n"
    "  --max-idle-frames N  N frames in a row outside a run (home, menus) is a fault: the bot\n"
    "                     is stuck (default 200000)\n"
    "  --trace N          every N frames, a line of where each game stands on stderr\n"
    "  --tune FILE        play by the numbers this file overrides (name = value lines)\n"
    "  --buy-first NAME   buy one level of this permanent upgrade with the save's gems first\n"
    "  --list-tunables    the numbers a tune file may set, with defaults and bounds, then exit\n"
    "  --list             the presets and the rules, then exit\n";

// Set by the signal handler and read by show_progress, which passes it on to the workers, and
// again at the end for the summary and the exit status. The handler does nothing more than this
// because very little may be called from inside one.
std::atomic<bool> stop_now{false};
extern "C" void on_interrupt(int) {
  stop_now = true;
  std::signal(SIGINT, SIG_DFL);  // a second Ctrl+C ends at once
}

// The first three fields of /proc/loadavg are the 1, 5 and 15 minute averages. On a system without
// that file the read fails and the summary says "unknown".
std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  if (!(in >> a >> b >> c)) return "unknown";
  return a + " " + b + " " + c;
}

// Takes its own copy because it sorts. An even count averages the two middle values: {1, 3, 4, 10}
// gives (3 + 4) / 2 = 3.5. An empty list gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A save file as the summary names it: its path, size and a checksum of its bytes.
std::string save_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  size_t n = 0;
  // The cast matters where char is signed: a byte above 127 would otherwise be sign-extended and
  // flip the upper bits of h as well. n counts the bytes in the same pass, so size and checksum
  // describe the same read.
  for (char c; in.get(c); ++n) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return p.string() + " (" + std::to_string(n) + " bytes, fnv1a64 " + buf + ")";
}

// "a = 1\nb = 2\n" -> "a = 1; b = 2"
std::string one_line(std::string t) {
  while (!t.empty() && t.back() == '\n') t.pop_back();
  // The search resumes at the place just replaced, which is enough since the inserted text holds
  // no newline.
  for (size_t at = 0; (at = t.find('\n', at)) != std::string::npos;) t.replace(at, 1, "; ");
  return t.empty() ? "nothing differs from the defaults" : t;
}

std::string fixed(double v, int decimals = 1) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The settings as the command line leaves them. main fills this before any thread starts, and the
// study then only reads it through a const reference.
struct sim_options {
  int players = 4, runs = 10;
  long long seed = 1, max_run_frames = 4'000'000, max_idle_frames = 200'000, trace = 0;
  // hardware_concurrency may return 0 when the count is unknown, so at least one thread is asked
  // for.
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::filesystem::path out = "lab-out", from, tune_file;
  std::string policy_name = "auto", buy_first;
  std::vector<std::pair<std::string, std::string>> overrides;  // --RULE VALUE, in order
};

int bad(const std::string& m) {
  std::fprintf(stderr, "tamsovar_sim: %s\n%s", m.c_str(), usage_text);
  return 2;
}

void print_list() {
  std::puts("presets:");
  for (auto& n : preset_names()) std::printf("  %s\n", n.c_str());
  policy p;
  preset("auto", p);
  std::puts("rules (the auto preset's values):");
  std::printf("  %s\n", describe(p).c_str());
  std::puts(
      "  buy: none, cheapest, auto, stat:NAME[,NAME...] (attackdamage, attackspeed, maxhealth, defense,\n"
      "       regen, dodgechance, lifestealchance, lifestealamount, criticalchance, criticalmultiplier,\n"
      "       killgold, luck)\n"
      "  perks: auto, top, prefer:NAME[,NAME...] (brawn, toughskin, swift, mended, ironwalls, ...)\n"
      "  items: auto, never   guardians: auto, never   ads: always, never\n"
      "  home: none or perm, perm:NAME, cards, guardians, shop:ITEM:N in order   start: now, wait:N\n"
      "  speed: max, 1   events: accept, deny");
}

// Decides which options go to set_count. A name added here also needs its own branch there,
// because the last else takes whatever is left as --max-run-frames.
bool is_count(const std::string& a) {
  return a == "--players" || a == "--runs" || a == "--threads" || a == "--seed" || a == "--max-run-frames" ||
         a == "--max-idle-frames" || a == "--trace";
}

// One of the counts: a whole number above 0 (and up to a million, but for the seed and the
// frame limits). What is wrong, or nothing.
std::string set_count(sim_options& o, const std::string& a, const std::string& v) {
  char* end = nullptr;
  const long long n = std::strtoll(v.c_str(), &end, 10);
  // strtoll leaves end at the first character it could not use, so "12x" fails on *end and "0" or
  // "-3" on n > 0.
  const bool whole = !v.empty() && !*end && n > 0;
  // rfind with position 0 is a prefix test. So --players 1000001 is refused while --max-run-frames
  // 4000000 passes. The cap also keeps the counts that are cast to int or unsigned below within
  // range.
  if (!whole || (a != "--seed" && a.rfind("--max-", 0) != 0 && n > 1000000))
    return a + " needs a whole number above 0, got '" + v + "'";
  if (a == "--players") o.players = static_cast<int>(n);
  else if (a == "--runs")
    o.runs = static_cast<int>(n);
  else if (a == "--threads")
    o.threads = static_cast<unsigned>(n);
  else if (a == "--seed")
    o.seed = n;
  else if (a == "--trace")
    o.trace = n;
  else if (a == "--max-idle-frames")
    o.max_idle_frames = n;
  else
    o.max_run_frames = n;
  return {};
}

// An option with its value. What is wrong, or nothing.
std::string set_option(sim_options& o, const std::string& a, const std::string& v) {
  if (is_count(a)) return set_count(o, a, v);
  if (a == "--out") {
    o.out = v;
  } else if (a == "--from") {
    o.from = v;
    if (!std::filesystem::is_regular_file(o.from)) return "cannot read the save " + v;
  } else if (a == "--policy") {
    o.policy_name = v;
  } else if (a == "--tune") {
    o.tune_file = v;
  } else if (a == "--buy-first") {
    // Checked at once, so a mistyped upgrade name ends the program before any career is played.
    if (!perm_upgrade_by_key(v)) return "no permanent upgrade named '" + v + "'";
    o.buy_first = v;
  } else if (a.rfind("--", 0) == 0) {
    // Any other name with two dashes is stored as a policy rule, without the dashes, and not
    // judged here. choose_policy applies it later, so "--buy none --policy auto" works the same as
    // the reverse order.
    o.overrides.emplace_back(a.substr(2), v);
  } else {
    return "unknown argument '" + a + "'";
  }
  return {};
}

// The command line into o; an exit status when the program ends here (help, lists, errors).
std::optional<int> parse_args(int argc, char** argv, sim_options& o) {
  // Options are handled in the order given, so an error in an earlier one is reported before a
  // later --help or --list is seen.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(usage_text, stdout);
      return 0;
    }
    if (a == "--list-tunables") {
      std::fputs(list_tunables().c_str(), stdout);
      return 0;
    }
    if (a == "--list") {
      print_list();
      return 0;
    }
    if (i + 1 >= argc) return bad(a + " needs a value");
    // The next argument is taken as the value whatever it looks like, even when it starts with
    // dashes.
    const std::string v = argv[++i];
    if (const std::string err = set_option(o, a, v); !err.empty()) return bad(err);
  }
  return std::nullopt;
}

// The preset with the rules the command line changed; what is wrong, or nothing.
std::string choose_policy(const sim_options& o, policy& pol) {
  if (!preset(o.policy_name, pol)) return "no policy named '" + o.policy_name + "' (--list shows them)";
  // The preset must be loaded first, since each rule changes one part of it. The first rule that
  // set_rule refuses ends the loop with its message.
  for (auto& [rule, value] : o.overrides) {
    std::string err;
    if (!set_rule(pol, rule, value, err)) return err;
  }
  return {};
}

// --tune, then the content; an exit status when either cannot be read.
std::optional<int> load_game(const sim_options& o, const char* argv0, asset_store& assets) {
  if (!o.tune_file.empty()) {
    std::vector<std::string> errors;
    // A tune file that fails is a usage error (status 2), while content that fails to load gives
    // status 1. In both cases every collected message is printed before returning.
    if (!apply_tune_file(o.tune_file, errors)) {
      for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
      return 2;
    }
  }
  std::vector<asset_error> faults;
  load_assets(assets, find_assets_dir(argv0), faults);
  for (auto& f : faults) std::fprintf(stderr, "%s:%d: %s\n", f.file.c_str(), f.line, f.message.c_str());
  if (!faults.empty()) return 1;
  return std::nullopt;
}

// runs.csv and ledger.csv with their headers; false when the folder cannot be written.
bool open_tables(const sim_options& o, std::ofstream& csv, std::ofstream& ledger) {
  std::error_code ec;
  // The error code overload keeps this from throwing. A folder that could not be made shows up
  // just below, when runs.csv fails to open.
  std::filesystem::create_directories(o.out, ec);
  // Opening truncates, so a second study in the same folder replaces the tables of the first.
  csv.open(o.out / "runs.csv");
  if (!csv) {
    std::fprintf(stderr, "tamsovar_sim: cannot write %s\n", (o.out / "runs.csv").string().c_str());
    return false;
  }
  csv << "policy," << csv_header() << "\n" << std::flush;
  ledger.open(o.out / "ledger.csv");
  ledger << "policy," << ledger_header() << "\n";
  return true;
}

// The careers, played by a pool of threads that each take the next player until none is
// left; every run's row goes to the tables as it ends.
struct study {
  study(const asset_store& assets_, const policy& pol_, const sim_options& o_, std::ofstream& csv_,
        std::ofstream& ledger_)
      : assets(assets_), pol(pol_), o(o_), csv(csv_), ledger(ledger_) {}
  // These five are references to objects in main, which have to outlive the worker threads.
  const asset_store& assets;
  const policy& pol;
  const sim_options& o;
  std::ofstream& csv;
  std::ofstream& ledger;
  // Guards rows, fault and both output streams, which all workers share. next_player and stop are
  // atomic and are used without it.
  std::mutex lock;
  std::vector<run_row> rows;
  std::optional<std::string> fault;  // the first inconsistency a career met; the rest stop
  std::atomic<int> next_player{0};
  // Ends the study early, either after a fault in one career or after Ctrl+C. Workers test it
  // before starting a player, and it is also handed to play_career.
  std::atomic<bool> stop{false};

  // Everything that differs between players comes from p: with --seed 5, player 2 gets seed 7, the
  // folder saves/p2 and the dump file fault-p2.json. Separate paths keep careers on different
  // threads from writing over each other.
  career_options career_of(int p) const {
    career_options c;
    c.runs = o.runs;
    c.seed = static_cast<uint64_t>(o.seed + p);
    c.save_dir = o.out / "saves" / ("p" + std::to_string(p));
    c.from_save = o.from;
    c.max_run_frames = o.max_run_frames;
    c.max_idle_frames = o.max_idle_frames;
    c.buy_first = o.buy_first;
    c.trace_every = static_cast<int>(o.trace);
    c.fault_dump = o.out / ("fault-p" + std::to_string(p) + ".json");
    return c;
  }

  // Called on the worker's own thread as each run ends. Careers overlap, so the CSV files are in
  // order of completion, not by player; main sorts its copy in rows afterwards.
  void add_row(const run_row& r) {
    std::lock_guard l(lock);
    rows.push_back(r);
    // Flushed for every run, so finished rows are on file even if a second Ctrl+C kills the
    // process.
    csv << pol.name << ',' << csv_line(r) << "\n" << std::flush;
    for (const purchase& b : r.ledger) ledger << pol.name << ',' << ledger_line(r, b) << "\n";
  }

  void work() {
    // fetch_add returns the old value, so no two threads get the same player. With 4 players and 3
    // threads, the first calls give 0, 1 and 2, the first thread to finish gets 3, and later calls
    // return 4 or more and end their loops.
    for (int p; (p = next_player.fetch_add(1)) < o.players && !stop;) {
      try {
        play_career(
            assets, pol, p, career_of(p), [&](const run_row& r) { add_row(r); }, stop);
      } catch (const std::exception& e) {
        // An exception that left the thread's function would terminate the whole process. Caught
        // here, the first message is kept for main and the other workers are told to stop, so the
        // finished runs still reach the summary.
        std::lock_guard l(lock);
        if (!fault) fault = e.what();
        stop = true;
      }
    }
  }

  size_t runs_done() {
    std::lock_guard l(lock);
    return rows.size();
  }
};

// Progress on stderr every two seconds until the workers are done; Ctrl+C stops them.
void show_progress(study& s, const std::atomic<bool>& workers_done, std::chrono::steady_clock::time_point t0) {
  const double total = static_cast<double>(s.o.players) * s.o.runs;
  auto last = std::chrono::steady_clock::now();
  while (!workers_done) {
    // The short sleep lets Ctrl+C and the end of the work be noticed within about a tenth of a
    // second, though a line is printed only every two seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Links the signal handler to the workers, which look at the study's own flag and not at
    // stop_now.
    if (stop_now) s.stop = true;
    const auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::seconds(2)) continue;
    last = now;
    const size_t done = s.runs_done();
    const double secs = std::chrono::duration<double>(now - t0).count();
    const double rate = done / secs;
    // With 10 of 40 runs done after 20 s the rate is 0.5 runs/s and (40 - 10) / 0.5 = 60 s are
    // left. Before the first run ends the rate is 0, so "?" is shown instead of dividing by it.
    std::fprintf(stderr, "tamsovar_sim: %zu/%.0f runs, %.2f runs/s, %s left\n", done, total, rate,
                 done ? (fixed((total - done) / rate, 0) + " s").c_str() : "?");
  }
}

// Plays every career on `threads` threads; the wall time it took, in seconds.
double play_careers(study& s, unsigned threads) {
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back([&s] { s.work(); });
  std::atomic<bool> workers_done{false};
  std::thread progress([&] { show_progress(s, workers_done, t0); });
  // The order matters: workers_done may be set only once every worker has ended, and the progress
  // thread leaves its loop only after that. Both joins must come before the return, since the
  // threads use s and this function's locals by reference.
  for (auto& t : pool) t.join();
  workers_done = true;
  progress.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

using summary = std::vector<std::pair<std::string, std::string>>;

// What was played, by what, and how fast.
summary study_lines(const sim_options& o, const policy& pol, const std::string& command, size_t runs_done,
                    unsigned threads, const std::string& load_before, double secs, double frames) {
  const std::string seed = std::to_string(o.seed);
  return {
      {"policy", pol.name},
      {"rules", describe(pol)},
      {"players", std::to_string(o.players)},
      {"runs per player", std::to_string(o.runs)},
      {"seeds", seed + " to " + std::to_string(o.seed + o.players - 1) + " (player p plays seed " + seed + " + p)"},
      {"source save",
       o.from.empty() ? std::string("none: every career starts from a fresh save") : save_text(o.from)},
      {"build", TAMSOVAR_BUILD_ID},
      {"tune file", o.tune_file.empty() ? std::string("none: the game's own numbers") : save_text(o.tune_file)},
      {"tuned", o.tune_file.empty() ? std::string("-") : one_line(changed_tunables())},
      {"bought first", o.buy_first.empty() ? std::string("-") : o.buy_first},
      {"command", command},
      {"runs done", std::to_string(runs_done) + (stop_now ? " (interrupted)" : "")},
      {"threads", std::to_string(threads) + " of " + std::to_string(std::thread::hardware_concurrency()) + " cores"},
      {"load average before / after", load_before + " / " + load_average()},
      {"wall time", fixed(secs) + " s"},
      {"runs per second", fixed(runs_done / secs, 2)},
      {"frames played", fixed(frames, 0)},
      {"real-time multiple", fixed(frames / frames_per_second / secs, 0) + "x (" +
                                 fixed(frames / frames_per_second / secs / threads, 0) + "x per thread)"},
  };
}

// How far the players got: stages by run, the best, the gems, and when half of them reached
// each goal. Players who have not got there yet count as still on their way, not as absent.
// rows: sorted by player and run; career: each player's frames played.
void add_outcome_lines(summary& table, const std::vector<run_row>& rows, const std::map<int, double>& career) {
  // The map is ordered by run number, so begin() is the first run and rbegin() the last one anyone
  // finished. After an early stop the last run's median covers only the players who got that far.
  std::map<int, std::vector<double>> stage_by_run;
  for (auto& r : rows) stage_by_run[r.run].push_back(r.stage);
  // With no finished run there is nothing to report, and the mean below would divide by zero.
  if (stage_by_run.empty()) return;
  table.push_back({"median stage, first run", fixed(median(stage_by_run.begin()->second), 0)});
  table.push_back({"median stage, run " + std::to_string(stage_by_run.rbegin()->first),
                   fixed(median(stage_by_run.rbegin()->second), 0)});
  double best = 0, gems = 0;
  for (auto& r : rows) best = std::max(best, r.stage), gems += r.gems_total;
  table.push_back({"best stage", fixed(best, 0)});
  table.push_back({"mean gems per run", fixed(gems / rows.size(), 0)});
  for (double goal : {10.0, 25.0, 50.0, 100.0}) {
    std::vector<double> when, played;
    size_t got = 0;
    for (auto& [p, f] : career) {
      // -1 marks a player who never reached the goal. That player's frames played still go into
      // the matching slot of played, so survival can count them as watched that long without
      // success.
      double w = -1;
      // Since rows are sorted by run, the first match is the earliest run that reached the goal,
      // and its career frame count is the time taken.
      for (auto& r : rows)
        if (r.player == p && r.stage >= goal) {
          w = r.career_frames;
          break;
        }
      got += w >= 0;
      when.push_back(w);
      played.push_back(f);
    }
    // A negative result means fewer than half are estimated to have reached the goal, and the text
    // below says so. Otherwise frames become hours: 7200 s of play prints as 2.0 h.
    const double mid = survival_median(survival(when, played));
    table.push_back(
        {"reached stage " + fixed(goal, 0),
         std::to_string(got) + " of " + std::to_string(career.size()) + " players; " +
             (mid < 0 ? std::string("half of them not by the end of the study")
                      : "half of them after " + fixed(mid / frames_per_second / 3600, 1) + " h of play")});
  }
}

// The summary on stdout and as summary.csv.
void write_summary(const std::filesystem::path& out, const summary& table) {
  std::ofstream sum(out / "summary.csv");
  sum << "key,value\n";
  auto quoted = [](std::string t) {
    // A quote inside a CSV field is written twice. Stepping by 2 passes both the new quote and the
    // old one; a smaller step would find the same quote again forever.
    for (size_t at = 0; (at = t.find('"', at)) != std::string::npos; at += 2) t.insert(at, "\"");
    return "\"" + t + "\"";
  };
  for (auto& [k, v] : table) {
    std::printf("%-30s %s\n", k.c_str(), v.c_str());
    sum << quoted(k) << ',' << quoted(v) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  sim_options o;
  if (const std::optional<int> rc = parse_args(argc, argv, o)) return *rc;
  policy pol;
  if (const std::string err = choose_policy(o, pol); !err.empty()) return bad(err);
  asset_store assets;
  if (const std::optional<int> rc = load_game(o, argv[0], assets)) return *rc;
  std::ofstream csv, ledger;
  if (!open_tables(o, csv, ledger)) return 1;

  // One player's career stays on one thread, so threads beyond the number of players would find
  // nothing to do: 4 players on 16 cores use 4.
  const unsigned threads = std::min<unsigned>(o.threads, static_cast<unsigned>(o.players));
  const std::string load_before = load_average();
  // Installed only now, so Ctrl+C during loading ends the program in the usual way.
  std::signal(SIGINT, on_interrupt);
  study s(assets, pol, o, csv, ledger);
  const double secs = play_careers(s, threads);
  csv.close();
  ledger.close();

  std::vector<run_row>& rows = s.rows;
  // Needed by add_outcome_lines, which takes the first matching row as the earliest. The workers
  // have been joined by now, so rows is used without the lock.
  std::sort(rows.begin(), rows.end(),
            [](auto& a, auto& b) { return a.player != b.player ? a.player < b.player : a.run < b.run; });
  std::map<int, double> career;  // last career frame count by player
  // career_frames runs on through a career, so the largest value is the total: rows with 1000,
  // 2500 and 4100 give 4100, not their sum. A player seen for the first time starts from the map's
  // 0.
  for (auto& r : rows) career[r.player] = std::max(career[r.player], r.career_frames);
  double frames = 0;
  for (auto& [p, f] : career) frames += f;
  std::string command;
  for (int i = 0; i < argc; ++i) command += (i ? " " : "") + std::string(argv[i]);
  summary table = study_lines(o, pol, command, rows.size(), threads, load_before, secs, frames);
  add_outcome_lines(table, rows, career);
  // The fault goes into the table before it is written, so summary.csv records it alongside the
  // runs that were finished.
  if (s.fault) table.push_back({"fault", *s.fault});
  write_summary(o.out, table);
  if (s.fault) {
    std::fprintf(stderr, "tamsovar_sim: inconsistency: %s\n", s.fault->c_str());
    return 1;
  }
  // 130 is the shell convention for a program ended by SIGINT, 128 + 2. A fault takes precedence
  // and has already returned 1.
  return stop_now ? 130 : 0;
}
