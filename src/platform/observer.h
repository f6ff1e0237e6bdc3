// What a watcher outside the game may hear of a career as it happens: the balance lab keeps
// its ledger and its death map from these. The game tells it where the thing happens, so
// nothing is guessed afterwards. No watcher in ordinary play: every call is one null test.
#pragma once

#include <string_view>

namespace tamsovar {

class play_observer {
 public:
  virtual ~play_observer() = default;
  // Gems came in, from a named source ("payout", "pickup", "end chest", ...).
  virtual void gems_in(std::string_view source, double gems) {
    (void)source;
    (void)gems;
  }
  // Something was bought: what, the currency ("gold", "gems", "keys") and what it cost.
  virtual void bought(std::string_view what, std::string_view currency, double price) {
    (void)what;
    (void)currency;
    (void)price;
  }
  // The Knight lost health to a named source (an enemy's kind, "poison", an event).
  virtual void knight_hurt(std::string_view by) { (void)by; }
};

}  // namespace tamsovar
