#include "progression/battle_menu.h"

#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/game_speed.h"
#include "progression/guardian_buttons.h"
#include "progression/gold_upgrades.h"
#include "progression/pause.h"
#include "progression/run_items.h"
#include "battle/context.h"
#include "state/store.h"
#include "ui/format.h"

namespace tamsovar {

namespace {

// The menu draws in front of the battlefield and its effects, behind the stage controller's
// display (which draws in the late pass).
constexpr double panel_depth = -9000, button_depth = -9001;

struct tab_row {
  const kind_info* kind;
  const char* label;
  double store_tab, hud_tab;
  double x;
};
const tab_row tab_rows[] = {
    {&tab_button::btn_upgrades, "Upgrades", 0, 0, 84},
    {&tab_button::btn_items, "Items", 1, 2, 240},
    {&tab_button::btn_guardians, "Guardians", 2, 3, 396},
};

}  // namespace

double menu_column_x(int column) { return column == 0 ? 122 : 358; }
double menu_row_y(int row) { return menu_panel_top + 18 + menu_button_h * row; }

hud* battle_hud(game& g) { return g.instances.first<hud>(); }
bool battle_paused(game& g) {
  hud* h = battle_hud(g);
  return h && truthy(h->game_paused);
}
bool battle_over(game& g) {
  hud* h = battle_hud(g);
  return h && truthy(h->game_over);
}

void default_upgrade_button::on_create() {
  button::on_create();
  depth = button_depth;
  // The wide face squeezed to a grid cell: the panel holds six rows of two.
  image_xscale = menu_button_w / 200;
  image_yscale = menu_button_h / 44;
  set_face(button_face::wide);
}

void default_upgrade_button::draw_left_label(canvas& c) const {
  draw_face(c);
  // Two lines of the small type fill a 28 px row from rim to rim; the card type's two lines
  // leave the face's top rim and its lip clear.
  text_style st;
  st.font = font_id::tiny;
  st.v = valign::middle;
  st.line_gap = -2;
  st.alpha = image_alpha;
  draw_text_rim(c, x - face_width() / 2 + 8, y - 1, myName, c_white, st);
}

void menu_panel::on_create() {
  set_sprite("spr_menu_panel");
  depth = panel_depth;
}

void tab_button::on_create() {
  button::on_create();
  set_face(button_face::tab);
  depth = button_depth;
  for (const tab_row& r : tab_rows)
    if (r.kind == kind) {
      myName = r.label;
      store_tab = r.store_tab;
      hud_tab = r.hud_tab;
    }
  // the tab chosen last is rebuilt at every stage start
  if (near(store.current_tab, store_tab)) alarm[0] = 1;
}

void tab_button::on_timer(int n) {
  if (n == 0) build();
}

void tab_button::build() {
  if (hud* h = battle_hud(g)) h->menu_tab = hud_tab;
  g.instances.for_each<default_upgrade_button>([](default_upgrade_button& b) { b.remove(); });
  if (near(store_tab, 0)) build_upgrades_tab(g);
  else if (near(store_tab, 1))
    build_items_tab(g);
  else
    build_guardians_tab(g);
}

void tab_button::on_tap() {
  if (battle_paused(g) || battle_over(g)) return;
  g.audio.play("sfx_click");
  alarm[0] = 1;
  store.current_tab = store_tab;
}

void tab_button::on_step() { step_face_kept(); }  // nothing else sizes a tab's box

bool tab_button::lit() const {
  const bool kept = hud_ ? still_first_hud(hud_, hud_at_) : hud_at_ == g.instances.made() + 1;
  const hud* h = kept ? hud_ : find_hud();
  return h && near(h->menu_tab, hud_tab);
}

const hud* tab_button::find_hud() const {
  hud_ = g.instances.first<hud>();
  hud_at_ = hud_ ? huds_destroyed() : g.instances.made() + 1;
  return hud_;
}

void tab_button::describe(field_sink& out) const {
  button::describe(out);
  out.number("store_tab", store_tab);
  out.number("hud_tab", hud_tab);
}

void place_battle_menu(game& g) {
  // A tab the menu does not have (a damaged save) would leave the panel empty for good.
  store_record& s = g.store;
  if (!near(s.current_tab, 0) && !near(s.current_tab, 1) && !near(s.current_tab, 2)) s.current_tab = 0;
  g.create<menu_panel>(0, menu_panel_top);
  for (const tab_row& r : tab_rows) g.instances.create_as<tab_button>(*r.kind, r.x, menu_tab_y);
  g.create<btn_gamespeed>(speed_button_x, speed_button_y);
  g.create<btn_pause>(pause_button_x, pause_button_y);
}

}  // namespace tamsovar
