#include "progression/guardians.h"

#include <array>

#include "battlefield/default_enemy.h"
#include "battlefield/drops.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/guardian_buttons.h"
#include "progression/guardian_shots.h"
#include "progression/healing_leaf.h"

namespace tamsovar {

namespace {

using s = store_record;
using dg = default_guardian;
using gb = guardian_button;

constexpr double guardian_depth = -15;  // over the fighters, under their spells
constexpr double enter_x = -100, leave_x = -40;

// Heights above the battle ground: the three fliers high up, Titan and the summoned-by-hand
// Djinn lower, Bahamut between; the Djinn the Knight calls comes in as low as Titan.
constexpr double high_y = battle_ground_y - 221, low_y = battle_ground_y - 89;
constexpr double djinn_y = battle_ground_y - 159, bahamut_y = battle_ground_y - 121;

// Where a spell of a guardian at (x, y) starts: the guardian's own spot, or (Bahamut) a spread
// ahead of and above it.
void spell_at_guardian(dg& gd, double& sx, double& sy) {
  sx = gd.x + gd.g.random(8);
  sy = gd.y + gd.g.random(8);
}
void spell_ahead(dg& gd, double& sx, double& sy) {
  sx = gd.x + 20 + gd.g.random(150);
  sy = gd.y - gd.g.random(98);
}

template <class K>
void cast(dg& gd, int count, void (*where)(dg&, double&, double&), double power) {
  for (int i = 0; i < count; ++i) {
    double sx, sy;
    where(gd, sx, sy);
    gd.g.create<K>(sx, sy)->power = power;
  }
}

void shiva_effect(dg& gd) { cast<ice_wave>(gd, 20, spell_at_guardian, gd.store.guardian_shiva_lvl); }

void phoenix_effect(dg& gd) {
  for (int i = 0; i < 10; ++i) {
    double lx, ly;
    spell_at_guardian(gd, lx, ly);
    gd.g.create<healing_leaf>(lx, ly);
  }
}

void ifrit_effect(dg& gd) { cast<fireball>(gd, 13, spell_at_guardian, gd.store.guardian_ifrit_lvl); }

void titan_effect(dg& gd) {
  const double bx = gd.x + gd.g.random(8);
  gd.g.create<ironblade>(bx, gd.y + 28)->power = gd.store.guardian_titan_lvl;
}

// a uniform real in [0, a) beats one in [0, b): drawn in that order
bool beats(game& g, double a, double b) {
  const double first = g.random(a);
  return first > g.random(b);
}

// Each extra drop moves the Djinn on to the right first, so the drops spread out.
void djinn_effect(dg& gd) {
  game& g = gd.g;
  const double lvl = gd.store.guardian_djinn_lvl;
  auto gem = [&](double step) {
    gd.x += step;
    g.create<item_gem>(gd.x + 2, gd.y - 16);
  };
  drop_item(gd);
  if (lvl > g.random(100)) {
    gd.x += 10;
    drop_item(gd);
  }
  if (beats(g, 10, 50)) gem(5);
  for (double bound : {50, 100, 200, 300, 400, 500})
    if (beats(g, lvl, bound)) gem(5);
  if (beats(g, lvl, 500)) {
    gd.x += 10;
    drop_item(gd);
  }
}

// Bahamut sings with the others' strength: its ice waves carry Shiva's level, its fireballs
// Ifrit's. A guardian still locked is level 0, and its half of the song strikes for nothing
// (the ice still freezes, the fire still burns).
void bahamut_effect(dg& gd) {
  cast<ice_wave>(gd, 10, spell_ahead, gd.store.guardian_shiva_lvl);
  cast<fireball>(gd, 10, spell_ahead, gd.store.guardian_ifrit_lvl);
}

const std::array<guardian_info, guardian_count> guardians{{
    {&dg::guardian_shiva, "Shiva", "Shiva - Ice Storm", &gb::btn_guardian_shiva, 3, &s::guardian_shiva_lvl,
     &s::shiva_ready, &s::shiva_readytime, high_y, high_y, 160, 2, 360, "spr_guardian_shiva", shiva_effect},
    {&dg::guardian_phoenix, "Phoenix", "Phoenix - Healing Winds", &gb::btn_guardian_phoenix, 5,
     &s::guardian_phoenix_lvl, &s::phoenix_ready, &s::phoenix_readytime, high_y, high_y, 160, 2, 360,
     "spr_guardian_phoenix", phoenix_effect},
    {&dg::guardian_ifrit, "Ifrit", "Ifrit - Hellfire", &gb::btn_guardian_ifrit, 7, &s::guardian_ifrit_lvl,
     &s::ifrit_ready, &s::ifrit_readytime, high_y, high_y, 160, 2, 370, "spr_guardian_ifrit", ifrit_effect},
    {&dg::guardian_titan, "Titan", "Titan - Iron Blade", &gb::btn_guardian_titan, 9, &s::guardian_titan_lvl,
     &s::titan_ready, &s::titan_readytime, low_y, low_y, 130, 1.5, 370, "spr_guardian_titan", titan_effect},
    {&dg::guardian_djinn, "Djinn", "Djinn - Fateful Wish", &gb::btn_guardian_djinn, 11, &s::guardian_djinn_lvl,
     &s::djinn_ready, &s::djinn_readytime, djinn_y, low_y, 400, 2, 360, "spr_guardian_djinn", djinn_effect},
    {&dg::guardian_bahamut, "Bahamut", "Bahamut - Song of Fire & Ice", &gb::btn_guardian_bahamut, 13,
     &s::guardian_bahamut_lvl, &s::bahamut_ready, &s::bahamut_readytime, bahamut_y, bahamut_y, 130, 1.5, 370,
     "spr_guardian_bahamut", bahamut_effect},
}};

}  // namespace

std::span<const guardian_info> guardian_table() { return guardians; }

const guardian_info* guardian_of(const kind_info& k) {
  for (const guardian_info& gi : guardians)
    if (gi.kind == &k || gi.run_button == &k) return &gi;
  return nullptr;
}

double guardian_price(const guardian_info& gi, double level) {
  return level > 0 ? 2 * level + 3 : gi.unlock_price;
}

bool guardian_charged(const store_record& st, const guardian_info& gi) {
  return st.*gi.level > 0 && reached(st.*gi.ready, st.*gi.readytime);
}

bool guardian_on_field(game& g) { return g.instances.exists<default_guardian>(); }

default_guardian* summon_guardian(game& g, const guardian_info& gi, double y) {
  return g.instances.create_as<default_guardian>(*gi.kind, enter_x, y);
}

std::string summon_log_text(const guardian_info& gi) { return std::string("Summoned ") + gi.name; }

void default_guardian::on_create() {
  info = guardian_of(*kind);
  retreatTime = info->retreat_time;
  used = 0;
  depth = guardian_depth;
  set_sprite(info->sprite);
  g.audio.play("sfx_summon");
}

// No pause test: a guardian on the field keeps flying and acting while the game is paused.
void default_guardian::on_step() {
  const double gs = store.game_speed;
  if (x < info->target_x) x += info->speed * gs;
  if (retreatTime > 0) retreatTime -= gs;
  if (retreatTime <= 0 && x < leave_x) {
    remove();
    return;
  }
  if (retreatTime < 100) x -= 3 * gs;
  image_xscale = retreatTime < 100 ? -1 : 1;  // it faces the way it flies
  if (retreatTime < 200 && used <= 0 && g.instances.exists<default_enemy>()) act();
}

void default_guardian::act() {
  used = 1;
  store.*(info->ready) = 0;
  info->effect(*this);
}

void default_guardian::describe(field_sink& out) const {
  out.number("retreatTime", retreatTime);
  out.number("used", used);
}

std::string default_guardian::label() const { return info ? info->name : ""; }

}  // namespace tamsovar
