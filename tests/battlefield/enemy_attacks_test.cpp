// Enemy attack objects against the Knight: dodge, defense, hurt windows, slow and poison,
// the lingering slash, and what pause and game over do to them.
#include <gtest/gtest.h>

#include "battlefield/enemy_attacks.h"
#include "battlefield/wave_gen.h"
#include "run/battle_fixture.h"
#include "ui/popups.h"

namespace tamsovar::testing {
namespace {

template <class K>
K* release(battle& b, double damage, double dx = 0) {
  auto* a = b->create<K>(b.knight().x + dx, b.knight().y - 20);
  a->attack_damage = damage;
  return a;
}

TEST(enemy_attacks, damage_through_defense_and_status) {
  struct hit {
    double defense, damage, lost;
    bool slow, poison;
    const char* kind;
  };
  const hit cases[] = {
      {0, 4, 4, false, false, "flying"},      {50, 4, 2, false, false, "flying"}, {100, 4, 0, true, false, "slow"},
      {10, 0.5, 0.45, false, true, "poison"}, {0, 3, 3, false, false, "medium"},
  };
  for (const auto& c : cases) {
    battle b;
    b->store.defense = c.defense;
    b->store.hp = 20;
    const std::string kind = c.kind;
    if (kind == "flying") release<enemy_hit_flying>(b, c.damage);
    if (kind == "slow") release<enemy_hit_slow>(b, c.damage);
    if (kind == "poison") release<enemy_hit_poison>(b, c.damage);
    if (kind == "medium") release<enemy_hit_medium>(b, c.damage);
    b->frame();
    SCOPED_TRACE(kind + " defense " + std::to_string(c.defense));
    EXPECT_NEAR(b->store.hp, 20 - c.lost, 1e-9);  // no rounding, no minimum
    EXPECT_EQ(b.knight().damaged, kind == "medium" ? 45 : 20);
    EXPECT_EQ(b->store.active_slow > 0, c.slow);
    EXPECT_EQ(b->store.active_poison > 0, c.poison);
    EXPECT_EQ(b.platform.audio.count("sfx_playerhit"), 1);
    EXPECT_EQ(b->instances.count<enemy_hit_projectile>(), 0);  // a projectile is used up
  }
}

TEST(enemy_attacks, dodge_chance_decides_every_attack) {
  for (double dodge : {0.0, 100.0, 250.0}) {
    battle b;
    b->store.dodge_chance = dodge;
    b->store.hp = 20;
    b->instances.first<waveGen>()->alarm[0] = -1;  // no wave: only these shots reach him
    for (int i = 0; i < 20; ++i) {
      release<enemy_hit_flying>(b, 1);
      b.run(30);  // past the hurt window
    }
    EXPECT_EQ(b->store.hp, dodge > 0 ? 20 : 0) << dodge;
  }
  // A dodged projectile stays for the frame of the dodge, then is used up without hitting.
  battle b;
  b->store.dodge_chance = 100;
  auto* shot = release<enemy_hit_flying>(b, 5);
  b->frame();
  EXPECT_EQ(shot->dodged, 1);
  EXPECT_EQ(b->instances.count<enemy_hit_flying>(), 1);
  b->store.dodge_chance = 0;
  b->frame();
  EXPECT_EQ(b->instances.count<enemy_hit_flying>(), 0);
  EXPECT_EQ(b->store.hp, 25);
}

// The slash lingers on the Knight after it lands; a landed slash is done with dodging, so no
// "Dodged" follows the damage.
TEST(enemy_attacks, a_landed_slash_rolls_no_more_dodges) {
  battle b;
  b->instances.first<waveGen>()->alarm[0] = -1;
  b->store.hp = 20;
  auto* slash = release<enemy_hit_medium>(b, 2);
  b->frame();
  ASSERT_EQ(slash->check_hit, 1);
  b->store.dodge_chance = 100;
  b.run(10);
  EXPECT_EQ(b->instances.count<enemy_hit_medium>(), 1);  // still lying on him
  EXPECT_EQ(slash->dodged, 0);
  EXPECT_EQ(b->instances.count<show_status>(), 0);
  EXPECT_EQ(b->store.hp, 18);
}

TEST(enemy_attacks, hurt_window_swallows_projectiles_but_not_the_lingering_slash) {
  battle b;
  b->store.hp = 20;
  b.knight().damaged = 5;
  release<enemy_hit_poison>(b, 3);
  release<enemy_hit_medium>(b, 2);
  b->frame();
  EXPECT_EQ(b->store.hp, 20);
  EXPECT_EQ(b->store.active_poison, 0);
  EXPECT_EQ(b->instances.count<enemy_hit_poison>(), 0);  // used up without effect
  EXPECT_EQ(b->instances.count<enemy_hit_medium>(), 1);
  b.run(6);  // the window closes while the slash still lies on him
  EXPECT_EQ(b->store.hp, 18);
  EXPECT_GT(b.knight().damaged, 40);  // a fresh window of 45
  b.run(60);
  EXPECT_EQ(b->instances.count<enemy_hit_medium>(), 0);  // its animation has played out
  EXPECT_EQ(b->store.hp, 18);
}

TEST(enemy_attacks, poison_time_is_set_not_added) {
  battle b;
  b->store.active_poison = 120;
  release<enemy_hit_poison>(b, 0);
  b->frame();
  EXPECT_EQ(b->store.active_poison, 300);
}

TEST(enemy_attacks, projectiles_home_in_and_wait_out_a_pause) {
  battle b;
  b->store.hp = 20;
  b.controller().game_paused = 1;
  auto* shot = release<enemy_hit_flying>(b, 2, 300);
  b.run(60);
  EXPECT_EQ(b->store.hp, 20);
  ASSERT_EQ(b->instances.count<enemy_hit_flying>(), 1);
  EXPECT_LT(shot->x, b.knight().x + 20);  // it flew to him at any pause
  b.controller().game_paused = 0;
  b->frame();
  EXPECT_EQ(b->store.hp, 18);
}

TEST(enemy_attacks, nothing_hurts_after_the_run_has_ended) {
  battle b;
  b.controller().set_gameover();
  const double gems = b->store.gems;
  release<enemy_hit_medium>(b, 5);
  release<enemy_hit_flying>(b, 5);
  b.run(5);
  EXPECT_EQ(b->store.hp, 0);
  EXPECT_EQ(b->store.gems, gems);
  EXPECT_EQ(b.knight().damaged, 0);
}

TEST(enemy_attacks, every_attack_has_its_art) {
  battle b;
  release<enemy_hit_medium>(b, 0);
  release<enemy_hit_flying>(b, 0, 100);
  release<enemy_hit_slow>(b, 0, 100);
  release<enemy_hit_poison>(b, 0, 100);
  b.run(2);
  b->instances.for_each<instance>([](instance& i) {
    if (i.is<enemy_hit>() || i.is<player>()) {
      EXPECT_NE(i.sprite_index, nullptr) << i.kind->name;
    }
  });
}

}  // namespace
}  // namespace tamsovar::testing
