#include "platform/input.h"

#include <cmath>
#include <sstream>

namespace tamsovar {

bool parse_input_script(std::istream& in, input_script& out, std::string& error) {
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
    std::istringstream ls(line);
    std::string frame_word, what;
    if (!(ls >> frame_word)) continue;
    auto fail = [&](const std::string& msg) {
      error = "line " + std::to_string(line_no) + ": " + msg;
      return false;
    };
    char* end = nullptr;
    const unsigned long long frame = std::strtoull(frame_word.c_str(), &end, 10);
    if (*end || frame_word[0] == '-') return fail("'" + frame_word + "' is not a frame number");
    if (!(ls >> what)) return fail("missing event");
    input_event e;
    if (what == "down" || what == "up" || what == "move") {
      e.kind = what == "down" ? input_event::type::down : what == "up" ? input_event::type::up : input_event::type::move;
      if (!(ls >> e.x >> e.y) || !std::isfinite(e.x) || !std::isfinite(e.y)) return fail(what + " needs x and y");
    } else if (what == "key_down" || what == "key_up") {
      e.kind = what == "key_down" ? input_event::type::key_down : input_event::type::key_up;
      if (!(ls >> e.key)) return fail(what + " needs a key");
    } else if (what == "text") {
      std::string status;
      if (!(ls >> status) || (status != "ok" && status != "cancel")) return fail("text needs ok or cancel");
      e.kind = input_event::type::text_reply;
      e.ok = status == "ok";
      std::getline(ls, e.text);
      while (!e.text.empty() && e.text.front() == ' ') e.text.erase(0, 1);
    } else if (what == "focus_lost" || what == "focus_gained") {
      e.kind = what == "focus_lost" ? input_event::type::focus_lost : input_event::type::focus_gained;
    } else if (what == "type") {
      e.kind = input_event::type::text_typed;
      std::getline(ls, e.text);
      while (!e.text.empty() && e.text.front() == ' ') e.text.erase(0, 1);
    } else {
      return fail("unknown event '" + what + "'");
    }
    out.by_frame[frame].push_back(std::move(e));
  }
  return true;
}

void write_input_event(std::ostream& out, uint64_t frame, const input_event& e) {
  using t = input_event::type;
  out << frame << ' ';
  switch (e.kind) {
    case t::down: out << "down " << e.x << ' ' << e.y; break;
    case t::up: out << "up " << e.x << ' ' << e.y; break;
    case t::move: out << "move " << e.x << ' ' << e.y; break;
    case t::key_down: out << "key_down " << e.key; break;
    case t::key_up: out << "key_up " << e.key; break;
    case t::text_typed: out << "type " << e.text; break;
    case t::text_reply: out << "text " << (e.ok ? "ok" : "cancel") << (e.text.empty() ? "" : " ") << e.text; break;
    case t::focus_lost: out << "focus_lost"; break;
    case t::focus_gained: out << "focus_gained"; break;
  }
  out << '\n';
}

}  // namespace tamsovar
