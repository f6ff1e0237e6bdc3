// The compact count and duration texts, row by row as the players see them.
#include "ui/format.h"

#include <gtest/gtest.h>

namespace tamsovar {
namespace {

struct text_case {
  double value;
  const char* shown;
};

TEST(format, calc_number_rows) {
  const text_case cases[] = {
      {7, "7"},
      {24.5, "24.50"},
      {150.4, "150"},
      {1000, "1K"},
      {1200, "1.20K"},
      {1500, "1.50K"},
      {18000, "18.0K"},
      {99999, "100.0K"},
      {100000, "100K"},
      {999999, "1000K"},
      {1000000, "1M"},
      {4210752, "4.21M"},
      {12632256, "12.6M"},
      {100000000, "100.0M"},
      {250000000, "250M"},
      {1000000000, "1G"},
      {10000000000, "10.0G"},
      {99999999999, "100.0G"},
      {100000000000, "100.0G"},
      {250000000000, "250G"},
      {24.37, "24.37"},
      {0, "0"},
      {-3, "-3"},
      {-2.5, "-2.50"},
  };
  for (const auto& k : cases) EXPECT_EQ(calc_number(k.value), k.shown) << k.value;
}

TEST(format, calc_time_rows) {
  const text_case cases[] = {
      {1800, "30"},    {3500, "58"},   {3599, "60"},    {3600, "1m"}, {18000, "5m"},
      {100000, "28m"}, {216000, "1h"}, {5184000, "1d"}, {-0.5, "0"},
  };
  for (const auto& k : cases) EXPECT_EQ(calc_time(k.value), k.shown) << k.value;
}

TEST(format, general_form) {
  const text_case cases[] = {
      {7, "7"},
      {1.25, "1.25"},
      {1.5, "1.50"},
      {1.234, "1.23"},
      // 150 steps of 0.1 reach 15 within the tolerance, so it reads as a whole number.
      {0.1 * 150 - 1e-9, "15"},
      {-0.001, "0.00"},
      {1e16, "10000000000000000"},
  };
  for (const auto& k : cases) EXPECT_EQ(number_text(k.value), k.shown) << k.value;
}

// "At least" forgives the tolerance of repeated decimal steps and no more, at every size:
// above about 1.4e11 a subtracted 0.00001 vanishes in rounding, and equal must still pass.
TEST(format, at_least_holds_equal_at_every_size) {
  double steps = 0;
  for (int i = 0; i < 150; ++i) steps += 0.1;
  struct row {
    double a, b;
    bool reached;
  };
  const row rows[] = {
      {steps, 15, true},
      {15 - 2e-5, 15, false},
      {2e11, 2e11, true},
      {2e11 - 0.5, 2e11, false},
      {2.5e11, 2.5e11, true},
      {1e11, 1e11, true},
      {999999999999999, 999999999999999, true},
      {1e15 - 2, 1e15 - 1, false},
      {1e15, 999999999999999, true},
      {0, 1e-6, true},
  };
  for (const row& r : rows) {
    EXPECT_EQ(reached(r.a, r.b), r.reached) << r.a << " against " << r.b;
    EXPECT_EQ(below(r.a, r.b), !r.reached) << r.a << " against " << r.b;
  }
}

}  // namespace
}  // namespace tamsovar
