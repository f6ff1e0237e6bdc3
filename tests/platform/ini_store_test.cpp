// The INI store: tolerant reading, exact numbers, and saves that never tear the old file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/ini_store.h"
#include "test_support.h"

namespace tamsovar {
namespace {

TEST(ini_store, numbers_and_texts_read_back_exactly) {
  testing::temp_dir d;
  ini_store w(d.path);
  w.open("x.ini");
  const double awkward[] = {0.1 + 0.2, 1e-300, -0.0, 123456789012345678.0, 1.25};
  const char* const keys[] = {"n0", "n1", "n2", "n3", "n4"};
  for (int i = 0; i < 5; ++i) w.write_real("s", keys[i], awkward[i]);
  w.write_string("s", "area", "Mystic Meadows");
  w.write_string("s", "evil", "a\nb=c\r[s]");
  ASSERT_TRUE(w.close());
  ini_store r(d.path);
  r.open("x.ini");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.read_real("s", keys[i], 7), awkward[i]);
  EXPECT_EQ(r.read_string("s", "area", ""), "Mystic Meadows");
  EXPECT_EQ(r.read_string("s", "evil", ""), "a b=c [s]");  // one line per key, always
  EXPECT_EQ(r.read_real("s", "missing", 7), 7);
  EXPECT_EQ(r.read_real("other", "n0", 7), 7);
}

TEST(ini_store, unreadable_values_give_the_default) {
  ini_store s;
  s.parse(
      "[s]\na=nan\nb=inf\nc=\nd=12abc\ne=1e999\nf= 42 \ng=-3.5\nh=0x10\ni=-infinity\nj=+-4\nk=0x1p4\n"
      "l=-0\nm=+7\nn=.5\n");
  for (const char* k : {"a", "b", "c", "d", "e", "h", "i", "j", "k"}) EXPECT_EQ(s.read_real("s", k, 9), 9) << k;
  EXPECT_EQ(s.read_real("s", "f", 9), 42);
  EXPECT_EQ(s.read_real("s", "g", 9), -3.5);
  EXPECT_FALSE(std::signbit(s.read_real("s", "l", 9)));  // nought, never written back as "-0"
  EXPECT_EQ(s.read_real("s", "l", 9), 0);
  EXPECT_EQ(s.read_real("s", "m", 9), 7);
  EXPECT_EQ(s.read_real("s", "n", 9), 0.5);
}

TEST(ini_store, a_failed_write_keeps_the_old_file) {
  testing::temp_dir d;
  {
    ini_store w(d.path);
    w.open("save.ini");
    w.write_real("s", "gold", 5);
    ASSERT_TRUE(w.close());
  }
  // A folder where the temporary file must go makes the write fail, even for root.
  std::filesystem::create_directory(temporary_path(d.path / "save.ini"));
  ini_store w(d.path);
  w.open("save.ini");
  w.write_real("s", "gold", 99);
  EXPECT_FALSE(w.close());
  ini_store r(d.path);
  r.open("save.ini");
  EXPECT_EQ(r.read_real("s", "gold", 0), 5);
}

}  // namespace
}  // namespace tamsovar
