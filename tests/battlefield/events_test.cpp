// Random events: the landmarks, the dialog's pause, every outcome, and the answers given by
// the player or by the setting.
#include <gtest/gtest.h>

#include <cmath>

#include "battle_fixture.h"
#include "battlefield/events.h"
#include "battlefield/scenery.h"
#include "progression/levelup.h"

namespace tamsovar::testing {
namespace {

// Applies each outcome by number to a bare store record, with no battlefield or dialog, so the
// random draw is out of the way and every branch is reached.
TEST(events, every_outcome_changes_the_run_as_its_text_says) {
  struct outcome_case {
    const char* kind;
    int n;
    double maxhp, hp, attack, defense;  // before
    double maxhp_after, hp_after, attack_after, defense_after, regen_after;
    // Searched for anywhere in the returned text. The text names the nominal amount: it still says
    // -2 when the blade loses 1 or nothing.
    const char* ends_with;
  };
  const char* well = well_event_kind;
  const char* forge = forge_event_kind;
  // Healing goes to the new maximum, so 40 of 100 becomes 102 of 102. The blade's floor of 1 stops
  // a loss but does not lift a lower value, so 2 falls to 1 and 0.5 stays. The limit of 50 on
  // defense is tested before the gain, which lets 49.9 reach 50.15; from 50 on, attack rises by 7
  // instead.
  const outcome_case cases[] = {
      {well, 0, 100, 40, 3, 0, 102, 102, 3, 0, 0, "Health fully Restored\nMax HP +2%"},
      {well, 0, 24, 10, 3, 0, 24, 24, 3, 0, 0, "Max HP +2%"},  // 2% of 24 rounds to nothing
      {well, 1, 100, 40, 3, 0, 110, 110, 3, 0, 0, "Health fully Restored\nMax HP +10"},
      {well, 2, 100, 40, 3, 0, 100, 40, 3, 0, 0.1, "Regen +.10"},
      {well, 3, 100, 40, 3, 0, 100, 30, 3, 0, 0, "You begin to feel sick...\n\nHP -25%"},
      {well, 3, 100, 1, 3, 0, 100, 1, 3, 0, 0, "HP -25%"},  // a quarter of 1 rounds to 0: never fatal
      {forge, 0, 100, 40, 3, 0, 100, 40, 8, 0, 0, "Attack Damage +5\n"},
      {forge, 1, 100, 40, 10, 0, 100, 100, 8, 0, 0, "bend your blade...\n\nAttack Damage -2\n"},
      {forge, 1, 100, 40, 2, 0, 100, 100, 1, 0, 0, "Attack Damage -2\n"},  // a blade keeps 1
      {forge, 1, 100, 40, 0.5, 0, 100, 100, 0.5, 0, 0, "Attack Damage -2\n"},
      {forge, 2, 100, 40, 3, 49.9, 100, 40, 3, 50.15, 0, "Defense +.25\n"},
      {forge, 2, 100, 40, 3, 50, 100, 40, 10, 50, 0, "You're and expert and lay down your blade"},
  };
  for (const auto& c : cases) {
    store_record s;
    s.maxhp = c.maxhp, s.hp = c.hp, s.attack_damage = c.attack, s.defense = c.defense, s.regen = 0;
    const std::string text = apply_event_outcome(s, c.kind, c.n);
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.n) + " at " + std::to_string(c.attack));
    EXPECT_EQ(s.maxhp, c.maxhp_after);
    EXPECT_EQ(s.hp, c.hp_after);
    EXPECT_EQ(s.attack_damage, c.attack_after);
    EXPECT_DOUBLE_EQ(s.defense, c.defense_after);
    EXPECT_DOUBLE_EQ(s.regen, c.regen_after);
    EXPECT_NE(text.find(c.ends_with), std::string::npos) << text;
  }
  // The cases above use the numbers 0 to 3 and 0 to 2. An added outcome breaks these counts until
  // it gets a case of its own.
  EXPECT_EQ(event_outcome_count(well), 4);
  EXPECT_EQ(event_outcome_count(forge), 3);
}

