// The INI store over the game's private folder: open a named file, read a number or text
// with a default, write a number or text, close. Closing writes the file atomically (a
// temporary file, flushed and synced, then renamed over the old one), so a crash or a full
// disk mid-save leaves the previous file whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamsovar {

class ini_store {
 public:
  explicit ini_store(std::filesystem::path dir = {}) : dir_(std::move(dir)) {}
  void set_dir(std::filesystem::path dir) { dir_ = std::move(dir); }
  const std::filesystem::path& dir() const { return dir_; }

  // Reads the file if there is one (a missing or unreadable file opens empty).
  void open(std::string_view filename);
  // Starts the named file empty without reading it: close() replaces the whole file with
  // what was written since, so nothing of an old or damaged file lingers.
  void open_new(std::string_view filename);
  // A value that is missing or cannot be read as a finite number gives the default.
  double read_real(std::string_view section, std::string_view key, double def) const;
  std::string read_string(std::string_view section, std::string_view key, std::string_view def) const;
  bool has(std::string_view section, std::string_view key) const;
  void write_real(std::string_view section, std::string_view key, double v);
  void write_string(std::string_view section, std::string_view key, std::string_view v);
  // Commits what was written; false if the file could not be written (the old one stays).
  bool close();
  bool is_open() const { return open_; }
  // Whether close() waits for the disk (fsync) before the rename. Off only where a power cut
  // may lose the file: the balance lab's thousands of throwaway careers.
  bool sync = true;

  // The file's text as close() would write it.
  std::string text() const;
  // Parses INI text; junk lines are skipped. Exposed for tests.
  void parse(std::string_view text);

 private:
  struct entry {
    std::string key, value;
  };
  struct section {
    std::string name;
    std::vector<entry> entries;
  };
  const entry* find(std::string_view sec, std::string_view key) const;
  void put(std::string_view sec, std::string_view key, std::string value);

  std::filesystem::path dir_;
  std::string filename_;
  std::vector<section> sections_;
  bool open_ = false;
  bool dirty_ = false;
};

// Writes text to path atomically; false (and the old file untouched) on any failure. With
// sync false the file is renamed into place without waiting for the disk.
bool write_file_atomically(const std::filesystem::path& path, std::string_view text, bool sync = true);

}  // namespace tamsovar
