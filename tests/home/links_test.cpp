/*
 * Checks the buttons that lead out of the game to web and store pages, using a test platform that
 * records each opened address instead of showing it. Comparing the whole recorded list proves both
 * which page was opened and how often. The tests start a new game for each case, so records and
 * sound counts begin empty.
 */
#include "home/links.h"

#include <gtest/gtest.h>

#include <functional>

#include "home/codes.h"
#include "home/home_buttons.h"
#include "home_fixture.h"
#include "ui/popups.h"
#include "state/build_settings.h"

namespace tamsovar {
namespace {

using testing::started_game;

// Builds the expected list of opened pages: the same address n times.
std::vector<std::string> urls(std::string_view u, int n) { return std::vector<std::string>(n, std::string(u)); }

TEST(links, the_community_button_pays_500_gems_once_and_opens_the_link_every_time) {
  started_game f;
  f.enter("rm_menu_settings");
  auto& discord = f.one<btn_discord>();
  EXPECT_EQ(discord.label(), "+500 Gems!");
  f.tap_on(discord);
  EXPECT_EQ(discord.label(), "");
  EXPECT_EQ(f.s().gems, 500);
  EXPECT_EQ(f.s().bonus_discord, 1);
  EXPECT_EQ(f.one<show_reward>().label(), "Rewarded 500 Gems!");
  // Long enough for the reward banner to go away, so a banner found after the second tap could
  // only come from a second payment.
  f.run(200);
  f.tap_on(discord);
  EXPECT_EQ(f.s().gems, 500);
  EXPECT_FALSE(f.tg->instances.exists<show_reward>());
  EXPECT_EQ(f.tg.platform.links.opened, urls(link_discord, 2));
  EXPECT_EQ(f.tg.platform.audio.count("sfx_click"), 0);
  // The bonus raises the gems in hand but not the counter of gems earned.
  EXPECT_EQ(f.s().gems_earned, 0);
  EXPECT_EQ(f.saved("bonus_discord"), -12345);  // it waits for the next save
  f.tap_on(f.one<btn_home_menu>());
  EXPECT_EQ(f.saved("bonus_discord"), 1);
  EXPECT_EQ(f.saved("gems"), 500);
}

TEST(links, each_link_button_clicks_and_opens_its_own_page) {
  struct row {
    const char* room;
    // A lookup function per row lets one table hold buttons of different types, each returned as
    // the common base.
    std::function<button&(started_game&)> find;
    std::string_view url;
    const char* label;
  };
  const row rows[] = {
      {"rm_menu_settings", [](started_game& f) -> button& { return f.one<btn_privacypolicy>(); }, link_privacy,
       "Privacy Policy"},
      {"rm_menu_settings", [](started_game& f) -> button& { return f.one<btn_rate>(); }, link_store_page,
       "Rate Game"},
      {"rm_menu_rating", [](started_game& f) -> button& { return f.one<btn_rate>(); }, link_store_page, "Rate Game"},
      {"rm_menu_tower", [](started_game& f) -> button& { return f.one<btn_quarrowind_ad>(); }, link_other_game, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.url);
    started_game f;
    // Must be set before the room is entered. Only the tower row needs it, since its button is
    // missing below stage 20.
    f.s().best_stage = 20;
    f.enter(r.room);
    button& b = r.find(f);
    EXPECT_EQ(b.label(), r.label);
    f.tap_on(b);
    EXPECT_EQ(f.tg.platform.links.opened, urls(r.url, 1));
    EXPECT_EQ(f.tg.platform.audio.count("sfx_click"), 1);
  }
}

TEST(links, the_other_game_is_offered_only_from_a_best_stage_of_20) {
  // 19.99 shows that the stage is compared as it is and not rounded up to 20.
  for (double best : {0.0, 19.0, 19.99, 20.0, 35.0}) {
    SCOPED_TRACE(best);
    started_game f;
    f.s().best_stage = best;
    f.enter("rm_menu_tower");
    EXPECT_EQ(f.tg->instances.exists<btn_quarrowind_ad>(), best >= 20);
    // Taps the place where the button would be, so below stage 20 this also proves that nothing
    // else there opens a page.
    f.tap(240, 560);
    EXPECT_EQ(f.tg.platform.links.opened.size(), best >= 20 ? 1u : 0u);
  }
}

TEST(links, the_rating_screen_names_the_first_code_and_leads_home) {
  started_game f;
  f.enter("rm_menu_rating");
  const std::string message = f.one<show_menu_rate>().body;
  EXPECT_EQ(message.substr(0, 38), "Hope you are enjoying Tamsovar so far!");
  // The code is taken from the table, so the message has to follow its first entry. The check on
  // the entry itself comes below.
  const std::string hint = "P.S. use the code " + std::string(bonus_codes()[0].code) + " for some extra Gems!";
  EXPECT_EQ(message.substr(message.size() - hint.size()), hint);
  EXPECT_EQ(bonus_codes()[0].code, "mossel");
  f.tap_on(f.one<btn_home_menu>());
  f.run(1);
  EXPECT_EQ(f.room(), "rm_menu_home");
}

}  // namespace
}  // namespace tamsovar
