// The item shop at home: the items a run can use, sold one at a time for gems at fixed
// prices, and the mystery box that gives a random bundle for watching an advertisement.
#pragma once

#include <span>
#include <string>

#include "ui/button.h"
#include "home/menu_screen.h"
#include "state/store.h"

namespace tamsovar {

struct shop_item {
  const kind_info* kind;
  const char* name;   // "Potion"
  const char* label;  // "Potion x1"
  double store_record::*stock;
  double price;
  const char* icon;
  bool in_mystery_box;
};

// The nine, in the order the screen lays them out.
std::span<const shop_item> shop_items();
const shop_item* shop_item_of(const kind_info& k);
const shop_item* shop_item_named(std::string_view name);

// The Shopaholic challenge (id 6) counts one purchase while it is active and short of its
// target of 5 + 5 x its level; progress past the target is not counted.
inline constexpr double shopaholic_id = 6;
void count_shopaholic(store_record& s);

// One item bought: the full price and one more in stock, or nothing.
bool buy_shop_item(store_record& s, const shop_item& item);

// An item button: held, it buys on the first frame, every tenth, and every frame past 120.
class btn_shop_item : public button {
  TAMSOVAR_KIND(btn_shop_item, button)
 public:
  const shop_item* row = nullptr;
  double myCost = 0;

  void on_create() override;
  void on_tap() override;
  bool lit() const override;
  void on_draw(canvas& c) override;

  static inline const kind_info btn_shop_potion{"btn_shop_potion", &kind_def};
  static inline const kind_info btn_shop_megapotion{"btn_shop_megapotion", &kind_def};
  static inline const kind_info btn_shop_focuspill{"btn_shop_focuspill", &kind_def};
  static inline const kind_info btn_shop_vampirefang{"btn_shop_vampirefang", &kind_def};
  static inline const kind_info btn_shop_clover{"btn_shop_clover", &kind_def};
  static inline const kind_info btn_shop_chicken{"btn_shop_chicken", &kind_def};
  static inline const kind_info btn_shop_monsterlure{"btn_shop_monsterlure", &kind_def};
  static inline const kind_info btn_shop_lampoil{"btn_shop_lampoil", &kind_def};
  static inline const kind_info btn_shop_healingsalve{"btn_shop_healingsalve", &kind_def};
};

// The mystery box: offered only when an advertisement is ready as the shop opens. Its prize
// is drawn three frames in and stays hidden; a tap shows the advertisement and pays it.
class btn_shop_mystery : public button {
  TAMSOVAR_KIND(btn_shop_mystery, button)
 public:
  std::string reward_item_name;  // empty until the prize is drawn
  double reward_items = 0;

  void on_create() override;
  void on_timer(int n) override;
  void on_tap() override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;
};

class show_menu_itemshop : public menu_screen {
  TAMSOVAR_KIND(show_menu_itemshop, menu_screen)
 public:
  void on_create() override;
};

// The screen's contents: the item buttons and the box, in two columns.
void build_item_shop(game& g);

}  // namespace tamsovar