// A battlefield with a landmark of kind K standing at the Knight's feet.
template <class K>
struct at_landmark : battlefield {
  K* mark = nullptr;
  // The stage is stored before the landmark is created, because a landmark decides during its
  // creation whether to stand down.
  explicit at_landmark(double stage = 5, uint64_t seed = 1) : battlefield(seed) {
    store().current_stage = stage;
    mark = tg->create<K>(knight->x, battle_ground_y);
  }
  // Null when no dialog is open, which the tests use to check that it has closed.
  event_handler* dialog() { return tg->instances.first<event_handler>(); }
  template <class B>
  B* button() {
    return tg->instances.first<B>();
  }
  // Sends a real tap at the instance's position through the game's input, so whatever the tap
  // triggers runs as it would for a player.
  void tap(const instance& i) { tg.tap(i.x, i.y); }
};

TEST(events, landmarks_stand_down_on_boss_stages_and_step_clear_of_the_decor) {
  for (double stage : {10.0, 20.0, 100.0}) {
    at_landmark<event_well> w(stage);
    at_landmark<event_ironforge> f(stage);
    // No frame has run yet, so the landmark must have removed itself while being created.
    EXPECT_TRUE(w.mark->removed) << stage;
    EXPECT_TRUE(f.mark->removed) << stage;
  }
  at_landmark<event_well> b(15);
  EXPECT_FALSE(b.mark->removed);
  EXPECT_EQ(b.mark->image_speed, 0);

  battlefield d;
  d.store().current_stage = 5;
  auto* decor = d.g().create<stage_decor>(600, battle_ground_y);
  // Puts the decor back at exactly 600 in case its own placement shifted it, since the distances
  // below are measured from there.
  decor->x = 600;
  auto* w = d.g().create<event_well>(600, battle_ground_y);
  const double width = w->sprite_width();
  // A width of 0 would make the remainder below meaningless, so the test stops here.
  ASSERT_GT(width, 0);
  EXPECT_GT(w->x, 600);
  // The landmark moves in whole steps of four widths. A remainder of 0 would also fit no move at
  // all, which the check before it rules out.
  EXPECT_DOUBLE_EQ(std::fmod(w->x - 600, 4 * width), 0);
  double l, t, r, bt, dl, dt, dr, db;
  ASSERT_TRUE(w->bbox(l, t, r, bt) && decor->bbox(dl, dt, dr, db));
  EXPECT_GE(l - width, dr);  // a width of room between them
}

TEST(events, the_knight_opens_the_dialog_once_and_only_while_the_game_runs) {
  at_landmark<event_ironforge> b;
  b.ctl->game_paused = 1;
  // Three paused frames at the Knight's feet must neither open the dialog nor mark the landmark
  // used, or the event would be lost.
  b.tg.run(3);
  EXPECT_EQ(b.dialog(), nullptr);  // touched during a pause: nothing yet
  EXPECT_EQ(b.mark->used, 0);
  b.ctl->game_paused = 0;
  b.tg.run(1);
  ASSERT_NE(b.dialog(), nullptr);
  EXPECT_EQ(b.mark->used, 1);
  // The dialog sets the pause itself, in the same frame in which it opens.
  EXPECT_EQ(b.ctl->game_paused, 1);
  EXPECT_EQ(b.dialog()->event_kind, "Iron Forge");
  EXPECT_NE(b.button<btn_event_yes>(), nullptr);
  EXPECT_NE(b.button<btn_event_no>(), nullptr);
  EXPECT_EQ(b.button<btn_event_yes>()->x, 160);
  EXPECT_EQ(b.button<btn_event_no>()->y, 425);
  // The message is read after one more frame of the dialog, not in the frame that created it.
  b.tg.run(1);
  EXPECT_EQ(b.dialog()->event_message, event_scene("Iron Forge"));
  // Answered and gone, the landmark stays used: no second dialog.
  b.tap(*b.button<btn_event_no>());
  EXPECT_EQ(b.dialog(), nullptr);
  EXPECT_EQ(b.ctl->game_paused, 0);
  // The Knight still stands at the landmark and the game runs again, so only the used mark keeps
  // it from opening another dialog.
  b.tg.run(5);
  EXPECT_EQ(b.dialog(), nullptr);
  EXPECT_EQ(b.g().instances.count<event_button>(), 0);
  EXPECT_FALSE(b.mark->removed);
}

