// What the engine asks of this game (platform/game_record.h).
#include "battle/context.h"
#include "battlefield/default_enemy.h"
#include "feel/feel_layer.h"
#include "platform/game.h"
#include "platform/game_record.h"
#include "state/store.h"

namespace tamsovar {

// Pairs with the `new` in make_record; `delete` needs the full store_record type, which this file
// includes.
void record_deleter::operator()(store_record* s) const { delete s; }

record_ptr make_record() { return record_ptr(new store_record{}); }

void describe_record(const store_record& s, field_sink& out) {
  for (const auto& f : store_fields()) {
    // A row with no number member is read through its text member, so each row must set one of the
    // two.
    if (f.number) out.number(f.name, s.*f.number);
    else
      out.text(f.name, s.*f.text);
  }
}

const kind_info& dumped_controller_kind() { return hud::kind_def; }

void start_bench_wave(game& g, std::string_view area, double stage, double lures, double level) {
  auto& s = g.store;
  s.current_area = area;
  s.current_stage = stage;
  s.enemy_base_level = level;
  s.active_lures = lures;
  s.hp = s.maxhp = 1e12;
  g.room_goto("rm_maingame");
}

int bench_fell(game& g, int n) {
  int felled = 0;
  g.instances.for_each<default_enemy>([&](default_enemy& e) {
    // Only zeroes hp and skips enemies already at 0, so with five living regular enemies and n =
    // 3, back-to-back calls return 3, then 2.
    if (felled < n && !e.removed && e.hp > 0 && !e.boss) e.hp = 0, ++felled;
  });
  return felled;
}

int bench_rewards_in_flight(const game& g) {
  // With no feel layer installed the cast gives null, and the count is 0.
  const auto* layer = dynamic_cast<const feel_layer*>(g.feel.get());
  return layer ? static_cast<int>(layer->coins().size()) : 0;
}

}  // namespace tamsovar
