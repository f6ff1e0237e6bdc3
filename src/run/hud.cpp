#include "run/hud.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battlefield/areas.h"
#include "battlefield/chests.h"
#include "battlefield/default_enemy.h"
#include "battlefield/drops.h"
#include "battlefield/mineshaft.h"
#include "battlefield/scenery.h"
#include "battlefield/wave_gen.h"
#include "home/home_buttons.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/levelup.h"
#include "progression/card_effects.h"
#include "run/hud_draw.h"
#include "run/player.h"
#include "run/stage_fade.h"
#include "run/tutorial.h"
#include "state/save_file.h"
#include "state/tuning.h"

namespace tamsovar {

namespace {

// Card ids as the collection numbers them.
constexpr double card_inheritance = 2, card_heartpiece = 3, card_mineshaft = 4, card_orb = 5, card_evilcreed = 10,
                 card_mastery = 11;

// A button that stands on a panel drawn in the late pass, so it draws there too.
template <class B>
class panel_button : public B {
 public:
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override { B::on_draw(c); }
};

}  // namespace

std::string next_area(const std::string& area) { return std::string(next_area_name(area)); }

const char* area_track(const std::string& area) {
  const area_row* a = area_named(area);
  return a ? a->track : area_rows()[0].track;
}

double run_payout(const store_record& s) {
  if (s.current_stage <= 1) return 0;
  const double sum = s.current_stage * tune.payout_per_stage + s.level * tune.payout_per_level +
                     std::ceil(s.enemies_killed_run / tune.payout_kills_per_gem);
  // 101, not 100: the doubling starts one stage after the hundredth
  return sum * (1 + std::floor(s.current_stage / 101));
}

void run_hud::on_create() {
  depth = -10000;  // in front of the battlefield
  save_game(g);    // every stage start is saved, before the stage is prepared
  game_paused = game_over = stage_complete = menu_tab = 0;
  current_speed = 2;
  show_fade = 1;
  show_stage = 3;
  throw_axe = 180;
  luck_boost = tmp_crit_boost = tmp_lifesteal_boost = 0;
  endMessage = round_num(g.random(6));
  alarm[0] = 240;  // the next tutorial lesson
  // The stage-start changes to the record apply once per stage. A game started again in the
  // middle of a stage finds them already there (a save came after them) and keeps them.
  const bool prepared = near(store.stage_prepared, store.current_stage);
  if (!prepared) set_area();
  // A name no area has (a damaged save) becomes the area the stage number belongs to, so
  // the scenery, the music and the wave agree. After the area step, which leaves such a
  // name as it is: the stage number already names the new area.
  if (!area_named(store.current_area)) store.current_area = std::string(area_of_stage(store.current_stage));
  // The banner's name is drawn in large type, left of centre by half its width.
  banner_gap = static_cast<double>(store.current_area.size()) * font_info(font_id::large).cell_w / 2;
  if (!prepared && card_equipped(store, card_evilcreed) && store.current_stage > 1) {
    store.enemy_base_level += round_num(store.card_lvl_evilcreed / 10);
    store.gems += store.card_lvl_evilcreed * store.current_stage;
    store.gems_earned += store.card_lvl_evilcreed * store.current_stage;
    g.note_gems("card", store.card_lvl_evilcreed * store.current_stage);
  }
  g.create<waveGen>(x, y);
  g.create<stage_fade>(0, 0);
  if (const area_row* a = area_named(store.current_area)) {
    const int clouds = a->clouds_spread > 0 ? a->clouds_base + g.rng.below(a->clouds_spread) : 0;
    for (int i = 0; i < clouds; ++i) {
      const double cx = g.random(2400);
      g.create<stage_clouds>(cx, g.random(190));
    }
    const int birds = a->birds > 0 ? g.rng.below(a->birds) : 0;
    for (int i = 0; i < birds; ++i) {
      const double bx = -g.random(2400);
      g.create<bird>(bx, g.random(190));
    }
  }
  // Music runs on without a break through the stages of an area and across areas that
  // share a track.
  const char* track = area_track(store.current_area);
  if (!g.audio.is_playing(track)) {
    g.audio.stop_all();
    g.audio.play(track, true);
  }
  start_stage_effects(prepared);
  store.stage_prepared = store.current_stage;
}

void run_hud::start_stage_effects(bool prepared) {
  const double stage = store.current_stage;
  // Only what changes the record waits for a stage that is not yet prepared; the shaft and
  // the orb are things on the field, and a new start of the stage needs them again.
  if (!prepared && card_equipped(store, card_inheritance))
    store.gold += 5 * store.card_lvl_inheritance + (stage <= 1 ? 25 : 0);
  if (!prepared && card_equipped(store, card_heartpiece) && near(stage, 1)) {
    store.maxhp += round_num(store.maxhp * store.card_lvl_heartpiece * 5 / 100 + 1);
    store.hp = store.maxhp;
    store.regen += 0.01 * store.card_lvl_heartpiece;
  }
  if (card_equipped(store, card_mineshaft) && stage > 1 && near(std::fmod(stage, 3), 0))
    g.create<mineshaft>(mineshaft_x, battle_ground_y);
  if (card_equipped(store, card_orb)) g.create<weapon_orb>(x, y);  // the controller stands at the Knight
  if (card_equipped(store, card_mastery) && stage > 1) {
    if (!prepared) store.xp += store.card_lvl_mastery + 9;
    check_lvl_up();
  }
  if (!prepared && store.perk_lvl_dailygold > 0) store.gold += 50 * store.perk_lvl_dailygold;
}

void run_hud::set_area() {
  const double stage = store.current_stage;
  if (stage < 11 || !near(std::fmod(stage - 1, 10), 0)) return;
  store.enemy_base_level += store.tier;
  store.tier += 1 + std::floor(stage / 101);  // 101, not 100
  store.current_area = next_area(store.current_area);
}

void run_hud::set_gameover() {
  store.hp = 0;
  game_paused = 0;
  game_over = 1;
  store.total_runs += 1;
  const double pay = run_payout(store);
  store.gems_earned_run = pay;  // replaces the gems picked up during the run
  store.gems += pay;
  store.gems_earned += pay;
  g.note_gems("payout", pay);
  g.audio.stop_all();
  g.audio.play("bgm_gameover", false);
  // On the game-over panel, which this controller draws in the late pass: the button comes
  // after it there.
  auto* home = g.instances.create_as<panel_button<btn_home>>(btn_home::kind_def, gameover_home_x, gameover_home_y);
  home->depth = depth - 1;
  g.create<chest_endgame>(endgame_chest_x, endgame_chest_y);
}

void run_hud::check_lvl_up() {
  if (!reached(store.xp, store.next_level)) return;
  game_paused = 1;
  g.create<show_levelup>(x, y);
}

void run_hud::on_step() {
  const double speed = store.game_speed;
  if (show_stage > 0) show_stage -= 0.01 * speed;
  // A run that ends during the fade-out stays ended: it must not walk on into the next stage
  // (and pay a second time there).
  if (truthy(stage_complete) && !truthy(game_paused) && !truthy(game_over) && !leaving_) {
    show_fade += 0.02 * speed;
    if (show_fade > 1.5) leave_stage();
  }
  if (store.hp <= 0 && !truthy(game_over)) set_gameover();
  if (!truthy(stage_complete) && show_fade > 0) show_fade -= 0.025 * speed;
  if (!truthy(game_paused)) {
    for (double* t : {&store.active_focus, &store.active_vampire, &store.active_clover, &store.active_lampoil,
                      &store.active_slow, &store.active_poison, &store.active_salve})
      if (*t > 0) *t -= speed;
    luck_boost = store.active_clover > 0 ? 7 : 0;
  }
  if (truthy(store.devMode)) dev_keys();
}

void run_hud::leave_stage() {
  leaving_ = true;
  store.current_stage += 1;
  store.enemy_base_level += 1;
  if (store.current_stage > store.best_stage) store.best_stage = store.current_stage;
  g.room_goto("rm_maingame");
}

void run_hud::dev_keys() {
  if (g.key_held("G")) {
    store.gold += 10000;
    if (store.gold > 1e6) store.gold += 1e5;
    if (store.gold > 1e8) store.gold += 1e6;
    if (store.gold > 1e10) store.gold += 1e7;
  }
  if (g.key_held("Z")) store.current_stage += 1;
  if (g.key_held("X"))
    if (player* k = g.instances.first<player>()) g.create<xp_orb>(k->x + 8, k->y);
}

void run_hud::on_key_down(std::string_view key) {
  if (truthy(store.devMode) && key == "F") store.bloodmoon = 2;
}

void run_hud::on_timer(int n) {
  if (n == 0) g.create<show_tutorial>(x, y);
}

void run_hud::on_draw_late(canvas& c) { draw_battle_hud(c, *this, store); }

}  // namespace tamsovar
