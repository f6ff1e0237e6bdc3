// The chests: the loot chest the Knight breaks open, and the advertised coin, end-of-run
// and gem chests, each offered only while an advertisement is ready and paid in the frame
// of the tap.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "../run/bare_battle.h"
#include "battle_fixture.h"
#include "battlefield/chests.h"
#include "battlefield/drops.h"
#include "ui/effects.h"
#include "rooms.h"
#include "ui/format.h"
#include "ui/popups.h"

namespace tamsovar {
namespace {

using testing::battlefield;

std::string banner_text(game& g) {
  const show_reward* r = g.instances.first<show_reward>();
  return r ? r->myReward : "";
}

// Taps the middle of an instance's box.
void tap_on(battlefield& b, const instance& i) {
  double l, t, r, bt;
  ASSERT_TRUE(i.bbox(l, t, r, bt));
  b.tg.tap((l + r) / 2, (t + bt) / 2);
}

TEST(chests, chest_rewards_by_stage_and_by_advertisements_watched) {
  struct reward_case {
    double stage, coins, rare;
  };
  for (const auto& c : {reward_case{3, 70, 165}, reward_case{30, 475, 975}, reward_case{50, 1775, 1575},
                        reward_case{100, 2 * 2525, 3075}, reward_case{150, 2 * 3275, 6075},
                        reward_case{200, 4 * 4025, 7575}, reward_case{300, 8 * 5525, 4 * 10575},
                        reward_case{600, 8 * 10025, 16 * 19575}, reward_case{900, 8 * 14525, 64 * 28575}}) {
    EXPECT_EQ(coin_chest_reward(c.stage), c.coins) << c.stage;
    EXPECT_EQ(rare_coin_chest_reward(c.stage), c.rare) << c.stage;
  }
  for (const auto& [watched, gems] : {std::pair{0.0, 25.0}, {10, 79}, {50, 375}, {100, 925}})
    EXPECT_EQ(gem_chest_reward(watched), gems) << watched;
}

TEST(chests, a_loot_chest_takes_three_hits_worth_and_pays_gems_gold_and_maybe_an_item) {
  battlefield b;
  b.store().current_stage = 12;
  b.store().card_slot_2 = 8;  // Supply Boost, level 2: three times the contents
  b.store().card_lvl_supplydrop = 2;
  b.store().luck = 40;  // 60 + 40: the loot roll always comes
  for (int i = 0; i < 40; ++i) {
    auto* chest = b.g().create<loot_chest>(3000 + 400 * i, battle_ground_y);
    EXPECT_GE(chest->gem_reward, 3);
    EXPECT_LE(chest->gem_reward, 15);
    EXPECT_EQ(std::fmod(chest->gem_reward, 3), 0);
    EXPECT_GE(chest->gold_reward, 3 * 13);
    EXPECT_LE(chest->gold_reward, 3 * 22);
    EXPECT_EQ(std::fmod(chest->gold_reward, 3), 0);
    chest->remove();
  }
  b.tg.run(1);

  // The Knight at attack damage 2 breaks it with his second swing, once its hurt window is out.
  b.store().attack_damage = 2;
  auto* chest = b.g().create<loot_chest>(b.knight->x + 60, battle_ground_y);
  const double gems = chest->gem_reward, gold = chest->gold_reward;
  const uint64_t id = chest->id;
  b.tg.run(95);
  ASSERT_TRUE(testing::alive(b.g(), id));
  EXPECT_EQ(chest->hp, 1);
  for (int i = 0; i < 200 && testing::alive(b.g(), id); ++i) b.tg.run(1);
  EXPECT_FALSE(testing::alive(b.g(), id));
  EXPECT_EQ(b.store().gems, gems);
  EXPECT_EQ(b.store().gems_earned_run, gems);
  EXPECT_EQ(b.store().gold, gold);
  EXPECT_EQ(b.store().gold_earned, gold);
  EXPECT_EQ(b.g().instances.count<item_pickup>(), 1);
  EXPECT_TRUE(b.g().instances.exists<effect_open_lootchest>());
  std::vector<std::string> said;
  b.g().instances.for_each<show_status_long>([&](show_status_long& s) { said.push_back(s.myText); });
  EXPECT_EQ(said, (std::vector<std::string>{"Found " + calc_number(gems) + " Gems",
                                            "Found " + calc_number(gold) + " Gold"}));
  EXPECT_FALSE(b.g().instances.exists<xp_orb>());  // a chest leaves no experience
}

TEST(chests, a_coin_chest_is_offered_only_with_an_advertisement_and_pays_on_the_tap) {
  // No advertisement ready: no chest, rare or not.
  {
    battlefield b;
    b.store().luck = 100;
    b.g().create<chest_coins>(443, 699);
    EXPECT_FALSE(b.g().instances.exists<chest_coins>());
  }
  // Luck 0 never brings the rare one, luck 100 always.
  for (double luck : {0.0, 100.0}) {
    battlefield b;
    b.tg.platform.ads.loaded = true;
    b.store().luck = luck;
    for (int i = 0; i < 30; ++i) b.g().create<chest_coins>(443, 699);
    b.tg.run(1);
    EXPECT_EQ(b.g().instances.count<chest_coins>(), 30);
    EXPECT_EQ(b.g().instances.count<rare_chest_coins>(), luck > 0 ? 30 : 0);
  }
  battlefield b;
  auto& ads = b.tg.platform.ads;
  ads.loaded = true;
  b.store().current_stage = 3;
  auto* chest = b.g().create<chest_coins>(443, 699);
  const uint64_t id = chest->id;
  EXPECT_EQ(ads.load_requests, 1);
  // Paused, the tap does nothing.
  b.ctl->game_paused = 1;
  tap_on(b, *chest);
  EXPECT_EQ(b.store().gold, 0);
  EXPECT_EQ(ads.shows, 0);
  b.ctl->game_paused = 0;
  // Running: the advertisement is shown and the gold paid in the same frame.
  input_event down;
  down.x = chest->x, down.y = chest->y - 10;
  b.g().frame({down});
  EXPECT_EQ(ads.shows, 1);
  EXPECT_EQ(b.store().ads_watched, 1);
  EXPECT_EQ(b.store().gold, 70);
  EXPECT_EQ(b.store().gold_earned, 70);
  EXPECT_EQ(banner_text(b.g()), "Rewarded 70 Gold!");
  EXPECT_EQ(ads.load_requests, 2);  // the next one is asked for
  EXPECT_TRUE(std::filesystem::exists(b.tg.dir.path / "savegame.ini"));
  EXPECT_FALSE(testing::alive(b.g(), id));
}

TEST(chests, the_end_of_run_chest_waits_invisible_until_an_advertisement_is_ready) {
  testing::test_game tg;
  install_game(*tg);
  tg->start(first_room);
  tg->store.current_stage = 25, tg->store.level = 12, tg->store.enemies_killed_run = 130;
  tg->room_goto("rm_maingame");
  tg.run(1);
  hud* h = tg->instances.first<hud>();
  h->set_gameover();  // pays 289 gems
  auto* chest = tg->instances.first<chest_endgame>();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->reward, 145);  // half of 289, rounded
  tg.run(1);
  EXPECT_FALSE(chest->visible);
  const double gems = tg->store.gems;
  tg.tap(chest->x, chest->y - 10);
  EXPECT_EQ(tg->store.gems, gems);
  EXPECT_EQ(tg.platform.ads.shows, 0);

