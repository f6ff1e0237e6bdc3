// The game's thin layer over the platform's advertising extension: set-up at start, the
// consent dialogue, loading and showing interstitials, and the count of shows asked for.
#pragma once

#include <string_view>

#include "platform/instance.h"
#include "state/build_settings.h"

namespace tamsovar {

class game;

// The interstitial unit this build shows; issued by the ad network for the game.
inline constexpr std::string_view ad_unit_id = interstitial_unit;
// The consent mode passed with the information request.
inline constexpr double consent_mode_value = 3;
// The consent status that means the player must still be asked.
inline constexpr double consent_status_ask = 2;

// What the consent form reported once shown and answered. Nothing else in the game reads
// these; they are kept for the dump. Lives for the whole game: it survives every room.
class consent_keeper : public instance {
  TAMSOVAR_KIND(consent_keeper, instance)
 public:
  double ConsentStatus = 0;
  double ConsentType = 0;
  void on_create() override { persistent = true; }
  void on_async(const async_event& e) override;
  void on_draw(canvas&) override {}
  void describe(field_sink& out) const override {
    out.number("ConsentStatus", ConsentStatus);
    out.number("ConsentType", ConsentType);
  }
};

// Interstitials use this build's unit from here on. Once, when the state record is made.
void ads_init_interstitial(game& g);
// Starts the extension, then the consent dialogue. Once, in the game-start sequence; it
// also sets up the keeper that receives the dialogue's callbacks.
void ads_init(game& g);
// Asks for the consent information; the answer arrives as a callback.
void consent_set_mode(game& g);
// One step of the consent dialogue, for one callback from the extension.
void consent_request_async(game& g, const async_event& e);

void ad_load_interstitial(game& g);
// Counts the show and asks for it. It does not test whether one is loaded: callers do.
void ad_show_interstitial(game& g);

// The rewarded-advertisement pattern every offer follows: it is shown only while an
// advertisement is ready, and a tap on it shows the advertisement and grants the reward in
// the same frame. ad_ready() says whether to offer; ad_claim() shows it when ready and says
// whether the caller may grant the reward now.
bool ad_ready(const game& g);
bool ad_claim(game& g);

}  // namespace tamsovar
