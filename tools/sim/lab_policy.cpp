// The policy tables: presets, and the values each rule takes. A new rule value is a row in
// `rules` and a branch where the driver reads it; a new preset is a row in `presets`.
#include <algorithm>
#include <sstream>

#include "home/perm_upgrades.h"
#include "home/shop.h"
#include "lab.h"
#include "progression/gold_upgrades.h"
#include "progression/perks.h"

namespace tamsovar::lab {

namespace {

// Turns the text of a policy into checked rules and names into rows of the game's own tables. A
// preset gives a whole policy, set_rule replaces single values in it, and both set_rule and
// check_policy test values through the same rules table. The name lookups used in those tests are
// the ones the bot uses later, so a name accepted here resolves there too. The tables are
// constant; a caller's policy is changed by preset and set_rule alone.
struct preset_row {
  const char* name;
  const char* about;
  policy p;
};

// The braces fill policy by position and all its members are strings, so reordering the struct
// would shift values without a compile error.
policy make(const char* name, const char* buy, const char* perks, const char* items, const char* guardians,
            const char* ads, const char* home, const char* start = "now", const char* speed = "max",
            const char* events = "accept") {
  return {name, buy, perks, items, guardians, ads, home, start, speed, events};
}

// The name stands twice in a row: preset() searches the first, while the copy inside the policy
// travels with it and may gain a "+" in set_rule.
const preset_row presets[] = {
    {"auto", "the game's own auto buttons, every advertisement, guardians, cheapest permanent upgrade",
     make("auto", "auto", "auto", "auto", "auto", "always", "guardians,perm")},
    {"frugal", "cheapest gold upgrade first, top perk, no items, guardians or advertisements",
     make("frugal", "cheapest", "top", "never", "never", "never", "perm")},
    {"glass", "attack damage and speed first, damage perks, no advertisements",
     make("glass", "stat:attackdamage,attackspeed", "prefer:brawn,swift,sharpshooter", "auto", "auto", "never",
          "guardians,perm:attackdamage")},
    {"tank", "health, regen and defense first, defensive perks, every advertisement",
     make("tank", "stat:maxhealth,regen,defense", "prefer:ironwalls,mended,toughskin", "auto", "auto", "always",
          "guardians,perm:maxhealth")},
    {"collector", "the auto buttons, cards and potions at home before permanent upgrades",
     make("collector", "auto", "auto", "auto", "auto", "always", "guardians,cards,shop:potion:5,perm")},
};

// Nine digits at most keep the number within an int, 999999999 being the largest, so the bot's
// conversions cannot overflow. Signs, blanks and an empty string are refused.
bool is_whole(const std::string& s) {
  return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool gold_stat(const std::string& n) { return gold_upgrade_by_key(n) != nullptr; }
bool perk_name(const std::string& n) { return perk_id_by_key(n) > 0; }
bool perm_name(const std::string& n) { return perm_upgrade_by_key(n) != nullptr; }

// A list rule "head:a,b,c" whose names all pass `ok`.
bool names_ok(const std::string& v, const char* head, bool (*ok)(const std::string&), std::string& bad) {
  const std::string h = std::string(head) + ":";
  // A wrong head or an empty list fails with bad left empty; check_rule then quotes the whole
  // value without singling out a part.
  if (v.rfind(h, 0) != 0 || v.size() == h.size()) return false;
  for (auto& n : split(v.substr(h.size()), ','))
    if (!ok(n)) {
      bad = n;
      return false;
    }
  return true;
}

bool check_home(const std::string& v, std::string& bad) {
  if (v == "none") return true;
  // An empty value yields no errands to test and passes; the bot then has an empty list, just as
  // with "none".
  for (auto& e : split(v, ',')) {
    if (e == "perm" || e == "cards" || e == "guardians") continue;
    if (e.rfind("perm:", 0) == 0 && perm_name(e.substr(5))) continue;
    // An errand that is neither a plain word nor "perm:" with a known name must have three parts,
    // as in "shop:potion:5". The first that fails is handed back in bad.
    const auto parts = split(e, ':');
    if (parts.size() == 3 && parts[0] == "shop" && shop_item_by_key(parts[1]) && is_whole(parts[2])) continue;
    bad = e;
    return false;
  }
  return true;
}

struct rule_row {
  const char* name;
  // A pointer to the policy member, which lets one loop check, set or print any rule.
  std::string policy::*field;
  const char* takes;  // for the message
  bool (*ok)(const std::string& v, std::string& bad);
};

// The order here is the order in which describe() prints the rules and check_policy reports the
// first bad one.
const rule_row rules[] = {
    {"buy", &policy::buy, "none, cheapest, auto or stat:NAME[,NAME...]",
     [](const std::string& v, std::string& bad) {
       return v == "none" || v == "cheapest" || v == "auto" || names_ok(v, "stat", gold_stat, bad);
     }},
    {"perks", &policy::perks, "auto, top or prefer:NAME[,NAME...]",
     [](const std::string& v, std::string& bad) {
       return v == "auto" || v == "top" || names_ok(v, "prefer", perk_name, bad);
     }},
    {"items", &policy::items, "auto or never",
     [](const std::string& v, std::string&) { return v == "auto" || v == "never"; }},
    {"guardians", &policy::guardians, "auto or never",
     [](const std::string& v, std::string&) { return v == "auto" || v == "never"; }},
    {"ads", &policy::ads, "always or never",
     [](const std::string& v, std::string&) { return v == "always" || v == "never"; }},
    {"home", &policy::home, "none, or a comma list of perm, perm:NAME, cards, guardians, shop:ITEM:N", check_home},
    {"start", &policy::start, "now or wait:N",
     [](const std::string& v, std::string&) {
       return v == "now" || (v.rfind("wait:", 0) == 0 && is_whole(v.substr(5)));
     }},
    {"speed", &policy::speed, "max or 1", [](const std::string& v, std::string&) { return v == "max" || v == "1"; }},
    {"events", &policy::events, "accept or deny",
     [](const std::string& v, std::string&) { return v == "accept" || v == "deny"; }},
};

bool check_rule(const rule_row& r, const std::string& v, std::string& err) {
  std::string bad;
  if (r.ok(v, bad)) return true;
  // For a speed of "2" this reads: --speed takes max or 1, got '2'. In a list rule the offending
  // name is added at the end.
  err = "--" + std::string(r.name) + " takes " + r.takes + ", got '" + v + "'";
  if (!bad.empty()) err += " ('" + bad + "' is not one)";
  return false;
}

}  // namespace

std::string squash(std::string_view s) {
  std::string out;
  // "Mega Potion" and "mega_potion" both become "megapotion". The cast to unsigned char is needed
  // because tolower is undefined for negative values other than EOF.
  for (char c : s)
    if (c != ' ' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// An empty part in the middle is kept, but a trailing separator adds none: "a,,b" gives three
// parts, "a,b," two, and an empty string none.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) out.push_back(part);
  return out;
}

// The rest of the kind's name is compared as it stands, not squashed, so the key must match it
// exactly. substr throws on a name shorter than the prefix, which a new table row has to respect.
const gold_upgrade_info* gold_upgrade_by_key(const std::string& key) {
  for (auto& u : gold_upgrade_table())
    if (std::string_view(u.kind->name).substr(12) == key) return &u;  // past "btn_upgrade_"
  return nullptr;
}

const perm_upgrade* perm_upgrade_by_key(const std::string& key) {
  for (auto& u : perm_upgrades())
    if (std::string_view(u.kind->name).substr(9) == key) return &u;  // past "btn_perm_"
  return nullptr;
}

// Ids start at 1, which leaves 0 free to mean that no perk has this name.
double perk_id_by_key(const std::string& key) {
  for (int id = 1; id <= perk_count; ++id)
    if (squash(perk_of(id)->name) == key) return id;
  return 0;
}

const shop_item* shop_item_by_key(const std::string& key) {
  for (auto& it : shop_items())
    if (squash(it.name) == key) return &it;
  return nullptr;
}

// Without a match out is left untouched.
bool preset(const std::string& name, policy& out) {
  for (auto& r : presets)
    if (name == r.name) {
      out = r.p;
      return true;
    }
  return false;
}

std::vector<std::string> preset_names() {
  std::vector<std::string> out;
  for (auto& r : presets) out.push_back(std::string(r.name) + ": " + r.about);
  return out;
}

bool set_rule(policy& p, const std::string& rule, const std::string& value, std::string& err) {
  for (auto& r : rules)
    if (rule == r.name) {
      // The value is tested before it is stored, so a refused one leaves the policy as it was.
      if (!check_rule(r, value, err)) return false;
      p.*r.field = value;
      // Marks a changed preset once, however many rules are set: "tank" becomes "tank+" and stays
      // so.
      if (p.name.find('+') == std::string::npos) p.name += "+";
      return true;
    }
  err = "no rule named '" + rule + "'";
  return false;
}

// Applies to presets and hand-set policies alike. The bot looks names up without testing the
// result, so this belongs before play_career.
bool check_policy(const policy& p, std::string& err) {
  for (auto& r : rules)
    if (!check_rule(r, p.*r.field, err)) return false;
  return true;
}

std::string describe(const policy& p) {
  std::string out;
  for (auto& r : rules) out += std::string(out.empty() ? "" : " ") + r.name + "=" + p.*r.field;
  return out;
}

}  // namespace tamsovar::lab
