// Every screen and every layer over it, in every colour scheme, with the record at its largest
// numbers: what a button or panel writes stays inside its box with a margin, and no two
// tappable boxes of one layer overlap. One table of screens, one check for all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../home/home_fixture.h"
#include "battlefield/challenges.h"
#include "battlefield/chests.h"
#include "battlefield/events.h"
#include "ui/button.h"
#include "home/cards.h"
#include "platform/house_ads.h"
#include "platform/canvas.h"
#include "run/battle_fixture.h"
#include "run/hud.h"
#include "state/save_file.h"
#include "state/store.h"

namespace tamsovar {
namespace {

using testing::started_game;

struct area {
  double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
  size_t order = 0;  // letters and pictures: where in the drawing it came
  bool bar = false;  // a picture of plain colour
  bool empty() const { return r < l; }
  void add(double x1, double y1, double x2, double y2) {
    l = std::min(l, x1), t = std::min(t, y1), r = std::max(r, x2), b = std::max(b, y2);
  }
};

// Where the letters of the bitmap faces put their ink inside a cell (rows and columns from
// the cell's top left): capitals from `top`, the baseline at `base`, descenders down to
// `desc`, columns 0 to `right`.
struct ink_rows {
  int top, base, desc, right;
};
constexpr ink_rows face_ink[] = {
    {2, 11, 13, 6},   // small
    {2, 11, 14, 7},   // main
    {4, 18, 22, 11},  // large
    {6, 25, 30, 14},  // title
    {2, 9, 11, 5},    // tiny
};

// Whether the quad from `first` to `third` (its opposite corner) is a picture no letter may
// touch: an icon, an item or the card's upgrade marker; or a thin bar of plain colour (a
// trough, a gauge), which may carry a text drawn over it but hides one drawn before it.
// Faces, panels and backdrops are the ground texts stand on.
enum class picture { none, icon, bar };
picture picture_of(const asset_store& a, int page, const vertex& first, const vertex& third) {
  const atlas_page& pg = a.pages[page];
  const double u = first.u * pg.w, w = first.v * pg.h;
  auto inside = [&](const atlas_region& r) {
    return r.page == page && u >= r.x - 0.01 && u <= r.x + r.w + 0.01 && w >= r.y - 0.01 && w <= r.y + r.h + 0.01;
  };
  if (inside(a.white))
    return std::fabs(third.y - first.y) <= 12 && std::fabs(third.x - first.x) >= 2 ? picture::bar : picture::none;
  for (const auto& s : a.sprites) {
    const std::string_view n = s->name;
    if (n.rfind("spr_icon_", 0) != 0 && n.rfind("spr_item_", 0) != 0 && n != "spr_show_cardup") continue;
    for (const atlas_region& r : s->regions)
      if (inside(r)) return picture::icon;
  }
  return picture::none;
}

bool descends(uint32_t cp) {
  return cp > 127 || std::string_view("gjpqy,;()[]{}|$@_Q").find(char(cp)) != std::string_view::npos;
}

uint32_t codepoint_of(int glyph) { return glyph < 95 ? 32 + glyph : 160 + (glyph - 95); }

// The ink of every letter a drawing wrote (shadows and rims too: they are part of what the
// eye reads), found by the glyph cells its quads sample; `letters` gets each lit letter's own
// ink, shadows and rims left out.
// `pictures` gets every other quad that picture_of() names.
area text_ink(const asset_store& a, const canvas& c, std::vector<area>* letters = nullptr,
              std::vector<area>* pictures = nullptr) {
  area out;
  size_t order = 0;
  for (const draw_batch& batch : c.batches()) {
    if (batch.page >= static_cast<int>(a.pages.size())) continue;
    const atlas_page& pg = a.pages[batch.page];
    const auto& v = batch.vertices;
    for (size_t k = 0; k + 3 < v.size();) {
      const double u = v[k].u * pg.w, w = v[k].v * pg.h;
      int font = -1, glyph = -1;
      for (int f = 0; f < static_cast<int>(font_id::count); ++f) {
        const glyph_block& gb = a.glyphs[f];
        const auto& face = font_info(static_cast<font_id>(f));
        if (gb.first.page != batch.page) continue;
        const double dx = u - gb.first.x, dy = w - gb.first.y;
        if (dx < -0.01 || dy < -0.01 || dx > 32 * (face.cell_w + 1) || dy > 6 * (face.cell_h + 1)) continue;
        font = f;
        glyph = static_cast<int>(dy / (face.cell_h + 1) + 0.01) * gb.columns +
                static_cast<int>(dx / (face.cell_w + 1) + 0.01);
      }
      if (font < 0 || v[k].a == 0) {
        const picture kind = font < 0 && pictures && k + 3 < v.size() && v[k].a > 0
                                 ? picture_of(a, batch.page, v[k], v[k + 2])
                                 : picture::none;
        if (kind != picture::none) {
          area q;
          for (size_t j = k; j < k + 4; ++j) q.add(v[j].x, v[j].y, v[j].x, v[j].y);
          q.order = ++order;
          q.bar = kind == picture::bar;
          pictures->push_back(q);
          k += 4;
          continue;
        }
        ++k;
        continue;
      }
      const auto& face = font_info(static_cast<font_id>(font));
      const ink_rows& ink = face_ink[font];
      const double sx = (v[k + 1].x - v[k].x) / face.cell_w, sy = (v[k + 2].y - v[k].y) / face.cell_h;
      const uint32_t cp = codepoint_of(glyph);
      area one;
      one.add(v[k].x, v[k].y + ink.top * sy, v[k].x + (ink.right + 1) * sx,
              v[k].y + ((descends(cp) ? ink.desc : ink.base) + 1) * sy);
      out.add(one.l, one.t, one.r, one.b);
      const bool dark = v[k].r < 0x40 && v[k].g < 0x40 && v[k].b < 0x50;
      one.order = ++order;
      if (letters && !dark) letters->push_back(one);
      k += 4;
    }
  }
  return out;
}

bool tappable(const instance& i) {
  return i.is<button>() || i.is<card_slot>() || i.is<card_active>() || i.is<chest_coins>() || i.is<chest_gems>() ||
         i.is<chest_endgame>();
}

// The record at the largest numbers a save may hold, so every label shows its longest form:
// amounts at a thousand million million ("1000000G"), levels, copies and stages at 99,999
// ("100.0K", the widest compact count) and the perks one short of their furthest cap.
constexpr double most_amount = 1e15, long_level = 99999;
void fill_large(store_record& s) {
  const char* amounts[] = {"cost_",
                           "perm_",
                           "have_",
                           "gold",
                           "gems",
                           "card_cost",
                           "best_stage",
                           "total_runs",
                           "enemies_slain",
                           "bosses_slain",
                           "gems_earned",
                           "gold_earned",
                           "total_upgrades",
                           "challenges_completed",
                           "attack_",
                           "maxhp",
                           "hp",
                           "dodge_chance",
                           "regen",
                           "killgold",
                           "critical_",
                           "defense",
                           "lifesteal_",
                           "luck",
                           "active_"};
  const char* levels[] = {"lvl_",
                          "guardian_shiva_lvl",
                          "guardian_phoenix_lvl",
                          "guardian_ifrit_lvl",
                          "guardian_titan_lvl",
                          "guardian_djinn_lvl",
                          "guardian_bahamut_lvl",
                          "level"};
  for (const store_field& f : store_fields()) {
    if (!f.number) continue;
    auto starts = [&](const char* p) { return f.name.rfind(p, 0) == 0; };
    if (std::any_of(std::begin(levels), std::end(levels), starts)) s.*f.number = long_level;
    else if (std::any_of(std::begin(amounts), std::end(amounts), starts))
      s.*f.number = most_amount;
    else if (starts("card_lvl_"))
      s.*f.number = long_level;
    else if (starts("perk_lvl_"))
      s.*f.number = 9998;  // one short of the cap of the perks that go furthest
  }
  s.best_stage = s.current_stage = long_level;
  s.xp = most_amount - 1, s.next_level = most_amount;
  // just short of their ceilings, so their rows show a price beside the longest values
  s.maxhp = s.hp = most_amount - 10, s.attack_damage = 99999999990;
  // every card owned, four slots open, three of them filled
  for (const char* card : {"card_inheritance", "card_heartpiece", "card_mineshaft", "card_orb", "card_critgold",
                           "card_rage", "card_supplydrop", "card_axes", "card_evilcreed", "card_mastery"})
    s.*find_store_field(card)->number = long_level;
  // a challenge counts up to its goal and no further
  for (const challenge_row& r : challenge_table()) s.*r.counter = challenge_goal(s, r);
  s.slot_2_unlocked = s.slot_3_unlocked = s.slot_4_unlocked = 1;
  s.card_slot_1 = 2, s.card_slot_2 = 3, s.card_slot_3 = 4, s.card_slot_4 = 0;  // one slot left open
  apply_field_limits(s);                                                       // only what a save may hold
}

struct scene {
  const char* name;
  // brings the game to the screen; the last thing it opens (a layer over the screen) is
  // what the check looks at: the tappable boxes created by `open`
  std::function<void(testing::test_game&)> reach;
  std::function<void(testing::test_game&)> open;
};

instance* labelled(game& g, const std::string& label) {
  instance* out = nullptr;
  g.instances.for_each<instance>([&](instance& i) {
    if (!out && i.label() == label) out = &i;
  });
  return out;
}

void tap_label(testing::test_game& tg, const std::string& label) {
  instance* i = labelled(*tg, label);
  ASSERT_NE(i, nullptr) << label;
  double l, t, r, b;
  i->bbox(l, t, r, b);
  tg.tap((l + r) / 2, (t + b) / 2);
}

void to_battle(testing::test_game& tg) {
  install_game(*tg);
  tg->start(first_room);
  tg->room_goto("rm_maingame");
  tg.run(1);
  fill_large(tg->store);
  tg.run(3);
}

void to_room(testing::test_game& tg, const char* room) {
  install_game(*tg);
  tg->start(first_room);
  tg->store.story_scene = 1;
  fill_large(tg->store);
  save_game(*tg);
  tg->room_goto(room);
  tg.run(3);
  fill_large(tg->store);  // entering home starts a fresh run
  tg.run(3);
}

auto battle_tab(const char* tab) {
  return [tab](testing::test_game& tg) {
    to_battle(tg);
    tap_label(tg, tab);
    tg.run(3);
  };
}
auto room(const char* name) {
  return [name](testing::test_game& tg) { to_room(tg, name); };
}
auto event(const char* kind) {
  return [kind](testing::test_game& tg) {
    tg->create<event_handler>(240, 240)->event_kind = kind;
    tg.run(30);
  };
}

const scene scenes[] = {
    {"battle, Upgrades tab", battle_tab("Upgrades"), nullptr},
    {"battle, Items tab", battle_tab("Items"), nullptr},
    {"battle, Guardians tab", battle_tab("Guardians"), nullptr},
    {"pause menu", to_battle,
     [](testing::test_game& tg) {
       tap_label(tg, "Pause");
       tg.run(3);
     }},
    {"level-up offer", to_battle,
     [](testing::test_game& tg) {
       tg->store.xp = tg->store.next_level;
       tg->instances.first<hud>()->check_lvl_up();
       tg.run(30);
     }},
    {"event: well", to_battle, event(well_event_kind)},
    {"event: forge", to_battle, event(forge_event_kind)},
    {"game over", to_battle,
     [](testing::test_game& tg) {
       tg->instances.first<hud>()->set_gameover();
       tg.run(60);
     }},
    {"home", room("rm_menu_home"), nullptr},
    {"permanent upgrades", room("rm_menu_upgrades"), nullptr},
    {"item shop", room("rm_menu_itemshop"), nullptr},
    {"cards", room("rm_menu_cards"), nullptr},
    {"guardians", room("rm_menu_guardians"), nullptr},
    {"settings", room("rm_menu_settings"), nullptr},
    {"bestiary", room("rm_menu_bestiary"), nullptr},
    {"statistics", room("rm_menu_statistics"), nullptr},
    {"credits", room("rm_menu_credits"), nullptr},
    {"guidebook", room("rm_menu_guidebook"), nullptr},
    {"tower", room("rm_menu_tower"), nullptr},
    {"rating", room("rm_menu_rating"), nullptr},
};

constexpr double margin = 3;  // the face's outline and a clear pixel inside it

std::string describe(const instance& i) {
  std::string label = i.label();
  std::replace(label.begin(), label.end(), '\n', '/');
  return std::string(i.kind->name) + " \"" + label + "\"";
}

std::string num(double v) { return std::to_string(static_cast<int>(std::lround(v))); }

// What is wrong on the screen of this row in this colour scheme, one line per fault.
std::vector<std::string> faults_of(const scene& sc, double scheme) {
  std::vector<std::string> out;
  testing::test_game tg(5);
  sc.reach(tg);
  tg->store.color_scheme = scheme;
  std::set<uint64_t> beneath;
  if (sc.open) {
    tg->instances.for_each<instance>([&](instance& i) { beneath.insert(i.id); });
    sc.open(tg);
  }
  tg.run(1);
  std::vector<instance*> layer;
  tg->instances.for_each<instance>([&](instance& i) {
    double l, t, r, b;
    if (tappable(i) && i.visible && !beneath.count(i.id) && i.bbox(l, t, r, b) && r > l && b > t)
      layer.push_back(&i);
  });
  if (layer.empty()) out.push_back("nothing to tap");
  // What each drawing writes: inside its box (for the tappable ones), no two of its texts
  // touching and no text under one of its pictures.
  auto check = [&](instance& i, bool boxed) {
    canvas c(tg->assets);
    i.on_draw(c);
    i.on_draw_late(c);
    std::vector<area> letters, pictures;
    const area ink = text_ink(tg->assets, c, &letters, &pictures);
    if (ink.empty()) return;
    auto touch = [](const area& m, const area& n) {
      return m.l < n.r - 0.5 && n.l < m.r - 0.5 && m.t < n.b - 0.5 && n.t < m.b - 0.5;
    };
    // one text run into another: two letters share ink (a letter's own shadow is not counted)
    bool crowded = false, covered = false;
    std::string where;
    for (size_t p = 0; p < letters.size() && !crowded; ++p)
      for (size_t q = p + 1; q < letters.size() && !crowded; ++q) crowded = touch(letters[p], letters[q]);
    for (size_t p = 0; p < letters.size() && !covered; ++p)
      for (const area& pic : pictures)
        if (!covered && touch(letters[p], pic) && (!pic.bar || pic.order > letters[p].order)) {
          covered = true;
          where = " (letter " + num(letters[p].l) + "," + num(letters[p].t) + ", picture " + num(pic.l) + "," +
                  num(pic.t) + "-" + num(pic.r) + "," + num(pic.b) + ")";
        }
    if (crowded) out.push_back(describe(i) + ": two of its texts run into each other");
    if (covered) out.push_back(describe(i) + ": a text runs under one of its pictures" + where);
    if (!boxed) return;
    double l, t, r, b;
    i.bbox(l, t, r, b);
    if (!(ink.l >= l + margin && ink.r <= r - margin && ink.t >= t + margin && ink.b <= b - margin))
      out.push_back(describe(i) + ": text " + num(ink.l) + "," + num(ink.t) + "-" + num(ink.r) + "," + num(ink.b) +
                    " in box " + num(l) + "," + num(t) + "-" + num(r) + "," + num(b));
  };
  for (instance* i : layer) check(*i, true);
  // the battle's own display: bars, counters and the active items
  if (!sc.open)
    if (hud* h = tg->instances.first<hud>()) check(*h, false);
  for (size_t p = 0; p < layer.size(); ++p)
    for (size_t q = p + 1; q < layer.size(); ++q) {
      double l1, t1, r1, b1, l2, t2, r2, b2;
      layer[p]->bbox(l1, t1, r1, b1);
      layer[q]->bbox(l2, t2, r2, b2);
      if (l1 < r2 && l2 < r1 && t1 < b2 && t2 < b1)
        out.push_back(describe(*layer[p]) + " overlaps " + describe(*layer[q]));
    }
  return out;
}

TEST(layout, text_stays_in_its_box_and_tappable_boxes_of_a_layer_never_overlap) {
  for (const scene& sc : scenes) {
    // the same fault in several schemes is listed once, with the schemes it shows in
    std::vector<std::pair<std::string, std::string>> faults;
    for (double scheme : {1.0, 2.0, 3.0, 4.0})
      for (const std::string& f : faults_of(sc, scheme)) {
        auto it = std::find_if(faults.begin(), faults.end(), [&](auto& p) { return p.first == f; });
        if (it == faults.end()) faults.push_back({f, num(scheme)});
        else {
          it->second += ',';
          it->second += num(scheme);
        }
      }
    std::string report;
    for (auto& [f, schemes] : faults) report += "\n  " + f + " (schemes " + schemes + ")";
    EXPECT_TRUE(faults.empty()) << sc.name << ":" << report;
  }
}

// The layers the platform draws over the game: the house advertisement's card and the
// text-input dialog, each with the longest text it is given.
TEST(layout, the_platforms_own_layers_keep_their_text_inside_their_frames) {
  struct overlay {
    const char* name;
    std::function<void(testing::test_game&, canvas&)> draw;
    area frame;
  };
  const overlay overlays[] = {
      {"house advertisement",
       [](testing::test_game& tg, canvas& c) {
         house_ads ads(ads_mode::house, &tg->assets);
         ads.load_interstitial();
         std::vector<std::string> callbacks;
         for (int i = 0; i < house_ads::house_load_frames; ++i) ads.poll(callbacks);
         ads.show_interstitial();
         ads.draw(c);
       },
       {40, 170, 440, 630}},
      {"text dialog",
       [&](testing::test_game& tg, canvas& c) {
         tg->text_input.request("Enter bonus code.", "");
         tg->text_input.type(std::string(tg->text_input.max_length(), 'W'));  // as long as the field takes
         tg->text_input.draw(c);
       },
       {40, 300, 440, 480}},
  };
  for (const overlay& o : overlays) {
    SCOPED_TRACE(o.name);
    testing::test_game tg(5);
    canvas c(tg->assets);
    o.draw(tg, c);
    const area ink = text_ink(tg->assets, c);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.l, o.frame.l + 4 + margin);
    EXPECT_LE(ink.r, o.frame.r - 4 - margin);
    EXPECT_GE(ink.t, o.frame.t + 4 + margin);
    EXPECT_LE(ink.b, o.frame.b - 4 - margin);
  }
}

}  // namespace
}  // namespace tamsovar
