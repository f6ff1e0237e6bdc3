#include "home/shop.h"

#include "ads/ads.h"
#include "battlefield/challenges.h"
#include "ui/effect_upgrade.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/format.h"
#include "ui/popups.h"
#include "state/save_file.h"

namespace tamsovar {

namespace {

using S = store_record;
using B = btn_shop_item;

// The order of the rows is the order on the screen, left then right. The mystery box finds its
// prizes by name, so a renamed item must be renamed in the prize list in on_timer as well.
const shop_item table[] = {
    {&B::btn_shop_potion, "Potion", "Potion x1", &S::have_potion, 20, "spr_item_potion", true},
    {&B::btn_shop_megapotion, "Mega Potion", "Mega Potion x1", &S::have_mega_potion, 90, "spr_item_megapotion", true},
    {&B::btn_shop_focuspill, "Focus Pill", "Focus Pill x1", &S::have_focuspill, 30, "spr_item_focuspill", true},
    {&B::btn_shop_vampirefang, "Vampire Fang", "Vampire Fang x1", &S::have_vampirefang, 30, "spr_item_vampirefang",
     true},
    {&B::btn_shop_clover, "Lucky Clover", "Lucky Clover x1", &S::have_clover, 30, "spr_item_clover", true},
    {&B::btn_shop_chicken, "Chicken", "Chicken x1", &S::have_chicken, 40, "spr_item_chicken", true},
    {&B::btn_shop_monsterlure, "Monster Lure", "Monster Lure x1", &S::have_lure, 50, "spr_item_lure", true},
    // The last two are sold here but never come out of the mystery box.
    {&B::btn_shop_lampoil, "Lamp Oil", "Lamp Oil x1", &S::have_lampoil, 25, "spr_item_lampoil", false},
    {&B::btn_shop_healingsalve, "Healing Salve", "Healing Salve x1", &S::have_salve, 30, "spr_item_healingsalve",
     false},
};

constexpr colour yellow = 0xfff07a;

text_style small_text(halign h) {
  text_style st;
  st.font = font_id::small;
  st.h = h;
  st.v = valign::middle;
  st.line_gap = 0;
  return st;
}

// An icon of the item set centred on (cx, cy), whatever its origin.
void draw_icon(canvas& c, const sprite_asset* s, double cx, double cy, double alpha) {
  if (!s) return;
  // Half the size is taken off to reach the top left corner, then the scaled origin is added
  // because sprites are placed by their origin. For a width of 32 at scale 1 and cx 100, an origin
  // of 0 gives x 84 and an origin of 16 gives x 100.
  c.sprite(s, 0, cx - s->width() / 2 + s->origin_x * s->scale, cy - s->height() / 2 + s->origin_y * s->scale, 1, 1,
           0, c_white, alpha);
}

// Icon at the left, name on the upper line, and on the lower line a yellow note at the left
// and the price (or "Ad") at the right.
void draw_offer(canvas& c, const button& b, const char* icon, std::string_view title, std::string_view note,
                std::string_view price, bool gem) {
  const double w = b.face_width(), h = b.face_height();
  // The widest stock, "Own x1000000G", ends 4 px short of the gem before a two-figure price.
  const double left = b.x - w / 2, right = b.x + w / 2 - 8;
  const double mid = b.y - h / 2 + (h - 8) / 2;  // above the face's lip
  draw_icon(c, b.g.assets.sprite(icon), left + 20, mid, b.image_alpha);
  const double tx = left + 40;
  draw_text_rim(c, tx, mid - 8, title, c_white, small_text(halign::left));
  draw_text_rim(c, tx, mid + 8, note, yellow, small_text(halign::left));
  const text_style st = small_text(halign::right);
  draw_text_rim(c, right, mid + 8, price, c_white, st);
  if (!gem) return;
  if (auto* icon = b.g.assets.sprite("spr_icon_gem"))
    draw_icon(c, icon, right - c.text_width(price, st) - 4 - icon->width() / 2, mid + 8, b.image_alpha);
}

}  // namespace

std::span<const shop_item> shop_items() { return table; }

// Kinds are compared by address, so a row matches only the very kind_info object it points to.
const shop_item* shop_item_of(const kind_info& k) {
  for (const auto& i : table)
    if (i.kind == &k) return &i;
  return nullptr;
}

// Gives nullptr for a name that no row has; the mystery box's on_tap relies on that to ignore a
// tap.
const shop_item* shop_item_named(std::string_view name) {
  for (const auto& i : table)
    if (name == i.name) return &i;
  return nullptr;
}

void count_shopaholic(store_record& s) { challenge_count(s, challenge_shopaholic_id); }

// Nothing changes unless the whole price is there. With 45 gems, two potions at 20 leave 25 and
// then 5, and a third is refused. The price stays the same however many are bought.
bool buy_shop_item(store_record& s, const shop_item& item) {
  if (!reached(s.gems, item.price)) return false;
  s.gems -= item.price;
  s.*item.stock += 1;
  count_shopaholic(s);
  return true;
}

void btn_shop_item::on_create() {
  button::on_create();
  row = shop_item_of(*kind);
  // Falls back to the first row so that row is never null in the methods below, which use it
  // without a check.
  if (!row) row = &table[0];
  myName = row->label;
  myCost = row->price;
  repeat = hold_repeat::fast_after_120;
}

void btn_shop_item::on_tap() {
  if (!buy_shop_item(store, *row)) return;
  g.note_bought(kind->name, "gems", row->price);
  flash_over(*this);
}

// Tests myCost, while the purchase charges row->price. Both come from the same row in on_create
// and must stay equal for the face to tell the truth.
bool btn_shop_item::lit() const { return reached(store.gems, myCost); }

void btn_shop_item::on_draw(canvas& c) {
  draw_face(c);
  draw_offer(c, *this, row->icon, myName, "Own x" + calc_number(store.*row->stock), number_text(round_num(myCost)),
             true);
}

void btn_shop_mystery::on_create() {
  button::on_create();
  myName = "Mystery Box";
  image_index = store.color_scheme;
  // No advertisement ready now: no box for this visit, even if one loads later.
  if (!ad_ready(g)) {
    remove();
    return;
  }
  // The prize is drawn when this alarm runs out, not at once; on_tap does nothing until then.
  alarm[0] = 3;
}

void btn_shop_mystery::on_timer(int n) {
  if (n != 0) return;
  static constexpr const char* prizes[] = {"Potion",       "Mega Potion", "Focus Pill",  "Vampire Fang",
                                           "Lucky Clover", "Chicken",     "Monster Lure"};
  // The index range comes from the size of the list, so a new prize needs no other change here,
  // but its table row must have in_mystery_box set or on_tap will refuse it.
  reward_item_name = prizes[g.rng.below(std::size(prizes))];
  // 1 to 5 potions, exactly one mega potion, 1 to 3 of the rest, each count equally likely
  if (reward_item_name == "Potion") reward_items = 1 + g.rng.below(5);
  else if (reward_item_name == "Mega Potion")
    reward_items = 1;
  else
    reward_items = 1 + g.rng.below(3);
}

// A tap before the prize is drawn would show the advertisement for nothing: it waits.
void btn_shop_mystery::on_tap() {
  const shop_item* item = shop_item_named(reward_item_name);
  if (!item || !item->in_mystery_box || reward_items < 1) return;
  // If the claim fails, the box and its prize stay as they are and the player can tap again.
  // Nothing is paid out before this point.
  if (!ad_claim(g)) return;
  flash_over(*this);
  create<show_reward>(0, 0)->myReward = reward_item_name + " x" + number_text(reward_items);
  store.*item->stock += reward_items;
  count_shopaholic(store);
  // Saved at once, after the stock and the challenge count have changed, so the file holds both.
  save_game(g);
  remove();
  // Asks for another advertisement now that this one has been claimed.
  ad_load_interstitial(g);
}

void btn_shop_mystery::on_draw(canvas& c) {
  draw_face(c);
  draw_offer(c, *this, "spr_item_mystery", myName, "Random Items", "Ad", false);
}

void btn_shop_mystery::describe(field_sink& out) const {
  button::describe(out);
  out.text("reward_item_name", reward_item_name);
  out.number("reward_items", reward_items);
}

void show_menu_itemshop::on_create() {
  menu_screen::on_create();
  heading = "Item Shop";
}

void build_item_shop(game& g) {
  constexpr double left = 125, right = 355, top = 200, row_gap = 80;
  int i = 0;
  for (const auto& item : table) {
    g.instances.create_as<btn_shop_item>(*item.kind, i % 2 == 0 ? left : right, top + (i / 2) * row_gap);
    ++i;
  }
  // Takes the right column of the row that i has reached. Nine items leave i at 9, so the box
  // stands at y 200 + 4 x 80 = 520, beside the ninth item. With an even number of items it would
  // start a new row, with the left place empty.
  g.create<btn_shop_mystery>(right, top + (i / 2) * row_gap);
}

}  // namespace tamsovar
