/*
 * Builds and runs three rooms: the card collection, a single opening and a bulk opening. The
 * library cells, equip slots and buttons meet in the shared store and in the screen's
 * card_selected, which the cells write from their timers and the equip and upgrade buttons read
 * through selected_card(). A single purchase is paid in the button, and card_open hands out the
 * card when the next room is built. A bulk purchase just changes room, and card_open_max pays and
 * collects as it is created. Creation order therefore matters, since some buttons save the game on
 * creation.
 */
#include "home/cards.h"

#include <algorithm>
#include <cmath>

#include "ui/effects.h"
#include "ui/card_face.h"
#include "ui/gem_balance.h"
#include "home/home_buttons.h"
#include "platform/game.h"
#include "ui/format.h"
#include "state/save_file.h"

namespace tamsovar {

namespace {

constexpr colour gold_light = 0xfff07a, gold = 0xe6ab2a, pale = 0xc2c7d2, white = 0xf4f1e6;

// Null in the opening rooms, whose builders create show_menu_opencard instead, so callers test the
// result.
show_menu_cards* cards_screen(game& g) { return g.instances.first<show_menu_cards>(); }

double selected_card(game& g) {
  const show_menu_cards* s = cards_screen(g);
  return s ? s->card_selected : 0;
}

// The card face's upgrade marker shows while an upgrade button is on the screen and the card
// could be upgraded.
bool card_shows_upgrade_marker(game& g, double id) {
  return g.instances.exists<btn_card_upgrade>() && can_upgrade_card(g.store, id);
}

// On the single opening screen the buttons wait until the card has been turned over.
bool opening_done(game& g) {
  const card_open* o = g.instances.first<card_open>();
  return !o || truthy(o->opened);
}

// A price: an optional lead-in, the number and a gem icon after it, centred on (cx, cy).
void draw_price(canvas& c, game& g, double cx, double cy, const std::string& price, const std::string& lead = "") {
  text_style st;
  st.font = font_id::small;
  st.v = valign::middle;
  st.shadow = true;
  const sprite_asset* icon = g.assets.sprite("spr_icon_gem");
  const double icon_w = icon ? icon->width() : 0;
  const double lead_w = lead.empty() ? 0 : c.text_width(lead, st) + 6;
  // From left to right: lead, 6 px, price, 4 px, icon. With a lead 40 wide, a price 30 and an icon
  // 20, w is 46 + 30 + 4 + 20 = 100, so at cx 125 the row starts at 75 and the icon sits at 165. A
  // missing icon counts as width 0 and the price is still drawn.
  const double w = lead_w + c.text_width(price, st) + 4 + icon_w;
  const double l = cx - w / 2;
  // a dark rim, not a drop shadow: the small type reads on the yellow faces too
  if (!lead.empty()) draw_text_rim(c, l, cy, lead, c_white, st);
  draw_text_rim(c, l + lead_w, cy, price, c_white, st);
  if (icon) c.sprite(icon, 0, l + w - icon_w / 2, cy);
}

text_style heading_style(font_id f, colour top, colour bottom) {
  text_style st;
  st.font = f;
  st.h = halign::center;
  st.shadow = true;
  st.top = top;
  st.bottom = bottom;
  return st;
}

// A heading and its hint on one line, the pair centred.
void draw_heading(canvas& c, double y, const char* heading, const char* hint) {
  text_style head = heading_style(font_id::main, gold_light, gold);
  text_style small = heading_style(font_id::small, pale, pale);
  head.h = small.h = halign::left;
  small.v = valign::middle, head.v = valign::middle;
  // Both texts are left-aligned, so the pair is centred by hand on x = 240. A heading 150 wide
  // with a hint of 180 gives w = 340 and l = 70, and the hint starts at 230.
  const double gap = 10, w = c.text_width(heading, head) + gap + c.text_width(hint, small);
  const double l = 240 - w / 2;
  c.text(l, y, heading, head);
  c.text(l + c.text_width(heading, head) + gap, y, hint, small);
}

// The rectangle round the selected cell, shading from yellow at the top to white.
void draw_selection(canvas& c, double l, double t, double r, double b) {
  constexpr double w = 3;
  c.rect(l - w, t - w, r + w, t, 0xfff07a);
  c.gradient(l - w, t, l, b, 0xfff07a, c_white);
  c.gradient(r, t, r + w, b, 0xfff07a, c_white);
  c.rect(l - w, b, r + w, b + w, c_white);
}

template <class B>
B* put(game& g, double x, double y) {
  return g.create<B>(x, y);
}

constexpr double left_x = 125, right_x = 355;

void build_collection(game& g) {
  g.create<show_menu_cards>(0, 0);
  for (int i = 0; i < 4; ++i)
    g.create<card_active>(card_layout::slot_x0 + card_layout::slot_dx * i, card_layout::slot_y)->my_slot = i;
  for (int i = 0; i < card_kinds; ++i) {
    // Five cells to a row: i = 7 is column 2 of row 1, at x = 64 + 88 * 2 = 240 and y = 398 + 142
    // = 540.
    const double x = card_layout::library_x0 + card_layout::library_dx * (i % 5);
    const double y = card_layout::library_y0 + card_layout::library_dy * (i / 5);
    g.create<card_slot>(x, y)->my_id = first_card_id + i;
  }
  put<btn_card_equip>(g, left_x, 652);
  put<btn_card_upgrade>(g, right_x, 652);
  put<btn_card_buy>(g, left_x, 708);
  put<btn_card_buy_max>(g, right_x, 708);
  g.create<btn_home_menu>(240, 772);
}

// Entering this room hands out a card without asking for payment, so the gems must be taken before
// the room change, as btn_card_buy::on_tap() does.
void build_open_card(game& g) {
  g.create<show_menu_opencard>(0, 0);
  g.create<card_open>(240, 330);  // drawn (and paid for) before the buttons save the screen
  put<btn_card_buy>(g, left_x, 600);
  put<btn_card_buy_max>(g, right_x, 600);
  put<btn_card_done>(g, 240, 680);
}

void build_open_card_max(game& g) {
  g.create<show_menu_opencard>(0, 0);
  // Creating this object makes the purchase, so entering the room is what spends the gems.
  g.create<card_open_max>(240, 190);
  put<btn_card_done_max>(g, 240, 680);
}

}  // namespace

// --- screens ---

void show_menu_cards::on_create() {
  menu_screen::on_create();
  heading = "Card Collection";
  panel_bottom = 744;  // the buy buttons stand on it too
  card_selected = 0;
}

void show_menu_cards::on_draw(canvas& c) {
  draw_frame(c);
  draw_heading(c, 148, "Active Cards", "(Tap to Unlock or Unequip)");
  draw_heading(c, 313, "Card Library", "(Tap a card to Select it)");
}

void show_menu_cards::describe(field_sink& out) const {
  menu_screen::describe(out);
  out.number("card_selected", card_selected);
}

void show_menu_opencard::on_create() {
  menu_screen::on_create();
  heading.clear();
}

void show_menu_opencard::on_draw(canvas& c) {
  // A backdrop of its own in place of draw_frame(), painted back to front. The glow's centre is
  // the point where build_open_card() puts card_open, so the two move together.
  c.gradient(0, 0, room_width, room_height, 0x2b2140, 0x16122a);
  c.disc(240, 330, 220, 0x4a3a6b, 0x2b2140, 0.8);  // a glow behind the card
  if (auto* top = g.assets.sprite("spr_menu_topper")) c.sprite(top, 0, 0, 0);
  draw_gem_balance(c, g, 468, 122);
}

// --- the library ---

void card_slot::on_create() {
  selected = 0;
  set_mask(-card_width / 2, -card_height / 2, card_width / 2, card_height / 2);
}

// Timer 0 clears the selection and timer 1 makes one. Even if press and release fall in the same
// frame, the clear comes due after 2 frames and the selection after 4, so the tapped card ends up
// selected.
void card_slot::on_timer(int n) {
  show_menu_cards* screen = cards_screen(g);
  if (n == 0) {
    const btn_card_upgrade* up = g.instances.first<btn_card_upgrade>();
    // A clear that falls due while keepSelected is above 0 is dropped, not put off, which lets the
    // same card be upgraded again without a new selection.
    if (up && up->keepSelected > 0) return;
    selected = 0;
    if (screen) screen->card_selected = 0;
  } else if (n == 1 && card_owned(store, my_id)) {
    // One outline for the one selection, even when an upgrade kept the last one a moment.
    g.instances.for_each<card_slot>([](card_slot& other) { other.selected = 0; });
    selected = 1;
    // The cell's own flag draws the outline, while the equip and upgrade buttons read
    // card_selected, so both change together.
    if (screen) screen->card_selected = my_id;
  }
}

void card_slot::on_draw(canvas& c) {
  if (card_owned(store, my_id)) draw_card(c, *this, my_id, 1, card_shows_upgrade_marker(g, my_id));
  else
    draw_card_face(c, g, x, y, card_face::locked);
  if (truthy(selected))
    draw_selection(c, x - card_width / 2, y - card_height / 2, x + card_width / 2, y + card_height / 2);
}

std::string card_slot::label() const {
  const card_info* card = find_card(my_id);
  return card && card_owned(store, my_id) ? card->name : "Locked";
}

void card_slot::describe(field_sink& out) const {
  out.number("my_id", my_id);
  out.number("selected", selected);
}

// --- the equip slots ---

void card_active::on_create() {
  set_mask(-card_width / 2, -card_height / 2, card_width / 2, card_height / 2);
  my_id = slot_field(store, index());
}

// Keeps a stray my_slot inside the four slots: 7 becomes 3 and -1 becomes 0.
int card_active::index() const { return static_cast<int>(std::clamp(round_num(my_slot), 0.0, 3.0)); }

// Read afresh in each step because equip_card() changes the slot from elsewhere and because the
// builder assigns my_slot after create() returns.
void card_active::on_step() { my_id = slot_field(store, index()); }

void card_active::on_press() {
  const int i = index();
  // A filled slot is emptied and the press ends there. An empty one goes on to unlock_slot(), and
  // the purchase is noted only if that returns true.
  if (slot_field(store, i) >= first_card_id) {
    slot_field(store, i) = 0;
    my_id = 0;
    g.audio.play("sfx_click");
  } else if (unlock_slot(store, i)) {
    g.note_bought("card slot", "gems", slot_unlock_price(i));
    g.audio.play("sfx_upgrade");
  }
}

void card_active::on_draw(canvas& c) {
  if (my_id >= first_card_id) {
    draw_card(c, *this, my_id, 1, card_shows_upgrade_marker(g, my_id));
    return;
  }
  draw_card_face(c, g, x, y, card_face::closed);
  text_style st = heading_style(font_id::small, white, white);
  st.v = valign::middle;
  st.wrap = card_width - 12;  // "Card Slot" over the number: one line is wider than the card
  st.line_gap = 0;
  c.text(x, y - 20, "Card Slot " + number_text(my_slot + 1), st);
  if (!slot_usable(store, index())) {
    st.top = gold_light, st.bottom = gold;
    c.text(x, y + 12, "Unlock", st);
    draw_price(c, g, x, y + 30, number_text(slot_unlock_price(index())));
  }
}

std::string card_active::label() const {
  if (const card_info* card = find_card(my_id)) return card->name;
  return slot_usable(store, index()) ? "Card Slot " + number_text(my_slot + 1) : "Unlock";
}

void card_active::describe(field_sink& out) const {
  out.number("my_slot", my_slot);
  out.number("my_id", my_id);
}

// --- buying ---

void btn_card_buy::on_create() {
  button::on_create();
  myName = "Buy Card";
  store.card_cost = std::min(store.card_cost, card_cost_cap);
  save_game(g);
}

bool btn_card_buy::lit() const { return reached(store.gems, store.card_cost) && opening_done(g); }

void btn_card_buy::on_tap() {
  // Copied first because buy_one_card() works on the store and may change card_cost; the note must
  // carry what was paid.
  const double price = store.card_cost;
  if (!lit() || !buy_one_card(store)) return;
  g.note_bought("card", "gems", price);
  g.room_goto("rm_open_card");  // afresh, also from the opening screen itself
}

void btn_card_buy::on_draw(canvas& c) {
  draw_face(c);
  text_style st = heading_style(font_id::main, c_white, c_white);
  st.v = valign::middle;
  draw_text_rim(c, x, label_y() - 8, myName, c_white, st);
  draw_price(c, g, x, label_y() + 9, number_text(store.card_cost));
}

void btn_card_buy_max::on_create() {
  button::on_create();
  store.card_cost = std::min(store.card_cost, card_cost_cap);
  maxCards = bulk_card_count(store);
  if (maxCards < bulk_card_minimum) remove();
}

void btn_card_buy_max::on_step() {
  maxCards = bulk_card_count(store);
  if (maxCards < bulk_card_minimum) {
    remove();  // back only when the screen is entered again
    return;
  }
  myName = "Buy x" + calc_number(maxCards);
  button::on_step();
}

bool btn_card_buy_max::lit() const { return reached(store.gems, maxCards * store.card_cost) && opening_done(g); }

void btn_card_buy_max::on_tap() {
  if (lit()) g.room_goto("rm_open_card_max");  // the opening screen takes the gems
}

void btn_card_buy_max::on_draw(canvas& c) {
  draw_face(c);
  text_style st = heading_style(font_id::main, c_white, c_white);
  st.v = valign::middle;
  // Built from maxCards because myName is not filled until the first on_step().
  draw_text_rim(c, x, label_y() - 8, "Buy x" + calc_number(maxCards), c_white, st);
  draw_price(c, g, x, label_y() + 9, calc_number(maxCards * store.card_cost));
}

void btn_card_buy_max::describe(field_sink& out) const {
  button::describe(out);
  out.number("maxCards", maxCards);
}

// --- equipping and upgrading ---

void btn_card_equip::on_create() {
  button::on_create();
  myName = "Equip";
  save_game(g);
}

bool btn_card_equip::lit() const { return can_equip_card(store, selected_card(g)); }

void btn_card_equip::on_tap() {
  // Slot 0 is a valid result, so success is tested with >= 0 and not as a truth value.
  if (lit() && equip_card(store, selected_card(g)) >= 0) g.audio.play("sfx_click");
}

void btn_card_upgrade::on_create() {
  button::on_create();
  myName = "Upgrade";
  repeat = hold_repeat::fast_after_120;
  upgradeCost = 5;
  keepSelected = 0;
  save_game(g);
}

void btn_card_upgrade::on_step() {
  if (keepSelected > 0) keepSelected -= 1;
  if (const double id = selected_card(g); id > 0) upgradeCost = card_upgrade_cost(store, id);
  button::on_step();
}

void btn_card_upgrade::on_hold() {
  button::on_hold();
  save_game(g);  // every held frame, whether or not it upgraded
}

bool btn_card_upgrade::lit() const {
  const double id = selected_card(g);
  return id > 0 && can_upgrade_card(store, id);
}

void btn_card_upgrade::on_tap() {
  const double id = selected_card(g);
  // Taken before upgrade_card() changes the level on which the cost may depend, so the note
  // carries the price paid.
  const double price = card_upgrade_cost(store, id);
  if (!lit() || !upgrade_card(store, id)) return;
  g.note_bought("card level", "gems", price);
  g.audio.play("sfx_upgrade");
  // on_step() takes one off each time, so the library holds its selection for about five steps
  // after an upgrade.
  keepSelected = 5;
  upgradeCost = card_upgrade_cost(store, id);
}

void btn_card_upgrade::on_draw(canvas& c) {
  draw_face(c);
  text_style st = heading_style(font_id::main, c_white, c_white);
  st.v = valign::middle;
  draw_text_rim(c, x, label_y() - 8, myName, c_white, st);
  draw_price(c, g, x, label_y() + 9, calc_number(upgradeCost), "Use x4 Cards");
}

void btn_card_upgrade::describe(field_sink& out) const {
  button::describe(out);
  out.number("upgradeCost", upgradeCost);
  out.number("keepSelected", keepSelected);
}

// --- opening ---

void card_open::on_create() {
  opened = 0;
  // Drawn and counted at once, so the save that follows the payment holds the card too.
  my_id = draw_card_kind(g.rng);
  // -> binds tighter than .*, so the row supplies a member pointer and the store field it names
  // goes up by one.
  if (const card_info* card = find_card(my_id)) store.*card->copies += 1;
  alarm[0] = 10;
}

void card_open::on_timer(int n) {
  if (n != 0 || truthy(opened)) return;
  opened = 1;
  auto* burst = g.create<show_open_card>(x, y);
  burst->image_xscale = burst->image_yscale = 2;  // over a card drawn twice its size
  save_game(g);
}

void card_open::on_draw(canvas& c) {
  constexpr double scale = 2;
  if (truthy(opened)) draw_card(c, *this, my_id, scale, card_shows_upgrade_marker(g, my_id));
  else
    draw_card_face(c, g, x, y, card_face::closed, scale);
}

std::string card_open::label() const {
  const card_info* card = find_card(my_id);
  // Blank while the card is closed, so the label does not give the card away early.
  return truthy(opened) && card ? card->name : "";
}

void card_open::describe(field_sink& out) const {
  out.number("opened", opened);
  out.number("my_id", my_id);
}

void card_open_max::on_create() {
  // buy_bulk_cards() takes the gems itself, so the spend is the difference: 1000 before and 200
  // after is noted as 800.
  const double gems_before = store.gems;
  received = buy_bulk_cards(store, g.rng);
  total = 0;
  for (double n : received) total += n;
  if (total > 0) g.note_bought("cards x" + number_text(total), "gems", gems_before - store.gems);
  save_game(g);
}

void card_open_max::on_draw(canvas& c) {
  text_style st = heading_style(font_id::large, gold_light, gold);
  c.text(x, y, "Cards Received: " + number_text(total), st);
  st = heading_style(font_id::main, white, white);
  double line_y = y + 56;
  for (const card_info& card : card_table()) {
    // The array is indexed from first_card_id, so the ids in card_table() must start there and
    // stay within card_kinds entries. With y = 190 the first line is at 246 and a tenth at 246 + 9
    // * 36 = 570, above the Done button at 680.
    c.text(x, line_y, card.bulk_name + number_text(received[static_cast<size_t>(card.id - first_card_id)]), st);
    line_y += 36;
  }
}

void card_open_max::describe(field_sink& out) const {
  out.number("total", total);
  for (const card_info& card : card_table())
    out.number(card.bulk_name, received[static_cast<size_t>(card.id - first_card_id)]);
}

void btn_card_done::on_create() {
  button::on_create();
  myName = "Done";
}

bool btn_card_done::lit() const { return opening_done(g); }

void btn_card_done::on_tap() {
  if (lit()) g.room_goto("rm_menu_cards");
}

void btn_card_done_max::on_create() {
  button::on_create();
  myName = "Done";
}

// Needs no lit() test: card_open_max has paid, collected and saved before this button is created.
void btn_card_done_max::on_tap() { g.room_goto("rm_menu_cards"); }

// Rooms are found by these strings, which must match the room_goto() calls above.
void install_card_rooms(game& g) {
  g.add_room("rm_menu_cards", build_collection);
  g.add_room("rm_open_card", build_open_card);
  g.add_room("rm_open_card_max", build_open_card_max);
}

}  // namespace tamsovar
