// A run from the title in which the player buys gold upgrades by holding their buttons,
// found by their labels in a dump, against the same run without a purchase: the upgraded
// Knight gets further.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace tamsovar {
namespace {

using testing::slurp;

double number_in(const std::string& text, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  const size_t at = text.find(key);
  return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + key.size(), nullptr);
}

struct point {
  double x = NAN, y = NAN;
};

// The centre of the box of the instance whose label is written `label` in the dump.
point centre_of(const std::string& dump, const std::string& label) {
  const size_t at = dump.find("\"label\": \"" + label + "\"");
  if (at == std::string::npos) return {};
  const size_t box = dump.rfind("\"bbox\": [", at);
  if (box == std::string::npos) return {};
  const char* p = dump.c_str() + box + 9;
  double v[4];
  for (double& d : v) {
    char* end = nullptr;
    d = std::strtod(p, &end);
    p = end + 1;  // past the comma
  }
  return {(v[0] + v[2]) / 2, (v[1] + v[3]) / 2};
}

// The title, one tap per story page, and a tap on the top perk card now and then.
std::string base_input(int frames) {
  std::string in = "10 down 240 400\n11 up 240 400\n";
  for (int f = 80; f <= 320; f += 30)
    in += std::to_string(f) + " down 240 400\n" + std::to_string(f + 1) + " up 240 400\n";
  for (int f = 400; f < frames; f += 25)
    in += std::to_string(f) + " down 240 256\n" + std::to_string(f + 1) + " up 240 256\n";
  return in;
}

std::string play(const testing::temp_dir& d, const std::string& name, const std::string& input, int frames) {
  std::ofstream(d.path / (name + ".txt")) << input;
  const auto dump = d.path / (name + ".json");
  const int rc = testing::run_binary("--headless --ads none --seed 3 --frames " + std::to_string(frames) +
                                     " --input " + (d.path / (name + ".txt")).string() + " --save-dir " +
                                     (d.path / name).string() + " --dump " + dump.string());
  EXPECT_EQ(rc, 0);
  return slurp(dump);
}

TEST(upgrades_run, holding_the_upgrade_buttons_takes_the_knight_further_than_not_buying) {
  testing::temp_dir d;
  constexpr int frames = 12000;
  // First look at the battle screen to find the buttons.
  const std::string look = play(d, "look", base_input(400), 420);
  ASSERT_NE(look.find("\"room\": \"rm_maingame\""), std::string::npos);
  std::vector<point> targets;
  for (const char* label : {"Attack\\nDamage", "Max\\nHealth", "Attack\\nSpeed", "Health\\nRegen"}) {
    targets.push_back(centre_of(look, label));
    ASSERT_FALSE(std::isnan(targets.back().x)) << label;
  }
  // Between the perk taps, a hold of 18 frames on one upgrade after another: up to two
  // purchases each time the gold is there.
  std::string buying = base_input(frames);
  size_t k = 0;
  for (int f = 400; f < frames; f += 25, ++k) {
    const point p = targets[k % targets.size()];
    char lines[128];
    std::snprintf(lines, sizeof lines, "%d down %f %f\n%d up %f %f\n", f + 3, p.x, p.y, f + 21, p.x, p.y);
    buying += lines;
  }
  const std::string plain = play(d, "plain", base_input(frames), frames);
  const std::string bought = play(d, "bought", buying, frames);
  EXPECT_EQ(number_in(plain, "total_upgrades"), 0);
  EXPECT_GE(number_in(bought, "total_upgrades"), 5);
  EXPECT_GT(number_in(bought, "attack_damage"), number_in(plain, "attack_damage"));
  EXPECT_GT(number_in(bought, "current_stage"), number_in(plain, "current_stage"));
}

}  // namespace
}  // namespace tamsovar
