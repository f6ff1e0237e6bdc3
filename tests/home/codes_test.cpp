#include "home/codes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/setting_toggles.h"
#include "home_fixture.h"
#include "platform/numbers.h"
#include "ui/popups.h"

namespace tamsovar {
namespace {

using testing::started_game;

// On the settings screen, where the Enter Code button stands.
struct code_screen : started_game {
  code_screen() { enter("rm_menu_settings"); }
  btn_code& button() { return one<btn_code>(); }
  double& field(std::string_view name) { return s().*find_store_field(name)->number; }
  // Taps Enter Code and answers the dialog it opens.
  void type(const std::string& text, bool ok = true) {
    tap_on(button());
    reply(text, ok);
  }
  void reply(const std::string& text, bool ok = true) {
    input_event e;
    e.kind = input_event::type::text_reply;
    e.ok = ok;
    e.text = text;
    tg->frame({e});
  }
  std::vector<std::string> banners() {
    std::vector<std::string> out;
    tg->instances.for_each<show_reward>([&](show_reward& r) { out.push_back(r.label()); });
    return out;
  }
};

TEST(bonus_codes, every_code_pays_its_reward_once_sets_its_flag_and_saves_at_once) {
  struct row {
    const char* code;
    const char* stock;  // the field it fills
    double amount;
    const char* banner;
  };
  const row rows[] = {
      {"mossel", "gems", 200, "Rewarded 200 Gems!"},
      {"brisk", "have_chicken", 10, "+10 Chicken!"},
      {"tamer", "have_clover", 10, "+10 Lucky Clovers!"},
      {"glint", "have_focuspill", 10, "+10 Focus Pills!"},
      {"harborlight", "have_mega_potion", 10, "+10 Mega Potions!"},
      {"moonwater", "gems", 300, "Rewarded 300 Gems!"},
      {"pebbles", "have_vampirefang", 10, "+10 Vampire Fangs!"},
      {"rustle", "have_lure", 10, "+10 Monster Lures!"},
      {"viper", "gems", 100, "Rewarded 100 Gems!"},
      {"ploughmeadow", "gems", 250, "Rewarded 250 Gems!"},
      {"kelp", "have_lampoil", 10, "+10 Lamp Oil!"},
      {"sorrel", "gems", 250, "Rewarded 250 Gems!"},
      {"mulch", "gems", 250, "Rewarded 250 Gems!"},
      {"brambles", "have_salve", 10, "+10 Healing Salve!"},
      {"copperkettle", "gems", 250, "Rewarded 250 Gems!"},
      {"gondola", "gems", 300, "Rewarded 300 Gems!"},
      {"plume", "gems", 250, "Rewarded 250 Gems!"},
      {"saltmarsh", "gems", 500, "Rewarded 500 Gems!"},
      {"thistledown", "gems", 250, "Rewarded 250 Gems!"},
      {"marrow", "have_potion", 10, "+10 Potions!"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    code_screen f;
    const std::string flag = std::string("code_") + r.code;
    const double before = f.field(r.stock);
    f.type(r.code);
    EXPECT_EQ(f.field(r.stock), before + r.amount);
    EXPECT_EQ(f.field(flag), 1);
    EXPECT_EQ(f.saved(flag), 1);  // written at once, not at the next save
    EXPECT_EQ(f.saved(r.stock), before + r.amount);
    EXPECT_EQ(f.banners(), std::vector<std::string>{r.banner});
    EXPECT_EQ(f.s().gems_earned, 0);  // a gift, not play
    EXPECT_EQ(f.button().myResult, r.code);

    f.run(200);  // the banner is gone
    f.type(r.code);
    EXPECT_EQ(f.field(r.stock), before + r.amount);
    EXPECT_TRUE(f.banners().empty());
  }
}

TEST(bonus_codes, the_random_code_pays_from_1_to_999_gems_and_names_the_amount) {
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    code_screen f;
    f.tg->rng.set_seed(seed);
    f.type("crane");
    const double paid = f.s().gems;
    EXPECT_GE(paid, 1);
    EXPECT_LE(paid, 999);
    EXPECT_EQ(paid, std::round(paid));
    EXPECT_EQ(f.button().reward, paid);
    EXPECT_EQ(f.banners(), std::vector<std::string>{"Rewarded " + number_text(paid) + " Gems!"});
    EXPECT_EQ(f.saved("code_crane"), 1);
  }
}

TEST(bonus_codes, the_random_draw_rounds_up_and_a_draw_of_zero_still_pays_one_gem) {
  const std::pair<double, double> draws[] = {{0, 1}, {1e-9, 1}, {1, 1}, {1.5, 2}, {500, 500}, {998.2, 999}};
  for (auto [draw, gems] : draws) EXPECT_EQ(random_code_gems(draw), gems) << draw;
}

TEST(bonus_codes, near_misses_cancels_and_empty_texts_change_nothing) {
  const std::pair<std::string, bool> replies[] = {
      {"Mossel", true},    {"mossel ", true}, {" mossel", true},
      {"MOSSEL", true},    {"mosse", true},   {"mossel\n", true},
      {"", true},          {"mossel", false}, {std::string(500, 'a'), true},
      {"../mossel", true},
  };
  for (const auto& [text, ok] : replies) {
    SCOPED_TRACE(text.substr(0, 20) + (ok ? " ok" : " cancel"));
    code_screen f;
    const store_record before = f.s();
    f.type(text, ok);
    f.run(1);
    EXPECT_EQ(f.s().gems, before.gems);
    EXPECT_EQ(f.s().code_mossel, 0);
    EXPECT_TRUE(f.banners().empty());
    EXPECT_EQ(f.saved("code_mossel"), -12345);  // nothing wrote the file
    EXPECT_EQ(f.button().code, 0);              // the request is answered either way
  }
  // the dialog itself caps what it hands back, and the button keeps no more than a code's worth
  code_screen f;
  f.type(std::string(40, 'x'));
  EXPECT_EQ(f.button().myResult, "");
}

TEST(bonus_codes, only_the_reply_to_the_latest_request_is_taken) {
  code_screen f;
  f.tap_on(f.button());
  const int first = f.button().code;
  ASSERT_NE(first, 0);
  EXPECT_EQ(f.tg->text_input.prompts.back(), "Enter bonus code.");
  EXPECT_EQ(f.tg->text_input.typed(), "");  // an empty default
  // someone else asks before the player answers: the button's request is cancelled, and
  // the text typed into the new one is not a bonus code entry
  f.g().text_input.request("Name your Knight.", "");
  f.reply("mossel");
  EXPECT_EQ(f.s().gems, 0);
  EXPECT_EQ(f.button().myResult, "");

  // a second tap replaces the pending id; a forged reply to the old id is ignored too
  f.tap_on(f.button());
  const int second = f.button().code;
  EXPECT_NE(second, first);
  async_event stale;
  stale.kind = async_event::type::text_reply;
  stale.id = first;
  stale.ok = true;
  stale.text = "viper";
  f.button().on_async(stale);
  EXPECT_EQ(f.s().gems, 0);
  f.reply("viper");
  EXPECT_EQ(f.s().gems, 100);
}

TEST(bonus_codes, a_paid_entry_is_not_paid_again_after_an_erase_until_typed_again) {
  code_screen f;
  f.type("mossel");
  ASSERT_EQ(f.s().gems, 200);
  auto& erase = f.one<btn_clear_progress>();
  f.tap_on(erase);
  f.tap_on(erase);
  ASSERT_EQ(f.s().code_mossel, 0);
  f.run(5);
  EXPECT_EQ(f.s().gems, 0);
  f.type("mossel");  // the erased flag lets it be claimed again
  EXPECT_EQ(f.s().gems, 200);
}

}  // namespace
}  // namespace tamsovar
