/*
 * Ties the folder's lock to one open file descriptor and clears leftover temporaries. acquire
 * stores the descriptor in fd_ only after flock succeeds, so a non-negative fd_ means the lock is
 * held, and release, which the destructor also calls, closes it.
 */
#include "state/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tamsovar {

save_folder_lock::~save_folder_lock() { release(); }

void save_folder_lock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets go of the lock
  fd_ = -1;
}

save_folder_lock::outcome save_folder_lock::acquire(const std::filesystem::path& dir, std::string* error) {
  // Must come first: flock counts a second open of the same file as another holder, so a repeated
  // acquire would find its own lock and return in_use.
  release();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path path = dir / lock_file_name;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::error_code(errno, std::generic_category()).message();
    return outcome::none;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Kept before close, which may overwrite errno.
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return outcome::in_use;
    if (error) *error = std::error_code(e, std::generic_category()).message();
    return outcome::none;
  }
  fd_ = fd;
  return outcome::held;
}

int sweep_stale_temporaries(const std::filesystem::path& dir) {
  int removed = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    const bool ours = name.starts_with("savegame.ini") || name.starts_with("window.ini");
    // savegame.ini.bak.tmp goes; savegame.ini.corrupt stays.
    if (!ours || !name.ends_with(".tmp")) continue;
    std::error_code rm;
    if (std::filesystem::remove(e.path(), rm)) ++removed;
  }
  return removed;
}

}  // namespace tamsovar
