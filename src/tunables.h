// The numbers a designer balances, by name: wave counts, enemy health and damage, the price
// rises of the gold and permanent upgrades, payouts and drop chances. Each has its default
// (the value the game plays by) and the bounds a tune file must keep. A tune file is read
// once at start, before any game runs: it writes into the tables and `tune` themselves, so
// no step ever looks a name up.
//
// A tune file: one `name = value` a line; `#` starts a comment; blank lines are skipped.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tamsovar {

struct tunable {
  std::string name;  // "perm.attackdamage.rise"
  double* value;     // where the game reads it
  double fallback;   // the game's own value
  double lo, hi;     // a tune file's value must lie within these
  bool whole;        // a whole number (a count, a stage)
  std::string about;
};

// Every tunable, in a stable order (the same on every call).
const std::vector<tunable>& tunables();
const tunable* find_tunable(std::string_view name);

// Sets what the text names; on any fault nothing at all is set and `errors` holds one
// "FILE:LINE: message" for each faulty line. `file` names the text in those messages.
bool apply_tune_text(std::string_view text, const std::string& file, std::vector<std::string>& errors);
// The same for a file (a file that cannot be read is one error).
bool apply_tune_file(const std::filesystem::path& path, std::vector<std::string>& errors);
// Every tunable back to its default.
void reset_tunables();
// The tunables whose value differs from the default, as "name = value" lines.
std::string changed_tunables();
// The table as text: name, default, bounds, what it is; one a line.
std::string list_tunables();

}  // namespace tamsovar
