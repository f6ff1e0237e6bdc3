// Pickups and experience orbs on a bare battlefield: the loot roll's shares, what each
// pickup adds and says, when it can be taken, and the orb's flight and XP.
#include <gtest/gtest.h>

#include <map>

#include "../run/bare_battle.h"
#include "battle_fixture.h"
#include "battlefield/drops.h"
#include "progression/levelup.h"
#include "ui/popups.h"

namespace tamsovar {
namespace {

using testing::battlefield;

std::string last_status(game& g) {
  std::string t;
  g.instances.for_each<show_status>([&](show_status& s) { t = s.myText; });
  return t;
}

TEST(drops, the_loot_roll_drops_each_item_at_its_share) {
  battlefield b;
  const std::map<std::string, double> share = {
      {"item_potion", 24.51},    {"item_lampoil", 13.60},    {"item_vampirefang", 15.71},
      {"item_focuspill", 12.81}, {"item_chicken", 10.29},    {"item_luckyclover", 8.15},
      {"item_megapotion", 6.36}, {"item_monsterlure", 4.88}, {"item_healingsalve", 3.70},
  };
  constexpr int rolls = 40000;
  for (int i = 0; i < rolls; ++i) drop_item(*b.knight);
  std::map<std::string, int> n;
  b.g().instances.for_each<item_pickup>([&](item_pickup& p) { ++n[std::string(p.kind->name)]; });
  for (const auto& [kind, pct] : share) EXPECT_NEAR(100.0 * n[kind] / rolls, pct, 0.8) << kind;
  // 2 px right of and 16 px above where it was dropped.
  auto* one = b.g().instances.first<item_pickup>();
  EXPECT_EQ(one->x, b.knight->x + 2);
  EXPECT_EQ(one->y, b.knight->y - 16);
}

TEST(drops, each_pickup_adds_to_the_lasting_store_once_ready_also_while_paused) {
  struct pickup_case {
    const char* kind;
    double store_record::*field;
    double adds;
    const char* says;
  };
  using s = store_record;
  const pickup_case cases[] = {
      {"item_potion", &s::have_potion, 1, "Found Potion"},
      {"item_megapotion", &s::have_mega_potion, 1, "Found Mega Potion"},
      {"item_lampoil", &s::have_lampoil, 1, "Found Lamp Oil"},
      {"item_vampirefang", &s::have_vampirefang, 1, "Found Vampire Fang"},
      {"item_focuspill", &s::have_focuspill, 1, "Found Focus Pill"},
      {"item_chicken", &s::have_chicken, 1, "Found Chicken"},
      {"item_luckyclover", &s::have_clover, 1, "Found Lucky Clover"},
      {"item_monsterlure", &s::have_lure, 1, "Found Monster Lure"},
      {"item_healingsalve", &s::have_salve, 1, "Found Healing Salve"},
      {"item_gem", &s::gems_earned_run, 1, "Found Gem"},
      {"item_guardiankey", &s::have_skullkeys, 5, "Found Guardian Key x5"},  // at stage 40
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    battlefield b;
    b.store().current_stage = 40;
    b.ctl->game_paused = 1;
    const double before = b.store().*c.field, gems = b.store().gems;
    // Dropped right on the Knight's feet: it waits out its 5 frames first.
    const double x = b.knight->x, y = b.knight->y - 2;
    instance* p = nullptr;
    if (const item_row* r = item_row_named(c.kind)) p = b.g().instances.create_as<item_pickup>(r->kind, x, y);
    else if (std::string(c.kind) == "item_gem")
      p = b.g().create<item_gem>(x, y);
    else
      p = b.g().create<item_guardiankey>(x, y);
    const uint64_t id = p->id;
    b.tg.run(4);
    EXPECT_EQ(b.store().*c.field, before);
    b.tg.run(2);
    EXPECT_EQ(b.store().*c.field, before + c.adds);
    EXPECT_FALSE(testing::alive(b.g(), id));
    EXPECT_EQ(last_status(b.g()), c.says);
    EXPECT_EQ(b.tg.platform.audio.count("sfx_item_click"), 1);
    if (std::string(c.kind) == "item_gem") {
      EXPECT_EQ(b.store().gems, gems + 1);
      EXPECT_EQ(b.store().gems_earned, 1);
    }
  }
}

TEST(drops, a_pickup_falls_to_its_line_then_rides_the_ground_to_the_knight) {
  battlefield b;
  b.knight->x = -1000;  // out of the way while it falls
  auto* p = b.g().instances.create_as<item_pickup>(item_rows()[0].kind, 600, 400);
  b.ctl->game_paused = 1;  // it falls whatever the pause, but stays where it lands
  b.tg.run(60);
  EXPECT_GE(p->y, pickup_line_y);
  EXPECT_LT(p->y, pickup_line_y + 4);
  const double landed = p->x;
  EXPECT_GT(landed, 600);  // it fell forwards
  b.tg.run(10);
  EXPECT_EQ(p->x, landed);
  b.ctl->game_paused = 0;
  b.ctl->current_speed = 2;
  b.store().game_speed = 1.5;
  b.tg.run(1);
  EXPECT_DOUBLE_EQ(p->x, landed - 3);
}

TEST(drops, an_orb_drifts_falls_then_flies_to_the_knight_for_one_xp_plus_wisdom) {
  battlefield b;
  b.store().perk_lvl_wisdom = 2;
  auto* orb = b.g().create<xp_orb>(400, 300);
  const uint64_t id = orb->id;
  b.tg.run(14);
  EXPECT_EQ(orb->blackhole_used, 0);
  EXPECT_GT(orb->y, 300 + 40);  // falling 4 a frame
  b.tg.run(1);
  EXPECT_EQ(orb->blackhole_used, 1);
  // Paused: it stays where it is and is not collected.
  b.ctl->game_paused = 1;
  const double x = orb->x;
  b.tg.run(5);
  EXPECT_EQ(orb->x, x);
  b.ctl->game_paused = 0;
  b.tg.run(120);
  EXPECT_FALSE(testing::alive(b.g(), id));
  EXPECT_EQ(b.store().xp, 3);

  // Held under a finger it comes at once; the tenth XP opens the level-up screen.
  b.store().xp = 7;
  orb = b.g().create<xp_orb>(300, 450);
  input_event press;
  press.x = 300, press.y = 445;
  b.g().frame({press});
  EXPECT_EQ(orb->blackhole_used, 1);
  b.tg.run(60);
  EXPECT_EQ(b.store().level, 2);
  EXPECT_EQ(b.ctl->game_paused, 1);
  EXPECT_TRUE(b.g().instances.exists<show_levelup>());
}

TEST(drops, a_second_orb_in_the_same_frame_waits_for_the_level_up_to_be_answered) {
  battlefield b;
  b.store().xp = 9;
  for (int i = 0; i < 2; ++i) b.g().create<xp_orb>(b.knight->x, b.knight->y - 20)->blackhole_used = 1;
  b.tg.run(1);
  EXPECT_EQ(b.store().level, 2);
  EXPECT_EQ(b.store().xp, 0);
  EXPECT_EQ(b.g().instances.count<xp_orb>(), 1);  // not taken under the pause
}

}  // namespace
}  // namespace tamsovar