TEST(events, yes_draws_one_outcome_however_often_it_is_tapped_and_ok_closes) {
  at_landmark<event_well> b;
  // With 50 of 100 health a full heal, a quarter lost and a regen gain each change one of the
  // three values compared below.
  b.store().maxhp = 100, b.store().hp = 50;  // every outcome then shows
  b.tg.run(2);
  // Taken after the dialog has opened and paused the game, so the later difference comes from the
  // outcome.
  const double maxhp = b.store().maxhp, regen = b.store().regen, hp = b.store().hp;
  btn_event_yes& yes = *b.button<btn_event_yes>();
  // Copies the position because the button is gone after the first answer, while the later input
  // still needs the spot.
  const double yx = yes.x, yy = yes.y;
  b.tg->frame({{input_event::type::down, yx, yy, {}, false, {}}});
  // The second press begins in the very frame that ends the first, the tightest double tap the
  // input can carry.
  b.tg->frame({{input_event::type::up, yx, yy, {}, false, {}}, {input_event::type::down, yx, yy, {}, false, {}}});
  b.tg->frame({{input_event::type::up, yx, yy, {}, false, {}}});
  b.tg.run(3);
  ASSERT_NE(b.button<btn_event_continue>(), nullptr);
  // Both answers must vanish with the first one, or a further tap could draw another outcome.
  EXPECT_EQ(b.button<btn_event_yes>(), nullptr);
  EXPECT_EQ(b.button<btn_event_no>(), nullptr);
  const bool changed = b.store().maxhp != maxhp || b.store().regen != regen || b.store().hp != hp;
  EXPECT_TRUE(changed);
  EXPECT_NE(b.dialog()->event_message.find("You dip a bucket"), std::string::npos);
  EXPECT_EQ(b.ctl->game_paused, 1);
  b.tg.run(60);  // manual: Ok waits for the player
  ASSERT_NE(b.dialog(), nullptr);
  b.tap(*b.button<btn_event_continue>());
  EXPECT_EQ(b.dialog(), nullptr);
  EXPECT_EQ(b.ctl->game_paused, 0);
  // One click for Yes and one for Ok; the second tap on Yes may add another.
  EXPECT_GE(b.tg.platform.audio.count("sfx_click"), 2);
}

