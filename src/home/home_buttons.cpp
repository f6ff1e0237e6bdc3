/*
 * Moves the player between rooms and keeps the store in order on the way. Making the Start Run
 * button resets the run, and a timer saves it shortly after. Both Home buttons ask
 * home_destination where to go, which may divert them once to the rating screen, while the nav
 * buttons take label, room and tap moment from a table by their kind.
 */
#include "home/home_buttons.h"

#include "state/save_file.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "state/resets.h"

namespace tamsovar {

namespace {
struct nav_row {
  const kind_info* kind;
  const char* label;
  const char* room;
  tap_on when;
};
// A kind without a row here keeps an empty target, and its button then ignores taps.
const nav_row nav_rows[] = {
    {&nav_button::btn_perm_upgrades, "Upgrades", "rm_menu_upgrades", tap_on::release},
    {&nav_button::btn_perm_items, "Item Shop", "rm_menu_itemshop", tap_on::press},
    {&nav_button::btn_cards, "Cards", "rm_menu_cards", tap_on::press},
    {&nav_button::btn_guardians_menu, "Guardians", "rm_menu_guardians", tap_on::press},
    {&nav_button::btn_bestiary, "Bestiary", "rm_menu_bestiary", tap_on::press},
    {&nav_button::btn_settings, "Settings", "rm_menu_settings", tap_on::press},
    {&nav_button::btn_statistics, "Statistics", "rm_menu_statistics", tap_on::press},
    {&nav_button::btn_credits, "Credits", "rm_menu_credits", tap_on::press},
    {&nav_button::btn_guidebook, "Guidebook", "rm_menu_guidebook", tap_on::press},
    {&nav_button::btn_tower, "  Tower", "rm_menu_tower", tap_on::press},
};
}  // namespace

void btn_start_run::on_create() {
  button::on_create();
  myName = "Start Run";
  // Runs on creation, not on the tap, so the store already holds a fresh run while the player is
  // still at home.
  reset_run(store);
  alarm[0] = 3;
}

void btn_start_run::on_timer(int n) {
  if (n == 0) save_game(g);
}

void btn_start_run::on_tap() {
  g.audio.play("sfx_click");
  g.room_goto(truthy(store.story_scene) ? "rm_maingame" : "rm_story_intro");
}

// The best stage is a caption under the button, written with the home's heading (the button's
// face holds only its label).
void draw_best_stage(canvas& c, const btn_start_run& b) {
  text_style st;
  st.h = halign::center;
  st.top = 0xfff07a;
  st.bottom = 0xf6a63f;
  st.shadow = true;
  c.text(b.x, b.y + b.face_height() / 2 + 6, "Best Stage: " + number_text(b.store.best_stage), st);
}

std::string_view home_destination(store_record& s, double rating_runs) {
  // The count must match, not merely be passed: with a trigger of 6, five or seven runs lead home.
  // Both Home buttons share the flag, so an offer made at 6 rules out the one at 7.
  if (near(s.total_runs, rating_runs) && !truthy(s.show_rating)) {
    s.show_rating = 1;
    return "rm_menu_rating";
  }
  return "rm_menu_home";
}

void btn_home::on_create() {
  button::on_create();
  myName = "Home";
}

void btn_home::on_tap() {
  g.audio.play("sfx_click");
  g.room_goto(std::string(home_destination(store, rating_runs_gameover)));
}

void btn_home_menu::on_create() {
  button::on_create();
  myName = "Home";
}

void btn_home_menu::on_tap() {
  // Saves before home_destination runs, so a mark it sets now is not yet in this save.
  save_game(g);
  g.audio.play("sfx_click");
  g.room_goto(std::string(home_destination(store, rating_runs_menu)));
}

void btn_home_menu::on_key_down(std::string_view key) {
  if (key == "Escape") on_tap();
}

void nav_button::on_create() {
  button::on_create();
  for (const nav_row& r : nav_rows)
    if (r.kind == kind) {
      myName = r.label;
      target = r.room;
      acts_on = r.when;
    }
}

void nav_button::on_tap() {
  if (target.empty()) return;
  g.audio.play("sfx_click");
  g.room_goto(std::string(target));
}

nav_button* create_nav_button(game& g, const kind_info& k, double x, double y) {
  return g.instances.create_as<nav_button>(k, x, y);
}

}  // namespace tamsovar
