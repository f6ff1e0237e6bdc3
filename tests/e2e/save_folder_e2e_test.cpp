// The save folder through the built game: a folder another copy owns is left alone, what
// killed writers left is swept, and a save cut short brings the whole backup back (what the
// title and the notice say of it is the save file's own tests').
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "state/save_file.h"
#include "state/save_lock.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using testing::has;
using testing::slurp;
using testing::temp_dir;

// The game once, as it is: what it prints on its error stream goes to err when given.
int exit_code(const std::string& args, const std::filesystem::path& err = "/dev/null") {
  const std::string cmd = std::string(TAMSOVAR_BINARY) + " " + args + " >/dev/null 2>" + err.string();
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string headless(const std::filesystem::path& dir, const std::string& input, int frames) {
  testing::write_text(dir.parent_path() / "input.txt", input);
  return "--headless --ads none --seed 5 --frames " + std::to_string(frames) + " --input " +
         (dir.parent_path() / "input.txt").string() + " --save-dir " + dir.string() + " --dump " +
         (dir.parent_path() / "dump.json").string();
}

TEST(save_folder_e2e, a_second_copy_on_a_folder_in_use_exits_2_and_writes_nothing) {
  temp_dir d;
  const auto save = d.path / "save";
  std::filesystem::create_directories(save);
  const std::string first_record = "[save1]\nstory_scene=1\ngems=20572\ntotal_runs=304\n";
  testing::write_text(save / "savegame.ini", first_record);
  save_folder_lock first_copy;
  ASSERT_EQ(first_copy.acquire(save), save_folder_lock::outcome::held);
  const auto err = d.path / "err.txt";
  // the title tapped and home reached: a free folder would be read, backed up and saved
  const std::string to_home = headless(save, testing::tap(5, 240, 400), 120);
  EXPECT_EQ(exit_code(to_home, err), 2);
  EXPECT_TRUE(has(slurp(err), std::string(save_in_use_message))) << slurp(err);
  EXPECT_EQ(slurp(save / "savegame.ini"), first_record);
  for (const auto& e : std::filesystem::directory_iterator(save))
    EXPECT_TRUE(e.path().filename() == lock_file_name || e.path().filename() == "savegame.ini")
        << "written: " << e.path();
  // once the first copy has gone, the folder is free again
  first_copy.release();
  EXPECT_EQ(exit_code(to_home), 0);
  EXPECT_TRUE(std::filesystem::exists(save / "savegame.ini.bak"));
  EXPECT_TRUE(has(slurp(save / "savegame.ini"), "gems=20572\n"));
  EXPECT_NE(slurp(save / "savegame.ini"), first_record);
}

TEST(save_folder_e2e, the_start_sweeps_temporaries_killed_writers_left) {
  temp_dir d;
  const auto save = d.path / "save";
  std::filesystem::create_directories(save);
  for (const char* n : {"savegame.ini.tmp", "savegame.ini.31337.tmp", "savegame.ini.bak.31338.tmp"})
    testing::write_text(save / n, "half a sa");
  ASSERT_EQ(exit_code(headless(save, "", 2)), 0);
  for (const auto& e : std::filesystem::directory_iterator(save))
    EXPECT_FALSE(e.path().extension() == ".tmp") << e.path();
}

TEST(save_folder_e2e, a_save_cut_short_brings_back_the_whole_backup) {
  temp_dir d;
  const auto save = d.path / "save";
  std::filesystem::create_directories(save);
  {
    testing::test_game tg;
    tg->store.story_scene = 1, tg->store.total_runs = 171, tg->store.best_stage = 23;
    tg->store.gems = 11762;
    ASSERT_TRUE(save_game(*tg));
    std::filesystem::copy_file(tg.dir.path / "savegame.ini", save / "savegame.ini.bak");
  }
  const std::string whole = slurp(save / "savegame.ini.bak");
  testing::write_text(save / "savegame.ini", whole.substr(0, 1500));
  // the tap loads the backup whole, keeps the cut file aside and leaves the backup as it was
  ASSERT_EQ(exit_code(headless(save, testing::tap(5, 240, 400), 60)), 0);
  const std::string dump = slurp(d.path / "dump.json");
  EXPECT_TRUE(has(dump, "\"total_runs\": 171")) << dump.substr(0, 400);
  EXPECT_TRUE(has(dump, "\"best_stage\": 23"));
  EXPECT_TRUE(has(dump, "\"gems\": 11762"));
  EXPECT_EQ(slurp(save / "savegame.ini.corrupt"), whole.substr(0, 1500));
  EXPECT_EQ(slurp(save / "savegame.ini.bak"), whole);
}

}  // namespace
}  // namespace tamsovar
