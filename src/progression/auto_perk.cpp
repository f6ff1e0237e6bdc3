/*
 * Flips the store's auto_perk between 0 and 1, and rewrites the two-line label every step so that
 * it also follows changes made elsewhere.
 */
#include "progression/auto_perk.h"

#include "platform/numbers.h"
#include "state/store.h"

namespace tamsovar {

namespace {
const char* auto_perk_label(double v) { return truthy(v) ? "Auto Perk\n     On" : "Auto Perk\n     Off"; }
}  // namespace

void btn_autoperk::on_step() {
  myName = auto_perk_label(store.auto_perk);
  setting_toggle::on_step();
}

bool btn_autoperk::lit() const { return truthy(store.auto_perk); }

void btn_autoperk::flip() {
  store.auto_perk = truthy(store.auto_perk) ? 0 : 1;
  myName = auto_perk_label(store.auto_perk);
}

}  // namespace tamsovar
