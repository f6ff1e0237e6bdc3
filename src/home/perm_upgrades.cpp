#include "home/perm_upgrades.h"

#include "ui/effect_upgrade.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/format.h"

namespace tamsovar {

namespace {

using S = store_record;
using B = btn_perm_upgrade;

// Two huge caps stand for "no end": attack damage and max health keep selling. Not const: a
// tune file may set the price rises at start (src/tunables.h).
perm_upgrade table[] = {
    {&B::btn_perm_attackdamage, "Attack\nDamage", "Attack Damage", &S::perm_attack_damage, 3, 999999,
     &S::cost_perm_attack_damage, &S::lvl_perm_attack_damage, 5, 5, 10, 10, 0, false},
    {&B::btn_perm_attackspeed, "Attack\nSpeed", "Attack Speed", &S::perm_attack_speed, 0.05, 5,
     &S::cost_perm_attack_speed, &S::lvl_perm_attack_speed, 5, 5, 10, 0, 15, false},
    {&B::btn_perm_maxhealth, "Max\nHealth", "Max Health", &S::perm_maxhp, 5, 999999, &S::cost_perm_max_health,
     &S::lvl_perm_max_health, 5, 5, 10, 0, 5, false},
    {&B::btn_perm_defense, "Defense", "Defense", &S::perm_defense, 0.1, 15, &S::cost_perm_defense,
     &S::lvl_perm_defense, 5, 5, 3, 0, 10, true},
    {&B::btn_perm_regen, "Health\nRegen", "Regen", &S::perm_regen, 0.05, 10, &S::cost_perm_regen,
     &S::lvl_perm_regen, 5, 5, 5, 0, 10, false},
    {&B::btn_perm_dodgechance, "Dodge\nChance", "Dodge Chance", &S::perm_dodge_chance, 0.1, 7, &S::cost_perm_dodge,
     &S::lvl_perm_dodge, 5, 5, 5, 0, 10, true},
    {&B::btn_perm_criticalchance, "Critical\nChance", "Critical Chance", &S::perm_critical_chance, 0.1, 15,
     &S::cost_perm_critical_chance, &S::lvl_perm_critical_chance, 5, 5, 5, 0, 10, true},
    {&B::btn_perm_criticalmultiplier, "Critical\nMultiplier", "Critical Multiplier", &S::perm_critical_multiplier,
     0.1, 25, &S::cost_perm_critical_multiplier, &S::lvl_perm_critical_multiplier, 5, 5, 5, 0, 10, false},
    {&B::btn_perm_lifestealchance, "Lifesteal\nChance", "Lifesteal Chance", &S::perm_lifesteal_chance, 0.1, 15,
     &S::cost_perm_lifesteal_chance, &S::lvl_perm_lifesteal_chance, 5, 5, 5, 0, 10, true},
    {&B::btn_perm_lifestealamount, "Lifesteal\nAmount", "Lifesteal Amount", &S::perm_lifesteal_amount, 0.1, 20,
     &S::cost_perm_lifesteal_amount, &S::lvl_perm_lifesteal_amount, 5, 5, 5, 0, 10, false},
    {&B::btn_perm_luck, "Luck", "Luck", &S::perm_luck, 0.1, 10, &S::cost_perm_luck, &S::lvl_perm_luck, 5, 5, 5, 0,
     10, true},
    {&B::btn_perm_killgold, "Kill Gold\nBonus", "Kill Gold Bonus", &S::perm_killgold, 1, 150,
     &S::cost_perm_killgold, &S::lvl_perm_killgold, 5, 2, 3, 0, 10, false},
    // A multiple of the normal speed, yet drawn with "%" like the chances.
    {&B::btn_perm_gamespeed, "Max\nGame Speed", "Max Game Speed", &S::max_gamespeed, 0.25, 5,
     &S::cost_perm_gamespeed, &S::lvl_perm_gamespeed, 5, 5, 4, 10, 0, true},
};

constexpr colour price_colour = 0xfff07a;

}  // namespace

std::span<const perm_upgrade> perm_upgrades() { return table; }
std::span<perm_upgrade> tunable_perm_upgrades() { return table; }

const perm_upgrade* perm_upgrade_of(const kind_info& k) {
  for (const auto& u : table)
    if (u.kind == &k) return &u;
  return nullptr;
}

bool perm_capped(const store_record& s, const perm_upgrade& u) { return reached(s.*u.base, u.cap); }

bool buy_perm_upgrade(store_record& s, const perm_upgrade& u) {
  const double price = s.*u.cost;
  if (!reached(s.gems, price) || perm_capped(s, u)) return false;
  s.gems -= price;
  s.*u.base += u.step;
  const double level = (s.*u.level += 1);
  s.*u.cost += u.rise_base + u.rise_per_level * level;
  if (level > u.extra_above) s.*u.cost += u.extra_fixed + u.extra_per_level * level;
  return true;
}

std::string perm_value_text(const store_record& s, const perm_upgrade& u) {
  return calc_number(s.*u.base) + (u.percent ? "%" : "");
}

void btn_perm_upgrade::on_create() {
  button::on_create();
  row = perm_upgrade_of(*kind);
  if (!row) row = &table[0];
  myName = row->label;
  stat_cap = row->cap;
  repeat = hold_repeat::every_tenth;
}

void btn_perm_upgrade::on_step() {
  // Developer mode lets a long hold buy every frame; it can switch on while the screen is open.
  repeat = truthy(store.devMode) ? hold_repeat::fast_after_120 : hold_repeat::every_tenth;
  if (perm_capped(store, *row)) maxxed = 1;
  button::on_step();
}

// The cap is tested here as well as through maxxed, so a hold that lands before the first
// frame's check cannot buy past it.
void btn_perm_upgrade::on_tap() {
  if (truthy(maxxed)) return;
  const double price = store.*row->cost;
  if (!buy_perm_upgrade(store, *row)) return;
  g.note_bought(kind->name, "gems", price);
  flash_over(*this);
}

bool btn_perm_upgrade::lit() const {
  return !truthy(maxxed) && !perm_capped(store, *row) && reached(store.gems, store.*row->cost);
}

void btn_perm_upgrade::on_draw(canvas& c) {
  draw_face(c);
  const double w = face_width();
  const double mid = label_y();
  text_style st;
  st.font = font_id::small;
  st.v = valign::middle;
  st.line_gap = 0;
  st.alpha = image_alpha;
  // label on the left half, value over price on the right
  st.h = halign::left;
  // two lines of the small type fill the face: set a little low, they clear the top rim and
  // end on the lip's edge
  draw_text_rim(c, x - w / 2 + 12, mid + 2, myName, c_white, st);
  st.h = halign::right;
  const double right = x + w / 2 - 12;
  // value over price, a little low: the face's top rim takes the first rows
  constexpr double value_dy = -7, price_dy = 10;
  draw_text_rim(c, right, mid + value_dy, perm_value_text(store, *row), c_white, st);
  if (truthy(maxxed)) {
    draw_text_rim(c, right, mid + price_dy, "Max", price_colour, st);
    return;
  }
  const std::string price = calc_number(store.*row->cost);
  draw_text_rim(c, right, mid + price_dy, price, price_colour, st);
  if (auto* gem = g.assets.sprite("spr_icon_gem")) {
    // centred a small gap left of the price
    const double cx = right - c.text_width(price, st) - 4 - gem->width() / 2;
    c.sprite(gem, 0, cx - gem->width() / 2 + gem->origin_x * gem->scale,
             mid + price_dy - gem->height() / 2 + gem->origin_y * gem->scale, 1, 1, 0, c_white, image_alpha);
  }
}

void btn_perm_upgrade::describe(field_sink& out) const {
  button::describe(out);
  out.number("maxxed", maxxed);
  out.number("price", store.*row->cost);
}

void show_menu_upgrades::on_create() {
  menu_screen::on_create();
  heading = "Permanent Upgrades";
}

void build_perm_upgrades(game& g) {
  constexpr double left = 125, right = 355, top = 186, row_gap = 70;
  int i = 0;
  for (const auto& u : table) {
    const bool alone = i == static_cast<int>(std::size(table)) - 1 && i % 2 == 0;
    const double x = alone ? 240 : (i % 2 == 0 ? left : right);
    g.instances.create_as<btn_perm_upgrade>(*u.kind, x, top + (i / 2) * row_gap);
    ++i;
  }
}

}  // namespace tamsovar