  tg.platform.ads.loaded = true;
  tg.run(1);
  EXPECT_TRUE(chest->visible);
  const int loads = tg.platform.ads.load_requests;
  tg.tap(chest->x, chest->y - 10);
  EXPECT_EQ(tg->store.gems, gems + 145);
  EXPECT_EQ(tg.platform.ads.shows, 1);
  EXPECT_EQ(tg.platform.ads.load_requests, loads);  // no further one is asked for
  EXPECT_FALSE(tg->instances.exists<chest_endgame>());
  const show_reward* r = tg->instances.first<show_reward>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->myReward, "Rewarded 145 Gems!");
}

TEST(chests, the_gem_chest_is_taken_at_most_eight_times_per_start_of_the_game) {
  testing::test_game tg;
  install_game(*tg);
  tg->start(first_room);
  tg->room_goto("rm_menu_home");
  tg.run(1);
  EXPECT_FALSE(tg->instances.exists<chest_gems>());  // no advertisement, no chest
  tg.platform.ads.loaded = true;
  double paid = 0;
  for (int visit = 0; visit < 10; ++visit) {
    tg->room_goto("rm_menu_home");
    tg.run(1);
    auto* chest = tg->instances.first<chest_gems>();
    if (visit >= 8) {
      EXPECT_EQ(chest, nullptr) << visit;
      continue;
    }
    ASSERT_NE(chest, nullptr) << visit;
    EXPECT_EQ(chest->reward, gem_chest_reward(visit));  // the shows before this one
    paid += chest->reward;
    tg.tap(chest->x, chest->y - 10);
    EXPECT_FALSE(tg->instances.exists<chest_gems>());
  }
  EXPECT_EQ(tg->store.gems, paid);
  EXPECT_EQ(tg->store.gems_earned, paid);
  EXPECT_EQ(tg->store.gem_chest_cooldown, 8);
  EXPECT_EQ(tg.platform.ads.shows, 8);
}

}  // namespace
}  // namespace tamsovar
