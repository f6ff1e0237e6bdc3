/*
 * Rolls loot, turns it into pickups and pays what the Knight collects into the store. A table
 * row's kind travels with the created item pickup, which looks the row up again for its sprite,
 * words and stock field. The shared pickup code handles falling, scrolling and contact, and hands
 * the reward itself to a virtual collect step. Experience orbs stand apart: they drift first, then
 * home in on the Knight, and a level check follows their XP.
 */
#include "battlefield/drops.h"

#include <array>
#include <cmath>
#include <numbers>

#include "battlefield/scenery.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "battle/context.h"
#include "ui/popups.h"

namespace tamsovar {

namespace {

constexpr const kind_info* item_parent = &item_pickup::kind_def;
using s_t = store_record;

// The loot roll's order. Each is tried with its own chance; the Potion also takes what is
// left, so it comes a quarter of the time in all.
constinit const std::array<item_row, 9> items{{
    {{"item_potion", item_parent}, "spr_item_potion", &s_t::have_potion, "Found Potion", 15},
    {{"item_lampoil", item_parent}, "spr_item_lampoil", &s_t::have_lampoil, "Found Lamp Oil", 16},
    {{"item_vampirefang", item_parent}, "spr_item_vampirefang", &s_t::have_vampirefang, "Found Vampire Fang", 22},
    {{"item_focuspill", item_parent}, "spr_item_focuspill", &s_t::have_focuspill, "Found Focus Pill", 23},
    {{"item_chicken", item_parent}, "spr_item_chicken", &s_t::have_chicken, "Found Chicken", 24},
    {{"item_luckyclover", item_parent}, "spr_item_clover", &s_t::have_clover, "Found Lucky Clover", 25},
    {{"item_megapotion", item_parent}, "spr_item_megapotion", &s_t::have_mega_potion, "Found Mega Potion", 26},
    {{"item_monsterlure", item_parent}, "spr_item_lure", &s_t::have_lure, "Found Monster Lure", 27},
    {{"item_healingsalve", item_parent}, "spr_item_healingsalve", &s_t::have_salve, "Found Healing Salve", 28},
}};

// The array is static because the returned span only points at it.
std::span<const kind_info* const> the_knight() {
  static const kind_info* const kinds[] = {&player::kind_def};
  return kinds;
}

}  // namespace

std::span<const item_row> item_rows() { return items; }

// Matches by address, not by name, so it needs the very kind_info inside the table; a copy would
// not be found.
const item_row* item_row_of(const kind_info& k) {
  for (const item_row& r : items)
    if (&r.kind == &k) return &r;
  return nullptr;
}

const item_row* item_row_named(std::string_view kind_name) {
  for (const item_row& r : items)
    if (r.kind.name == kind_name) return &r;
  return nullptr;
}

// Every row tried makes a fresh draw, so a late row's real share is below its chance: Lamp Oil
// gets 0.85 x 16, or 13.6%. All nine miss about 9.5% of the time, which with the Potion's own 15%
// gives its quarter.
void drop_item(instance& at) {
  const item_row* pick = &items[0];
  for (const item_row& r : items)
    // The loot roll wins on reaching the draw (every other roll must pass it).
    if (r.chance >= at.g.random(100)) {
      pick = &r;
      break;
    }
  at.g.instances.create_as<item_pickup>(pick->kind, at.x + 2, at.y - 16);
}

// Pickups.

void pickup::on_create() { depth = -5; }

void pickup::on_step() {
  if (y < pickup_line_y) {
    x += fall_drift();
    y += 4;
  }
  x -= world_scroll(g, 1);
  // The wait shrinks by the game speed: 5 steps at speed 1, but 3 at speed 2 (5, 3, 1, -1).
  ready_wait -= store.game_speed;
}

std::span<const kind_info* const> pickup::touch_kinds() const { return the_knight(); }

// A touch that comes too early changes nothing and leaves the pickup in place.
void pickup::on_touch(instance& other) {
  if (ready_wait > 0) return;
  collect(other);
  g.audio.play("sfx_item_click");
  remove();
}

void pickup::collect(instance&) {}

void pickup::say(instance& knight, const std::string& text, double status_rise) {
  create<show_status>(knight.x - 60, knight.y - status_rise)->myText = text;
}

void item_pickup::on_create() {
  pickup::on_create();
  if (const item_row* r = item_row_of(*kind)) set_sprite(r->sprite);
}

std::string item_pickup::label() const {
  const item_row* r = item_row_of(*kind);
  return r ? r->found : "";
}

void item_pickup::collect(instance& knight) {
  const item_row* r = item_row_of(*kind);
  // A kind outside the table gives nothing, yet on_touch still plays the click and removes the
  // pickup.
  if (!r) return;
  store.*(r->stock) += 1;
  say(knight, r->found, 100);
}

void item_gem::on_create() {
  pickup::on_create();
  set_sprite("spr_item_gem");
}

// Drawn anew on every falling frame, so the gem's path wavers between 1 and 6 px a frame.
double item_gem::fall_drift() { return 1 + g.random(5); }

void item_gem::collect(instance& knight) {
  store.gems += 1;
  store.gems_earned += 1;
  store.gems_earned_run += 1;
  g.note_gems("pickup", 1);
  say(knight, "Found Gem", 100);
}

void item_guardiankey::on_create() {
  pickup::on_create();
  set_sprite("spr_item_guardiankey");
  // One key plus one for every ten stages: stage 9 gives 1, stage 10 gives 2, stage 25 gives 3.
  myReward = 1 + std::floor(store.current_stage / 10);
}

std::string item_guardiankey::label() const { return "Found Guardian Key x" + number_text(myReward); }

void item_guardiankey::describe(field_sink& out) const {
  pickup::describe(out);
  out.number("myReward", myReward);
}

void item_guardiankey::collect(instance& knight) {
  store.have_skullkeys += myReward;
  say(knight, label(), 114);
}

// The experience orb.

void xp_orb::on_create() {
  depth = -6;
  set_sprite("spr_xp_orb");
  drift_direction = g.random(360);
  alarm[0] = 15;
}

void xp_orb::on_timer(int n) {
  if (n == 0) blackhole_used = 1;
}

void xp_orb::on_step() {
  const double rad = drift_direction * std::numbers::pi / 180;
  x += std::cos(rad) * drift_speed;
  y -= std::sin(rad) * drift_speed;
  // Slows from 1 to rest in about ten steps, some 5.5 px in all; this drift also runs while the
  // battle is paused.
  drift_speed = std::max(0.0, drift_speed - 0.1);
  if (!truthy(blackhole_used)) {
    if (y < pickup_line_y) y += 4;
    return;
  }
  const hud* h = g.instances.first<hud>();
  const player* k = g.instances.first<player>();
  if (!k || (h && truthy(h->game_paused))) return;
  // Straight at the Knight's middle, 4 px a frame.
  const double tx = k->x, ty = k->y + (player::body_t + player::body_b) / 2;
  const double dx = tx - x, dy = ty - y, d = std::hypot(dx, dy);
  // Landing exactly on the target within one step prevents overshooting, and keeps a distance of 0
  // out of the division below.
  if (d <= 4) {
    x = tx, y = ty;
  } else {
    x += dx / d * 4;
    y += dy / d * 4;
  }
}

std::span<const kind_info* const> xp_orb::touch_kinds() const { return the_knight(); }

// An orb that is not yet drawn to the Knight gives nothing on contact. The XP is added before
// check_lvl_up so that the check sees the new total.
void xp_orb::on_touch(instance&) {
  hud* h = g.instances.first<hud>();
  if (!truthy(blackhole_used) || !h || truthy(h->game_paused) || truthy(h->game_over)) return;
  store.xp += 1 + store.perk_lvl_wisdom;
  remove();
  h->check_lvl_up();
}

}  // namespace tamsovar
