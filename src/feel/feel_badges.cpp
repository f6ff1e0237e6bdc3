// Badges: a dot where something waits for the player. Each one only asks the rules whether
// a challenge can be claimed or a purchase made; it never decides that itself.
#include <algorithm>
#include <cmath>

#include "battlefield/challenges.h"
#include "battlefield/chests.h"
#include "feel/feel_layer.h"
#include "home/home_buttons.h"
#include "home/perm_upgrades.h"
#include "home/shop.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/gold_upgrades.h"
#include "progression/guardians.h"
#include "progression/pause.h"
#include "run/hud.h"
#include "ui/format.h"

namespace tamsovar {

namespace {
constexpr colour badge_red = 0xd8433a, badge_rim = 0x7a1f2b, mint = 0x9be0c0, ink = 0x16122a;
constexpr double upgrade_pulse_frames = 40;

bool challenge_claimable(const store_record& s) {
  for (double id : {s.challenge_a, s.challenge_b, s.challenge_c})
    if (const challenge_row* r = challenge_of(id); r && reached(s.*(r->counter), challenge_goal(s, *r)))
      return true;
  return false;
}

bool affordable(const store_record& s, const kind_info& k) {
  if (&k == &nav_button::btn_perm_upgrades)
    return std::any_of(perm_upgrades().begin(), perm_upgrades().end(),
                       [&](const perm_upgrade& u) { return !perm_capped(s, u) && reached(s.gems, s.*(u.cost)); });
  if (&k == &nav_button::btn_perm_items)
    return std::any_of(shop_items().begin(), shop_items().end(),
                       [&](const shop_item& i) { return i.price > 0 && reached(s.gems, i.price); });
  if (&k == &nav_button::btn_cards) return reached(s.gems, s.card_cost);
  if (&k == &nav_button::btn_guardians_menu)
    return std::any_of(guardian_table().begin(), guardian_table().end(), [&](const guardian_info& gi) {
      return reached(s.have_skullkeys, guardian_price(gi, s.*(gi.level)));
    });
  return false;
}

void badge(canvas& c, double x, double y, double beat) {
  const double r = 7 + 1.2 * beat;
  c.disc(x, y, r + 1.5, ink, ink, 0.8);
  c.disc(x, y, r, 0xff8a7a, badge_red);
  text_style st;
  st.font = font_id::small;
  st.h = halign::center;
  st.v = valign::middle;
  c.text(x, y, "!", st);
  (void)badge_rim;
}

// The Tower is not open yet: its button is dimmed and carries a padlock.
void padlock(canvas& c, const instance& i) {
  double l, t, r, b;
  if (!i.bbox(l, t, r, b)) return;
  c.rect(l + 2, t + 2, r - 2, b - 2, ink, 0.35);
  const double x = r - 22, y = (t + b) / 2 - 2;
  c.frame_rect(x - 5, y - 11, x + 5, y, 2, 0xc2c7d2);  // the shackle
  c.rect(x - 8, y - 2, x + 8, y + 10, ink);
  c.gradient(x - 7, y - 1, x + 7, y + 9, 0xfff07a, 0xe6ab2a);
  c.rect(x - 1, y + 2, x + 1, y + 6, ink);
}

// What an advertised chest gives, under it, before anyone watches the advertisement: the
// chest fixed its reward when it was made.
void reward_tag(canvas& c, game& g, const instance& chest, double reward, bool gems) {
  double l, t, r, b;
  if (!chest.visible || reward <= 0 || !chest.bbox(l, t, r, b)) return;
  text_style st;
  st.font = font_id::small;
  st.h = halign::left;
  st.v = valign::middle;
  st.shadow = true;
  st.shadow_colour = c_black;
  st.shadow_offset = 1;
  st.top = st.bottom = 0xfff07a;
  const std::string text = "+" + calc_number(reward);
  const sprite_asset* icon = g.assets.sprite(gems ? "spr_icon_gem" : "spr_icon_gold");
  const double iw = icon ? icon->width() : 0, w = c.text_width(text, st) + iw + 10;
  const double cx = std::clamp((l + r) / 2, w / 2 + 2, canvas::view_w - w / 2 - 2), cy = b + 10;
  c.rect(cx - w / 2, cy - 9, cx + w / 2, cy + 9, ink, 0.75);
  c.text(cx - w / 2 + 4, cy, text, st);
  if (icon) c.sprite(icon, 0, cx + w / 2 - 3 - iw / 2, cy);
}

// The top-right corner of an instance's box.
bool corner(const instance& i, double& x, double& y) {
  double l, t, r, b;
  if (!i.bbox(l, t, r, b)) return false;
  x = r - 6;
  y = t + 4;
  return true;
}
}  // namespace

// Gathers the in-run upgrades anew when the world's lists of them may hold others; true when it
// did. A list grows only by a new upgrade, which the layer sees made (it sees every instance
// made), and loses one only in a drop: with no new upgrade, the lists are the same while
// nothing was dropped or, after a drop, while they are as long as before.
bool feel_layer::gather_upgrades(game& g) {
  world& w = g.instances;
  upgrades_at_ = w.changes() + 1;
  if (!upgrade_made_) {
    if (w.drops() == upgrades_drops_) return false;
    upgrades_drops_ = w.drops();
    size_t listed = 0;
    for (const std::vector<instance*>* v : w.lists_of(gold_upgrade::kind_def)) listed += v->size();
    if (listed == upgrades_listed_) return false;
  }
  upgrade_made_ = false;
  upgrades_drops_ = w.drops();
  upgrades_listed_ = 0;
  for (const std::vector<instance*>* v : w.lists_of(gold_upgrade::kind_def)) upgrades_listed_ += v->size();
  upgrades_.clear();
  w.for_each<gold_upgrade>([&](gold_upgrade& u) { upgrades_.push_back(&u); });
  return true;
}

void feel_layer::step_badges(game& g) {
  if (!upgrade_pulse_.empty()) {
    for (auto& p : upgrade_pulse_) p.second -= 1;
    upgrade_pulse_.erase(
        std::remove_if(upgrade_pulse_.begin(), upgrade_pulse_.end(), [](const auto& p) { return p.second <= 0; }),
        upgrade_pulse_.end());
  }
  if (!in_battle_) {
    affordable_.clear();
    lit_before_known_ = false;
    return;
  }
  // nothing made or dropped since the last look (most frames): the same upgrades
  const bool gathered = upgrades_at_ != g.instances.changes() + 1 && gather_upgrades(g);
  // which are lit, one bit per place; the same bits as last frame over the same upgrades
  // (most frames) name the same ids: none came within reach or left it. All of them are live:
  // the frame drops what was removed before the layer steps, and a drop is a change that
  // gathers them again.
  const size_t n = upgrades_.size();
  if (n > 64) return lit_changed(0, false);
  uint64_t bits = 0;
  for (size_t i = 0; i < n; ++i)
    if (upgrades_[i]->lit()) bits |= uint64_t{1} << i;
  if (bits != lit_bits_ || gathered || !lit_before_known_) lit_changed(bits, true);
}

void feel_layer::lit_changed(uint64_t bits, bool in_bits) {
  // an in-run upgrade that just came within reach pulses once
  auto& now = lit_now_;
  now.clear();
  for (size_t i = 0; i < upgrades_.size(); ++i)
    if (in_bits ? (bits >> i & 1) != 0 : upgrades_[i]->lit()) now.push_back(upgrades_[i]->id);
  lit_bits_ = bits;
  if (lit_before_known_ && now == lit_before_) return;
  lit_before_ = now;
  lit_before_known_ = true;
  for (uint64_t id : now)
    if (std::find(affordable_.begin(), affordable_.end(), id) == affordable_.end() && !affordable_.empty() &&
        !settings.reduced_motion)
      upgrade_pulse_.push_back({id, upgrade_pulse_frames});
  // the first frame of a battle menu only learns what is affordable
  if (affordable_.empty() && !now.empty()) affordable_.push_back(0);
  for (uint64_t id : now)
    if (std::find(affordable_.begin(), affordable_.end(), id) == affordable_.end()) affordable_.push_back(id);
  affordable_.erase(
      std::remove_if(affordable_.begin(), affordable_.end(),
                     [&](uint64_t id) { return id != 0 && std::find(now.begin(), now.end(), id) == now.end(); }),
      affordable_.end());
}

void feel_layer::draw_badges(game& g, canvas& c) {
  const double beat = 0.5 + 0.5 * std::sin(static_cast<double>(frames_) * 0.12);
  const store_record& s = g.store;
  if (in_battle_) {
    const bool claim = challenge_claimable(s);
    const hud* h = g.instances.first<hud>();
    const bool paused = h && truthy(h->game_paused);
    if (claim && !paused)
      if (const btn_pause* p = g.instances.first<btn_pause>(); p && p->visible) {
        double x, y;
        if (corner(*p, x, y)) badge(c, x, y, beat);
      }
    g.instances.for_each<gold_upgrade>([&](gold_upgrade& u) {
      auto it = std::find_if(upgrade_pulse_.begin(), upgrade_pulse_.end(), [&](auto& p) { return p.first == u.id; });
      double l, t, r, b;
      if (it == upgrade_pulse_.end() || !u.visible || !u.bbox(l, t, r, b)) return;
      const double k = it->second / upgrade_pulse_frames;
      const double grow = (1 - k) * 6;
      c.frame_rect(l - grow, t - grow, r + grow, b + grow, 2, 0xfff07a, k);
    });
  }
  g.instances.for_each<chest_coins>([&](chest_coins& k) { reward_tag(c, g, k, k.reward, false); });
  g.instances.for_each<chest_endgame>([&](chest_endgame& k) { reward_tag(c, g, k, k.reward, true); });
  g.instances.for_each<chest_gems>([&](chest_gems& k) { reward_tag(c, g, k, k.reward, true); });
  // "Claim!" on every panel whose goal is reached, wherever the panels stand
  g.instances.for_each<btn_challenge>([&](btn_challenge& p) {
    if (!p.lit() || !p.visible) return;
    const double r = p.x + btn_challenge::panel_w / 2, t = p.y - btn_challenge::panel_h / 2;
    text_style st;
    st.font = font_id::small;
    st.h = halign::center;
    st.v = valign::middle;
    st.top = st.bottom = ink;
    const double w = c.text_width("Claim!", st) + 10, cx = r - w / 2 - 4, cy = t - 3 - beat;
    c.rect(cx - w / 2, cy - 8, cx + w / 2, cy + 8, mint);
    c.frame_rect(cx - w / 2, cy - 8, cx + w / 2, cy + 8, 1, ink, 0.9);
    c.text(cx, cy, "Claim!", st);
  });
  if (room_ == "rm_menu_home")
    if (instance* t = g.instances.first(nav_button::btn_tower); t && t->visible) padlock(c, *t);
  if (room_ == "rm_menu_home")
    for (const kind_info* k : {&nav_button::btn_perm_upgrades, &nav_button::btn_perm_items, &nav_button::btn_cards,
                               &nav_button::btn_guardians_menu}) {
      if (!affordable(s, *k)) continue;
      if (instance* i = g.instances.first(*k); i && i->visible) {
        double x, y;
        if (corner(*i, x, y)) badge(c, x, y, beat);
      }
    }
}

}  // namespace tamsovar
