// One running copy of the game owns a save folder. It holds an advisory lock (flock) on a
// small file in the folder for as long as it runs; the kernel lets go of it when the process
// ends, however it ends, so a crash never leaves the folder locked. A second copy started on
// the same folder finds the lock taken and writes nothing there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tamsovar {

// What a second copy tells the player, on the desktop and in a second browser tab alike.
inline constexpr std::string_view save_in_use_message = "Tamsovar is already open with this save.";
inline constexpr std::string_view lock_file_name = "tamsovar.lock";

class save_folder_lock {
 public:
  enum class outcome {
    held,    // this process owns the folder
    in_use,  // another running copy owns it
    none,    // no lock could be made (a read-only folder, no such folder): nothing else can save there either
  };
  save_folder_lock() = default;
  save_folder_lock(const save_folder_lock&) = delete;
  save_folder_lock& operator=(const save_folder_lock&) = delete;
  ~save_folder_lock();

  // Creates the folder if need be and takes the lock without waiting. With none, error says why.
  outcome acquire(const std::filesystem::path& dir, std::string* error = nullptr);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Removes the temporary files that writers killed mid-write left in the folder (the save's,
// its backup's and the window settings'). Call it only while holding the folder's lock: a
// living writer's temporary is then never among them. Returns how many went.
int sweep_stale_temporaries(const std::filesystem::path& dir);

}  // namespace tamsovar
