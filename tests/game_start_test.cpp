// The game-start sequence and the developer keys that live on the record.
#include <gtest/gtest.h>

#include "rooms.h"
#include "state/build_settings.h"
#include "state/save_file.h"
#include "store_object.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using testing::test_game;

// A game started the way main starts it, with a record full of leftovers beforehand.
struct started {
  test_game tg;
  explicit started(uint64_t seed = 1) : tg(seed) {
    tg->start_seed = seed;
    // Every listed field gets a value that is not its default, 77 or "leftover", so a default seen
    // later must have been written by the start sequence and not left from building the record. A
    // field with no number pointer is a text field.
    for (const auto& f : store_fields()) {
      if (f.number) tg->store.*f.number = 77;
      else
        tg->store.*f.text = "leftover";
    }
    // Installing and starting come after the fill. The other way round, the leftovers would
    // overwrite the defaults under test.
    install_game(*tg);
    tg->start(first_room);
  }
  store_record& s() { return tg->store; }
  input_event key(input_event::type t, const char* k) {
    input_event e;
    e.kind = t;
    e.key = k;
    return e;
  }
  // The key counts as held for exactly the given number of frames: one for the press, then frames
  // - 1 with it still down. The release gets a frame of its own, which adds nothing to the count,
  // so frames must be at least 1.
  void hold(const char* k, int frames) {
    tg->frame({key(input_event::type::key_down, k)});
    tg.run(frames - 1);
    tg->frame({key(input_event::type::key_up, k)});
  }
};

TEST(game_start, a_first_start_without_a_save_file_plays_from_the_defaults) {
  started st;
  const store_record& s = st.s();
  EXPECT_EQ(s.gems, 0);
  EXPECT_EQ(s.have_potion, 5);
  EXPECT_EQ(s.have_mega_potion, 1);
  for (double n : {s.have_focuspill, s.have_vampirefang, s.have_clover, s.have_chicken}) EXPECT_EQ(n, 3);
  for (double n : {s.have_lure, s.have_lampoil, s.have_salve, s.have_skullkeys}) EXPECT_EQ(n, 0);
  EXPECT_EQ(s.challenge_a, 0);
  EXPECT_EQ(s.challenge_b, 2);
  EXPECT_EQ(s.challenge_c, 5);
  EXPECT_EQ(s.color_scheme, 1);
  EXPECT_EQ(s.sfx_volume, 1);
  EXPECT_EQ(s.bgm_volume, 1);
  EXPECT_EQ(s.attack_damage, 3);
  EXPECT_EQ(s.attack_speed, 1);
  EXPECT_EQ(s.hp, 25);
  EXPECT_EQ(s.maxhp, 25);
  EXPECT_EQ(s.critical_multiplier, 1.25);
  EXPECT_EQ(s.current_stage, 1);
  EXPECT_EQ(s.current_area, "Mystic Meadows");
  EXPECT_EQ(s.version, "version 1.26");
  EXPECT_EQ(s.devMode, 0);
  EXPECT_EQ(s.hold_dev, 0);
  EXPECT_EQ(s.game_speed, 1);
  EXPECT_EQ(s.titan_readytime, 280);
}

TEST(game_start, sets_up_ads_audio_and_the_seed_and_leaves_the_record_object_in_every_room) {
  started st(42);
  auto& p = st.tg.platform;
  EXPECT_EQ(p.ads.unit, interstitial_unit);
  EXPECT_EQ(p.ads.inits, 1);
  EXPECT_EQ(p.ads.consent_mode, 3);
  EXPECT_EQ(p.audio.loads, 1);
  EXPECT_EQ(st.tg->rng.seed(), 42u);
  // The new room's setup adds nothing, so the one store_object counted there was carried over from
  // the first room and not doubled.
  st.tg->add_room("rm_other", [](game&) {});
  st.tg->room_goto("rm_other");
  st.tg.run(2);
  EXPECT_EQ(st.tg->instances.count<store_object>(), 1);
}

