#include "test_support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace tamsovar::testing {

const asset_store& shared_assets() {
  static const asset_store* assets = [] {
    auto* a = new asset_store;
    std::vector<asset_error> errors;
    load_assets(*a, TAMSOVAR_ASSET_DIR, errors);
    return a;
  }();
  return *assets;
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int run_binary(const std::string& args) {
  const std::string cmd = std::string(TAMSOVAR_BINARY) + " " + args + " > /dev/null 2>&1";
  return std::system(cmd.c_str());
}

temp_dir::temp_dir() {
  std::random_device rd;
  path = std::filesystem::temp_directory_path() / ("tamsovar-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path);
}

temp_dir::~temp_dir() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

test_game::test_game(uint64_t seed) {
  g = std::make_unique<game>(shared_assets(), platform.services(), dir.path);
  g->start_seed = seed;
  g->rng.set_seed(seed);
  g->screen.enabled = false;
}

void test_game::run(int n) {
  for (int i = 0; i < n; ++i) g->frame();
}

void test_game::tap(double x, double y) {
  input_event down;
  down.kind = input_event::type::down;
  down.x = x, down.y = y;
  g->frame({down});
  input_event up = down;
  up.kind = input_event::type::up;
  g->frame({up});
}

}  // namespace tamsovar::testing
