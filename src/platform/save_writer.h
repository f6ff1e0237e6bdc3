// Writes files off the frame's thread. The frame hands over the whole text of a file; the
// writer thread writes it to a temporary file of its own, syncs it, renames it over the old one and
// syncs the folder, in that order, so a crash at any moment leaves the old file or the new
// one, never a torn one. A text queued for a file that is still waiting replaces the older
// text: the newest record wins and nothing stale is written after it. Outcomes come back
// through take_results(), safe to call from the frame's thread while the writer runs.
//
// Without a thread (the default, which tests and tools rely on) submit() writes at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tamsovar {

struct write_result {
  std::filesystem::path path;
  bool ok = false;
  std::string error;  // why it failed, in words
};

class save_writer {
 public:
  save_writer() = default;
  save_writer(const save_writer&) = delete;
  save_writer& operator=(const save_writer&) = delete;
  ~save_writer();  // waits for the last write

  // Moves writing to a thread of its own (true) or back onto the caller's (false).
  void set_threaded(bool on);
  bool threaded() const { return threaded_; }

  // Queues the text for the file. Synchronous: writes it now and says whether it worked.
  // Threaded: returns true at once; the outcome arrives through take_results().
  bool submit(const std::filesystem::path& path, std::string text);
  // Waits until everything queued so far is written (or has failed).
  void flush();
  // The outcomes of the writes finished since the last call, oldest first.
  std::vector<write_result> take_results();
  // Whether take_results() has anything to give (the frame asks before it takes).
  bool has_results() const { return have_results_.load(std::memory_order_acquire); }
  // Whether a write waits for the disk (fsync) before and after the rename. Off only where a
  // power cut may lose the file: the balance lab's thousands of throwaway careers.
  bool sync = true;
  // Told of each file once it is in place, with its whole text, on the thread that wrote it.
  // The browser build keeps a second copy of the save with it (its file system is memory
  // until the page syncs it).
  std::function<void(const std::filesystem::path& path, std::string_view text)> written;

 private:
  void run();

  bool threaded_ = false;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::map<std::filesystem::path, std::string> pending_;
  bool busy_ = false, stop_ = false;
  std::vector<write_result> results_;
  std::atomic<bool> have_results_{false};  // results_ is not empty (set and cleared under the lock)
  std::thread thread_;
};

// Where a write to path first goes: beside it, named for the path and this process
// (savegame.ini.4242.tmp). The game's start sweeps what killed writers left behind.
std::filesystem::path temporary_path(const std::filesystem::path& path);

// Writes text to path atomically; false (and the old file untouched) on any failure, with
// the reason in error when it is given. With sync false the file is renamed into place
// without waiting for the disk.
bool write_file_atomically(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr,
                           bool sync = true);

}  // namespace tamsovar
