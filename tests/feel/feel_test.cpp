// The presentation layer shows what the rules did and changes none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "battlefield/default_enemy.h"
#include "battlefield/enemies.h"
#include "battlefield/scenery.h"
#include "feel/feel_layer.h"
#include "home/codes.h"
#include "home/home_fixture.h"
#include "lab.h"
#include "platform/dump.h"
#include "platform/screen_fit.h"
#include "progression/gold_upgrades.h"
#include "progression/perks.h"
#include "run/battle_fixture.h"
#include "ui/button.h"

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

// An in-run upgrade pulses once when it comes within reach, not again while it stays so,
// and again once it has been out of reach; the menu's first frame only learns.
TEST(feel, an_upgrade_pulses_once_each_time_it_comes_within_reach) {
  felt_battle b;
  b->store.auto_upgrade = 0;
  const auto pulses = [&] { return b.layer().upgrade_pulses().size(); };
  const auto gold = [&](double g, int frames) {
    b->store.gold = g;
    b.run(frames);
  };
  gold(0, 2);
  ASSERT_EQ(pulses(), 0u);
  gold(1e9, 3);
  EXPECT_EQ(pulses(), 0u) << "the first frame that sees them only learns";
  gold(0, 1);
  gold(1e9, 1);
  const size_t all = pulses();
  EXPECT_EQ(all, gold_upgrade_table().size()) << "every upgrade came within reach";
  gold(1e9, 5);
  EXPECT_EQ(pulses(), all) << "staying within reach pulses no more";
  gold(0, 1);
  gold(1e9, 1);
  EXPECT_EQ(pulses(), 2 * all) << "back within reach: again, while the first pulses fade";
  gold(1e9, 60);
  EXPECT_EQ(pulses(), 0u) << "and they fade";
}

// However an upgrade comes within reach, it pulses at once, and the pulse is the button's on
// screen: its price lowered with the gold as it was, the whole tab put up anew in one frame
// (the same number of buttons, none of them the same), more put up beside them and taken down.
TEST(feel, an_upgrade_pulses_however_it_comes_within_reach) {
  felt_battle b;
  b->store.auto_upgrade = 0;
  const auto hold = [&](double gold, int frames) {
    for (int i = 0; i < frames; ++i) {
      b->store.gold = gold;
      b.run(1);
    }
  };
  const auto upgrades = [&] {
    std::vector<gold_upgrade*> v;
    b->instances.for_each<gold_upgrade>([&](gold_upgrade& u) { v.push_back(&u); });
    return v;
  };
  const auto pulsing = [&] {
    std::vector<uint64_t> ids;
    for (const auto& p : b.layer().upgrade_pulses()) ids.push_back(p.first);
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  using ids = std::vector<uint64_t>;
  hold(1e9, 2);  // the menu's first frame learns
  hold(0, 60);
  ASSERT_EQ(pulsing(), ids{});
  gold_upgrade& first = *upgrades().front();
  double& price = b->store.*(first.info->cost);
  const double was = price;
  price = 0;
  hold(0, 1);
  EXPECT_EQ(pulsing(), ids{first.id}) << "its price fell to the gold";
  price = was;

  hold(1e9, 60);
  ASSERT_EQ(pulsing(), ids{});
  const std::vector<gold_upgrade*> old = upgrades();
  for (gold_upgrade* u : old) u->remove();
  build_upgrades_tab(*b.g);
  ids fresh;
  for (const gold_upgrade* u : upgrades()) fresh.push_back(u->id);
  std::sort(fresh.begin(), fresh.end());
  ASSERT_EQ(fresh.size(), old.size());
  hold(1e9, 1);
  EXPECT_EQ(pulsing(), fresh) << "the tab put up anew";

  hold(0, 60);
  build_upgrades_tab(*b.g);  // a second set beside them, nothing dropped
  ids all;
  for (const gold_upgrade* u : upgrades()) all.push_back(u->id);
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), 2 * old.size());
  hold(1e9, 1);
  EXPECT_EQ(pulsing(), all) << "more put up";

  hold(0, 60);
  for (gold_upgrade* u : upgrades())
    if (!std::binary_search(fresh.begin(), fresh.end(), u->id)) u->remove();  // and taken down again
  hold(1e9, 1);
  EXPECT_EQ(pulsing(), fresh) << "some taken down";
}

