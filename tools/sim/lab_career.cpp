// One player's career: a game on the headless backend, a bot that taps the game's own
// buttons as the policy says, and the checks that make every career a soak.
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "battlefield/chests.h"
#include "battlefield/events.h"
#include "feel/feel.h"
#include "ui/button.h"
#include "state/card_book.h"
#include "home/cards.h"
#include "home/guardians_screen.h"
#include "home/home_buttons.h"
#include "home/perm_upgrades.h"
#include "home/shop.h"
#include "lab.h"
#include "platform/dump.h"
#include "platform/game.h"
#include "platform/headless/headless.h"
#include "platform/house_ads.h"
#include "platform/numbers.h"
#include "progression/auto_perk.h"
#include "progression/battle_menu.h"
#include "progression/game_speed.h"
#include "progression/gold_upgrades.h"
#include "progression/levelup.h"
#include "progression/pause.h"
#include "progression/perks.h"
#include "progression/run_items.h"
#include "progression/run_toggles.h"
#include "rooms.h"
#include "run/hud.h"
#include "run/title.h"
#include "state/store.h"
#include "state/tuning.h"

namespace tamsovar::lab {

double expected_payout(double stage, double level, double kills) {
  if (stage <= 1) return 0;
  return (stage * tune.payout_per_stage + level * tune.payout_per_level +
          std::ceil(kills / tune.payout_kills_per_gem)) *
         (1 + std::floor(stage / 101));
}

namespace {

// "end chest (ad)" -> "gems_end_chest_ad"
std::string source_column(std::string_view source) {
  std::string out = "gems_";
  for (char c : source) {
    if (c >= 'a' && c <= 'z') out += c;
    else if (c == ' ' && out.back() != '_')
      out += '_';
  }
  return out;
}

// A text field, quoted when it holds a comma or a quote.
std::string csv_text(const std::string& t) {
  if (t.find_first_of(",\"\n") == std::string::npos) return t;
  std::string q = "\"";
  for (char c : t) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

}  // namespace

std::string csv_header() {
  std::string h =
      "player,seed,run,stage,level,kills,gold,gems,gems_total,purchases,home_purchases,frames,career_frames,"
      "next_perm_price,gems_held,cause";
  for (const char* s : gem_sources) h += "," + source_column(s);
  return h;
}

std::string csv_line(const run_row& r) {
  std::ostringstream o;
  o.precision(17);
  o << r.player << ',' << r.seed << ',' << r.run << ',' << r.stage << ',' << r.level << ',' << r.kills << ','
    << r.gold << ',' << r.gems << ',' << r.gems_total << ',' << r.purchases << ',' << r.home_purchases << ','
    << r.frames << ',' << r.career_frames << ',' << r.next_perm_price << ',' << r.gems_held << ','
    << csv_text(r.cause);
  for (double g : r.gems_by_source) o << ',' << g;
  return o.str();
}

std::string ledger_header() { return "player,seed,run,frame,where,what,currency,price"; }

std::string ledger_line(const run_row& r, const purchase& p) {
  std::ostringstream o;
  o.precision(17);
  o << r.player << ',' << r.seed << ',' << r.run << ',' << p.frame << ',' << (p.in_run ? "run" : "home") << ','
    << csv_text(p.what) << ',' << p.currency << ',' << p.price;
  return o.str();
}

std::vector<survival_point> survival(const std::vector<double>& reached, const std::vector<double>& played) {
  // events and censorings in time order; at a tie the event comes first
  struct at {
    double frames;
    bool event;
  };
  std::vector<at> times;
  for (size_t i = 0; i < reached.size() && i < played.size(); ++i)
    times.push_back(reached[i] >= 0 ? at{reached[i], true} : at{played[i], false});
  std::sort(times.begin(), times.end(), [](const at& a, const at& b) {
    return a.frames != b.frames ? a.frames < b.frames : a.event > b.event;
  });
  std::vector<survival_point> curve{{0, 0}};
  double still_out = 1;  // the share not there yet
  size_t at_risk = times.size();
  for (size_t i = 0; i < times.size();) {
    size_t j = i, events = 0;
    for (; j < times.size() && times[j].frames == times[i].frames; ++j) events += times[j].event;
    if (events > 0) {
      still_out *= 1 - static_cast<double>(events) / static_cast<double>(at_risk);
      curve.push_back({times[i].frames, 1 - still_out});
    }
    at_risk -= j - i;
    i = j;
  }
  return curve;
}

double survival_median(const std::vector<survival_point>& curve) {
  for (const auto& p : curve)
    if (p.share >= 0.5) return p.frames;
  return -1;
}

namespace {

// The cheapest permanent upgrade not yet at its cap; 0 when every one is.
double cheapest_perm(const store_record& s) {
  // Zero doubles as "nothing found yet" during the search. The price is read through a pointer to
  // a store member, so it is this player's current one.
  double best = 0;
  for (auto& u : perm_upgrades())
    if (!perm_capped(s, u) && (best == 0 || s.*u.cost < best)) best = s.*u.cost;
  return best;
}

// The bot: each frame it may put one finger down or lift it. Everything it does goes
// through the game's input, onto the boxes of the game's own buttons.
class bot {
 public:
  // Names are turned into table rows and perk ids once, here. A name that does not resolve would
  // put a null or a 0 in the lists, so the policy has to pass check_policy first.
  bot(game& g, const policy& p) : g_(g), p_(p) {
    if (p.buy.rfind("stat:", 0) == 0)
      for (auto& n : split(p.buy.substr(5), ',')) buy_first_.push_back(gold_upgrade_by_key(n));
    if (p.perks.rfind("prefer:", 0) == 0)
      for (auto& n : split(p.perks.substr(7), ',')) perk_order_.push_back(perk_id_by_key(n));
    // With "none" the errand list stays empty and home() goes straight on to the chest and the
    // next run.
    if (p.home != "none") errands_ = split(p.home, ',');
    if (p.start.rfind("wait:", 0) == 0) home_wait_ = std::stoi(p.start.substr(5));
  }

