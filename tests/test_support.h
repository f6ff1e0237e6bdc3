// What most tests need: the content loaded once, and a fresh game on the headless backend.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/game.h"
#include "platform/headless/headless.h"

namespace tamsovar::testing {

const asset_store& shared_assets();

// A scratch folder, removed with the object.
struct temp_dir {
  temp_dir();
  ~temp_dir();
  std::filesystem::path path;
};

// The whole text of a file ("" when it cannot be read).
std::string slurp(const std::filesystem::path& p);
// Writes the bytes as the whole file.
void write_text(const std::filesystem::path& p, const std::string& bytes);
// Whether text holds s somewhere (a dump or a file, in the end-to-end tests).
bool has(const std::string& text, const std::string& s);
// The input-file lines of a tap at (x, y): the finger down at frame, up at the next.
std::string tap(int frame, int x, int y);
// The record's name of a numeric field ("perk_lvl_brawn"), from the field table.
std::string field_name(double store_record::*field);
// Runs the built game with these arguments, its output discarded; returns the exit status.
// A headless replay with a save folder runs twice, with the presentation layer and with
// --no-feel from a copy of the save; when the two differ in any frame's hash, the dump or the
// save, it says where on stderr and returns 99 (or the failing exit status).
int run_binary(const std::string& args);
// Runs the built game once with these arguments, as they are (not replayed without the
// layer), with what it printed (its output and its errors together) in output.
int run_binary(const std::string& args, std::string& output);

struct test_game {
  explicit test_game(uint64_t seed = 1);
  temp_dir dir;
  headless_platform platform;
  std::unique_ptr<game> g;
  game& operator*() { return *g; }
  game* operator->() { return g.get(); }
  // Steps n frames with no input.
  void run(int n);
  // A tap: down at the start of one frame, up at the start of the next.
  void tap(double x, double y);
};

}  // namespace tamsovar::testing
