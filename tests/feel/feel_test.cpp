// The presentation layer shows what the rules did and changes none of it.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "battlefield/default_enemy.h"
#include "feel/feel_layer.h"
#include "lab.h"
#include "platform/dump.h"
#include "platform/screen_fit.h"
#include "progression/perks.h"
#include "run/battle_fixture.h"

namespace tamsovar {
namespace {

using counter = presentation::counter;

// The bot's careers, played twice from the same seed: the record, the dice and every
// instance hash alike in every frame, whether the layer watches (and draws now and then) or not.
TEST(feel, lab_careers_evolve_alike_with_and_without_the_layer) {
  struct career_case {
    const char* policy;
    uint64_t seed;
  };
  for (const career_case& c : {career_case{"auto", 3}, career_case{"glass", 5}}) {
    SCOPED_TRACE(c.policy);
    lab::policy p;
    ASSERT_TRUE(lab::preset(c.policy, p));
    testing::temp_dir d;
    std::vector<uint64_t> hashes[2];
    auto play = [&](int way) {
      lab::career_options o;
      o.runs = 2;
      o.seed = c.seed;
      o.save_dir = d.path / std::to_string(way);
      o.feel = way == 1;
      o.draw_every = 5;
      o.on_frame = [&, way](const game& g) { hashes[way].push_back(state_hash(g)); };
      std::atomic<bool> stop{false};
      lab::play_career(
          testing::shared_assets(), p, 0, o, [](const lab::run_row&) {}, stop);
    };
    std::thread plain([&] { play(0); });
    play(1);
    plain.join();
    ASSERT_GT(hashes[0].size(), 1000u);
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (size_t f = 0; f < hashes[0].size(); ++f) ASSERT_EQ(hashes[0][f], hashes[1][f]) << "frame " << f;
  }
}

struct felt_battle : testing::battle {
  explicit felt_battle(bool calm = false) {
    feel_settings s;
    s.reduced_motion = calm;
    install_feel(*g, s);
    run(2);
  }
  feel_layer& layer() { return static_cast<feel_layer&>(*g->feel); }
  // A wave felled in one frame: every kill pays its gold where it fell.
  void fell(int kills) {
    for (int i = 0; i < kills; ++i) g->create<enemy_death>(40 + (i * 7) % 400, battle_ground_y);
    g->frame();
  }
};

TEST(feel, a_felled_wave_flies_as_a_few_coins_and_the_counter_lands_on_the_record) {
  felt_battle b;
  const double before = b->store.gold;
  b.fell(4000);
  const double paid = b->store.gold - before;
  ASSERT_GT(paid, 3999);
  EXPECT_GT(b.layer().coins().size(), 0u);
  EXPECT_LE(b.layer().coins().size(), feel_layer::most_coins);
  // the record has it at once; the counter shows it as the coins land
  EXPECT_LT(b->shown(counter::gold, b->store.gold), b->store.gold);
  double carried = 0;
  for (const auto& c : b.layer().coins()) carried += c.value;
  EXPECT_NEAR(carried, paid, 1e-6);
  double last = 0;
  for (int i = 0; i < 200; ++i) {
    b.run(1);
    const double shown = b->shown(counter::gold, b->store.gold);
    EXPECT_GE(shown, last);  // it only climbs
    EXPECT_LE(shown, b->store.gold);
    last = shown;
  }
  EXPECT_TRUE(b.layer().coins().empty());
  EXPECT_EQ(b->shown(counter::gold, b->store.gold), b->store.gold);

  // gold spent while coins are in the air: the counter drops with the record, and the coins
  // land with nothing left in them
  b.fell(30);
  b->store.gold = 0;
  b.run(1);
  EXPECT_EQ(b->shown(counter::gold, b->store.gold), 0);
  b.run(120);
  EXPECT_EQ(b->shown(counter::gold, b->store.gold), 0);
}

TEST(feel, a_calm_screen_has_no_flying_coins_and_no_shake_but_counts_the_same) {
  felt_battle b(true);
  b.fell(50);
  EXPECT_TRUE(b.layer().coins().empty());
  for (int i = 0; i < 60; ++i) {
    b.run(1);
    double dx = 1, dy = 1;
    b->feel->offset(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
  }
  EXPECT_EQ(b->shown(counter::gold, b->store.gold), b->store.gold);
}

// The window's own file keeps the feel settings when the window writes its size.
TEST(feel, settings_live_in_the_window_file_and_survive_its_rewrite) {
  testing::temp_dir d;
  std::ofstream(d.path / window_settings_file) << "[feel]\nreduced_motion=1\n";
  EXPECT_TRUE(read_feel_settings(d.path).reduced_motion);
  window_settings w;
  w.w = 400, w.h = 700;
  ASSERT_TRUE(write_window_settings(d.path, w));
  EXPECT_TRUE(read_feel_settings(d.path).reduced_motion);
  EXPECT_EQ(read_window_settings(d.path).w, 400);
  EXPECT_FALSE(read_feel_settings(d.path / "nowhere").reduced_motion);
}

// The level-up cards' signs: every perk reads as a gain at any level except the one that
// takes health for gold, which shows both; an empty card shows none.
TEST(feel, perk_lines_read_as_gain_or_loss) {
  for (int id = 1; id <= perk_count; ++id)
    for (double level : {0.0, 1.0, 9.0}) {
      const std::string line = perk_of(id)->describe(level);
      SCOPED_TRACE(line);
      const perk_sides s = perk_line_sides(line);
      EXPECT_TRUE(s.gain);
      EXPECT_EQ(s.loss, perk_of(id)->name == std::string("Sacrifice"));
    }
  for (const char* line : {"Gain +0.25% Defense", "10% chance to freeze enemies hit.", "+2% enemies drop item."})
    EXPECT_FALSE(perk_line_sides(line).loss) << line;
  EXPECT_TRUE(perk_line_sides("-10HP, +75 Gold (-10,+75/lev)").loss);
  const perk_sides none = perk_line_sides("");
  EXPECT_FALSE(none.gain || none.loss);
}

}  // namespace
}  // namespace tamsovar