  // The input for the coming frame.
  std::vector<input_event> next() {
    std::vector<input_event> out;
    // Outside the battle gems and guardian keys go down only by a purchase.
    if (g_.room() != "rm_maingame" && (g_.store.gems < last_gems_ || g_.store.have_skullkeys < last_keys_))
      ++home_purchases, stuck_ = 0;
    // Updated in battle too, so that a balance changed during a run is not taken for a purchase on
    // the first frame back home.
    last_gems_ = g_.store.gems;
    last_keys_ = g_.store.have_skullkeys;
    if (g_.room() != room_) {
      room_ = g_.room();
      cooldown_ = 4;  // let the new room settle (buttons fade in, timers set up)
      entered_ = g_.frame_number();
      on_room();
    }
    // A held finger comes before everything else, so each press gets its release. A one-frame tap
    // in frame N goes down in N, up in N+1, rests for N+2 and N+3, and the next decision falls in
    // N+4.
    if (held_ > 0) {
      if (--held_ == 0) {
        out.push_back(finger(input_event::type::up));
        // A longer pause asked for by decide() is kept; it does not run down while the finger is
        // held, so it counts from the release.
        cooldown_ = std::max(cooldown_, 2);
      }
      return out;
    }
    if (cooldown_ > 0) {
      --cooldown_;
      return out;
    }
    decide();
    if (held_ > 0) out.push_back(finger(input_event::type::down));
    return out;
  }

  double home_purchases = 0;  // gem purchases since the last run began

 private:
  // Press and release use the point stored by press(), so a button that moves in between does not
  // turn the tap into a drag.
  input_event finger(input_event::type t) const {
    input_event e;
    e.kind = t;
    e.x = hx_, e.y = hy_;
    return e;
  }
  void press(double x, double y, int frames = 1) {
    hx_ = x, hy_ = y;
    held_ = frames;
  }
  // Takes null and instances without a box and reports false, so callers can pass the result of a
  // search straight in.
  bool tap(instance* i, int frames = 1) {
    double l, t, r, b;
    if (!i || !i->bbox(l, t, r, b)) return false;
    press((l + r) / 2, (t + b) / 2, frames);
    return true;
  }
  template <class K>
  bool tap_first() {
    return tap(g_.instances.first<K>());
  }

  void on_room() {
    // Coming back from an errand's screen leaves total_runs as it was, so the errand list goes on
    // where it stood; a finished run starts it over. As runs_seen_ begins at -1, the first visit
    // home counts as new as well.
    if (room_ == "rm_menu_home" && g_.store.total_runs > runs_seen_) {
      runs_seen_ = g_.store.total_runs;
      errand_ = 0;
      stuck_ = 0;
    }
  }

