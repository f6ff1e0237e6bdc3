/*
 * Keeps an INI file in memory as sections and entries in order of first appearance, with hash
 * indexes from name to position beside them. open() reads the bytes, turns them into UTF-8 and
 * parses them into that model; reads and writes then touch memory alone, and a write marks the
 * store dirty. close() turns the model back into text and gives it to the writer, but only for an
 * open, dirty store. Values are held as text, and numbers are converted at each read and write.
 */
#include "platform/ini_store.h"

#include "platform/number_chars.h"
#include "platform/text_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <version>

namespace tamsovar {

namespace {

std::string number_form(double v) {
  // the shortest form that reads back as the same double keeps the file readable and is
  // quick to write (a save runs at every stage start)
  char buf[40];
  char* end = shortest_chars(buf, buf + sizeof buf, v);
  return end ? std::string(buf, end) : std::string("0");
}

// The lead byte tells the length and each following byte carries six bits. U+20AC takes the
// three-byte branch and becomes e2 82 ac.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

std::string utf16_to_utf8(std::string_view b, bool big_endian) {
  std::string out;
  out.reserve(b.size() / 2);
  const size_t n = b.size() / 2;  // an odd last byte is no character
  auto unit = [&](size_t i) -> uint32_t {
    const auto hi = static_cast<unsigned char>(b[2 * i + (big_endian ? 0 : 1)]);
    const auto lo = static_cast<unsigned char>(b[2 * i + (big_endian ? 1 : 0)]);
    return (static_cast<uint32_t>(hi) << 8) | lo;
  };
  for (size_t i = 0; i < n; ++i) {
    uint32_t u = unit(i);
    // A high half followed by a low half makes one character beyond U+FFFF. For d83d de00 that is
    // 0x10000 + (0x3d << 10) + 0x200 = 0x1f600, and the extra step of i skips the low half.
    if (u >= 0xd800 && u < 0xdc00 && i + 1 < n && unit(i + 1) >= 0xdc00 && unit(i + 1) < 0xe000) {
      u = 0x10000 + ((u - 0xd800) << 10) + (unit(i + 1) - 0xdc00);
      ++i;
    } else if (u >= 0xd800 && u < 0xe000) {
      u = 0xfffd;  // half a pair
    }
    append_utf8(out, u);
  }
  return out;
}

}  // namespace

std::string text_as_utf8(std::string_view bytes) {
  // The mark itself is cut off in each case; left in, it would stick to the first line and hide a
  // section header there.
  if (bytes.starts_with("\xef\xbb\xbf")) return std::string(bytes.substr(3));
  if (bytes.starts_with("\xff\xfe")) return utf16_to_utf8(bytes.substr(2), false);
  if (bytes.starts_with("\xfe\xff")) return utf16_to_utf8(bytes.substr(2), true);
  return std::string(bytes);
}

read_status read_file_whole(const std::filesystem::path& path, size_t max_bytes, std::string& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? read_status::missing : read_status::unreadable;
  struct stat st {};
  // Checked on the open descriptor, so the type and size belong to the very file that is read
  // below. A folder can be opened for reading, and is turned away here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return read_status::unreadable;
  }
  if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    ::close(fd);
    return read_status::too_large;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  read_status status = read_status::ok;
  for (;;) {
    // A full buffer does not prove the end of the file; only a read of 0 bytes does. A file of 100
    // bytes fills the buffer, which grows to 4196, and the next read returns 0. An empty file
    // grows the buffer at once.
    if (done == out.size()) {
      // the file may have grown since: read one more byte to be sure it has ended
      if (out.size() > max_bytes) {
        status = read_status::too_large;
        break;
      }
      out.resize(out.size() + 4096);
    }
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      status = read_status::unreadable;
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // Drops the unused tail of the buffer, which would otherwise reach the parser as zero bytes.
  out.resize(done);
  // The check in the loop runs only when the buffer is full, so a file that grew slightly past the
  // limit is caught here. On failure the caller gets an empty string, never a part of the file.
  if (status == read_status::ok && done > max_bytes) status = read_status::too_large;
  if (status != read_status::ok) out.clear();
  return status;
}

// The indexes hold positions in the vectors, so both must be emptied together. The open and dirty
// flags stay as they are.
void ini_store::clear() {
  sections_.clear();
  section_index_.clear();
}

// Whatever the status, the store ends up open, and writes made to an earlier file without a
// close() are dropped. A filter also shapes a later save: keys it turned down are not in memory,
// so close() writes the file without them.
read_status ini_store::open(std::string_view filename, const key_filter& keep) {
  writer_.flush();
  filename_ = std::string(filename);
  clear();
  open_ = true;
  dirty_ = false;
  std::string bytes;
  const read_status status = read_file_whole(dir_ / filename_, max_file_bytes, bytes);
  if (status == read_status::ok) parse(text_as_utf8(bytes), keep);
  return status;
}

void ini_store::open_new(std::string_view filename) {
  filename_ = std::string(filename);
  clear();
  open_ = true;
  dirty_ = true;  // an empty file written is still a file replaced
}

// Adds to what the store already holds and does not mark it dirty. A section that appears twice is
// merged, and for a repeated key the last value wins but keeps the first one's place. Keys ahead
// of any header go into a section with an empty name.
void ini_store::parse(std::string_view raw, const key_filter& keep) {
  // Owns the converted text that the views below point into, so it has to outlive the loop.
  std::string converted;
  std::string_view text = raw;
  if (raw.starts_with("\xef\xbb\xbf") || raw.starts_with("\xff\xfe") || raw.starts_with("\xfe\xff")) {
    converted = text_as_utf8(raw);
    text = converted;
  }
  std::string current;
  text_lines lines(text);
  for (std::string_view raw_line; lines.next(raw_line);) {
    std::string_view line = trim_blanks(raw_line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      // A header without its bracket is skipped, and the keys after it still go to the previous
      // section.
      if (close == std::string_view::npos) continue;
      current = std::string(trim_blanks(line.substr(1, close - 1)));
      continue;
    }
    // Splits at the first '=', so a value may hold more of them: "a=b=c" gives key "a" and value
    // "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = trim_blanks(line.substr(0, eq));
    std::string_view value = trim_blanks(line.substr(eq + 1));
    if (key.empty()) continue;
    if (keep && !keep(current, key)) continue;
    // One pair of quotes comes off after the trimming, so blanks inside them survive. The size
    // test keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    put(current, key, std::string(value));
  }
}

namespace {
// A lookup by view where the library has it (C++20), by a string made for it where not.
template <class Index>
auto find_name(Index& index, std::string_view name) {
#if defined(__cpp_lib_generic_unordered_lookup)
  return index.find(name);
#else
  return index.find(std::string(name));
#endif
}
}  // namespace

// The pointer leads into a vector: a later put() or clear() can make it dangle, so use it at once.
const ini_store::entry* ini_store::find(std::string_view sec, std::string_view key) const {
  const auto s = find_name(section_index_, sec);
  if (s == section_index_.end()) return nullptr;
  const section& found = sections_[s->second];
  const auto e = find_name(found.index, key);
  return e == found.index.end() ? nullptr : &found.entries[e->second];
}

void ini_store::put(std::string_view sec, std::string_view key, std::string value) {
  auto s = find_name(section_index_, sec);
  if (s == section_index_.end()) {
    // The new section's position is the size before the push, so the index entry has to be made
    // first. Entries below follow the same order. Positions stay right because nothing is removed
    // singly or reordered.
    s = section_index_.emplace(std::string(sec), sections_.size()).first;
    sections_.push_back({std::string(sec), {}, {}});
  }
  section& target = sections_[s->second];
  const auto e = find_name(target.index, key);
  if (e != target.index.end()) {
    target.entries[e->second].value = std::move(value);
    return;
  }
  target.index.emplace(std::string(key), target.entries.size());
  target.entries.push_back({std::string(key), std::move(value)});
}

bool ini_store::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

bool ini_store::has_section(std::string_view section) const {
  return find_name(section_index_, section) != section_index_.end();
}

size_t ini_store::key_count() const {
  size_t n = 0;
  for (auto& s : sections_) n += s.entries.size();
  return n;
}

double ini_store::read_real(std::string_view section, std::string_view key, double def) const {
  const entry* e = find(section, key);
  if (!e || e->value.empty()) return def;
  // plain decimal only: no hexadecimal, no infinity or nan; a hand-written '+' is allowed
  const char* begin = e->value.data();
  const char* last = begin + e->value.size();
  // A '+' directly before a '-' is left in place, so "+-5" is not quietly turned into -5.
  if (*begin == '+' && last - begin > 1 && begin[1] != '-') ++begin;
  double v = 0;
  const char* end = double_from_chars(begin, last, v);
  if (!end || !std::isfinite(v)) return def;
  while (end != last && (*end == ' ' || *end == '\t')) ++end;
  // The whole value must be a number: "12 px" gives the default, not 12. Trailing blanks are
  // allowed, as they can come from inside quotes.
  if (end != last) return def;
  return v == 0 ? 0.0 : v;  // "-0" is nought, and is written back as "0"
}

std::string ini_store::read_string(std::string_view section, std::string_view key, std::string_view def) const {
  const entry* e = find(section, key);
  return e ? e->value : std::string(def);
}

// Infinity and nan are stored as "0", since read_real() accepts finite numbers alone.
void ini_store::write_real(std::string_view section, std::string_view key, double v) {
  put(section, key, std::isfinite(v) ? number_form(v) : "0");
  dirty_ = true;
}

void ini_store::write_string(std::string_view section, std::string_view key, std::string_view v) {
  // one line per key: line breaks in a text would tear the file
  std::string clean(v);
  for (char& c : clean)
    if (c == '\n' || c == '\r') c = ' ';
  put(section, key, "\"" + clean + "\"");
  dirty_ = true;
}

// Built from the model, so comments and junk lines of the file that was read are not carried over.
std::string ini_store::text() const {
  std::string out;
  for (auto& s : sections_) {
    if (s.entries.empty()) continue;
    out += "[" + s.name + "]\n";
    for (auto& e : s.entries) {
      out += e.key;
      out += '=';
      out += e.value;
      out += '\n';
    }
  }
  return out;
}

// The flags are reset before the write, so a second close() writes nothing and returns true. The
// values stay in memory and can still be read. The folder is the one set at this moment, not the
// one at open().
bool ini_store::close() {
  const bool write = open_ && dirty_;
  open_ = false;
  dirty_ = false;
  if (!write) return true;
  return writer_.submit(dir_ / filename_, text());
}

}  // namespace tamsovar
