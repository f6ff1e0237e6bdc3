#include "game_start.h"

#include "ads/ads.h"
#include "platform/game.h"
#include "state/resets.h"
#include "store_object.h"

namespace tamsovar {

void game_start(game& g) {
  // The record's object first: its creation sets up the interstitial unit.
  if (!g.instances.exists<store_object>()) g.create<store_object>(0, 0);
  // main gives the clock here, tests and replays a fixed seed
  g.rng.set_seed(g.start_seed);
  ads_init(g);
  g.audio.load(g.assets.clips);
  const store_record fresh{};
  for (const auto& f : store_fields()) {
    if (f.life != field_life::start) continue;
    if (f.number) g.store.*f.number = fresh.*f.number;
    else
      g.store.*f.text = fresh.*f.text;
  }
  reset_progress(g.store);
  reset_run(g.store);
  // Keeping the screen on: the desktop and headless builds have no power saving to switch
  // off, so there is nothing to do on our platforms.
}

}  // namespace tamsovar
