#include "battlefield/wave_gen.h"

#include <algorithm>
#include <cmath>

#include "battlefield/challenges.h"
#include "battlefield/default_enemy.h"
#include "battlefield/enemies.h"
#include "battlefield/chests.h"
#include "battlefield/drops.h"
#include "battlefield/events.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "battle/context.h"
#include "ui/popups.h"
#include "state/save_file.h"
#include "state/tuning.h"

namespace tamsovar {

namespace {

constexpr double spawn_delay = 150;  // frames, whatever the game speed
constexpr colour log_orange = 4235519;

bool divisible(double stage, double n) { return near(std::fmod(stage, n), 0); }

// The area's table; a name that is in no table (a damaged save) gets the table of the
// area the stage number belongs to, so the stage still has a wave to fight.
std::span<const wave_line> wave_for(const store_record& s) {
  auto lines = area_wave(s.current_area);
  return lines.empty() ? area_wave(area_of_stage(s.current_stage)) : lines;
}

}  // namespace

void waveGen::on_create() {
  alarm[0] = spawn_delay;
  waveWait = 0;
  // A Blood Moon rolled now rises over the next stage.
  if (store.total_runs > 1 && store.current_stage > 5 && 6 > g.random(666)) store.bloodmoon = 2;
}

void waveGen::on_timer(int n) {
  if (n == 0) spawn();
}

void waveGen::spawn(double most_enemies) {
  // Every stacked charge adds to this wave, up to the wave memory can hold; the stacked
  // count still lures that many stages.
  const double lures =
      lures_answered(wave_for(store), store.current_stage, std::max(store.active_lures, 0.0), most_enemies);
  spacing = std::make_unique<spacing_field>(g);
  spawn_wave(lures);
  spawn_chests();
  spacing.reset();
  spawn_event();
  waveWait = 1;
  if (store.active_lures > 0) store.active_lures -= 1;
}

void waveGen::spawn_wave(double lures) {
  for (const wave_line& l : wave_for(store)) {
    const double n = line_count(l, store.current_stage, lures);
    for (double i = 0; i < n; ++i) spawn_enemy(g, *l.kind, l.x_from + g.random(l.x_span), battle_ground_y);
  }
}

void waveGen::spawn_chests() {
  const double luck_boost = [&] {
    hud* h = g.instances.first<hud>();
    return h ? h->luck_boost : 0;
  }();
  // Chests stand on the ground, ahead of the Knight.
  if (g.rng.chance(tune.loot_chest_chance + store.luck + luck_boost)) {
    create<loot_chest>(500 + g.random(250), battle_ground_y);
    if (store.total_runs <= 3 && g.rng.chance(18)) create<loot_chest>(500 + g.random(250), battle_ground_y);
  }
  // The advertised coin chest, drawn over the battle display.
  if (divisible(store.current_stage, 3) && !g.instances.exists<chest_coins>())
    create<chest_coins>(coin_chest_x, coin_chest_y);
}

void waveGen::spawn_event() {
  if (!divisible(store.current_stage, 5)) return;
  event_selected = 0;
  // The landmark itself stands down on boss stages.
  if (g.rng.chance(15)) {
    create<event_well>(520 + g.random(40), battle_ground_y);
  } else if (g.rng.chance(50)) {
    create<event_ironforge>(520 + g.random(40), battle_ground_y);
  } else {
    create<event_well>(520 + g.random(40), battle_ground_y);
  }
}

void waveGen::on_step() {
  // The clear test: the wave, its death animations, an unopened loot chest (an enemy too)
  // and an uncollected guardian key all hold the stage open. It ignores the pause.
  if (!truthy(waveWait)) return;
  if (g.instances.exists<default_enemy>() || g.instances.exists<enemy_death>() ||
      g.instances.exists<item_guardiankey>())
    return;
  hud* h = g.instances.first<hud>();
  if (h && truthy(h->game_over)) return;
  waveWait = 0;
  if (h) h->stage_complete = 1;
  if (store.bloodmoon > 0) store.bloodmoon -= 1;
  save_game(g);
  // Survivor challenge: one more day lived through.
  challenge_count(store, challenge_survivor_id);
  log_rotate(log_orange, "End of Day");
}

void waveGen::describe(field_sink& out) const {
  out.number("waveWait", waveWait);
  out.number("event_selected", event_selected);
}

}  // namespace tamsovar