TEST(game_start, volatile_fields_start_afresh_even_after_a_save) {
  test_game first;
  first->store.game_speed = 3;
  first->store.max_gamespeed = 4;
  first->store.gem_chest_cooldown = 8;
  first->store.show_rating = 1;
  ASSERT_TRUE(save_game(*first));
  started st;
  // The started game has a directory of its own, so it must be pointed at the first game's
  // directory before it can load that save.
  st.tg->storage.set_dir(first.dir.path);
  load_game(*st.tg);  // the title's first tap
  // This value can only come from the file. It proves the load worked, so the defaults below are
  // not just the sign of a failed read.
  EXPECT_EQ(st.s().max_gamespeed, 4);
  EXPECT_EQ(st.s().game_speed, 1);
  EXPECT_EQ(st.s().gem_chest_cooldown, 0);
  EXPECT_EQ(st.s().show_rating, 0);
}

TEST(developer_mode, holds_of_the_key_add_up_and_switch_it_on_once_past_the_threshold) {
  started st;
  const auto levelups = [&] { return st.tg.platform.audio.count("sfx_levelup"); };
  st.hold("D", 100);
  st.tg.run(50);  // released: the count stays
  EXPECT_EQ(st.s().hold_dev, 100);
  st.hold("D", 80);
  EXPECT_EQ(st.s().hold_dev, 180);
  EXPECT_EQ(st.s().devMode, 0);
  EXPECT_EQ(levelups(), 0);
  // The count goes 181, 182, 183. Each is above 180, which gives three sounds, while exactly 180
  // left the mode off.
  st.hold("D", 3);  // past 180: on, and the sound on every held frame
  EXPECT_EQ(st.s().devMode, 1);
  EXPECT_EQ(levelups(), 3);
  st.tg.run(10);
  EXPECT_EQ(levelups(), 3);
  EXPECT_EQ(st.s().devMode, 1);
}

TEST(developer_mode, gem_and_reset_keys_work_only_in_developer_mode) {
  started st;
  st.s().gems = 50, st.s().total_runs = 4, st.s().have_skullkeys = 2;
  st.hold("G", 5);
  // R is pressed and not released, so it is still down while G is held below with the mode on. The
  // gems survive that, so a reset takes a fresh press and not a held key.
  st.tg->frame({st.key(input_event::type::key_down, "R")});
  EXPECT_EQ(st.s().gems, 50);
  EXPECT_EQ(st.s().total_runs, 4);
  st.s().devMode = 1;
  st.hold("G", 2);
  // Two held frames at 1000 gems and one key each: 50 + 2000 and 2 + 2.
  EXPECT_EQ(st.s().gems, 2050);
  EXPECT_EQ(st.s().have_skullkeys, 4);
  // The release has to come first in the same frame, since R is still down from before and would
  // otherwise not count as newly pressed.
  st.tg->frame({st.key(input_event::type::key_up, "R"), st.key(input_event::type::key_down, "R")});
  EXPECT_EQ(st.s().gems, 0);
  EXPECT_EQ(st.s().total_runs, 0);
  EXPECT_EQ(st.s().have_skullkeys, 0);
}

TEST(developer_mode, one_frame_of_the_gem_key_gives_more_the_richer_the_player) {
  struct row {
    double gems, after, keys;
  };
  const row rows[] = {
      {0, 1000, 1},
      {99000, 100000, 1},  // reaching 100,000 is not above it
      {99500, 110500, 11},
      {9990000, 10101000, 111},  // the first bonus lifts it over the next bound
      {2e9, 2001111000, 1111},
  };
  // Each bonus is judged on the running total. From 99500, the basic 1000 gives 100500, which is
  // above 100,000, so 10000 more gems and 10 more keys follow: 110500 and 11. In the last row all
  // four steps pay, 1111000 gems and 1111 keys.
  for (const row& r : rows) {
    store_record s;
    s.gems = r.gems;
    s.have_skullkeys = 0;
    dev_grant_gems(s);
    EXPECT_EQ(s.gems, r.after) << r.gems;
    EXPECT_EQ(s.have_skullkeys, r.keys) << r.gems;
  }
}

}  // namespace
}  // namespace tamsovar
