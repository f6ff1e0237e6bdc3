// world::nearest over a kind whose instances sit in several lists (a table of kinds): the
// lists are walked one after another, yet the answer is the nearest, and of equals the one
// made first, as one walk in creation order would find.
#include <gtest/gtest.h>

#include "test_support.h"

namespace tamsovar {
namespace {

class marker : public instance {
  TAMSOVAR_KIND(marker, instance)
};

TEST(nearest, of_equal_distances_in_two_lists_the_first_made_wins) {
  static const kind_info rows[] = {{"marker_a", &marker::kind_def}, {"marker_b", &marker::kind_def}};
  testing::test_game t;
  t->add_room("rm_nearest", [](game&) {});
  t->start("rm_nearest");
  auto& w = t->instances;
  auto* gone = w.create_as<marker>(rows[0], 0, 0);  // row a's list is walked first
  auto* early = w.create_as<marker>(rows[1], 30, 40);
  auto* late = w.create_as<marker>(rows[0], -50, 0);  // as far, made later, met first
  gone->remove();
  EXPECT_EQ(w.nearest<marker>(0, 0), early);
  auto* nearer = w.create_as<marker>(rows[0], 0, -49.5);
  EXPECT_EQ(w.nearest<marker>(0, 0), nearer);
  nearer->remove();
  early->remove();
  EXPECT_EQ(w.nearest<marker>(0, 0), late);
  late->remove();
  EXPECT_EQ(w.nearest<marker>(0, 0), nullptr);
}

}  // namespace
}  // namespace tamsovar