  void decide() {
    if (room_ == "rm_title" || room_ == "rm_story_intro") {
      press(240, 400);
      cooldown_ = 30;  // a story page turns 15 frames after the tap; a tap before restarts that
    } else if (room_ == "rm_maingame") {
      battle();
    } else if (room_ == "rm_menu_home") {
      home();
    } else if (room_ == "rm_menu_upgrades") {
      if (!perm_errand()) errand_done();
    } else if (room_ == "rm_menu_itemshop") {
      if (!shop_errand()) errand_done();
    } else if (room_ == "rm_menu_guardians") {
      guardian_menu_button* b = nullptr;
      g_.instances.for_each<guardian_menu_button>([&](guardian_menu_button& x) {
        if (!b && x.lit()) b = &x;
      });
      // With no lit button b is null, bought_tap refuses it and the errand ends.
      if (!bought_tap(b)) errand_done();
    } else if (room_ == "rm_menu_cards") {
      if (!cards_errand()) errand_done();
    } else if (room_ == "rm_open_card") {
      auto* done = g_.instances.first<btn_card_done>();
      if (done && done->lit()) tap(done);
    } else if (room_ == "rm_open_card_max") {
      tap_first<btn_card_done_max>();
    } else {
      tap_first<btn_home_menu>();  // the rating screen and anything else: back home
    }
  }

  // --- the battle ------------------------------------------------------------------

  void battle() {
    hud* h = g_.instances.first<hud>();
    if (!h) return;
    store_record& s = g_.store;
    if (truthy(h->game_over)) {
      auto* chest = g_.instances.first<chest_endgame>();
      if (p_.ads == "always" && chest && chest->visible && chest->id != end_chest_tried_) {
        end_chest_tried_ = chest->id;
        tap(chest);
      } else {
        tap_first<btn_home>();
      }
      return;
    }
    if (g_.instances.exists<show_levelup>() || g_.instances.exists<btn_lvl_upgrade>()) return levelup();
    if (auto* c = g_.instances.first<btn_event_continue>()) return (void)tap(c);
    if (auto* yes = g_.instances.first<btn_event_yes>()) {
      // the Auto Event toggle answers; only a dialog that waits long is answered by hand
      if (g_.frame_number() - event_seen_ > 200 && event_seen_ != 0) {
        event_seen_ = 0;
        if (p_.events == "accept") tap(yes);
        else
          tap_first<btn_event_no>();
      } else if (event_seen_ == 0) {
        event_seen_ = g_.frame_number();
      }
      return;
    }
    if (toggles(*h)) return;
    if (truthy(h->game_paused)) return;
    if (p_.speed == "max" && below(s.game_speed, s.max_gamespeed)) return (void)tap_first_held<btn_gamespeed>(32);
    if (p_.ads == "always")
      if (auto* c = g_.instances.first<chest_coins>()) return (void)tap(c);
    if (p_.items == "auto" && items(*h)) return;
    if (p_.buy == "none" || p_.buy == "auto") return;
    if (h->menu_tab != 0) return (void)tap(g_.instances.first(tab_button::btn_upgrades));
    gold_upgrade* pick = nullptr;
    for (auto* want : buy_first_) {
      g_.instances.for_each<gold_upgrade>([&](gold_upgrade& b) {
        if (!pick && b.info == want && b.lit()) pick = &b;
      });
      if (pick) break;
    }
    if (!pick)
      g_.instances.for_each<gold_upgrade>([&](gold_upgrade& b) {
        if (b.lit() && (!pick || b.price() < pick->price())) pick = &b;
      });
    tap(pick);
  }

  template <class K>
  bool tap_first_held(int frames) {
    return tap(g_.instances.first<K>(), frames);
  }

