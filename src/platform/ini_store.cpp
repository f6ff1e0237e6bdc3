#include "platform/ini_store.h"

#include "platform/number_chars.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tamsovar {

namespace {
// A save file is a few kilobytes; anything far larger is not ours and is read only in part.
constexpr std::streamsize max_file_bytes = 4 << 20;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string number_form(double v) {
  // the shortest form that reads back as the same double keeps the file readable and is
  // quick to write (a save runs at every stage start)
  char buf[40];
  char* end = shortest_chars(buf, buf + sizeof buf, v);
  return end ? std::string(buf, end) : std::string("0");
}
}  // namespace

void ini_store::open(std::string_view filename) {
  filename_ = std::string(filename);
  sections_.clear();
  open_ = true;
  dirty_ = false;
  std::ifstream in(dir_ / filename_, std::ios::binary);
  if (!in) return;
  std::string text(static_cast<size_t>(max_file_bytes), '\0');
  in.read(text.data(), max_file_bytes);
  text.resize(static_cast<size_t>(in.gcount()));
  parse(text);
}

void ini_store::open_new(std::string_view filename) {
  filename_ = std::string(filename);
  sections_.clear();
  open_ = true;
  dirty_ = true;  // an empty file written is still a file replaced
}

void ini_store::parse(std::string_view text) {
  std::string current;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = trim(text.substr(pos, nl - pos));
    pos = nl + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      if (close == std::string_view::npos) continue;
      current = std::string(trim(line.substr(1, close - 1)));
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = trim(line.substr(0, eq));
    std::string_view value = trim(line.substr(eq + 1));
    if (key.empty()) continue;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    put(current, key, std::string(value));
  }
}

const ini_store::entry* ini_store::find(std::string_view sec, std::string_view key) const {
  for (auto& s : sections_)
    if (s.name == sec)
      for (auto& e : s.entries)
        if (e.key == key) return &e;
  return nullptr;
}

void ini_store::put(std::string_view sec, std::string_view key, std::string value) {
  section* target = nullptr;
  for (auto& s : sections_)
    if (s.name == sec) target = &s;
  if (!target) {
    sections_.push_back({std::string(sec), {}});
    target = &sections_.back();
  }
  for (auto& e : target->entries)
    if (e.key == key) {
      e.value = std::move(value);
      return;
    }
  target->entries.push_back({std::string(key), std::move(value)});
}

bool ini_store::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

double ini_store::read_real(std::string_view section, std::string_view key, double def) const {
  const entry* e = find(section, key);
  if (!e || e->value.empty()) return def;
  const char* begin = e->value.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(v)) return def;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == 0 ? v : def;
}

std::string ini_store::read_string(std::string_view section, std::string_view key, std::string_view def) const {
  const entry* e = find(section, key);
  return e ? e->value : std::string(def);
}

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

std::string ini_store::text() const {
  std::string out;
  for (auto& s : sections_) {
    if (s.entries.empty()) continue;
    out += "[" + s.name + "]\n";
    for (auto& e : s.entries) out += e.key + "=" + e.value + "\n";
  }
  return out;
}

bool ini_store::close() {
  const bool write = open_ && dirty_;
  open_ = false;
  dirty_ = false;
  if (!write) return true;
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  return write_file_atomically(dir_ / filename_, text(), sync);
}

bool write_file_atomically(const std::filesystem::path& path, std::string_view text, bool sync) {
  const std::string tmp = path.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (ok && sync && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), path.string().c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(tmp.c_str());
    return false;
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
