/*
 * Forwards the game's advertising calls to g.ads and runs the consent dialogue as a chain of
 * callbacks. The information request leads to loading the form, the loaded form to showing it, and
 * the shown form to copying its answer into the keeper. The keeper's on_async moves this chain on,
 * so ads_init makes the keeper before it sends the request.
 */
#include "ads/ads.h"

#include "platform/game.h"
#include "platform/numbers.h"
#include "state/store.h"

namespace tamsovar {

void consent_keeper::on_async(const async_event& e) {
  if (e.kind == async_event::type::ad) consent_request_async(g, e);
}

void ads_init_interstitial(game& g) { g.ads.init_interstitial(ad_unit_id); }

void ads_init(game& g) {
  g.ads.init();
  if (!g.instances.exists<consent_keeper>()) g.create<consent_keeper>(0, 0);
  consent_set_mode(g);
}

void consent_set_mode(game& g) { g.ads.consent_request_info(consent_mode_value); }

void consent_request_async(game& g, const async_event& e) {
  if (e.kind != async_event::type::ad || e.ad_kind.empty()) return;
  const std::string& k = e.ad_kind;
  if (k == "consent_info_updated") {
    // With any other status the dialogue ends here and no form is loaded.
    if (near(g.ads.consent_status(), consent_status_ask)) g.ads.consent_load_form();
  } else if (k == "consent_form_loaded") {
    g.ads.consent_show_form();
  } else if (k == "consent_form_shown") {
    if (auto* keep = g.instances.first<consent_keeper>()) {
      keep->ConsentStatus = g.ads.consent_status();
      keep->ConsentType = g.ads.consent_type();
    }
  }
  // An update or form that failed leaves consent to the extension's defaults.
}

void ad_load_interstitial(game& g) { g.ads.load_interstitial(); }

void ad_show_interstitial(game& g) {
  g.store.ads_watched += 1;
  g.ads.show_interstitial();
}

bool ad_ready(const game& g) { return g.ads.interstitial_loaded(); }

bool ad_claim(game& g) {
  // Returning here leaves ads_watched as it was.
  if (!ad_ready(g)) return false;
  ad_show_interstitial(g);
  return true;
}

}  // namespace tamsovar
