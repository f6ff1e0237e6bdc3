#include "battlefield/challenges.h"

#include <cmath>

#include "ui/effects.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/format.h"
#include "battle/context.h"
#include "state/save_file.h"

namespace tamsovar {

namespace {

// A row's position is its id, so the order must match challenge_id; the assertion below catches a
// missing row but not two swapped ones. Goals grow in a straight line: Mushroom Slayer asks for 20
// at level 0 and 20 + 5 x 3 = 35 at level 3.
constexpr challenge_row rows[] = {
    {"Mushroom Slayer", &store_record::goal_mushroomslayer, &store_record::lvl_mushroomslayer, 20, 5, "Slay ",
     " Mushkins"},
    {"Boss Slayer", &store_record::goal_bossslayer, &store_record::lvl_bossslayer, 1, 2, "Slay ", " Bosses"},
    {"Survivor", &store_record::goal_survivor, &store_record::lvl_survivor, 5, 10, "Survive ", " Stages"},
    {"Headshot King", &store_record::goal_headshotking, &store_record::lvl_headshotking, 15, 15, "Get ",
     " Critical Hits"},
    {"Bloodthirst", &store_record::goal_bloodthirst, &store_record::lvl_bloodthirst, 20, 10, "Lifesteal ", " times"},
    {"Healer", &store_record::goal_healer, &store_record::lvl_healer, 40, 10, "Regen ", " HP"},
    {"Shopaholic", &store_record::goal_shopaholic, &store_record::lvl_shopaholic, 5, 5, "Buy ", " Shop Items"},
    {"Learning", &store_record::goal_learning, &store_record::lvl_learning, 5, 5, "Level up ", " times"},
    {"Item Master", &store_record::goal_itemmaster, &store_record::lvl_itemmaster, 5, 10, "Use ", " Items"},
};
static_assert(std::size(rows) == challenge_count_total);

constexpr colour yellow = 0xfff07a, orange = 0xf6a63f, white = 0xf4f1e6, cyan = 0x9be8f7;
constexpr colour amber_name = 0x7a2400, amber_ink = 0x4a3410, amber_progress = 0x0c3f8a;

// The panels stand over the pause veil, which the stage controller draws in the late pass.
constexpr double panel_depth = -10100;
// The draw that picks a new challenge: ids 0 to 7 equally, 8 a little less often.
constexpr double draw_span = 8.99;

}  // namespace

std::span<const challenge_row> challenge_table() { return rows; }

const challenge_row* challenge_of(double id) {
  // Ids are kept as doubles. Rounding comes before the cast to int, which would otherwise cut a
  // value just under 3 down to 2; an id that is not close to a whole number is refused.
  const double i = round_num(id);
  if (!near(i, id) || i < 0 || i >= challenge_count_total) return nullptr;
  return &rows[static_cast<int>(i)];
}

double challenge_goal(const store_record& s, const challenge_row& r) {
  return r.goal_base + r.goal_step * (s.*r.level);
}

double challenge_reward(double level) { return 20 + level * level; }

std::string challenge_description(const store_record& s, const challenge_row& r) {
  return r.desc_head + number_text(round_num(challenge_goal(s, r))) + r.desc_tail;
}

bool challenge_active(const store_record& s, double id) {
  return near(s.challenge_a, id) || near(s.challenge_b, id) || near(s.challenge_c, id);
}

void challenge_count(store_record& s, double id, double amount) {
  const challenge_row* r = challenge_of(id);
  if (!r || !challenge_active(s, id)) return;
  // The goal is tested before the addition, so the full amount still goes in: at 19 of 20 a step
  // of 5 leaves 24, and further steps are dropped until a claim resets the counter.
  if (s.*r->counter < challenge_goal(s, *r)) s.*r->counter += amount;
}

void challenge_mushroom_slayer(store_record& s) { challenge_count(s, challenge_mushroom_slayer_id); }
void challenge_boss_slayer(store_record& s) { challenge_count(s, challenge_boss_slayer_id); }
void challenge_headshot_king(store_record& s) { challenge_count(s, challenge_headshot_king_id); }
void challenge_bloodthirst(store_record& s) { challenge_count(s, challenge_bloodthirst_id); }
void challenge_item_master(store_record& s) { challenge_count(s, challenge_item_master_id); }

void btn_challenge::on_create() {
  button::on_create();
  depth = panel_depth;
  image_xscale = panel_w / face_width();
  image_yscale = panel_h / face_height();
  set_face(button_face::wide);
  // The first refresh waits for a timer because create_challenge_panel sets my_slot only after the
  // panel is created; read here, slot_field would give slot 0 for each panel.
  alarm[1] = 1;
}

// Returns a reference into the store, so redraw writes the new id straight into the slot. Any
// my_slot other than 1 or 2 means challenge_a.
double& btn_challenge::slot_field() {
  if (near(my_slot, 1)) return store.challenge_b;
  if (near(my_slot, 2)) return store.challenge_c;
  return store.challenge_a;
}

bool btn_challenge::lit() const { return reached(myCur, myCap); }

void btn_challenge::on_step() {
  hud* h = g.instances.first<hud>();
  if (h && !truthy(h->game_paused)) {
    remove();
    return;
  }
  if (checking > 0) checking -= 1;
  button::on_step();
}

void btn_challenge::on_timer(int n) {
  if (n == 0) redraw();
  if (n == 1) refresh();
}

void btn_challenge::refresh() {
  my_id = slot_field();
  const challenge_row* r = challenge_of(my_id);
  if (!r) {
    // A slot holding no challenge (a damaged save) draws a real one.
    redraw();
    // The redraw starts timer 1, which calls refresh again with a valid id, so the lines below can
    // rely on a row.
    return;
  }
  myLevel = store.*r->level;
  myCap = challenge_goal(store, *r);
  myName = r->name;
  myDesc = challenge_description(store, *r);
  myReward = challenge_reward(myLevel);
  myCur = store.*r->counter;
  // Redraw does not save by itself; this is where a newly drawn id gets into the save.
  save_game(g);
}

void btn_challenge::redraw() {
  // Copied before the loop overwrites the slot, so the new id differs from the old one as well as
  // from the other two slots. At most three of the nine ids are held, which leaves at least six to
  // draw.
  const double held[] = {store.challenge_a, store.challenge_b, store.challenge_c};
  auto is_held = [&](double id) {
    for (double h : held)
      if (near(h, id)) return true;
    return false;
  };
  double& slot = slot_field();
  // Flooring a draw from this span gives 0 to 8, so the new id has a row in the table.
  do slot = std::floor(g.random(draw_span));
  while (is_held(slot));
  alarm[1] = 3;
}

void btn_challenge::on_tap() {
  // A claim waits for the next refresh: until then the panel still shows the claimed
  // challenge as reached, and a second tap would pay it twice.
  const bool pending = alarm[0] > 0 || alarm[1] > 0;
  if (!lit() || checking > 0 || pending) return;
  const challenge_row* r = challenge_of(my_id);
  if (!r) return;
  store.gems += myReward;
  store.gems_earned += myReward;
  g.note_gems("challenge", myReward);
  create<effect_challenge>(x, y)->depth = depth - 1;  // over the panel
  alarm[0] = 5;
  checking = 5;
  store.*r->counter = 0;
  store.*r->level += 1;
  store.challenges_completed += 1;
  save_game(g);
}

void btn_challenge::on_key_down(std::string_view key) {
  // Goes through timer 0 alone: the challenge is replaced without a reward, and its counter and
  // level stay as they are.
  if (truthy(store.devMode) && key == "Q") alarm[0] = 3;
}

// What the panel says, line by line: the name, the description and the progress.
std::string btn_challenge::label() const { return myName + "\n" + myDesc + "\n" + progress_text(); }

std::string btn_challenge::progress_text() const {
  return "Level " + calc_number(myLevel) + " - " + number_text(round_num(myCur)) + "/" +
         number_text(round_num(myCap));
}

void btn_challenge::on_draw_late(canvas& c) {
  draw_face(c);
  const double l = x - panel_w / 2 + 10, r = x + panel_w / 2 - 10, t = y - panel_h / 2;
  text_style st;
  st.font = font_id::small;
  st.v = valign::top;
  // On the light amber face the light inks fade into it: dark inks there, without a rim.
  const bool amber = near(face_frame(), 4);
  auto write = [&](double tx, double ty, const std::string& s, colour light, colour dark) {
    if (!amber) return draw_text_rim(c, tx, ty, s, light, st);
    text_style plain = st;
    plain.shadow = false;
    plain.top = plain.bottom = dark;
    c.text(tx, ty, s, plain);
  };
  // Two lines of the small type, clear of the top rim and above the lip: the name and the
  // progress (the longer texts apart), then the description and the reward.
  constexpr double line1 = 4, line2 = 16;
  write(l, t + line1, myName, yellow, amber_name);
  write(l, t + line2, myDesc, white, amber_ink);
  st.h = halign::right;
  // The gem stands at the right edge between the two lines; both texts end left of it.
  const sprite_asset* gem = g.assets.sprite("spr_icon_gem");
  const double gem_w = gem ? gem->width() : 0;
  if (gem) c.sprite(gem, 0, r - gem_w / 2, t + panel_h / 2 - 1);
  const double text_r = r - gem_w - 4;
  write(text_r, t + line1, progress_text(), cyan, amber_progress);
  write(text_r, t + line2, calc_number(myReward), white, amber_ink);
}

void show_challenge_heading::on_step() {
  if (!g.instances.exists<btn_challenge>()) remove();
}

// The heading over the three panels, just above the first.
void show_challenge_heading::on_draw_late(canvas& c) {
  // Looked up again on each draw, so the heading follows the panel and keeps no pointer to one
  // that may have been removed.
  const btn_challenge* first = nullptr;
  g.instances.for_each<btn_challenge>([&](btn_challenge& p) {
    if (near(p.my_slot, 0)) first = &p;
  });
  if (!first) return;
  const double t = first->y - btn_challenge::panel_h / 2;
  text_style hs;
  hs.font = font_id::main;
  hs.h = halign::center;
  hs.v = valign::bottom;
  // A panel's y is its centre: with y = 100 and a height of 32 the top edge is 84, the base 80,
  // the text's bottom 78 and the underline runs from 79 to 81.
  const double base = t - 4;
  draw_text_color2(c, first->x, base - 2, "Quick Challenges", yellow, orange, 1, c_black, c_black, 1, hs);
  const double half = c.text_width("Quick Challenges", hs) / 2;
  c.rect(first->x - half, base - 1, first->x + half, base + 1, orange);
}

void btn_challenge::describe(field_sink& out) const {
  button::describe(out);
  out.number("my_slot", my_slot);
  out.number("my_id", my_id);
  out.number("myCap", myCap);
  out.number("myCur", myCur);
  out.number("myLevel", myLevel);
  out.number("myReward", myReward);
  out.number("checking", checking);
}

btn_challenge* create_challenge_panel(game& g, int slot, double x, double y) {
  auto* p = g.create<btn_challenge>(x, y);
  p->my_slot = slot;
  // Only slot 0 brings the heading, so a set of three panels gets one. The position given here
  // does not affect the drawing, which goes by the panel.
  if (slot == 0) g.create<show_challenge_heading>(x, y)->depth = p->depth;
  return p;
}

}  // namespace tamsovar
