/*
 * Keeps three run settings in the store and shows the state of each in its button's label. A step
 * rebuilds the label from the record before the base class's step runs, and a flip writes the new
 * value back. The two on/off toggles also refresh the label within the flip; the event toggle's
 * label follows at its next step.
 */
#include "progression/run_toggles.h"

#include "platform/numbers.h"
#include "state/store.h"

namespace tamsovar {

namespace {
const char* on_off(double v, const char* on, const char* off) { return truthy(v) ? on : off; }
}  // namespace

void btn_autoupgrade::on_step() {
  myName = on_off(store.auto_upgrade, "Auto Upgrade\n         On", "Auto Upgrade\n         Off");
  setting_toggle::on_step();
}
bool btn_autoupgrade::lit() const { return truthy(store.auto_upgrade); }
void btn_autoupgrade::flip() {
  store.auto_upgrade = truthy(store.auto_upgrade) ? 0 : 1;
  myName = on_off(store.auto_upgrade, "Auto Upgrade\n         On", "Auto Upgrade\n         Off");
}

void btn_autoguardian::on_step() {
  myName = on_off(store.auto_guardian, "Auto Guardian\n          On", "Auto Guardian\n          Off");
  setting_toggle::on_step();
}
bool btn_autoguardian::lit() const { return truthy(store.auto_guardian); }
void btn_autoguardian::flip() {
  store.auto_guardian = truthy(store.auto_guardian) ? 0 : 1;
  myName = on_off(store.auto_guardian, "Auto Guardian\n          On", "Auto Guardian\n          Off");
}

void btn_autoevent::on_step() {
  static const char* const labels[] = {"Auto Event\n    Manual", "Auto Event\n     Accept", "Auto Event\n     Deny"};
  const double v = round_num(store.auto_event);
  // A value that rounds to anything but 1 or 2 takes the Manual label, so the index stays within
  // the array.
  myName = labels[v >= 1 && v <= 2 ? static_cast<int>(v) : 0];
  setting_toggle::on_step();
}
// Cycles 0, 1, 2 and back to 0: at 1 the value is under 1.5 and moves on to 2, at 2 it is not and
// wraps.
void btn_autoevent::flip() { store.auto_event = store.auto_event < 1.5 ? round_num(store.auto_event) + 1 : 0; }

}  // namespace tamsovar
