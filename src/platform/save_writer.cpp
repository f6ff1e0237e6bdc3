/*
 * Puts whole files on disk, either inside the caller's submit() or on a worker thread, and both
 * ways go through write_file_atomically(). In threaded mode submit() leaves the text in pending_,
 * run() takes it out, writes it and adds the outcome to results_, and take_results() hands the
 * outcomes over. The mutex guards the queue, the results and the busy and stop flags, but is not
 * held during disk work.
 */
#include "platform/save_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace tamsovar {

namespace {
std::string errno_words(int e) { return std::error_code(e, std::generic_category()).message(); }
}  // namespace

// A std::thread destroyed while still joinable ends the program, so the worker is joined here.
save_writer::~save_writer() { set_threaded(false); }

void save_writer::set_threaded(bool on) {
  if (on == threaded_) return;
  if (on) {
    stop_ = false;
    thread_ = std::thread([this] { run(); });
  } else {
    {
      // Set under the lock, or the worker could test stop_, miss the wake and sleep on while
      // join() waits for it.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();  // the thread writes what is still queued before it ends
  }
  threaded_ = on;
}

bool save_writer::submit(const std::filesystem::path& path, std::string text) {
  if (!threaded_) {
    write_result r{path, false, {}};
    r.ok = write_file_atomically(path, text, &r.error, sync);
    if (r.ok && written) written(path, text);
    std::lock_guard lock(mutex_);
    results_.push_back(r);
    have_results_.store(true, std::memory_order_release);
    return r.ok;
  }
  {
    std::lock_guard lock(mutex_);
    pending_[path] = std::move(text);
  }
  wake_.notify_one();
  return true;
}

void save_writer::flush() {
  if (!threaded_) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

std::vector<write_result> save_writer::take_results() {
  // asked every frame: the lock only when there is something to take
  if (!have_results_.load(std::memory_order_acquire)) return {};
  std::lock_guard lock(mutex_);
  have_results_.store(false, std::memory_order_relaxed);
  std::vector<write_result> out;
  out.swap(results_);
  return out;
}

void save_writer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
    if (pending_.empty()) return;  // stopping, and nothing left to write
    // The lowest path goes first, not the oldest request. The extracted node owns its path and
    // text, so a submit() for the same path during the write makes a new entry, written
    // afterwards.
    auto node = pending_.extract(pending_.begin());
    // The file being written is no longer in pending_, so without this flag flush() would return
    // too early.
    busy_ = true;
    lock.unlock();
    write_result r{node.key(), false, {}};
    r.ok = write_file_atomically(node.key(), node.mapped(), &r.error, sync);
    if (r.ok && written) written(node.key(), node.mapped());
    lock.lock();
    busy_ = false;
    results_.push_back(std::move(r));
    have_results_.store(true, std::memory_order_release);
    if (pending_.empty()) idle_.notify_all();
  }
}

std::filesystem::path temporary_path(const std::filesystem::path& path) {
  // The process's own name: two writers never truncate or rename each other's half-written file.
  return path.string() + "." + std::to_string(::getpid()) + ".tmp";
}

bool write_file_atomically(const std::filesystem::path& path, std::string_view text, std::string* error, bool sync) {
  auto fail = [&](const char* what, int e) {
    if (error) *error = std::string(what) + ": " + errno_words(e);
    return false;
  };
  std::error_code ec;
  if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::string tmp = temporary_path(path).string();
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create the file", errno);
  size_t done = 0;
  int err = 0;
  const char* what = nullptr;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      // Interrupted before a byte was written: try again. A short write just moves done forward.
      if (errno == EINTR) continue;
      err = errno, what = "cannot write";
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a power cut could leave the new name on
  // incomplete contents.
  if (!what && sync && ::fsync(fd) != 0) err = errno, what = "cannot write";
  if (::close(fd) != 0 && !what) err = errno, what = "cannot write";
  if (!what && std::rename(tmp.c_str(), path.string().c_str()) != 0) err = errno, what = "cannot replace the file";
  if (what) {
    // The error number was saved in err beforehand, as this call may change errno.
    std::remove(tmp.c_str());
    return fail(what, err);
  }
  if (!sync) return true;
  // make the rename itself durable
  const int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace tamsovar
