// Bonus codes: a fixed table of one-time codes, each paying gems or items once for the life
// of the save file, and the Enter Code button that asks the player to type one.
//
// What the player types is untrusted text. It is only ever compared with the table, byte for
// byte: same letters, same case, nothing trimmed ("Mossel" and "mossel " are not "mossel").
// Texts longer than any code could be are dropped before they are kept.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/button.h"
#include "state/store.h"

namespace tamsovar {

struct bonus_code {
  std::string_view code;
  double store_record::*flag;   // 0 until redeemed, then 1
  double store_record::*stock;  // the item stock it fills; null for gems
  double amount;                // gems or items; 0 for a random number of gems
  std::string_view item_words;  // the banner's words after the count, for items
};

// The 21 codes, the one named on the rating screen first.
std::span<const bonus_code> bonus_codes();
// The row this text is exactly; null for any other text.
const bonus_code* find_bonus_code(std::string_view text);

// The longest text worth keeping: longer than every code, so cutting never makes a match.
inline constexpr size_t max_code_text = 32;

// Pays a code if the text is one and it has not been redeemed: sets its flag, adds the
// reward, shows the banner and saves at once. Returns the amount paid, 0 for nothing.
double redeem_bonus_code(game& g, std::string_view text);
// The random code's gems from a uniform draw in [0, 999): the draw rounded up, and never
// below 1 (a draw of exactly 0 would otherwise pay nothing yet use the code up).
double random_code_gems(double draw);
// The banner a code shows for the amount it paid.
std::string bonus_code_banner(const bonus_code& c, double amount);

// "Enter Code": asks for a code with the text-input dialog and redeems the reply to its own
// latest request. The text is compared once, when it arrives, so an entry is never paid
// again without being typed again (after an erase of progress, say).
class btn_code : public button {
  TAMSOVAR_KIND(btn_code, button)
 public:
  int code = 0;          // the id of the pending text-input request; 0 for none
  std::string myResult;  // the last text entered
  double reward = 0;     // the last reward paid

  void on_create() override;
  void on_tap() override;
  void on_async(const async_event& e) override;
  void describe(field_sink& out) const override;
};

}  // namespace tamsovar
