#include "store_object.h"

#include "ads/ads.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "state/store.h"

namespace tamsovar {

void store_object::on_create() {
  persistent = true;
  // before any other start-up work: later loads and shows use this build's unit
  ads_init_interstitial(g);
  // Advertising callbacks need no forwarding from here: the consent keeper that ads_init
  // makes lives as long as this object and passes each one to consent_request_async.
}

void dev_grant_gems(store_record& s) {
  s.gems += 1000;
  s.have_skullkeys += 1;
  // each test sees the gems as the one before left them
  if (s.gems > 100000) s.gems += 10000, s.have_skullkeys += 10;
  if (s.gems > 10000000) s.gems += 100000, s.have_skullkeys += 100;
  if (s.gems > 1000000000) s.gems += 1000000, s.have_skullkeys += 1000;
}

void store_object::on_step() {
  if (g.key_held(dev_key)) {
    store.hold_dev += 1;
    if (store.hold_dev > dev_hold_frames) {
      store.devMode = 1;
      g.audio.play("sfx_levelup");
    }
  }
  if (truthy(store.devMode) && g.key_held("G")) dev_grant_gems(store);
}

void store_object::on_key_down(std::string_view key) {
  if (!truthy(store.devMode) || key != "R") return;
  store.total_runs = 0;
  store.gems = 0;
  store.have_skullkeys = 0;
}

}  // namespace tamsovar
