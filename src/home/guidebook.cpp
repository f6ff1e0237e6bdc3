/*
 * Builds the guidebook's rows and draws them. guide_entries turns a page number into icon, name,
 * text and note strings; draw_guide_page spreads these over the panel, or flows the intro
 * paragraphs down it for page 0. The page shown is the tab field of show_menu_guidebook: a
 * button's tap writes it, that screen passes it to draw_guide_page, and lit() reads it back. Page
 * 1 looks its figures up in the upgrade tables, while pages 2 and 3 print the constants kept here.
 */
#include "home/guidebook.h"

#include <cmath>

#include "home/menu_screen.h"
#include "home/perm_upgrades.h"
#include "home/shop.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/gold_upgrades.h"
#include "state/resets.h"

namespace tamsovar {

namespace {

// The run stats in the page's order, each with the permanent base value it starts
// from; the figures beside the names come from the two upgrade tables the game sells by.
struct stat_entry {
  const char* name;
  // The key that stat_note compares with the upgrade tables, so it must name the same store_record
  // member as they do.
  double store_record::*perm;
  const char* what;
};
const stat_entry stat_entries[] = {
    {"Attack Damage", &store_record::perm_attack_damage, "Damage of every swing of the sword."},
    {"Attack Speed", &store_record::perm_attack_speed, "How quickly the sword swings."},
    {"Max Health", &store_record::perm_maxhp, "The most health the Knight can have."},
    {"Defense", &store_record::perm_defense, "Share of every hit the armour stops."},
    {"Critical Chance", &store_record::perm_critical_chance, "Chance that a swing lands a critical hit."},
    {"Critical Multiplier", &store_record::perm_critical_multiplier, "How many times harder a critical hit strikes."},
    {"Regen", &store_record::perm_regen, "Health the Knight heals on every regen tick."},
    {"Dodge Chance", &store_record::perm_dodge_chance, "Chance to step aside from a hit."},
    {"Lifesteal Chance", &store_record::perm_lifesteal_chance, "Chance that a hit heals the Knight."},
    {"Lifesteal Amount", &store_record::perm_lifesteal_amount, "Health a lifesteal hit gives back."},
    {"Luck", &store_record::perm_luck, "Better odds for orbs, items and chests."},
    {"Kill Gold Bonus", &store_record::perm_killgold, "Extra gold for every enemy slain."},
};

// What the two figures beside each stat are.
constexpr const char* upgrade_legend = "Per upgrade: gold in a run / gems at camp";

// Caps this high are never met in play; the page names none.
constexpr double endless_cap = 999;

// "+0.10% to 20%": one purchase's step and, where it matters, where the stat stops.
std::string step_figure(double step, double cap, const char* unit) {
  std::string out = "+" + number_text(step) + unit;
  // The test is strict, so a cap of exactly 999 already counts as endless and prints the step
  // alone.
  if (cap < endless_cap) out += " to " + number_text(cap) + unit;
  return out;
}

// The page-1 note of one stat: a gold upgrade in a run, then a gem upgrade at camp.
std::string stat_note(const stat_entry& e) {
  // Three lookups form a chain: the gem upgrade whose base is this stat's permanent member, the
  // run member paired with that permanent one, then the gold upgrade that raises the run member.
  // The loops don't stop at a match, so the last one wins if a table lists a stat twice.
  const perm_upgrade* perm = nullptr;
  for (const auto& u : perm_upgrades())
    if (u.base == e.perm) perm = &u;
  double store_record::*run = nullptr;
  for (const auto& c : run_stat_copies())
    if (c.perm == e.perm) run = c.run;
  const gold_upgrade_info* gold = nullptr;
  for (const auto& u : gold_upgrade_table())
    if (u.stat == run) gold = &u;
  // The note reads "gold / gems" as the legend says, so a stat lacking either half gets an empty
  // note, which draw_guide_page skips.
  if (!perm || !gold) return {};
  // The gem upgrade's percent flag sets the unit of both figures, so the gold step and cap must be
  // on the same scale.
  const char* unit = perm->percent ? "%" : "";
  return step_figure(gold->step, gold->stat_cap, unit) + " / " + step_figure(perm->step, perm->cap, unit);
}

// The timed items and the status effects they and enemy shots leave, in frames at speed 1.
constexpr double effect_frames = 3600;     // one use of a timed item
constexpr double hit_effect_frames = 300;  // a slowing or poisoning shot
// Pages 2 and 3 both print these, which keeps an item and the effect it leaves in agreement. They
// sit in an unnamed namespace, so changing one changes page text and nothing in another source
// file.
constexpr double focus_crit = 15, vampire_lifesteal = 15, clover_luck = 7;
constexpr double potion_share = 15;  // percent of max health
constexpr double chicken_damage = 5;
constexpr double lure_stages = 3;
constexpr double lampoil_charge = 3;  // charge per tick instead of 1
constexpr double salve_regen = 30;    // percent more regen
constexpr double poison_share = 1;    // percent of current health per regen tick

// Leaves the note empty; guide_entries fills it in afterwards for the items that the shop sells.
guide_entry entry(std::string icon, std::string name, std::string text) {
  return {std::move(icon), std::move(name), std::move(text), ""};
}

// Frames are a double, so the division keeps fractions: at 60 frames per second, 300 gives 5 and
// 90 gives 1.5.
std::string seconds(double frames) { return number_text(frames / frames_per_second) + "s"; }

// Element 0 is the heading and the rest are paragraphs, and draw_guide_page relies on that split.
// Adjacent literals join into one string, so a lost comma would merge two paragraphs.
const char* const intro[] = {
    "Notes of the Knights before you",
    "These pages were left at the camp by Knights who ran this road before you. Some came "
    "back; most did not.",
    "They wrote down what they learned the hard way: what gold buys, what the shots of the "
    "Dark One's spawn do, and what the satchel holds.",
    "Read them well. More pages will follow as more is learned.",
};

}  // namespace

std::span<const char* const> guide_intro() { return intro; }

// Builds new strings on each call, and draw_guide_page calls it on each draw. A page number other
// than 1, 2 or 3 gives an empty list.
std::vector<guide_entry> guide_entries(int page) {
  std::vector<guide_entry> out;
  if (page == 1) {
    for (const auto& e : stat_entries) out.push_back({"", e.name, e.what, stat_note(e)});
  } else if (page == 2) {
    out = {
        entry("spr_icon_clock", "Slow", "The sword charges at half speed for " + seconds(hit_effect_frames) + "."),
        entry("spr_icon_poison", "Poison",
              "Each regen tick costs " + number_text(poison_share) + "% of health for " +
                  seconds(hit_effect_frames) + "."),
        entry("spr_icon_focus", "Focused", "+" + number_text(focus_crit) + "% critical chance on every hit."),
        entry("spr_icon_vampire", "Bloodthirst",
              "+" + number_text(vampire_lifesteal) + "% lifesteal chance on every hit."),
        entry("spr_icon_clover", "Lucky", "+" + number_text(clover_luck) + " luck for orbs, items and chests."),
        entry("spr_icon_lure", "Active Lure", "More enemies in every wave while it lasts."),
        entry("spr_icon_lampoil", "Summoning Oils",
              "Guardians charge " + number_text(lampoil_charge) + " times as fast."),
        entry("spr_icon_salve", "Healing", "Every regen tick heals " + number_text(salve_regen) + "% more."),
    };
  } else if (page == 3) {
    // The shared ending of the timed items. Potions act at once, the chicken lasts for the run and
    // the lure counts stages, so their texts do without it.
    const std::string t = " for " + seconds(effect_frames) + ".";
    // The names double as keys for shop_item_named below: one that finds no shop item keeps an
    // empty note and shows no price.
    out = {
        entry("spr_item_potion", "Potion", "Restores " + number_text(potion_share) + "% of max health."),
        entry("spr_item_megapotion", "Mega Potion", "Restores full health."),
        entry("spr_item_focuspill", "Focus Pill", "+" + number_text(focus_crit) + "% critical chance" + t),
        entry("spr_item_vampirefang", "Vampire Fang",
              "+" + number_text(vampire_lifesteal) + "% lifesteal chance" + t),
        entry("spr_item_clover", "Lucky Clover", "+" + number_text(clover_luck) + " luck" + t),
        entry("spr_item_chicken", "Chicken",
              "+" + number_text(chicken_damage) + " attack damage for the rest of the run."),
        entry("spr_item_lure", "Monster Lure", "More enemies for the next " + number_text(lure_stages) + " stages."),
        entry("spr_item_lampoil", "Lamp Oil",
              "Guardians charge " + number_text(lampoil_charge) + " times as fast" + t),
        entry("spr_item_healingsalve", "Healing Salve",
              "Regen ticks heal " + number_text(salve_regen) + "% more" + t),
    };
    // what the item shop at home asks for one
    for (auto& e : out)
      if (const shop_item* item = shop_item_named(e.name)) e.note = number_text(item->price) + " gems";
  }
  return out;
}

void draw_guide_page(canvas& c, const game& g, int page) {
  text_style head;
  head.font = font_id::main;
  head.shadow = true;
  head.top = 0xfff07a;
  head.bottom = 0xe6ab2a;
  text_style body;
  body.font = font_id::small;
  body.shadow = true;
  body.wrap = 370;
  if (page == 0) {
    head.h = halign::center;
    c.text(240, 170, intro[0], head);
    body.h = halign::center;
    body.wrap = 400;
    body.line_gap = 4;
    double y = 220;
    for (size_t i = 1; i < std::size(intro); ++i) {
      c.text(240, y, intro[i], body);
      // The height is measured with the same style that drew the text, so font, wrap and line gap
      // must be settled before the loop; 26 is the space between paragraphs.
      y += c.text_height(intro[i], body) + 26;
    }
    return;
  }
  const auto entries = guide_entries(page);
  // Also keeps a zero count out of the division that spaces the rows.
  if (entries.empty()) return;
  double top = 156;
  const double bottom = 690;
  if (page == 1) {
    text_style legend = body;
    legend.h = halign::right;
    legend.top = legend.bottom = 0xc2c7d2;
    c.text(440, top, upgrade_legend, legend);
    top += 20;
  }
  // Rows share the band evenly, whatever their number: page 1 has 12 rows from 176, so (690 - 176)
  // / 12 is about 42.8 each, and page 3 has 9 from 156, so about 59.3. Adding entries tightens the
  // rows instead of running past the bottom.
  const double step = (bottom - top) / entries.size();
  double y = top;
  for (const auto& e : entries) {
    double tx = 40;
    if (!e.icon.empty())
      if (auto* icon = g.assets.sprite(e.icon)) {
        // icons stand by their own origin; centre them in a 32 px column
        c.sprite(icon, 0, 52 - icon->width() / 2 + icon->origin_x * icon->scale,
                 y + 18 - icon->height() / 2 + icon->origin_y * icon->scale);
        // Moves the text right only once the sprite is found, so a row with missing art starts at
        // 40 like one without an icon.
        tx = 80;
      }
    // Keeps the right edge at 440 for both columns: 400 wide from 40, 360 wide from 80.
    body.wrap = 440 - tx;
    c.text(tx, y, e.name, head);
    if (!e.note.empty()) {
      // A copy, so the right alignment and grey don't leak into the description drawn with body
      // below.
      text_style note = body;
      note.h = halign::right;
      note.top = note.bottom = 0xc2c7d2;
      c.text(440, y + 2, e.note, note);
    }
    c.text(tx, y + 18, e.text, body);
    y += step;
  }
}

void guide_page_button::on_create() {
  button::on_create();
  set_face(button_face::small);
  // The address of the kind tells the three buttons apart, so each must be created as one of the
  // three kinds; whatever is not one of the first two becomes Items.
  if (kind == &btn_guide_upgrades) page = 1, myName = "Upgrades";
  else if (kind == &btn_guide_effects)
    page = 2, myName = "Effects";
  else
    page = 3, myName = "Items";
}

void guide_page_button::on_tap() {
  g.audio.play("sfx_click");
  // Only the field changes here; the new page appears when the screen next draws itself.
  if (auto* book = g.instances.first<show_menu_guidebook>()) book->tab = page;
}

// The open page's button shows grey, the others the scheme.
bool guide_page_button::lit() const {
  auto* book = g.instances.first<show_menu_guidebook>();
  // Without a guidebook screen there is no open page, so the button shows as lit.
  return !book || !near(book->tab, page);
}

}  // namespace tamsovar
