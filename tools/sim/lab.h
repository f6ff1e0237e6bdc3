// The balance lab: whole careers played headless by the real game, every decision a tap on
// the game's own buttons, named policies deciding which. One career per player; players run
// side by side, one game per thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamsovar {
class asset_store;
class game;
struct gold_upgrade_info;
struct perm_upgrade;
struct shop_item;
}  // namespace tamsovar

namespace tamsovar::lab {

// What a player does. Every rule is a name on the command line; lab_policy.cpp holds the
// tables that turn names into rules.
struct policy {
  std::string name = "custom";
  // In a run, gold: "none", "cheapest", "stat:NAME[,NAME...]" (those first, then cheapest),
  // "auto" (the game's Auto Upgrade toggle).
  std::string buy = "cheapest";
  // Level-up perks: "auto" (the Auto Perk toggle), "top", "prefer:NAME[,NAME...]".
  std::string perks = "auto";
  // Items in a run: "auto" (heals when low, the rest at boss stages) or "never".
  std::string items = "auto";
  // Guardians: "auto" (the Auto Guardian toggle) or "never".
  std::string guardians = "auto";
  // Advertisements: "always" (every advertised chest and box is taken) or "never".
  std::string ads = "always";
  // At home, errands in order, comma separated: "perm" (cheapest permanent upgrade),
  // "perm:NAME" (that one first, then the cheapest), "cards", "guardians" (bought with
  // guardian keys), "shop:ITEM:N" (keep N in stock), "none".
  std::string home = "perm";
  // When the next run starts: "now", or "wait:N" (N frames idle at home first).
  std::string start = "now";
  // Game speed in a run: "max" (a long press of the speed button) or "1".
  std::string speed = "max";
  // Random events: "accept" or "deny" (the Auto Event toggle).
  std::string events = "accept";
};

// A named preset; false when there is none by that name.
bool preset(const std::string& name, policy& out);
std::vector<std::string> preset_names();
// Sets one rule by its command-line name ("buy", "perks", ...); false with a message on
// an unknown rule or a value the rule does not take.
bool set_rule(policy& p, const std::string& rule, const std::string& value, std::string& err);
// Checks every rule's value; false with a message naming the first bad one.
bool check_policy(const policy& p, std::string& err);
// The policy as "buy=... perks=..." for the summary.
std::string describe(const policy& p);

// Names on the command line: lower case, no spaces ("attackdamage", "ironwalls", "megapotion").
std::string squash(std::string_view s);
std::vector<std::string> split(const std::string& s, char sep);
const gold_upgrade_info* gold_upgrade_by_key(const std::string& key);
const perm_upgrade* perm_upgrade_by_key(const std::string& key);
double perk_id_by_key(const std::string& key);  // 0 for none
const shop_item* shop_item_by_key(const std::string& key);

// Where gems come from, as the game names the source; "other" is what came in through no
// named source (zero unless a source went unnamed).
inline constexpr const char* gem_sources[] = {
    "payout", "pickup", "loot chest",  "end chest (ad)", "home chest (ad)", "challenge", "mineshaft",
    "card",   "perk",   "falling gem", "other"};
inline constexpr size_t gem_source_count = std::size(gem_sources);

// One purchase, in the order they were made.
struct purchase {
  double frame = 0;
  bool in_run = false;   // bought in a run (gold), or at home
  std::string what;      // the button's kind ("btn_perm_attackdamage"), or "card", "card level", ...
  std::string currency;  // "gold", "gems" or "keys"
  double price = 0;
};

// One finished run.
struct run_row {
  int player = 0, run = 0;
  uint64_t seed = 0;  // the career's seed
  double stage = 0, level = 0, kills = 0;
  double gold = 0;             // gold earned in the run
  double gems = 0;             // the game-over payout
  double gems_total = 0;       // every gem earned since the last run was recorded: the run's pickups,
                               // payout and end chest, and the home chest before it
  double purchases = 0;        // gold upgrades bought in the run
  double home_purchases = 0;   // gem purchases at home before it
  double frames = 0;           // frames of the run, from its first stage to its end
  double career_frames = 0;    // frames since the career began, at the run's end
  double next_perm_price = 0;  // cheapest permanent upgrade still for sale after the run
  double gems_held = 0;        // gems in hand after the run
  std::string cause;           // what dealt the Knight his last hurt: an enemy's kind, "poison", ...
  std::array<double, gem_source_count> gems_by_source{};  // gems_total by source
  std::vector<purchase> ledger;                           // the purchases of the same span
};

struct career_options {
  int runs = 10;
  uint64_t seed = 1;
  std::filesystem::path save_dir;   // the player's own folder
  std::filesystem::path from_save;  // a savegame.ini to start from, or empty for a fresh one
  long long max_run_frames = 4'000'000;
  // Frames outside a run (home, menus, the game-over panel) before the bot counts as stuck.
  long long max_idle_frames = 200'000;
  std::filesystem::path fault_dump;           // where the state goes when a check fails
  int trace_every = 0;                        // frames between lines of where the game stands, on stderr (0: none)
  bool feel = false;                          // with the presentation layer over the game
  int draw_every = 0;                         // draw every Nth frame (0: never, as headless runs do)
  std::function<void(const game&)> on_frame;  // after every frame
  // A permanent upgrade ("maxhealth") bought once with the save's gems before anything else:
  // the value of one more level, against the same careers without it. Empty: none.
  std::string buy_first;
};

// Raised when a check fails: the message says who, where and what.
struct inconsistency : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Plays one player's career. Every finished run goes to on_row as it ends; `stop` ends the
// career between frames (the run in progress is dropped). Throws inconsistency.
void play_career(const asset_store& assets, const policy& p, int player, const career_options& o,
                 const std::function<void(const run_row&)>& on_row, const std::atomic<bool>& stop);

// The game-over payout for a run that ended at this stage, level and kill count.
double expected_payout(double stage, double level, double kills);

// The CSV header and one row.
std::string csv_header();
std::string csv_line(const run_row& r);
// The ledger's header and one purchase of a player's run.
std::string ledger_header();
std::string ledger_line(const run_row& r, const purchase& p);

// The share of players who reached a goal by each point of play time, players who have not
// reached it yet counting as still on their way until their career's end (their time
// censored there): the product-limit estimate. `reached` holds the career frames at which
// each player got there, or a negative number for one who did not; `played` the career
// frames each player played in all.
struct survival_point {
  double frames, share;
};
std::vector<survival_point> survival(const std::vector<double>& reached, const std::vector<double>& played);
// The play time by which half the players got there, or a negative number when the curve
// never reaches a half.
double survival_median(const std::vector<survival_point>& curve);

}  // namespace tamsovar::lab
