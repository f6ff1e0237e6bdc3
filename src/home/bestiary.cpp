/*
 * Holds the creature catalogue and shows one entry of it at a time. The two step buttons change
 * only my_id on the live show_bestiary views; the view's own step then runs set_bestiary, which
 * copies that entry's texts and sprite into the view, and on_draw paints the copies. The buttons
 * wrap against total_ids, which set_bestiary fills in, so a view has to be set up once before
 * stepping works; on_create sees to that.
 */
#include "home/bestiary.h"

#include <algorithm>
#include <cmath>

#include "battlefield/enemies.h"
#include "platform/game.h"
#include "platform/numbers.h"

namespace tamsovar {

namespace {
// clang-format off
const bestiary_entry entries[] = {
    {"Name: Mushkin\nType: Beast - Ground", &enemy_mushroom, "A cap on legs that bites at ankles. Harmless alone, never alone."},
    {"Name: Poison Mushkin\nType: Beast - Ground", &enemy_mushroom_poison, "Its spores sting the blood; the Knight feels it long after."},
    {"Name: Bat\nType: Beast - Flying", &enemy_bat, "Hangs in the dark and spits from above before it swoops."},
    {"Name: Bee\nType: Beast - Flying", &enemy_bee, "Small, quick and angry, it fires its stings from out of reach."},
    {"Name: Bonesy\nType: Undead - Ground", &enemy_bonesy, "A skeleton of the Dark One's host, rattling with old hate."},
    {"Name: Ghoul\nType: Undead - Flying", &enemy_ghoul, "A cold wail that drags the feet; its touch slows the bravest."},
    {"Name: Goblin\nType: Beast - Ground", &enemy_goblin, "A runner with a rusty blade and more greed than sense."},
    {"Name: Golem\nType: Beast - Ground", &enemy_golem, "Living rock from deep caves. Slow to swing, slower to fall."},
    {"Name: Polis\nType: Plant - Ground", &enemy_polis, "A bulb that never moves and never stops throwing seeds."},
    {"Name: Spider\nType: Beast - Ground", &enemy_spider, "Eight legs, one bite, and venom that lingers."},
    {"Name: Sprouter\nType: Plant - Ground", &enemy_sprouter, "Roots like fists. Cut one down and it seems to grow back."},
    {"Name: Boss Bonehead\nType: Boss - Ground", &enemy_boss_boneheads, "Two skulls, one body, and no thought but the next blow."},
    {"Name: Boss Eyemon\nType: Boss - Flying", &enemy_boss_eyemon, "A floating eye that sees every opening and fires into it."},
    {"Name: Boss Spworm\nType: Boss - Ground", &enemy_boss_spworm, "It bursts from the earth, jaws first, and swallows the light."},
    {"Name: Boss Mushkin\nType: Boss - Ground", &enemy_boss_mushroom, "The eldest cap of the meadow, grown fat on fallen Knights."},
    {"Name: Tokisaki\nType: Boss - Ground", &enemy_boss_tokisaki, "A blade master who serves the dark for the joy of the duel."},
    {"Name: Boss Dark Apprentice\nType: Boss - Flying", &enemy_boss_darkapprentice, "The Dark One's pupil; its spells grow stronger the longer it lives."},
    {"Name: Boss Dark One\nType: Boss - Ground", &enemy_boss_darkone, "The one who burned the village. All roads lead to him."},
};
// clang-format on

constexpr double last_id = std::size(entries) - 1;
constexpr double figure_speed = 0.75;
constexpr double figure_height = 180;  // small creatures are drawn larger, up to this tall
}  // namespace

std::span<const bestiary_entry> bestiary_entries() { return entries; }

void show_bestiary::on_create() {
  depth = 50;
  image_speed = figure_speed;
  my_id = 0;
  set_bestiary();
}

// Runs on every step, so a new my_id needs no further call to show. total_ids is the last index,
// 17 for eighteen entries, not their count.
void show_bestiary::set_bestiary() {
  total_ids = last_id;
  // total_ids is already set here, so it is right even when the id is refused. A fractional id is
  // refused as well, and the old entry stays on view.
  if (my_id < 0 || my_id > last_id || !near(my_id, round_num(my_id))) return;
  const bestiary_entry& e = entries[static_cast<size_t>(round_num(my_id))];
  myName = e.name_text;
  myDesc = e.description;
  // Has to come before the scale is worked out, because the height used there is that of the
  // sprite chosen here.
  set_sprite(e.creature->sprite);
  // whole steps of scale keep the art's pixels square
  const double h = sprite_index ? sprite_index->height() : figure_height;
  // A 50 px sprite gives 180 / 50 = 3.6 and is drawn at 3; one of 200 px would floor to 0, so the
  // lower bound keeps it at 1.
  image_xscale = image_yscale = std::clamp(std::floor(figure_height / h), 1.0, 3.0);
}

// Both texts start at x 80 whatever the view's own x is; only their height follows y.
void show_bestiary::on_draw(canvas& c) {
  draw_self(c);
  text_style name;
  name.top = 0xfff07a;
  name.bottom = 0xf6a63f;
  name.shadow = true;
  name.line_gap = 8;  // two lines, clear of the description 48 px lower
  c.text(80, y + 80, myName, name);
  text_style desc;
  desc.top = 0xf4f1e6;
  desc.bottom = 0xc2c7d2;
  desc.shadow = true;
  desc.wrap = 376;          // inside the screen's panel, which ends 16 px short of the screen edge
  desc.line_gap = 25 - 16;  // lines 25 px apart in the 16 px main font
  c.text(80, y + 128, myDesc, desc);
}

void show_bestiary::describe(field_sink& out) const {
  out.number("my_id", my_id);
  out.number("total_ids", total_ids);
  out.text("myDesc", myDesc);
}

void show_menu_bestiary::on_create() {
  menu_screen::on_create();
  heading = "Bestiary";
  show_gems = false;
}

void btn_bestiary_last::on_create() {
  button::on_create();
  myName = "Next";
}

void btn_bestiary_last::on_tap() {
  g.audio.play("sfx_click");
  // With total_ids at 17, entry 16 leads to 17 and 17 leads back to 0.
  g.instances.for_each<show_bestiary>([](show_bestiary& v) { v.my_id = v.my_id < v.total_ids ? v.my_id + 1 : 0; });
}

void btn_bestiary_next::on_create() {
  button::on_create();
  myName = "Last";
}

void btn_bestiary_next::on_tap() {
  g.audio.play("sfx_click");
  // The same ring the other way: 17 leads to 16, and 0 leads to total_ids.
  g.instances.for_each<show_bestiary>([](show_bestiary& v) { v.my_id = v.my_id > 0 ? v.my_id - 1 : v.total_ids; });
}

}  // namespace tamsovar
