#include "battlefield/chests.h"

#include <cmath>

#include "ads/ads.h"
#include "battlefield/drops.h"
#include "ui/effects.h"
#include "battlefield/scenery.h"
#include "battlefield/spacing.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/format.h"
#include "battle/context.h"
#include "state/card_book.h"
#include "ui/popups.h"
#include "state/save_file.h"
#include "state/tuning.h"

namespace tamsovar {

namespace {

constexpr double card_supplyboost = 8;
// The advertised chests draw in front of the battle display (the stage controller's late
// pass at -10000), the reward banner in front of them.
constexpr double depth_over_display = -10001;

bool battle_running(game& g) {
  const hud* h = g.instances.first<hud>();
  return h && !truthy(h->game_paused) && !truthy(h->game_over);
}

void banner(game& g, const std::string& text) { g.create<show_reward>(0, 0)->myReward = text; }

}  // namespace

double coin_chest_reward(double stage) {
  double r = 25 + stage * 15;
  if (reached(stage, 50)) r += 1000;
  for (double from : {100, 200, 300})
    if (reached(stage, from)) r *= 2;
  return r;
}

double rare_coin_chest_reward(double stage) {
  double r = 75 + stage * 30;
  if (reached(stage, 150)) r += 1500;
  for (double from : {300, 600, 900})
    if (reached(stage, from)) r *= 4;
  return r;
}

double gem_chest_reward(double ads_watched) {
  return 25 + ads_watched * 5 + round_num(ads_watched * ads_watched / 25);
}

// The loot chest.

void loot_chest::on_create() {
  myName = "Treasure";
  hp = 3;
  boss = damaged = shield = 0;
  set_sprite("spr_loot_chest");
  gem_reward = std::ceil(g.random(5));
  if (gem_reward < 1) gem_reward = 1;  // a draw of exactly 0 still holds one gem
  gold_reward = std::ceil(store.current_stage + g.random(10));
  if (card_equipped(store, card_supplyboost)) {
    gem_reward *= store.card_lvl_supplydrop + 1;
    gold_reward *= store.card_lvl_supplydrop + 1;
  }
  keep_apart(*this);
}

void loot_chest::on_step() {
  x -= world_scroll(g, 1);
  const hud* h = g.instances.first<hud>();
  if (h && !truthy(h->game_over) && !truthy(h->game_paused) && damaged > 0) damaged -= store.game_speed;
  if (hp <= 0) open();
}

void loot_chest::open() {
  if (g.rng.chance(tune.loot_chest_item_chance + store.luck)) drop_item(*this);
  store.gems += gem_reward;
  store.gems_earned += gem_reward;
  store.gems_earned_run += gem_reward;
  g.note_gems("loot chest", gem_reward);
  store.gold += gold_reward;
  store.gold_earned += gold_reward;
  g.audio.play("sfx_item_click");
  if (const player* k = g.instances.first<player>()) {
    create<show_status_long>(k->x - 60, k->y - 80)->myText = "Found " + calc_number(gem_reward) + " Gems";
    create<show_status_long>(k->x - 60, k->y - 60)->myText = "Found " + calc_number(gold_reward) + " Gold";
  }
  create<effect_open_lootchest>(x, y);
  remove();
}

void loot_chest::describe(field_sink& out) const {
  default_enemy::describe(out);
  out.number("gem_reward", gem_reward);
  out.number("gold_reward", gold_reward);
}

// The coin chests.

bool chest_coins::offer(const char* sprite, double amount) {
  depth = depth_over_display;
  set_sprite(sprite);
  ad_load_interstitial(g);
  if (!ad_ready(g)) {
    remove();
    return false;
  }
  reward = amount;
  return true;
}

void chest_coins::on_create() {
  if (g.rng.chance(store.luck)) {
    create<rare_chest_coins>(x, y);
    remove();
    return;
  }
  offer("spr_chest_coins", coin_chest_reward(store.current_stage));
}

void rare_chest_coins::on_create() { offer("spr_rare_chest_coins", rare_coin_chest_reward(store.current_stage)); }

void chest_coins::on_press() {
  if (!battle_running(g) || !ad_claim(g)) return;
  store.gold += reward;
  store.gold_earned += reward;
  banner(g, "Rewarded " + calc_number(reward) + " Gold!");
  save_game(g);
  ad_load_interstitial(g);
  remove();
}

// A small "AD" tag on the chest's upper right corner, as phone games mark what plays an
// advertisement: the player knows what the tap will do before making it.
static void draw_ad_badge(canvas& c, const instance& chest) {
  double l, t, r, b;
  if (!chest.bbox(l, t, r, b)) return;
  const double w = 20, h = 13;
  const double x1 = r - w + 6, y1 = t - 6;
  c.rect(x1, y1, x1 + w, y1 + h, 0x16122a, chest.image_alpha);
  c.rect(x1 + 1, y1 + 1, x1 + w - 1, y1 + h - 1, 0xfff07a, chest.image_alpha);
  text_style st;
  st.font = font_id::tiny;
  st.h = halign::center;
  st.v = valign::middle;
  st.top = st.bottom = 0x16122a;
  st.alpha = chest.image_alpha;
  c.text(x1 + w / 2, y1 + h / 2, "AD", st);
}

void chest_coins::on_draw_late(canvas& c) {
  // Under a pause it cannot be taken, so it hides with the rest of the display.
  if (!battle_running(g)) return;
  draw_self(c);
  draw_ad_badge(c, *this);
}

// The end-of-run chest.

void chest_endgame::on_create() {
  depth = depth_over_display;
  set_sprite("spr_chest_endgame");
  image_speed = 0;                  // closed until it is taken
  image_xscale = image_yscale = 2;  // the panel's one offer: large enough to read as one
  ad_load_interstitial(g);
  reward = round_num(store.gems_earned_run * tune.end_chest_share);  // the payout was just made
  visible = ad_ready(g);
}

void chest_endgame::on_step() { visible = ad_ready(g); }

void chest_endgame::on_press() {
  if (!ad_claim(g)) return;
  store.gems += reward;
  store.gems_earned += reward;
  g.note_gems("end chest (ad)", reward);
  banner(g, "Rewarded " + calc_number(reward) + " Gems!");
  save_game(g);
  remove();
}

void chest_endgame::on_draw_late(canvas& c) {
  draw_self(c);
  draw_ad_badge(c, *this);
}

void chest_gems::on_draw(canvas& c) {
  draw_self(c);
  draw_ad_badge(c, *this);
}

// The gem chest.

void chest_gems::on_create() {
  set_sprite("spr_chest_gems");
  ad_load_interstitial(g);
  if (!ad_ready(g) || store.gem_chest_cooldown > 7) {
    remove();
    return;
  }
  reward = gem_chest_reward(store.ads_watched);  // counts the shows before this one
}

void chest_gems::on_press() {
  if (!ad_claim(g)) return;
  store.gems += reward;
  store.gems_earned += reward;
  g.note_gems("home chest (ad)", reward);
  store.gem_chest_cooldown += 1;
  banner(g, "Rewarded " + calc_number(reward) + " Gems!");
  save_game(g);
  remove();
}

}  // namespace tamsovar
