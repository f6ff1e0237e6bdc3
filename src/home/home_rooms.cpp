/*
 * Fills the home screen and the menu screens with their instances. install_home_rooms ties each
 * room name to a builder, which receives the game and creates everything at fixed room
 * coordinates. The menu screens start from menu_room, which makes the screen object and the Home
 * button, and then add their own buttons or call another module's builder. The home screen has no
 * such frame and places its backdrop, title and buttons itself.
 */
#include "home/home_rooms.h"

#include "battlefield/challenges.h"
#include "battlefield/chests.h"
#include "home/bestiary.h"
#include "home/codes.h"
#include "home/cards.h"
#include "home/guardians_screen.h"
#include "home/guidebook.h"
#include "home/home_banner.h"
#include "home/home_buttons.h"
#include "home/links.h"
#include "home/menu_screen.h"
#include "home/perm_upgrades.h"
#include "home/save_transfer.h"
#include "home/shop.h"
#include "ui/setting_toggles.h"
#include "platform/game.h"

namespace tamsovar {

namespace {

// The home screen's backdrop: the Knight's camp.
class home_backdrop : public instance {
  TAMSOVAR_KIND(home_backdrop, instance)
 public:
  void on_create() override {
    set_sprite("spr_home_backdrop");
    depth = 200;
  }
  void on_draw(canvas& c) override {
    // Without the sprite a sky-to-grass gradient fills the room, so the screen is never left
    // undrawn.
    if (sprite_index) draw_self(c);
    else
      c.gradient(0, 0, room_width, room_height, 0x5fb0e8, 0x2e6b3c);
  }
};

constexpr double home_button_y = 772;
constexpr double left_column = 125, right_column = 355;

// A menu screen with its screen object K and the way home.
template <class K>
K* menu_room(game& g) {
  // The position doesn't matter to the frame: draw_frame works in room coordinates and ignores the
  // object's own x and y.
  K* screen = g.create<K>(0, 0);
  g.create<btn_home_menu>(240, home_button_y);
  return screen;
}

void build_home(game& g) {
  g.create<home_backdrop>(0, 0);
  g.create<title_menu>(240, 110);
  g.create<btn_start_run>(240, 290);
  // The gem chest for an advertisement, beside the way into a run.
  g.create<chest_gems>(410, 310);
  // The panels stand 35 apart, at 416, 451 and 486.
  for (int slot = 0; slot < 3; ++slot) create_challenge_panel(g, slot, 240, 416 + 35 * slot);
  // Each row holds a left and a right kind, and both are dereferenced below, so a row with a
  // single kind would leave a null pointer there.
  const kind_info* rows[][2] = {
      {&nav_button::btn_perm_upgrades, &nav_button::btn_perm_items},
      {&nav_button::btn_cards, &nav_button::btn_guardians_menu},
      {&nav_button::btn_bestiary, &nav_button::btn_settings},
      {&nav_button::btn_statistics, &nav_button::btn_credits},
      {&nav_button::btn_guidebook, &nav_button::btn_tower},
  };
  // Five rows, 52 apart, run from 548 to 756; another row would start at 808.
  double y = 548;
  for (auto& row : rows) {
    create_nav_button(g, *row[0], left_column, y);
    create_nav_button(g, *row[1], right_column, y);
    y += 52;
  }
}

void build_settings(game& g) {
  menu_room<show_menu_settings>(g);
  g.create<btn_bgm>(left_column, 220);
  g.create<btn_sfx>(right_column, 220);
  g.create<btn_set_colorscheme>(left_column, 300);
  g.create<btn_healthbars>(right_column, 300);
  g.create<btn_export_save>(left_column, 370);
  g.create<btn_import_save>(right_column, 370);
  g.create<btn_clear_progress>(240, 440);
  g.create<btn_code>(left_column, 540);
  g.create<btn_privacypolicy>(right_column, 540);
  // Placed far left because its gift hint extends to the right of the picture.
  g.create<btn_discord>(60, 620);
  g.create<btn_rate>(right_column, 620);
}

void build_bestiary(game& g) {
  menu_room<show_menu_bestiary>(g);
  g.create<show_bestiary>(240, 400);
  g.create<btn_bestiary_next>(left_column, 660);
  g.create<btn_bestiary_last>(right_column, 660);
}

void build_tower(game& g) {
  menu_room<show_menu_tower>(g);
  // This button removes itself during creation when the best stage is too low, so don't count on
  // it being in the room.
  g.create<btn_quarrowind_ad>(240, 560);
}

void build_guidebook(game& g) {
  menu_room<show_menu_guidebook>(g);
  // create_as passes the kind from which the button picks its page and label; a plain create would
  // not tell the three apart.
  g.instances.create_as<guide_page_button>(guide_page_button::btn_guide_upgrades, 120, 724);
  g.instances.create_as<guide_page_button>(guide_page_button::btn_guide_effects, 240, 724);
  g.instances.create_as<guide_page_button>(guide_page_button::btn_guide_items, 360, 724);
}

void build_rating(game& g) {
  menu_room<show_menu_rate>(g);
  g.create<btn_rate>(240, 600);
}

}  // namespace

// The names are lookup keys: code that leads to a room, such as a navigation button's target, must
// spell them exactly as here.
void install_home_rooms(game& g) {
  g.add_room("rm_menu_home", build_home);
  g.add_room("rm_menu_settings", build_settings);
  g.add_room("rm_menu_statistics", [](game& gm) { menu_room<show_menu_statistics>(gm); });
  g.add_room("rm_menu_credits", [](game& gm) { menu_room<show_menu_credits>(gm); });
  g.add_room("rm_menu_guidebook", build_guidebook);
  g.add_room("rm_menu_tower", build_tower);
  g.add_room("rm_menu_guardians", [](game& gm) {
    menu_room<show_menu_guardians>(gm);
    build_guardians_menu(gm);
  });
  g.add_room("rm_menu_rating", build_rating);
  g.add_room("rm_menu_upgrades", [](game& gm) {
    menu_room<show_menu_upgrades>(gm);
    build_perm_upgrades(gm);
  });
  g.add_room("rm_menu_itemshop", [](game& gm) {
    menu_room<show_menu_itemshop>(gm);
    build_item_shop(gm);
  });
  install_card_rooms(g);
  g.add_room("rm_menu_bestiary", build_bestiary);
}

}  // namespace tamsovar