  // Sets the run's toggles through the pause menu; true while it is busy with that.
  bool toggles(hud& h) {
    // One step is taken per decision: open the pause menu, tap one toggle that differs, look
    // again, and finally resume. A toggle is tapped again until its stored value matches the
    // policy, so one with more than two settings is stepped through.
    const store_record& s = g_.store;
    const double event_want = p_.events == "accept" ? 1 : 2;
    const bool up = truthy(s.auto_upgrade) != (p_.buy == "auto");
    const bool perk = truthy(s.auto_perk) != (p_.perks == "auto");
    const bool guard = truthy(s.auto_guardian) != (p_.guardians == "auto");
    const bool event = !near(s.auto_event, event_want);
    auto* resume = g_.instances.first<btn_resume>();
    if (!up && !perk && !guard && !event) {
      // Everything matches, so a pause menu still open is closed; reporting true keeps battle()
      // from tapping anything else in the same decision.
      if (resume) tap(resume);
      return resume != nullptr;
    }
    if (!resume) {
      if (truthy(h.game_paused)) return false;  // paused by something else
      return tap_first<btn_pause>();
    }
    if (up) return tap_first<btn_autoupgrade>();
    if (perk) return tap_first<btn_autoperk>();
    if (guard) return tap_first<btn_autoguardian>();
    return tap_first<btn_autoevent>();
  }

  void levelup() {
    if (p_.perks == "auto") return;  // the top card takes itself
    btn_lvl_upgrade* pick = nullptr;
    // A perk's rank is its place in the policy's list, and anything unlisted gets the list's size:
    // with three preferred perks the ranks are 0, 1 and 2, and 3 for the rest. Under "top" the
    // list is empty, so all cards tie at 0 and the smallest y wins.
    size_t rank = perk_order_.size();
    bool ready = false;
    g_.instances.for_each<btn_lvl_upgrade>([&](btn_lvl_upgrade& b) {
      // Cards still fading in or without a header are passed over, and no tap is made until at
      // least one is ready.
      if (!reached(b.image_alpha, 1) || b.myHeader.empty()) return;
      ready = true;
      const size_t r = std::find(perk_order_.begin(), perk_order_.end(), b.my_id) - perk_order_.begin();
      if (!pick || r < rank || (r == rank && b.y < pick->y)) pick = &b, rank = r;
    });
    if (ready) {
      tap(pick);
      cooldown_ = 3;
    }
  }

  // Heals below 40% health, everything else once at the start of each boss stage.
  bool items(hud& h) {
    const store_record& s = g_.store;
    // With 100 maximum health this is true at 39 and false at 40. A potion of either kind must be
    // in stock, or the bot would open the items tab for nothing.
    const bool low = s.hp < 0.4 * s.maxhp && (s.have_potion >= 1 || s.have_mega_potion >= 1);
    const bool boss = near(std::fmod(s.current_stage, 10), 0) && boss_items_stage_ != s.current_stage &&
                      g_.instances.exists<default_enemy>();
    if (!low && !boss) return false;
    if (h.menu_tab != 2) return tap(g_.instances.first(tab_button::btn_items));
    item_button* use = nullptr;
    g_.instances.for_each<item_button>([&](item_button& b) {
      if (use || !b.usable()) return;
      const bool heal = b.info->heals;
      if ((low && heal) || (boss && !heal && b.info->kind != &item_button::btn_item_all)) use = &b;
    });
    // Items go one per decision, so the boss stage is marked as served once no suitable one is
    // left. Marking it at the first use would leave the others unspent.
    if (!use) {
      if (boss) boss_items_stage_ = s.current_stage;
      return tap(g_.instances.first(tab_button::btn_upgrades));
    }
    return tap(use);
  }

  // --- home ------------------------------------------------------------------------

  void home() {
    if (errand_ < errands_.size()) {
      const std::string& e = errands_[errand_];
      const kind_info* nav = e.rfind("perm", 0) == 0   ? &nav_button::btn_perm_upgrades
                             : e.rfind("shop", 0) == 0 ? &nav_button::btn_perm_items
                             : e == "guardians"        ? &nav_button::btn_guardians_menu
                                                       : &nav_button::btn_cards;
      if (!tap(g_.instances.first(*nav))) ++errand_;
      return;
    }
    if (p_.ads == "always")
      if (auto* c = g_.instances.first<chest_gems>(); c && c->id != gem_chest_tried_) {
        gem_chest_tried_ = c->id;
        return (void)tap(c);
      }
    if (g_.frame_number() < entered_ + static_cast<uint64_t>(home_wait_) + 6) return;
    tap_first<btn_start_run>();
  }

  void errand_done() {
    ++errand_;
    stuck_ = 0;
    tap_first<btn_home_menu>();
  }

