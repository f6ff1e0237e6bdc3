// Keeping a newcomer clear of the enemies already on the field: while another member of
// default_enemy overlaps the rectangle one sprite width left and right and one sprite height
// up and down of it, the newcomer moves right by four sprite widths. Enemies and the loot
// chest do this once, when they are created; nobody is kept apart after that.
#pragma once

#include <vector>

#include "platform/instance.h"

namespace tamsovar {

class game;

// Walks the newcomer clear. During a wave's spawn the wave generator's field does the
// walking (below); otherwise every enemy on the field is asked.
void keep_apart(instance& newcomer);

// A wave brings thousands of enemies in one frame, and most of them land in the crowd the
// earlier ones made: walking each past all the others one step at a time would take
// seconds. The field keeps, for every size of newcomer seen, the merged stretches of x at
// which such a newcomer would overlap someone, so a newcomer leaps over a crowded stretch in
// one go. It gives exactly the positions the plain walk gives.
class spacing_field {
 public:
  // Takes in every member of default_enemy now on the field.
  explicit spacing_field(game& g);
  // Walks the newcomer clear, then counts it as an obstacle for those after it.
  void place(instance& newcomer);

 private:
  struct box {
    double l, t, r, b;
  };
  struct stretch {
    double from, to;  // the open stretch (from, to) of x
  };
  struct shape {
    double w, h, y;
    // Disjoint, in order of x: a crowd merges into a few long stretches, so a sorted
    // vector stays short and folding a newcomer in mostly widens one in place.
    std::vector<stretch> blocked;
    size_t seen = 0;  // obstacles folded in so far
  };
  shape& shape_for(double w, double h, double y);
  void record(const instance& i);

  std::vector<box> boxes_;
  std::vector<shape> shapes_;
};

}  // namespace tamsovar
