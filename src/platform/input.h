// Raw input as the backends and input files deliver it, in logical coordinates (480 x 800).
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tamsovar {

struct input_event {
  // focus_lost / focus_gained: the player left the game (another window took the focus, the
  // window was minimised, the page was hidden) or came back to it.
  enum class type {
    down,
    up,
    move,
    key_down,
    key_up,
    text_typed,
    text_reply,
    focus_lost,
    focus_gained
  } kind = type::down;
  double x = 0, y = 0;
  std::string key;   // key_down / key_up: the key's name ("G", "Escape", "Backspace", "Return")
  bool ok = false;   // text_reply
  std::string text;  // text_typed / text_reply
};

// An input file: one event per line, "FRAME EVENT ARGS"; '#' starts a comment.
//   5 down 240 400 | 6 up 240 400 | 7 move 250 410 | 400 key_down G | 460 key_up G
//   900 text ok mossel | 950 text cancel | 960 text ok "  a#b \"q\" \\"
//   1000 focus_lost | 1200 focus_gained
// A text in quotes keeps its blanks and '#'; inside, \" is a quote and \\ a backslash.
struct input_script {
  std::map<uint64_t, std::vector<input_event>> by_frame;
};
// The last frame an input file may name: over five hundred years at 60 frames a second,
// and far enough from the counters' ends that nothing overflows.
inline constexpr uint64_t max_input_frame = 1'000'000'000'000;
// Returns false and sets error ("line N: ...") on a malformed line.
bool parse_input_script(std::istream& in, input_script& out, std::string& error);
// Writes one event in the form parse_input_script reads back exactly: coordinates in the
// fewest digits that give the same number, a text quoted when the plain form would lose some.
void write_input_event(std::ostream& out, uint64_t frame, const input_event& e);
// A coordinate as --record writes it: a whole number as one, anything else in the shortest
// decimal text that reads back as the same double.
std::string round_trip_number(double v);

}  // namespace tamsovar