TEST(events, the_setting_answers_after_thirty_frames_each_way) {
  // Decline: closed after 30 frames, nothing changed.
  {
    battlefield b;
    b.store().auto_event = 2;
    // A copy of the whole record, so the values can be compared after the dialog has closed.
    const store_record before = b.store();
    // The kind is set after creation but before the first frame. No landmark or Knight is needed
    // to open a dialog this way.
    b.g().create<event_handler>(240, 240)->event_kind = well_event_kind;
    // Frame 29 is the last one before the answer, so this pair of runs pins the delay to exactly
    // 30.
    b.tg.run(29);
    EXPECT_EQ(b.ctl->game_paused, 1);
    b.tg.run(1);
    EXPECT_FALSE(b.g().instances.exists<event_handler>());
    EXPECT_EQ(b.ctl->game_paused, 0);
    EXPECT_EQ(b.store().maxhp, before.maxhp);
    EXPECT_EQ(b.store().hp, before.hp);
    EXPECT_EQ(b.store().regen, before.regen);
  }
  // Accept: the outcome after 30 frames, closed 30 frames after that.
  battlefield b;
  b.store().auto_event = 1;
  // Attack 10 is well above the blade's floor and defense 0 well below its limit, so each forge
  // outcome changes one of the two.
  b.store().attack_damage = 10, b.store().defense = 0, b.store().hp = 5;
  b.g().create<event_handler>(240, 240)->event_kind = forge_event_kind;
  b.tg.run(29);
  EXPECT_FALSE(b.g().instances.exists<btn_event_continue>());
  b.tg.run(1);
  ASSERT_TRUE(b.g().instances.exists<btn_event_continue>());
  const bool changed = b.store().attack_damage != 10 || b.store().defense != 0;
  EXPECT_TRUE(changed);
  // The closing delay is counted anew from the outcome: frames 31 to 59 still show it, and frame
  // 60 closes it.
  b.tg.run(29);
  EXPECT_TRUE(b.g().instances.exists<event_handler>());
  b.tg.run(1);
  EXPECT_FALSE(b.g().instances.exists<event_handler>());
  EXPECT_EQ(b.ctl->game_paused, 0);
}

TEST(events, a_closed_dialog_draws_no_outcome_and_the_run_end_closes_it) {
  // "No" tapped while the automatic "Yes" was still counting: no outcome comes later.
  {
    battlefield b;
    b.store().auto_event = 1;
    b.g().create<event_handler>(240, 240)->event_kind = forge_event_kind;
    b.tg.run(29);  // the tap lands in the frame the automatic answer is due
    const double attack = b.store().attack_damage, defense = b.store().defense;
    auto* no = b.g().instances.first<btn_event_no>();
    b.tg.tap(no->x, no->y);
    // Ten frames reach past the moment the automatic answer was due, so a countdown that outlived
    // its dialog would show here.
    b.tg.run(10);
    EXPECT_EQ(b.store().attack_damage, attack);
    EXPECT_EQ(b.store().defense, defense);
    EXPECT_FALSE(b.g().instances.exists<event_button>());
  }
  // The run ends under the dialog: it goes and lifts its pause.
  battlefield b;
  b.g().create<event_handler>(240, 240)->event_kind = well_event_kind;
  b.tg.run(1);
  b.ctl->game_over = 1;
  // The dialog has to lift its own pause on the way out, otherwise the ended run would stay paused
  // with no button left to answer.
  b.tg.run(2);
  EXPECT_FALSE(b.g().instances.exists<event_handler>());
  EXPECT_FALSE(b.g().instances.exists<event_button>());
  EXPECT_EQ(b.ctl->game_paused, 0);
}

// The pause is one flag shared by the dialog and the level-up screen. A dialog that cleared it on
// closing without knowing whose pause it was would set the battle running beneath the level-up
// choice.
TEST(events, answering_after_the_pause_was_lifted_leaves_a_later_pause_alone) {
  battlefield b;
  b.g().create<event_handler>(240, 240)->event_kind = well_event_kind;
  b.tg.run(2);
  b.ctl->game_paused = 0;  // the pause button lifts the dialog's pause; the dialog stays
  b.tg.run(2);
  ASSERT_TRUE(b.g().instances.exists<event_handler>());
  b.store().xp = b.store().next_level;  // a level-up pauses the game on its own
  // Called directly, so the level-up and its pause are in place before the dialog is answered.
  b.ctl->check_lvl_up();
  b.tg.run(1);
  b.g().instances.first<btn_event_no>()->on_tap();  // the level-up screen lies over the button
  b.tg.run(1);
  EXPECT_FALSE(b.g().instances.exists<event_handler>());
  EXPECT_EQ(b.ctl->game_paused, 1);  // the level-up screen keeps its pause
  EXPECT_TRUE(b.g().instances.exists<show_levelup>());
}

}  // namespace
}  // namespace tamsovar::testing
