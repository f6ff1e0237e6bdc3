// The INI store over the game's private folder: open a named file, read a number or text
// with a default, write a number or text, close. Closing hands the text to the store's
// writer, which replaces the file atomically (a temporary file, flushed and synced, then
// renamed over the old one), so a crash or a full disk mid-save leaves the previous file whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/save_writer.h"

namespace tamsovar {

// How reading a file went.
enum class read_status {
  ok,          // read whole
  missing,     // no such file
  unreadable,  // there, but it could not be read (no permission, a folder, an I/O error)
  too_large,   // larger than any file of ours: refused, not read in part
};

class ini_store {
 public:
  // Larger files are refused whole; reading is linear, so this much loads well within a second.
  static constexpr size_t max_file_bytes = 16u << 20;
  // Which keys to keep while reading; keys it turns down cost no memory.
  using key_filter = std::function<bool(std::string_view section, std::string_view key)>;

  explicit ini_store(std::filesystem::path dir = {}) : dir_(std::move(dir)) {}
  void set_dir(std::filesystem::path dir) { dir_ = std::move(dir); }
  const std::filesystem::path& dir() const { return dir_; }

  // Reads the file if there is one (a missing, unreadable or oversized file opens empty; the
  // result says which). Waits for the writer first, so what was saved is what is read.
  read_status open(std::string_view filename, const key_filter& keep = {});
  // Starts the named file empty without reading it: close() replaces the whole file with
  // what was written since, so nothing of an old or damaged file lingers.
  void open_new(std::string_view filename);
  // A value that is missing or cannot be read as a finite number gives the default.
  double read_real(std::string_view section, std::string_view key, double def) const;
  std::string read_string(std::string_view section, std::string_view key, std::string_view def) const;
  bool has(std::string_view section, std::string_view key) const;
  bool has_section(std::string_view section) const;
  size_t key_count() const;
  void write_real(std::string_view section, std::string_view key, double v);
  void write_string(std::string_view section, std::string_view key, std::string_view v);
  // Commits what was written. With a synchronous writer: false if the file could not be
  // written (the old one stays). With a writer thread the write is queued and its result
  // arrives later through writer().take_result().
  bool close();
  bool is_open() const { return open_; }

  // The file's text as close() would write it.
  std::string text() const;
  // Parses INI text in one pass; junk lines are skipped. The text may be UTF-8 with or
  // without a byte-order mark, or UTF-16 with one.
  void parse(std::string_view text, const key_filter& keep = {});
  void clear();

  save_writer& writer() { return writer_; }
  const save_writer& writer() const { return writer_; }

 private:
  struct entry {
    std::string key, value;
  };
  // Looked up by a view of the name: a read makes no string of its own.
  struct name_hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using name_index = std::unordered_map<std::string, size_t, name_hash, std::equal_to<>>;
  struct section {
    std::string name;
    std::vector<entry> entries;
    name_index index;
  };
  const entry* find(std::string_view sec, std::string_view key) const;
  void put(std::string_view sec, std::string_view key, std::string value);

  std::filesystem::path dir_;
  std::string filename_;
  std::vector<section> sections_;
  name_index section_index_;
  bool open_ = false;
  bool dirty_ = false;
  save_writer writer_;
};

// Reads a whole file of at most max_bytes; a larger one is refused without being read.
read_status read_file_whole(const std::filesystem::path& path, size_t max_bytes, std::string& out);
// Text in UTF-8 whatever form it came in: a UTF-8 byte-order mark is dropped, UTF-16 with a
// byte-order mark (either order) is converted; anything else is taken as it is.
std::string text_as_utf8(std::string_view bytes);

}  // namespace tamsovar
