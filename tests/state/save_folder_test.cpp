// One save folder, one owner: a second copy finds the folder taken, a killed owner never
// leaves it taken, two writers never tear each other's files, and what killed writers left
// behind is swept away.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/save_writer.h"
#include "state/save_lock.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using testing::slurp;
using testing::temp_dir;
using outcome = save_folder_lock::outcome;

TEST(save_folder, one_copy_owns_the_folder_until_it_lets_go_or_dies) {
  temp_dir d;
  const auto dir = d.path / "not yet made";
  save_folder_lock first, second;
  ASSERT_EQ(first.acquire(dir), outcome::held);
  EXPECT_EQ(second.acquire(dir), outcome::in_use);
  first.release();
  EXPECT_EQ(second.acquire(dir), outcome::held);
  second.release();

  // another process holds it, and is killed: the kernel lets go, nothing is left stuck
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    save_folder_lock mine;
    const char held = mine.acquire(dir) == outcome::held ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    for (;;) ::pause();
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  save_folder_lock mine;
  EXPECT_EQ(mine.acquire(dir), outcome::in_use);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(mine.acquire(dir), outcome::held);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(save_folder, two_processes_writing_one_file_never_tear_it) {
  temp_dir d;
  const auto path = d.path / "savegame.ini";
  // two whole texts of different lengths: any mix of them, or an empty file, is a tear
  const std::string texts[2] = {std::string(3000, 'a') + "\n", std::string(700, 'b') + "\n"};
  constexpr int writes = 400;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int failed = 0;
    for (int i = 0; i < writes; ++i) failed += !write_file_atomically(path, texts[1], nullptr, false);
    ::_exit(failed > 0 ? 1 : 0);
  }
  int failed = 0;
  std::string error;
  for (int i = 0; i < writes; ++i) {
    if (!write_file_atomically(path, texts[0], &error, false)) ++failed;
    const std::string now = slurp(path);
    if (now != texts[0] && now != texts[1]) ADD_FAILURE() << "a torn file of " << now.size() << " bytes";
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(failed, 0) << error;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer's writes failed";
}

TEST(save_folder, the_sweep_takes_only_what_killed_writers_left) {
  temp_dir d;
  const char* stale[] = {"savegame.ini.tmp", "savegame.ini.4242.tmp", "savegame.ini.bak.17.tmp", "window.ini.9.tmp"};
  const char* kept[] = {"savegame.ini", "savegame.ini.bak", "savegame.ini.corrupt", "notes.tmp", "tamsovar.lock"};
  for (const char* n : stale) testing::write_text(d.path / n, "x");
  for (const char* n : kept) testing::write_text(d.path / n, "x");
  EXPECT_EQ(sweep_stale_temporaries(d.path), 4);
  for (const char* n : stale) EXPECT_FALSE(std::filesystem::exists(d.path / n)) << n;
  for (const char* n : kept) EXPECT_TRUE(std::filesystem::exists(d.path / n)) << n;
  EXPECT_EQ(temporary_path(d.path / "savegame.ini").filename().string(),
            "savegame.ini." + std::to_string(::getpid()) + ".tmp");
}

}  // namespace
}  // namespace tamsovar