// A room entered is known at the next frame, even one that clears nothing and builds nothing:
// gold paid in a battle flies to its counter; elsewhere there is none for it to fly to.
TEST(feel, a_room_is_known_the_frame_after_it_is_entered) {
  testing::test_game t;
  for (const char* room : {"rm_empty", "rm_maingame"}) t->add_room(room, [](game&) {});
  t->start("rm_empty");
  install_feel(*t);
  t.run(2);
  t->store.gold += 50;
  t.run(1);
  ASSERT_TRUE(static_cast<feel_layer&>(*t->feel).coins().empty());
  t->room_goto("rm_maingame");
  t->store.gold += 50;
  t.run(1);
  EXPECT_FALSE(static_cast<feel_layer&>(*t->feel).coins().empty());
}

// The boss bar follows the boss: made after frames without one, fallen, and made again.
TEST(feel, the_boss_bar_comes_with_each_boss_and_goes_when_it_falls) {
  felt_battle b;
  const enemy_row* row = nullptr;
  for (const enemy_row* r : enemy_rows())
    if (r->boss) row = r;
  ASSERT_NE(row, nullptr);
  b.run(5);
  ASSERT_FALSE(b.layer().boss_shown());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    enemy* boss = spawn_enemy(*b.g, *row, 2000, battle_ground_y);
    b.run(1);
    EXPECT_TRUE(b.layer().boss_shown());
    boss->remove();
    b.run(1);
    EXPECT_FALSE(b.layer().boss_shown());
    b.run(3);
    EXPECT_FALSE(b.layer().boss_shown());
  }
}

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
  EXPECT_EQ(b.layer().counter_of(counter::gold).pulse, 0) << "the empty coins' swell is over";

  // one kill, its corpse played out as in a battle, in a frame where something else goes: its
  // gold flies from where it fell
  b->instances.first<stage_clouds>()->remove();
  b->create<enemy_death>(300, battle_ground_y)->set_sprite(enemy_rows().front()->death_sprite);
  b->frame();
  const auto& flying = b.layer().coins();
  EXPECT_TRUE(std::any_of(flying.begin(), flying.end(), [](const auto& c) { return std::abs(c.sx - 300) <= 10; }));
}

// Calm from the start, or calmed by the switch while a felled wave's coins are in the air:
// nothing flies from then on, nothing shakes, and the counter still reaches the record.
TEST(feel, a_calm_screen_has_no_flying_coins_and_no_shake_but_counts_the_same) {
  for (bool from_start : {true, false}) {
    SCOPED_TRACE(from_start ? "calm from the start" : "calmed in flight");
    felt_battle b(from_start);
    b.fell(50);
    if (!from_start) {
      ASSERT_FALSE(b.layer().coins().empty());
      b.layer().set_reduced_motion(true);
    }
    EXPECT_TRUE(b.layer().coins().empty());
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
    EXPECT_TRUE(b->feel->calm());
  }
}

