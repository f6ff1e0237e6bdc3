/*
 * Checks typed text against a fixed table of one-time codes and pays the matching row in gems or
 * items. The button sends a text request and keeps its id until on_async() gets the reply, then
 * hands the text to redeem_bonus_code(), which tests the flag, pays, shows the banner and saves in
 * one call. Rows hold member pointers into the store, so what has been redeemed lives in the save
 * record and the table stays constant.
 */
#include "home/codes.h"

#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/popups.h"
#include "state/save_file.h"

namespace tamsovar {

namespace {
using s = store_record;

// clang-format off
const bonus_code table[] = {
    {"mossel",       &s::code_mossel,       nullptr,              200, {}},
    {"brisk",        &s::code_brisk,        &s::have_chicken,     10,  "Chicken"},
    {"tamer",        &s::code_tamer,        &s::have_clover,      10,  "Lucky Clovers"},
    {"glint",        &s::code_glint,        &s::have_focuspill,   10,  "Focus Pills"},
    {"harborlight",  &s::code_harborlight,  &s::have_mega_potion, 10,  "Mega Potions"},
    {"moonwater",    &s::code_moonwater,    nullptr,              300, {}},
    {"crane",        &s::code_crane,        nullptr,              0,   {}},
    {"pebbles",      &s::code_pebbles,      &s::have_vampirefang, 10,  "Vampire Fangs"},
    {"rustle",       &s::code_rustle,       &s::have_lure,        10,  "Monster Lures"},
    {"viper",        &s::code_viper,        nullptr,              100, {}},
    {"ploughmeadow", &s::code_ploughmeadow, nullptr,              250, {}},
    {"kelp",         &s::code_kelp,         &s::have_lampoil,     10,  "Lamp Oil"},
    {"sorrel",       &s::code_sorrel,       nullptr,              250, {}},
    {"mulch",        &s::code_mulch,        nullptr,              250, {}},
    {"brambles",     &s::code_brambles,     &s::have_salve,       10,  "Healing Salve"},
    {"copperkettle", &s::code_copperkettle, nullptr,              250, {}},
    {"gondola",      &s::code_gondola,      nullptr,              300, {}},
    {"plume",        &s::code_plume,        nullptr,              250, {}},
    {"saltmarsh",    &s::code_saltmarsh,    nullptr,              500, {}},
    {"thistledown",  &s::code_thistledown,  nullptr,              250, {}},
    {"marrow",       &s::code_marrow,       &s::have_potion,      10,  "Potions"},
};
// clang-format on
}  // namespace

double random_code_gems(double draw) { return std::max(1.0, std::ceil(draw)); }

std::span<const bonus_code> bonus_codes() { return table; }

// The result points into the static table, so it stays valid and is not the caller's to free.
const bonus_code* find_bonus_code(std::string_view text) {
  for (const bonus_code& c : table)
    if (c.code == text) return &c;
  return nullptr;
}

std::string bonus_code_banner(const bonus_code& c, double amount) {
  // The stock pointer picks the wording: 10 of an item gives "+10 Potions!" and 200 gems give
  // "Rewarded 200 Gems!".
  if (c.stock) return "+" + number_text(amount) + " " + std::string(c.item_words) + "!";
  return "Rewarded " + number_text(amount) + " Gems!";
}

double redeem_bonus_code(game& g, std::string_view text) {
  const bonus_code* c = find_bonus_code(text);
  // An unknown text and a code already used both return 0, so the caller cannot tell them apart.
  if (!c || truthy(g.store.*c->flag)) return 0;
  const double amount = c->amount > 0 ? c->amount : random_code_gems(g.random(999));
  // Set before the reward is added, and both before the single save below, so the file holds the
  // two together.
  g.store.*c->flag = 1;
  // gems from codes are a gift, not play: gems_earned does not count them
  if (c->stock) {
    g.store.*c->stock += amount;
  } else {
    g.store.gems += amount;
    g.note_gems("code", amount);
  }
  g.create<show_reward>(0, 0)->myReward = bonus_code_banner(*c, amount);
  save_game(g);
  return amount;
}

void btn_code::on_create() {
  button::on_create();
  myName = "Enter Code";
}

void btn_code::on_tap() {
  g.audio.play("sfx_click");
  code = g.text_input.request("Enter bonus code.", "");
}

void btn_code::on_async(const async_event& e) {
  // With no request pending code is 0, which the middle test refuses even if a reply carried id 0.
  if (e.kind != async_event::type::text_reply || code == 0 || e.id != code) return;
  code = 0;  // answered: a second reply with this id is not taken
  // A cancelled, empty or overlong reply leaves myResult and reward as they were.
  if (!e.ok || e.text.empty() || e.text.size() > max_code_text) return;
  myResult = e.text;
  if (const double paid = redeem_bonus_code(g, myResult); paid > 0) reward = paid;
}

void btn_code::describe(field_sink& out) const {
  button::describe(out);
  out.number("code", code);
  out.text("myResult", myResult);
  out.number("reward", reward);
}

}  // namespace tamsovar
