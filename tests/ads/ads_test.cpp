#include "ads/ads.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "state/store.h"

namespace tamsovar {
namespace {

using testing::test_game;

// A started game with an empty room and the ad layer set up as at game start.
struct ads_fixture {
  test_game tg;
  ads_fixture() {
    tg->add_room("rm_a", [](game&) {});
    tg->add_room("rm_b", [](game&) {});
    tg->start("rm_a");
    ads_init_interstitial(*tg);
    ads_init(*tg);
  }
  headless_ads& ads() { return tg.platform.ads; }
};

TEST(ads, start_up_requests_consent_information_with_mode_three_and_keeps_the_keeper_across_rooms) {
  ads_fixture f;
  EXPECT_EQ(f.ads().unit, ad_unit_id);
  EXPECT_EQ(f.ads().inits, 1);
  EXPECT_EQ(f.ads().consent_mode, 3);
  f.tg->room_goto("rm_b");
  f.tg.run(1);
  EXPECT_EQ(f.tg->instances.count<consent_keeper>(), 1u);
}

TEST(ads, consent_callbacks_follow_the_dialogue_table) {
  struct row {
    const char* callback;
    double status;
    int form_loads, form_shows;
    bool records;
  };
  const row rows[] = {
      {"consent_info_updated", 2, 1, 0, false},  // must still ask: load the form
      {"consent_info_updated", 1, 0, 0, false},  // nothing to ask
      {"consent_info_updated", 3, 0, 0, false},
      {"consent_info_update_failed", 2, 0, 0, false},
      {"consent_form_loaded", 2, 0, 1, false},
      {"consent_form_load_failed", 2, 0, 0, false},
      {"consent_form_shown", 1, 0, 0, true},
      {"something_else", 2, 0, 0, false},
      {"", 2, 0, 0, false},  // a callback without a kind
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.callback);
    ads_fixture f;
    f.ads().status = r.status;
    f.ads().type = 7;
    f.ads().queued.push_back(r.callback);
    f.tg.run(1);  // callbacks arrive at the start of the next frame
    EXPECT_EQ(f.ads().form_loads, r.form_loads);
    EXPECT_EQ(f.ads().form_shows, r.form_shows);
    auto* keep = f.tg->instances.first<consent_keeper>();
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->ConsentStatus, r.records ? r.status : 0);
    EXPECT_EQ(keep->ConsentType, r.records ? 7 : 0);
  }
}

TEST(ads, a_full_dialogue_asks_once_and_records_the_answer) {
  ads_fixture f;
  f.ads().status = 2;
  f.ads().queued = {"consent_info_updated"};
  f.tg.run(1);
  f.ads().queued = {"consent_form_loaded"};
  f.tg.run(1);
  f.ads().status = 3, f.ads().type = 1;
  f.ads().queued = {"consent_form_shown"};
  f.tg.run(1);
  EXPECT_EQ(f.ads().form_loads, 1);
  EXPECT_EQ(f.ads().form_shows, 1);
  auto* keep = f.tg->instances.first<consent_keeper>();
  EXPECT_EQ(keep->ConsentStatus, 3);
  EXPECT_EQ(keep->ConsentType, 1);
}

// An offer built the way every rewarded place is: asks for a load on creation, withdraws
// itself when none is ready, and grants its reward in the frame of the tap.
class test_offer : public instance {
  TAMSOVAR_KIND(test_offer, instance)
 public:
  void on_create() override {
    set_mask(-20, -20, 20, 20);
    ad_load_interstitial(g);
    if (!ad_ready(g)) remove();
  }
  void on_press() override {
    if (!ad_claim(g)) return;
    store.gold += 100;
    ad_load_interstitial(g);
    remove();
  }
};

TEST(ads, rewarded_offer_with_an_advertisement_loaded_grants_in_the_frame_of_the_tap) {
  ads_fixture f;
  f.ads().loaded = true;
  f.tg->create<test_offer>(240, 400);
  EXPECT_EQ(f.ads().load_requests, 1);
  input_event down;
  down.kind = input_event::type::down;
  down.x = 240, down.y = 400;
  f.tg->frame({down});
  EXPECT_EQ(f.tg->store.gold, 100);
  EXPECT_EQ(f.tg->store.ads_watched, 1);
  EXPECT_EQ(f.ads().shows, 1);
  EXPECT_EQ(f.ads().load_requests, 2);  // the next one is asked for
  EXPECT_FALSE(f.tg->instances.exists<test_offer>());
}

TEST(ads, rewarded_offer_without_an_advertisement_is_withdrawn_and_a_tap_grants_nothing) {
  ads_fixture f;
  f.ads().loaded = false;
  f.tg->create<test_offer>(240, 400);
  f.tg.run(1);
  EXPECT_FALSE(f.tg->instances.exists<test_offer>());
  f.tg.tap(240, 400);
  EXPECT_EQ(f.tg->store.gold, 0);
  EXPECT_EQ(f.tg->store.ads_watched, 0);
  EXPECT_EQ(f.ads().shows, 0);
  // The claim itself refuses when nothing is ready, and counts nothing.
  EXPECT_FALSE(ad_claim(*f.tg));
  EXPECT_EQ(f.tg->store.ads_watched, 0);
}

TEST(ads, every_show_asked_for_is_counted_whether_or_not_one_is_loaded) {
  ads_fixture f;
  ad_show_interstitial(*f.tg);
  ad_show_interstitial(*f.tg);
  EXPECT_EQ(f.tg->store.ads_watched, 2);
  EXPECT_EQ(f.ads().shows, 2);
}

}  // namespace
}  // namespace tamsovar
