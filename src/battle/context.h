// What every battle-room object asks of the stage controller and the Knight: their fields,
// the two things the stage controller is asked to do, and how far the world scrolls. The run
// folder plays them (run/hud.h, run/player.h); everyone else reaches them through this file,
// found by kind as ever (`g.instances.first<hud>()`).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/game.h"
#include "platform/instance.h"
#include "platform/numbers.h"
#include "state/store.h"

namespace tamsovar {

namespace detail {
// Counted by ~hud; read through huds_destroyed() below.
inline std::atomic<uint64_t> huds_destroyed{0};
}  // namespace detail

// A field of the stage controller that answers are kept from (how far the world scrolls):
// it reads as a plain number, and every write that changes it (by a bit) gives its
// controller's revision on, so an answer taken at a revision stays good while the revision
// stands. The Knight sets the speed every frame; setting the same number again keeps it.
class hud_field {
 public:
  hud_field(uint64_t& revision, double v) : v_(v), revision_(&revision) {}
  hud_field(const hud_field&) = delete;
  hud_field& operator=(double v) {
    if (bits_of(v) != bits_of(v_)) ++*revision_;
    v_ = v;
    return *this;
  }
  hud_field& operator=(const hud_field& o) { return *this = o.v_; }
  operator double() const { return v_; }

 private:
  double v_;
  uint64_t* revision_;
};

// The stage controller: one per stage in the battle room, holding the run-wide flags every
// battle-room object reads.
class hud : public instance {
  TAMSOVAR_KIND(hud, instance)

 private:
  uint64_t revision_ = 0;

 public:
  ~hud() override { detail::huds_destroyed.fetch_add(1, std::memory_order_relaxed); }
  // Changes with every change to the fields that decide the world's scroll (the three below).
  uint64_t revision() const { return revision_; }
  hud_field game_paused{revision_, 0};    // 1 freezes the battle (pause menu, level-up, random events)
  hud_field game_over{revision_, 0};      // 1 once the run has ended
  hud_field current_speed{revision_, 2};  // world scroll before the game-speed factor: 2 running, 0 fighting
  double stage_complete = 0;              // set by the wave generator when the wave is gone
  double show_fade = 1;                   // black over the battlefield; falls at start, rises at the end
  double show_stage = 3;                  // area banner opacity (above 1 draws fully opaque)
  double menu_tab = 0;                    // in-run menu tab: 0 upgrades, 2 items, 3 guardians
  double throw_axe = 180;                 // frames to the next axe of the axes card
  double luck_boost = 0;                  // 7 while a Lucky Clover runs
  double tmp_crit_boost = 0;              // Focus Pill boost at the Knight's latest hit
  double tmp_lifesteal_boost = 0;         // Vampire Fang boost at the Knight's latest hit
  double endMessage = 0;                  // which farewell line the game-over panel shows
  double banner_gap = 0;                  // centres the area name on its banner

  void describe(field_sink& out) const override;

  // Ends the run: pays the gems and puts up the game-over panel.
  virtual void set_gameover() = 0;
  // Opens the level-up screen when the experience has reached the next level.
  virtual void check_lvl_up() = 0;
};

// The Knight: his health and stats live in the store; these are his own.
class player : public instance {
  TAMSOVAR_KIND(player, instance)
 public:
  std::string mode = "run";       // "run", "battle" (standing at an enemy), "attack" (swinging)
  double attack_buffer = 0;       // grows every frame; a swing needs store.attack_buffer_cap
  double attack_range = 70;       // reach at which he stops; enemies use it too
  double hit_check = 0;           // 1 once this swing has hit; a swing hits one enemy
  double damaged = 0;             // hurt window in frames, set by enemy attacks
  double tmp_guardian_boost = 0;  // extra guardian charge per tick (Lamp Oil)

  void describe(field_sink& out) const override;

  // His body box, relative to his feet.
  static constexpr double body_l = -10, body_t = -48, body_r = 10, body_b = 0;
  // Where the sword reaches during a swing, relative to his feet: past the stop distance,
  // and up to the fliers.
  static constexpr double sword_l = -10, sword_t = -110, sword_r = 84, sword_b = 0;
};

// The count of stage controllers destroyed so far, in any game of the process. A controller
// found at one count is still the first live one while the count stands and it is not
// removed: it is then alive where it was, and any controller made later comes after it. The
// answers kept from a controller (the scenery's scroll, the tabs' light) hold by this.
inline uint64_t huds_destroyed() { return detail::huds_destroyed.load(std::memory_order_relaxed); }
inline bool still_first_hud(const hud* h, uint64_t destroyed_then) {
  return destroyed_then == huds_destroyed() && !h->removed;
}

// How far a battle object at `parallax` moves left this frame: the stage controller's
// scroll times the game speed, and nothing while the run is paused, over or fighting.
inline double world_scroll(const hud* h, game& g, double parallax) {
  if (!h || truthy(h->game_over) || truthy(h->game_paused) || !(h->current_speed > 0)) return 0;
  return h->current_speed * parallax * g.store.game_speed;
}
inline double world_scroll(game& g, double parallax) {
  return world_scroll(g.instances.first<hud>(), g, parallax);
}

// The scenery asks world_scroll in every step of every piece, and the answer seldom changes:
// each piece holds its parallax here, with the stage controller it found and the scroll it
// last worked out, and works them out again only when something they are made of may have
// changed. The kept scroll is the answer while
// - no stage controller has been destroyed since it was taken and the one it was taken from
//   is not removed: that one is then still alive where it was, and still the first live one
//   (any controller made later comes after it);
// - that controller's revision stands: its pause, game-over and speed fields are unchanged;
// - the game speed has the same bits, and the parallax has not been set since.
// Then every operand of the product is what it was, so the product is too, to the last bit.
// With no controller nothing is kept: one may be made at any time.
class scroll_link {
 public:
  explicit scroll_link(double parallax) : parallax_(parallax) {}
  double parallax() const { return parallax_; }
  void set_parallax(double p) {
    parallax_ = p;
    at_ = none;
  }
  // Whether the kept scroll is the answer for the piece `i` now: world_scroll(i.g, parallax()),
  // exactly. When it is not, work_out() gives the answer.
  bool holds(const instance& i) const {
    return still_first_hud(h_, at_) && h_->revision() == revision_ && bits_of(i.store.game_speed) == speed_;
  }
  double kept() const { return scroll_; }
  // Works the scroll out afresh for a piece of the game `g`, and keeps it.
  double work_out(game& g);
  // Whether the run is paused or over, while the kept scroll holds (never, with no controller).
  bool frozen() const { return frozen_; }

 private:
  static constexpr uint64_t none = ~uint64_t{0};  // no count of destroyed controllers reaches it
  double parallax_;
  const hud* h_ = nullptr;
  uint64_t at_ = none;  // the count of destroyed controllers the kept answer holds at
  uint64_t revision_ = 0, speed_ = 0;
  double scroll_ = 0;
  bool frozen_ = false;
};

}  // namespace tamsovar
