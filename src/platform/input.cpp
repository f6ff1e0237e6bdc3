#include "platform/input.h"

#include "platform/number_chars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/number_chars.h"

namespace tamsovar {

namespace {

// Beyond this a whole number is written in the shortest form too (1e+300, not 301 digits).
constexpr double max_whole_coordinate = 1e15;

// Walks one line of an input file word by word; '#' outside a quoted text starts a comment.
struct line_scanner {
  std::string_view s;
  size_t i = 0;
  void blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  std::string_view word() {
    blanks();
    const size_t from = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '#') ++i;
    return s.substr(from, i - from);
  }
  bool at_end() {
    blanks();
    return i >= s.size() || s[i] == '#';
  }
};

bool frame_number(std::string_view w, uint64_t& out) {
  if (w.empty()) return false;
  uint64_t v = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return false;
    const uint64_t d = static_cast<uint64_t>(c - '0');
    if (v > (max_input_frame - d) / 10) return false;  // past the last frame a file may name
    v = v * 10 + d;
  }
  out = v;
  return true;
}

// A plain decimal, finite: no hexadecimal, infinity or nan.
bool coordinate(std::string_view w, double& out) {
  const char* end = double_from_chars(w.data(), w.data() + w.size(), out);
  return !w.empty() && end == w.data() + w.size() && std::isfinite(out);
}

// The text of a text or type event: either the rest of the line up to a comment, leading
// blanks dropped (the plain form), or one quoted string with \" and \\ for a quote and a
// backslash, which keeps blanks and '#' as they are.
bool event_text(line_scanner& sc, std::string& out, std::string& why) {
  sc.blanks();
  const std::string_view rest = sc.s.substr(sc.i);
  if (rest.empty() || rest[0] != '"') {
    out = std::string(rest.substr(0, rest.find('#')));
    return true;
  }
  out.clear();
  for (size_t k = 1; k < rest.size(); ++k) {
    const char c = rest[k];
    if (c == '"') {
      sc.i += k + 1;
      if (!sc.at_end()) {
        why = "text after the closing quote";
        return false;
      }
      return true;
    }
    if (c == '\\') {
      if (k + 1 >= rest.size() || (rest[k + 1] != '"' && rest[k + 1] != '\\')) {
        why = "a backslash in quoted text is \\\" or \\\\";
        return false;
      }
      out += rest[++k];
    } else {
      out += c;
    }
  }
  why = "quoted text has no closing quote";
  return false;
}

// The plain form reads back a text as it is unless blanks lead or trail it, or it holds a
// comment mark or opens with a quote: those are written quoted.
bool needs_quotes(const std::string& t) {
  if (t.empty()) return false;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return blank(t.front()) || blank(t.back()) || t.front() == '"' || t.find('#') != std::string::npos;
}

void write_text(std::ostream& out, const std::string& t) {
  if (t.empty()) return;
  out << ' ';
  if (!needs_quotes(t)) {
    out << t;
    return;
  }
  out << '"';
  for (char c : t) {
    if (c == '"' || c == '\\') out << '\\';
    out << c;
  }
  out << '"';
}

}  // namespace

std::string round_trip_number(double v) {
  // Whole numbers as whole numbers (a tap at 240,400 reads "240 400"); anything else in the
  // fewest digits that read back as the same double.
  char buf[64];
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < max_whole_coordinate) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  char* end = shortest_chars(buf, buf + sizeof buf, v);
  return end ? std::string(buf, end) : std::string("0");
}

bool parse_input_script(std::istream& in, input_script& out, std::string& error) {
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line_scanner sc{line};
    auto fail = [&](const std::string& msg) {
      error = "line " + std::to_string(line_no) + ": " + msg;
      return false;
    };
    const std::string frame_word(sc.word());
    if (frame_word.empty()) {
      if (sc.at_end()) continue;  // blank or a comment
    }
    uint64_t frame = 0;
    if (!frame_number(frame_word, frame))
      return fail("'" + frame_word + "' is not a frame number (a whole number from 0 to " +
                  std::to_string(max_input_frame) + ")");
    const std::string what(sc.word());
    if (what.empty()) return fail("missing event");
    input_event e;
    if (what == "down" || what == "up" || what == "move") {
      e.kind = what == "down" ? input_event::type::down
               : what == "up" ? input_event::type::up
                              : input_event::type::move;
      const std::string x(sc.word()), y(sc.word());
      if (x.empty() || y.empty()) return fail(what + " needs x and y");
      if (!coordinate(x, e.x) || !coordinate(y, e.y))
        return fail(what + " needs x and y as finite decimal numbers, got '" + x + " " + y + "'");
    } else if (what == "key_down" || what == "key_up") {
      e.kind = what == "key_down" ? input_event::type::key_down : input_event::type::key_up;
      e.key = std::string(sc.word());
      if (e.key.empty()) return fail(what + " needs a key");
    } else if (what == "text") {
      const std::string_view status = sc.word();
      if (status != "ok" && status != "cancel") return fail("text needs ok or cancel");
      e.kind = input_event::type::text_reply;
      e.ok = status == "ok";
      std::string why;
      if (!event_text(sc, e.text, why)) return fail(why);
    } else if (what == "focus_lost" || what == "focus_gained") {
      e.kind = what == "focus_lost" ? input_event::type::focus_lost : input_event::type::focus_gained;
    } else if (what == "type") {
      e.kind = input_event::type::text_typed;
      std::string why;
      if (!event_text(sc, e.text, why)) return fail(why);
    } else {
      return fail("unknown event '" + what + "'");
    }
    out.by_frame[frame].push_back(std::move(e));
  }
  return true;
}

void write_input_event(std::ostream& out, uint64_t frame, const input_event& e) {
  using t = input_event::type;
  const auto xy = [&] { return round_trip_number(e.x) + ' ' + round_trip_number(e.y); };
  out << frame << ' ';
  switch (e.kind) {
    case t::down: out << "down " << xy(); break;
    case t::up: out << "up " << xy(); break;
    case t::move: out << "move " << xy(); break;
    case t::key_down: out << "key_down " << e.key; break;
    case t::key_up: out << "key_up " << e.key; break;
    case t::text_typed:
      out << "type";
      write_text(out, e.text);
      break;
    case t::text_reply:
      out << "text " << (e.ok ? "ok" : "cancel");
      write_text(out, e.text);
      break;
    case t::focus_lost: out << "focus_lost"; break;
    case t::focus_gained: out << "focus_gained"; break;
  }
  out << '\n';
}

}  // namespace tamsovar