  // Counts a purchase when the gems went down since the last tap; gives up on a button that
  // takes taps and sells nothing.
  bool bought_tap(instance* b) {
    // next() sets stuck_ back to 0 when gems or keys drop, so this limits taps in a row without a
    // purchase: the twentieth still goes out and the next is refused. False tells the caller that
    // the errand is over.
    if (!b || ++stuck_ > 20) return false;
    return tap(b);
  }

  bool perm_errand() {
    const std::string& e = errands_[errand_];
    // "perm:" is five characters long, so plain "perm" leaves first null and the cheapest lit
    // button is taken.
    const perm_upgrade* first = e.size() > 5 ? perm_upgrade_by_key(e.substr(5)) : nullptr;
    btn_perm_upgrade *pick = nullptr, *want = nullptr;
    g_.instances.for_each<btn_perm_upgrade>([&](btn_perm_upgrade& b) {
      if (!b.lit()) return;
      if (b.row == first) want = &b;
      if (!pick || g_.store.*b.row->cost < g_.store.*pick->row->cost) pick = &b;
    });
    // one stat first: the gems are saved for it until it stands at its cap
    if (first && !perm_capped(g_.store, *first)) pick = want;
    return bought_tap(pick);
  }

  bool shop_errand() {
    const auto parts = split(errands_[errand_], ':');
    const shop_item* item = shop_item_by_key(parts[1]);
    // "shop:potion:5" splits into three parts; with 4 in stock one more is bought, and at 5 the
    // errand ends. The parts are used unchecked, relying on check_home having accepted the errand.
    if (g_.store.*item->stock >= std::stod(parts[2])) return false;
    btn_shop_item* b = nullptr;
    g_.instances.for_each<btn_shop_item>([&](btn_shop_item& x) {
      if (x.row == item && x.lit()) b = &x;
    });
    return bought_tap(b);
  }

  // Buys a card while the gems cover one, then equips what is owned and not equipped, and
  // merges copies into levels.
  bool cards_errand() {
    store_record& s = g_.store;
    // At most five cards are bought in a row before a turn of equipping and merging; the counter
    // then restarts, so buying can go on afterwards.
    if (auto* buy = g_.instances.first<btn_card_buy>(); buy && buy->lit() && buy_cards_ < 5) {
      ++buy_cards_;
      return bought_tap(buy);
    }
    buy_cards_ = 0;
    auto* screen = g_.instances.first<show_menu_cards>();
    if (!screen) return false;
    for (auto& c : card_table()) {
      const bool equip = can_equip_card(s, c.id), upgrade = can_upgrade_card(s, c.id);
      if (!equip && !upgrade) continue;
      // The equip and merge buttons carry no card id here, so the card is made the selected one
      // first and the button is tapped in a later decision.
      if (!near(screen->card_selected, c.id)) {
        card_slot* cell = nullptr;
        g_.instances.for_each<card_slot>([&](card_slot& x) {
          if (near(x.my_id, c.id)) cell = &x;
        });
        // Selecting spends no gems either, so these taps raise the same stuck_ counter, with a
        // limit of 40 in place of 20.
        if (!cell || ++stuck_ > 40) return false;
        cooldown_ = 6;  // the selection lands four frames after the release
        return tap(cell);
      }
      if (equip) return bought_tap(g_.instances.first<btn_card_equip>());
      return bought_tap(g_.instances.first<btn_card_upgrade>());
    }
    return false;
  }

  game& g_;
  const policy& p_;
  std::vector<const gold_upgrade_info*> buy_first_;
  std::vector<double> perk_order_;
  std::vector<std::string> errands_;
  size_t errand_ = 0;
  int home_wait_ = 0;
  std::string room_;
  uint64_t entered_ = 0, event_seen_ = 0;
  int held_ = 0, cooldown_ = 0, stuck_ = 0, buy_cards_ = 0;
  double hx_ = 0, hy_ = 0, last_gems_ = 0, last_keys_ = 0, runs_seen_ = -1;
  double boss_items_stage_ = -1;
  // Chests are remembered by their serial: a later chest may take a freed one's memory.
  uint64_t end_chest_tried_ = 0, gem_chest_tried_ = 0;
};

// Hears the game's own account of the career: gems by source, purchases, hurts.
class listener : public play_observer {
 public:
  explicit listener(const game& g) : g_(g) {}
  void gems_in(std::string_view source, double gems) override {
    size_t i = 0;
    while (i + 1 < gem_source_count && source != gem_sources[i]) ++i;
    // codes and link bonuses are gifts outside gems_earned; they stay out of income
    if (source == "code" || source == "link bonus") return;
    by_source[i] += gems;
  }
  void bought(std::string_view what, std::string_view currency, double price) override {
    ledger.push_back(
        {static_cast<double>(g_.frame_number()), in_run, std::string(what), std::string(currency), price});
  }
  void knight_hurt(std::string_view by) override { last_hurt = by; }

