// Saves written by hand, by an older game or by someone who means harm: whatever the file
// holds, the game starts, plays and ends its runs sanely, and pays nothing twice.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "../home/home_fixture.h"
#include "battlefield/default_enemy.h"
#include "battlefield/wave_gen.h"
#include "platform/dump.h"
#include "state/card_book.h"
#include "progression/levelup.h"
#include "progression/perks.h"
#include "rooms.h"
#include "ui/format.h"
#include "run/hud.h"
#include "state/store.h"

namespace tamsovar {
namespace {

using testing::started_game;

// A case that hangs stops the test run with its name instead of stalling it for ever.
class watchdog {
 public:
  watchdog(std::string name, std::chrono::seconds limit) : name_(std::move(name)) {
    // Started in the constructor's body, when the mutex, the condition variable and done_ already
    // exist, so the thread can use them at once.
    thread_ = std::thread([this, limit] {
      std::unique_lock lock(m_);
      // Returns false only if the limit passes with done_ still false. The predicate also covers a
      // case that ends before this thread begins to wait: it sees done_ set and returns without
      // needing the notification.
      if (!cv_.wait_for(lock, limit, [this] { return done_; })) {
        std::fprintf(stderr, "hostile save case '%s' did not finish in time\n", name_.c_str());
        std::abort();
      }
    });
  }
  // The lock must be given up before the join, because the waiting thread has to take the mutex
  // again to leave its wait. The join in turn keeps the members alive until the thread has stopped
  // using them.
  ~watchdog() {
    {
      std::lock_guard lock(m_);
      done_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }

 private:
  std::string name_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread thread_;
};

// Every number of the record, the stage controller and every instance is a finite number.
void expect_all_finite(started_game& f) {
  // Text fields have a null number member, so they are skipped before the member pointer is used.
  for (const auto& fl : store_fields())
    if (fl.number) {
      EXPECT_TRUE(std::isfinite(f.s().*fl.number)) << fl.name;
    }
  // Rooms such as the home menu may have no stage controller, so its absence is no failure here.
  if (const hud* h = f.g().instances.first<hud>()) {
    // One check serves four fields: a NaN or an infinity in any of them leaves the sum non-finite,
    // even when two infinities of opposite sign meet.
    EXPECT_TRUE(std::isfinite(h->game_paused + h->game_over + h->show_fade + h->stage_complete));
  }
  f.g().instances.for_each<default_enemy>(
      [](default_enemy& e) { EXPECT_TRUE(std::isfinite(e.hp) && std::isfinite(e.maxhp)) << e.kind->name; });
}

// Replaces the save in this game's own directory. Call it before the game is started, since the
// start is what reads the file. The temporary stream closes at the end of the statement, so the
// text is on disk when the function returns.
void write_save(started_game& f, const std::string& keys) {
  std::ofstream(f.tg.dir.path / std::string(save_file_name)) << "[save1]\n" << keys;
}

// Every saved key at one value.
std::string every_key_at(const std::string& value) {
  std::string text;
  for (const auto& k : save_keys()) text += std::string(k.key) + "=" + value + "\n";
  return text;
}

int count_enemies(started_game& f) { return static_cast<int>(f.g().instances.count<default_enemy>()); }

TEST(hostile_save, every_case_starts_plays_and_pays_once) {
  struct row {
    const char* name;
    std::string keys;  // the file's [save1] lines
    const char* room;  // nullptr: through the title's first touch, as a player starts
    int frames;        // played after the start
    std::function<void(started_game&)> check;
  };
  const std::string story = "story_scene=1\ntutorial=7\n";
  // Perks first to last at their caps, as the save file writes them.
  const auto capped = [](int first, int last) {
    std::string lines;
    for (int id = first; id <= last; ++id)
      lines += testing::field_name(perk_of(id)->level) + "=" + json_number(perk_of(id)->max_level) + "\n";
    return lines;
  };
  // every perk but the last two
  const std::string capped_perks = capped(1, perk_count - 2);
  const row rows[] = {
      {"a finished run is not resumed: home, counted once",
       story + "current_stage=5\nhp=0\nmaxhp=1\nlevel=3\nenemies_killed_run=9\ntotal_runs=3\ngems=89\n", nullptr, 60,
       [](started_game& f) {
         EXPECT_EQ(f.room(), "rm_menu_home");
         EXPECT_EQ(f.s().total_runs, 3);
         EXPECT_EQ(f.s().gems, 89);
         EXPECT_EQ(f.s().current_stage, 1);  // home prepared a new run
         EXPECT_EQ(f.saved("current_stage"), 1);
       }},
      {"a damaged area name at an area change lands in the stage's own area",
       story + "current_stage=11\ncurrent_area=Nowhere\n", nullptr, 5,
       [](started_game& f) {
         EXPECT_EQ(f.s().current_area, "Sunset Meadows");
         EXPECT_EQ(f.s().tier, 4);
         EXPECT_EQ(f.s().enemy_base_level, 3);
       }},
      {"a room named at start reads the save first", story + "gems=123456\n", "rm_menu_home", 10,
       [](started_game& f) {
         EXPECT_EQ(f.s().gems, 123456);
         EXPECT_EQ(f.saved("gems"), 123456);
       }},
      {"a level-up with two perks left offers them and an empty card",
       story + capped_perks + "current_stage=2\ncard_slot_1=11\ncard_mastery=1\nxp=15\n", nullptr, 5,
       [](started_game& f) {
         std::vector<double> ids;
         f.g().instances.for_each<btn_lvl_upgrade>([&](btn_lvl_upgrade& b) { ids.push_back(b.my_id); });
         EXPECT_EQ(ids, (std::vector<double>{perk_count - 1, perk_count, 0}));
         EXPECT_EQ(perk_card_texts(f.s(), 0).header, "Slot Empty");
       }},
      {"a level-up with every perk capped offers three empty cards",
       story + capped(1, perk_count) + "current_stage=2\ncard_slot_1=11\ncard_mastery=1\nxp=15\n", nullptr, 5,
       [](started_game& f) {
         std::vector<double> ids;
         f.g().instances.for_each<btn_lvl_upgrade>([&](btn_lvl_upgrade& b) { ids.push_back(b.my_id); });
         EXPECT_EQ(ids, (std::vector<double>{0, 0, 0}));
       }},
      {"a billion lures: the wave stops where memory would, and one stage is used up",
       story + "current_stage=2\nactive_lures=1e9\n", nullptr, 200,
       [](started_game& f) {
         EXPECT_EQ(f.s().active_lures, 1e9 - 1);
         EXPECT_EQ(count_enemies(f), 15 + 2 * std::floor((max_wave_enemies - 15) / 2));
       }},
      {"negative lures do not shrink the wave", story + "current_stage=2\nactive_lures=-5\n", nullptr, 200,
       [](started_game& f) {
         EXPECT_EQ(f.s().active_lures, 0);
         EXPECT_EQ(count_enemies(f), 15);
       }},
      {"a negative card price is the base price", story + "card_cost=-1000\ngems=100\n", nullptr, 5,
       [](started_game& f) {
         EXPECT_EQ(f.s().card_cost, 10);
         EXPECT_TRUE(buy_one_card(f.s()));
         EXPECT_EQ(f.s().gems, 90);
       }},
      {"a card price past its cap is the cap", story + "card_cost=1e9\n", nullptr, 5,
       [](started_game& f) { EXPECT_EQ(f.s().card_cost, card_cost_cap); }},
      {"a negative card level upgrades at a price", story + "card_orb=8\ncard_lvl_orb=-5\ngems=1000\n", nullptr, 5,
       [](started_game& f) {
         EXPECT_EQ(f.s().card_lvl_orb, 1);
         EXPECT_GT(card_upgrade_cost(f.s(), 5), 0);
         EXPECT_TRUE(upgrade_card(f.s(), 5));
         EXPECT_LT(f.s().gems, 1000);
       }},
      {"a fractional stage is a whole stage with a wave", story + "current_stage=7.5\n", nullptr, 200,
       [](started_game& f) {
         EXPECT_EQ(f.s().current_stage, 7);
         EXPECT_GT(count_enemies(f), 0);
       }},
      {"an absurd tier leaves every health a number and the run ends",
       story + "current_stage=11\ntier=1e308\nenemy_base_level=1e308\n", nullptr, 1500,
       [](started_game& f) {
         EXPECT_LT(f.s().tier, 1e16);
         const hud* h = f.g().instances.first<hud>();
         ASSERT_NE(h, nullptr);
         EXPECT_EQ(h->game_over, 1);
         EXPECT_TRUE(std::isfinite(f.s().gems));
       }},
      {"an absurd stage pays a finite payout", story + "current_stage=1e300\nhp=0\n", nullptr, 5,
       [](started_game& f) {
         EXPECT_LE(f.s().current_stage, 1);  // home: the run had ended
         EXPECT_TRUE(std::isfinite(f.s().gems));
         EXPECT_LE(f.s().best_stage, 1e6);
       }},
      {"absurd gems print in a few characters", story + "gems=1e308\n", nullptr, 5,
       [](started_game& f) { EXPECT_LE(calc_number(f.s().gems).size(), 8u); }},
      {"every key at -1", every_key_at("-1"), nullptr, 2400,
       [](started_game& f) {
         const store_record d{};
         for (const auto& fl : store_fields()) {
           if (!fl.number || !fl.limits.not_below_default) continue;
           EXPECT_GE(f.s().*fl.number, d.*fl.number) << fl.name;  // no price below its base
         }
       }},
      {"every key at 1e308", every_key_at("1e308"), nullptr, 2400, [](started_game&) {}},
      {"every key at 0.5", every_key_at("0.5"), nullptr, 2400,
       [](started_game& f) {
         EXPECT_EQ(f.s().current_stage, 1);
         EXPECT_EQ(f.s().card_slot_1, 0);
       }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    watchdog dog(r.name, std::chrono::seconds(120));
    started_game f;
    write_save(f, r.keys);
    if (r.room) start_in_room(f.g(), r.room);  // as main starts a named room
    else
      f.through_title();
    f.run(r.frames);
    r.check(f);
    expect_all_finite(f);
  }
}

// A save made in the middle of a stage (the coin chest, the stage clear) already holds the
// stage's start-of-stage changes: starting again from it applies them no second time.
TEST(hostile_save, a_restart_mid_stage_applies_the_stage_start_once) {
  struct row {
    const char* name;
    std::string keys;
  };
  const row rows[] = {
      {"evil creed gems and enemy levels",
       "story_scene=1\ntutorial=7\ncurrent_stage=39\ncard_slot_1=10\ncard_evilcreed=1\ncard_lvl_evilcreed=20\n"},
      {"the area step", "story_scene=1\ntutorial=7\ncurrent_stage=11\nenemy_base_level=10\n"},
      {"inheritance gold and daily gold",
       "story_scene=1\ntutorial=7\ncurrent_stage=4\ncard_slot_1=2\ncard_inheritance=1\nperk_lvl_dailygold=2\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    watchdog dog(r.name, std::chrono::seconds(60));
    started_game first;
    write_save(first, r.keys);
    first.through_title();
    // The stage must really have started, or the comparisons below would only look at a record
    // that no stage start had touched.
    ASSERT_EQ(first.room(), "rm_maingame");
    // Taken after the title, so it already holds what the stage start changed; it is the state
    // that each restart has to reproduce.
    const store_record after_start = first.s();
    save_game(first.g());  // a save in the middle of the stage
    for (int restart = 0; restart < 3; ++restart) {
      started_game again;
      // All restarts share the first game's directory, and each one saves at its end. The next
      // therefore loads what the last one wrote, and a change applied at each start would add up
      // over the three rounds.
      again.tg->storage.set_dir(first.tg.dir.path);
      again.through_title();
      ASSERT_EQ(again.room(), "rm_maingame");
      // In the evil creed case the first start gives 20 * 39 = 780 gems; a second helping would
      // show as 1560.
      EXPECT_EQ(again.s().gems, after_start.gems);
      EXPECT_EQ(again.s().gold, after_start.gold);
      EXPECT_EQ(again.s().enemy_base_level, after_start.enemy_base_level);
      EXPECT_EQ(again.s().tier, after_start.tier);
      EXPECT_EQ(again.s().current_area, after_start.current_area);
      save_game(again.g());
    }
  }
  // A file from before the stage was marked prepared (no such key) starts the stage as it
  // always did: the changes apply.
  started_game old;
  write_save(
      old, "story_scene=1\ntutorial=7\ncurrent_stage=39\ncard_slot_1=10\ncard_evilcreed=1\ncard_lvl_evilcreed=20\n");
  old.through_title();
  // The card's level times the stage: 20 * 39 = 780 on top of the 0 gems a file without that key
  // starts with.
  EXPECT_EQ(old.s().gems, 20 * 39);
  EXPECT_EQ(old.s().enemy_base_level, 2);
}

}  // namespace
}  // namespace tamsovar
