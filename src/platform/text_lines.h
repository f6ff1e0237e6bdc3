// The lines of a text, one at a time: split at '\n', without it (a '\r' before it stays; the
// reader decides). A text ending in '\n' has one empty line after it, as an editor shows it,
// and an empty text is one empty line.
//
//   text_lines lines(text);
//   for (std::string_view line; lines.next(line);) ... lines.number() ...
#pragma once

#include <string_view>

namespace tamsovar {

// The text without the spaces, tabs and carriage returns at either end.
inline std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

class text_lines {
 public:
  explicit text_lines(std::string_view text) : text_(text) {}

  // The next line; false once every line has been given.
  bool next(std::string_view& line) {
    if (done_) return false;
    size_t nl = text_.find('\n', pos_);
    if (nl == std::string_view::npos) {
      nl = text_.size();
      done_ = true;
    }
    line = text_.substr(pos_, nl - pos_);
    pos_ = nl + 1;
    ++number_;
    return true;
  }
  // The number of the line last given, from 1.
  int number() const { return number_; }
  // Whether the line last given was the last: no '\n' followed it.
  bool ended() const { return done_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
  bool done_ = false;
};

}  // namespace tamsovar