  bool in_run = false;
  std::array<double, gem_source_count> by_source{};
  std::vector<purchase> ledger;
  std::string last_hurt;

 private:
  const game& g_;
};

}  // namespace

void play_career(const asset_store& assets, const policy& p, int player, const career_options& o,
                 const std::function<void(const run_row&)>& on_row, const std::atomic<bool>& stop) {
  std::filesystem::create_directories(o.save_dir);
  std::filesystem::remove(o.save_dir / "savegame.ini");  // a fresh career, unless it starts from a save
  if (!o.from_save.empty())
    std::filesystem::copy_file(o.from_save, o.save_dir / "savegame.ini",
                               std::filesystem::copy_options::overwrite_existing);
  headless_platform platform;
  house_ads ads(p.ads == "always" ? ads_mode::instant : ads_mode::none, &assets);
  platform_services services = platform.services();
  services.ads = &ads;
  auto g = std::make_unique<game>(assets, services, o.save_dir);
  g->start_seed = o.seed;
  g->screen.enabled = false;
  g->storage.writer().sync = false;        // a throwaway career need not survive a power cut
  g->storage.writer().set_threaded(true);  // as the game saves: off the frame's thread
  listener ears(*g);
  g->observer = &ears;
  install_game(*g);
  if (o.feel) install_feel(*g);
  g->start(first_room);
  bot b(*g, p);
  store_record& s = g->store;
  // The extra level is bought the frame the title has read the save, before anything else.
  bool bought_first = o.buy_first.empty();
  auto buy_first = [&] {
    const title* t = g->instances.first<title>();
    if (bought_first || !t || t->fade <= 0) return;
    bought_first = true;
    const perm_upgrade* u = perm_upgrade_by_key(o.buy_first);
    const double price = u ? s.*u->cost : 0;
    if (!u || !buy_perm_upgrade(s, *u))
      throw inconsistency("player " + std::to_string(player) + ": cannot buy one more level of " + o.buy_first +
                          (!u ? ""
                           : perm_capped(s, *u)
                               ? ": it stands at its cap"
                               : " (" + number_text(price) + " gems) with " + number_text(s.gems) + " gems"));
    ears.bought(u->kind->name, "gems", price);
  };

  auto fail = [&](const std::string& what) {
    std::string msg = "player " + std::to_string(player) + " (seed " + std::to_string(o.seed) + "), frame " +
                      std::to_string(g->frame_number()) + ", stage " + number_text(s.current_stage) + ": " + what;
    if (!o.fault_dump.empty()) {
      std::ofstream out(o.fault_dump);
      write_dump(*g, out);
      msg += " (state in " + o.fault_dump.string() + ")";
    }
    throw inconsistency(msg);
  };

  int run = 0;
  bool in_run = false, pending = false;
  run_row row;
  uint64_t run_start = 0, idle_since = 0;
  // income is counted from one recorded run to the next, so gems earned at home count too
  double gems_at_start = -1, gold_at_start = 0, upgrades_at_start = 0;
  while ((run < o.runs || pending) && !stop.load(std::memory_order_relaxed)) {
    const auto input = b.next();
    const double gems_before = s.gems, earned_before = s.gems_earned;
    const double kills_before = s.enemies_killed_run, level_before = s.level;
    hud* before = g->instances.first<hud>();
    const bool over_before = before && truthy(before->game_over);
    g->screen.enabled = o.draw_every > 0 && g->frame_number() % static_cast<uint64_t>(o.draw_every) == 0;
    g->frame(input);
    buy_first();
    if (o.on_frame) o.on_frame(*g);
    if (platform.audio.played.size() > 256) platform.audio.played.clear();  // nobody listens

    for (const auto& f : store_fields())
      if (f.number && !std::isfinite(s.*f.number)) fail("store." + std::string(f.name) + " is not a number");

    hud* h = g->instances.first<hud>();
    if (o.trace_every > 0 && g->frame_number() % static_cast<uint64_t>(o.trace_every) == 0)
      std::fprintf(stderr, "player %d frame %llu room %s stage %s hp %s/%s gold %s gems %s paused %s over %s\n",
                   player, static_cast<unsigned long long>(g->frame_number()), g->room().c_str(),
                   number_text(s.current_stage).c_str(), number_text(s.hp).c_str(), number_text(s.maxhp).c_str(),
                   number_text(s.gold).c_str(), number_text(s.gems).c_str(),
                   h ? number_text(h->game_paused).c_str() : "-", h ? number_text(h->game_over).c_str() : "-");
    if (!in_run && h && !truthy(h->game_over)) {
      in_run = ears.in_run = true;
      ears.last_hurt.clear();
      if (gems_at_start < 0) {  // the career's first run: what came before it is the save's
        gems_at_start = s.gems_earned;
        ears.by_source = {};  // the ledger keeps a purchase made before it (--buy-first)
      }
      run_start = g->frame_number();
      gold_at_start = s.gold_earned;
      upgrades_at_start = s.total_upgrades;
      row = {};
      row.home_purchases = b.home_purchases;
      b.home_purchases = 0;
    }
    if (in_run && static_cast<long long>(g->frame_number() - run_start) > o.max_run_frames)
      fail("the run has not ended after " + std::to_string(o.max_run_frames) + " frames");
    if (in_run) idle_since = g->frame_number();
    else if (static_cast<long long>(g->frame_number() - idle_since) > o.max_idle_frames)
      fail("the bot has been out of a run for " + std::to_string(o.max_idle_frames) + " frames, now in " + g->room());
    if (in_run && h && truthy(h->game_over) && !over_before) {
      // The payout counts the kills as they stood when the run ended; an enemy felled
      // earlier in the frame may still count itself later in it, after the payout.
      double want = expected_payout(s.current_stage, s.level, s.enemies_killed_run);
      for (double k = kills_before; k <= s.enemies_killed_run; ++k)
        for (double l : {level_before, s.level})
          if (s.gems_earned_run == expected_payout(s.current_stage, l, k)) want = s.gems_earned_run;
      if (s.gems_earned_run != want)
        fail("the run paid " + number_text(s.gems_earned_run) + " gems, the formula gives " + number_text(want) +
             " (stage " + number_text(s.current_stage) + ", level " + number_text(s.level) + ", " +
             number_text(s.enemies_killed_run) + " kills)");
      if (s.gems - gems_before != s.gems_earned - earned_before || s.gems - gems_before < want)
        fail("the game over added " + number_text(s.gems - gems_before) + " gems to the balance and " +
             number_text(s.gems_earned - earned_before) + " to the total, for a payout of " + number_text(want));
      in_run = ears.in_run = false;
      row.player = player;
      row.seed = o.seed;
      row.run = ++run;
      row.stage = s.current_stage;
      row.level = s.level;
      row.kills = s.enemies_killed_run;
      row.gold = s.gold_earned - gold_at_start;
      row.gems = s.gems_earned_run;
      row.purchases = s.total_upgrades - upgrades_at_start;
      row.frames = static_cast<double>(g->frame_number() - run_start);
      row.career_frames = static_cast<double>(g->frame_number());
      row.cause = ears.last_hurt.empty() ? "unknown" : ears.last_hurt;
      // the run is recorded once the player is home: the end chest may still pay
      pending = true;
    }
    if (pending && g->room() == "rm_menu_home") {
      pending = false;
      row.gems_total = s.gems_earned - gems_at_start;
      gems_at_start = s.gems_earned;
      row.gems_by_source = ears.by_source;
      double named = 0;
      for (double v : ears.by_source) named += v;
      row.gems_by_source[gem_source_count - 1] += row.gems_total - named;
      ears.by_source = {};
      row.ledger = std::move(ears.ledger);
      ears.ledger.clear();
      row.next_perm_price = cheapest_perm(s);
      row.gems_held = s.gems;
      on_row(row);
    }
  }
}

}  // namespace tamsovar::lab