// The switch on the settings screen flips only for a tap on it, on that screen, and not
// through a dialog standing over it; each flip is written to the window file at once.
TEST(feel, the_reduced_motion_switch_flips_only_under_the_finger) {
  struct tap_case {
    const char* what;
    const char* room;
    double x, y;
    bool dialog;  // the code dialog is open over the screen
    bool flips;
  };
  const double sx = feel_layer::switch_x, sy = feel_layer::switch_y;
  const tap_case cases[] = {
      {"on the switch", feel_layer::switch_room, sx, sy, false, true},
      {"on its corner", feel_layer::switch_room, sx - 99, sy + 21, false, true},
      {"just above it", feel_layer::switch_room, sx, sy - 23, false, false},
      {"the same spot at home", "rm_menu_home", sx, sy, false, false},
      {"through the code dialog", feel_layer::switch_room, sx, sy, true, false},
  };
  {
    // nothing of the game's lies under the switch, so a tap on it does nothing else
    testing::started_game f;
    f.enter(feel_layer::switch_room);
    double l, t, r, b;
    button_look_box(f.g().assets.sprite(face_sprite(button_face::wide)), sx, sy, button_look{}, l, t, r, b);
    for (const auto& p : f.g().instances.all()) {
      double pl, pt, pr, pb;
      if (p->removed || !p->bbox(pl, pt, pr, pb)) continue;
      EXPECT_FALSE(pl < r && l < pr && pt < b && t < pb) << p->kind->name << " lies under the switch";
    }
  }
  for (const tap_case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::started_game f;
    install_feel(f.g());
    f.enter(c.room);
    if (c.dialog) {
      f.tap_on(f.one<btn_code>());
      ASSERT_TRUE(f.g().text_input.active());
    }
    f.tap(c.x, c.y);
    f.run(1);
    EXPECT_EQ(f.g().feel->calm(), c.flips);
    const std::string file = testing::slurp(f.tg.dir.path / window_settings_file);
    EXPECT_EQ(testing::has(file, "reduced_motion=1"), c.flips) << file;
    if (!c.flips) continue;
    f.run(25);  // not a double tap
    f.tap(c.x, c.y);
    f.run(1);
    EXPECT_FALSE(f.g().feel->calm());
    EXPECT_TRUE(testing::has(testing::slurp(f.tg.dir.path / window_settings_file), "reduced_motion=0"));
  }
}

// A player's taps on the built game: the switch goes to the window file beside the size the
// window keeps there, never into the save, and every frame hashes as it does without the
// layer (run_binary replays it with --no-feel and compares). Without the layer the same tap
// does nothing; the next start reads the setting back and the switch turns it off again.
TEST(feel, the_switch_is_kept_in_the_window_file_and_the_game_runs_as_without_it) {
  testing::temp_dir d;
  const auto save = d.path / "save", plain = d.path / "plain";
  std::filesystem::create_directories(save);
  std::filesystem::create_directories(plain);
  testing::write_text(save / window_settings_file, "[window]\nwidth=400\nheight=700\nfullscreen=0\n");
  const auto input = d.path / "taps.txt";
  // the switch, then the colour scheme (which saves at once)
  testing::write_text(
      input, testing::tap(10, static_cast<int>(feel_layer::switch_x), static_cast<int>(feel_layer::switch_y)) +
                 testing::tap(40, 125, 300));
  const std::string run = std::string("--headless --seed 7 --room ") + feel_layer::switch_room +
                          " --frames 80 --input " + input.string();
  ASSERT_EQ(testing::run_binary(run + " --save-dir " + save.string()), 0);
  const std::string kept = testing::slurp(save / window_settings_file);
  EXPECT_TRUE(testing::has(kept, "reduced_motion=1")) << kept;
  EXPECT_TRUE(testing::has(kept, "width=400")) << kept;
  const std::string saved = testing::slurp(save / "savegame.ini");
  ASSERT_TRUE(testing::has(saved, "color_scheme=2")) << saved;
  EXPECT_FALSE(testing::has(saved, "reduced")) << saved;

  ASSERT_EQ(testing::run_binary(run + " --no-feel --save-dir " + plain.string()), 0);
  EXPECT_FALSE(std::filesystem::exists(plain / window_settings_file));

  ASSERT_EQ(testing::run_binary(run + " --save-dir " + save.string()), 0);
  EXPECT_TRUE(testing::has(testing::slurp(save / window_settings_file), "reduced_motion=0"));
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
