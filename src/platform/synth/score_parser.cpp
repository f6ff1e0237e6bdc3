/*
 * Turns score text into synthesizer scores, taking the text line by line and one sound or track
 * block at a time. parse_scores splits a line into words and hands them to the open block_parser,
 * which gathers settings, instruments, patterns, song items and single notes; finish then checks
 * the patterns and expands the song into notes timed in seconds and Hz. An instrument has to be
 * defined before a pattern line or note uses it, while tempo, steps and patterns may follow the
 * song, because the song is expanded last. A fault goes to the caller's error list and marks the
 * block as failed, yet parsing goes on so that one run can report several faults.
 */
#include "platform/synth/score_parser.h"

#include "platform/number_chars.h"
#include "platform/text_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace tamsovar::synth {
namespace {

// Joins message parts (a fold of appends; chains of operator+ trip a false warning in g++ 12).
template <class... parts_t>
std::string cat(const parts_t&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

// Formats a range limit for a fault message; a null end from shortest_chars gives "?" instead of
// text.
std::string number_text(double v) {
  char buf[32];
  char* end = shortest_chars(buf, buf + sizeof buf, v);
  return end ? std::string(buf, end) : std::string("?");
}

// Carriage returns count as blanks, so files with Windows line ends give the same words. The words
// are views into the line and must be copied to outlive its text.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    if (line[i] == '#') break;  // a word that starts with # starts a comment; C#4 does not
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// The whole word must be a number: "12s" fails because parsing stops before the end. The leading
// plus is skipped for the sake of song items such as intro+12. Infinity and NaN are refused, so
// callers can rely on plain range comparisons. As out may be written even on failure, callers
// parse into temporaries.
bool to_number(std::string_view w, double& out) {
  if (w.empty()) return false;
  const char* first = w.data();
  if (*first == '+') ++first;
  const char* ptr = double_from_chars(first, w.data() + w.size(), out);
  return ptr == w.data() + w.size() && std::isfinite(out);
}

// Leaves out '+' and '-', which song_command relies on to find where a pattern's name ends and its
// transposition begins.
bool valid_name(std::string_view n) {
  return !n.empty() && std::all_of(n.begin(), n.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Semitones from MIDI 0 (C-1): C4 = 60, A4 = 69.
std::optional<double> note_number(std::string_view name) {
  if (name.size() < 2) return std::nullopt;
  static constexpr int offsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  // Offsets count from C, since octave numbers change at C and not at A. Bb2 gives 11 - 1 = 10,
  // then 12 * 3 + 10 = 46. An accidental may cross the octave: Cb4 is 59, the same as B3.
  int semitone = offsets[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  std::string_view octave_text = name.substr(i);
  int octave = 0;
  auto [ptr, ec] = std::from_chars(octave_text.data(), octave_text.data() + octave_text.size(), octave);
  // The octave must be all that is left, so "C", "C#" and "C4x" are no notes. Octaves run from 0
  // to 9, which also refuses "C-1".
  if (octave_text.empty() || ec != std::errc() || ptr != octave_text.data() + octave_text.size() || octave < 0 ||
      octave > 9)
    return std::nullopt;
  return 12.0 * (octave + 1) + semitone;
}

double midi_to_hz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// Nothing the game plays is longer; a runaway song would otherwise allocate without bound.
constexpr double max_seconds = 120;

// Words an instrument may not be named after. Command words are matched before instrument names,
// so a pattern line for an instrument called "note" would be read as a note command.
const char* const command_words[] = {"sound",  "track",      "loop",    "tempo", "steps", "peak", "echo",
                                     "length", "instrument", "pattern", "song",  "note",  "end",  "&"};

bool is_command(std::string_view w) {
  return std::find(std::begin(command_words), std::end(command_words), w) != std::end(command_words);
}

// One step of a pattern line.
struct step {
  // A hold lengthens what sounds before it, a rest ends it, and a hit ends it and starts anew.
  enum kind_t { rest, hold, hit } kind = rest;
  std::vector<double> notes;  // MIDI numbers; empty for a drum hit at the instrument's pitch
  double velocity = 1;
};

// The instrument is kept as an index because the instrument list may still grow and move; the
// source line is kept for faults found only in finish.
struct pattern_line {
  int instrument = 0;
  int line = 0;
  std::vector<step> steps;
};

struct song_item {
  std::string pattern;
  double transpose = 0;
  int line = 0;
};

// Builds one score from its block's lines. Call finish once, after the last command: it appends
// the song's notes to the score, so a second call would add them again.
class block_parser {
 public:
  block_parser(const std::string& file, std::vector<asset_error>& errors, bool is_track, std::string_view name,
               int line)
      : file_(file), errors_(errors) {
    start_line_ = line;
    s_.name = std::string(name);
    s_.group = is_track ? audio_group::music : audio_group::effects;
    s_.loop = is_track;
    is_track_ = is_track;
    const char* prefix = is_track ? "bgm_" : "sfx_";
    // A bad name fails the block but does not stop it, so its remaining lines are still checked.
    if (!valid_name(name) || name.substr(0, 4) != prefix)
      fail(line, cat(is_track ? "a track" : "a sound", " is named ", prefix, "... in lower case, not '", name, "'"));
  }

  void command(const std::vector<std::string_view>& w, int line) {
    const std::string_view cmd = w[0];
    if (cmd == "&") {
      if (!current_line_) return fail(line, "'&' continues a pattern line, but none is open");
      add_steps(*current_line_, w, 1, line);
      return;
    }
    // Another command closes the open pattern line, even if that command turns out faulty. A '&'
    // line must therefore follow its pattern line with nothing but blank or comment lines between.
    if (cmd != "&") current_line_ = nullptr;
    if (cmd == "loop") {
      if (w.size() != 2 || (w[1] != "yes" && w[1] != "no")) return fail(line, "loop takes yes or no");
      s_.loop = w[1] == "yes";
      if (s_.loop && !is_track_) fail(line, "sound effects play once; only tracks loop");
    } else if (cmd == "tempo") {
      number_arg(w, line, 20, 400, tempo_);
    } else if (cmd == "steps") {
      number_arg(w, line, 1, 16, steps_per_beat_);
    } else if (cmd == "peak") {
      number_arg(w, line, -40, -1, s_.peak_db);
    } else if (cmd == "length") {
      number_arg(w, line, 0.01, 120, length_);
    } else if (cmd == "echo") {
      double d = 0, f = 0, m = 0;
      if (w.size() != 4 || !to_number(w[1], d) || !to_number(w[2], f) || !to_number(w[3], m) || d < 0.01 ||
          d > 2 || f < 0 || f > 0.9 || m < 0 || m > 1)
        return fail(line, "echo takes DELAY (0.01..2 s) FEEDBACK (0..0.9) MIX (0..1)");
      s_.echo_delay = d;
      s_.echo_feedback = f;
      s_.echo_mix = m;
    } else if (cmd == "instrument") {
      instrument_command(w, line);
    } else if (cmd == "pattern") {
      if (w.size() != 2 || !valid_name(w[1])) return fail(line, "pattern takes one lower-case name");
      if (patterns_.count(std::string(w[1]))) return fail(line, cat("pattern '", w[1], "' is defined twice"));
      // The pattern stays current until the next one is defined; other commands in between do not
      // close it.
      current_pattern_ = &patterns_[std::string(w[1])];
    } else if (cmd == "song") {
      song_command(w, line);
    } else if (cmd == "note") {
      note_command(w, line);
    } else if (auto ins = find_instrument(cmd)) {
      if (!current_pattern_) return fail(line, cat("a line for '", cmd, "' outside a pattern"));
      current_pattern_->push_back(pattern_line{*ins, line, {}});
      // Adding a line may move the earlier ones in the vector, so the pointer is taken after the
      // push.
      current_line_ = &current_pattern_->back();
      add_steps(*current_line_, w, 1, line);
    } else {
      fail(line, cat("unknown command or instrument '", cmd, "'"));
    }
  }

  // Ends the block; the score if it is sound.
  std::optional<score> finish() {
    // Checked before the song is expanded, so lines of the wrong length are reported here and
    // compile_song can pass over them silently.
    check_patterns();
    if (!song_.empty()) compile_song();
    else if (length_ > 0)
      s_.length = length_;
    if (s_.loop && s_.length <= 0) fail(start_line_, "a looped track needs a song or a length");
    if (s_.length > max_seconds) fail(start_line_, cat("'", s_.name, "' is longer than two minutes"));
    // Asked only of a block with no fault so far, as an earlier fault may be the very reason there
    // are no notes.
    if (s_.notes.empty() && !failed_) fail(start_line_, cat("'", s_.name, "' plays no notes"));
    if (failed_) return std::nullopt;
    return s_;
  }

 private:
  void fail(int line, std::string message) {
    failed_ = true;
    errors_.push_back(asset_error{file_, line, std::move(message)});
  }

  // A refused value leaves out as it was, so the default stays in force for the rest of the block.
  void number_arg(const std::vector<std::string_view>& w, int line, double lo, double hi, double& out) {
    double v = 0;
    if (w.size() != 2 || !to_number(w[1], v) || v < lo || v > hi)
      return fail(line, cat(w[0], " takes one number from ", number_text(lo), " to ", number_text(hi)));
    out = v;
  }

  std::optional<int> find_instrument(std::string_view name) const {
    for (size_t i = 0; i < s_.instruments.size(); ++i)
      if (s_.instruments[i].name == name) return static_cast<int>(i);
    return std::nullopt;
  }

  // Note names are tried first, then plain frequencies from 10 to 40000 Hz. A failed call may
  // still have changed hz.
  bool pitch_value(std::string_view w, double& hz) const {
    if (note_frequency(w, hz)) return true;
    return to_number(w, hz) && hz >= 10 && hz <= 40000;
  }

  void instrument_command(const std::vector<std::string_view>& w, int line) {
    if (w.size() < 2 || !valid_name(w[1])) return fail(line, "instrument takes a lower-case name");
    if (is_command(w[1])) return fail(line, cat("'", w[1], "' is a command, not an instrument name"));
    if (find_instrument(w[1])) return fail(line, cat("instrument '", w[1], "' is defined twice"));
    instrument ins;
    ins.name = std::string(w[1]);
    size_t i = 2;
    // Reads up to max_count numbers and stops at the first word that is none, leaving i on it as
    // the next key. So "lowpass 800 volume 0.4" yields one number and goes on with volume, while
    // "lowpass 800 200" yields two.
    auto numbers = [&](size_t min_count, size_t max_count, std::vector<double>& out) {
      out.clear();
      while (i < w.size() && out.size() < max_count) {
        double v = 0;
        if (!to_number(w[i], v)) break;
        out.push_back(v);
        ++i;
      }
      return out.size() >= min_count;
    };
    std::vector<double> v;
    while (i < w.size()) {
      std::string_view key = w[i++];
      auto bad = [&](std::string_view what) { fail(line, cat(key, " takes ", what)); };
      // numbers must succeed before v[0] is read, since v is empty when no number follows the key.
      auto one = [&](double lo, double hi, double& out) {
        if (!numbers(1, 1, v) || v[0] < lo || v[0] > hi)
          return bad(cat("a number from ", number_text(lo), " to ", number_text(hi)));
        out = v[0];
      };
      if (key == "wave") {
        std::string_view name = i < w.size() ? w[i++] : std::string_view{};
        if (name == "square") ins.shape = wave::square;
        else if (name == "triangle")
          ins.shape = wave::triangle;
        else if (name == "saw")
          ins.shape = wave::saw;
        else if (name == "sine")
          ins.shape = wave::sine;
        else if (name == "noise")
          ins.shape = wave::noise;
        else
          bad("square, triangle, saw, sine or noise");
      } else if (key == "duty")
        one(0.05, 0.95, ins.duty);
      else if (key == "attack")
        one(0, 10, ins.attack);
      else if (key == "decay")
        one(0, 10, ins.decay);
      else if (key == "sustain")
        one(0, 1, ins.sustain);
      else if (key == "release")
        one(0, 10, ins.release);
      else if (key == "volume")
        one(0, 2, ins.volume);
      else if (key == "gate")
        one(0.01, 1, ins.gate);
      else if (key == "highpass")
        one(1, 20000, ins.highpass);
      else if (key == "sweep") {
        if (!numbers(2, 2, v) || std::fabs(v[0]) > 60 || v[1] <= 0 || v[1] > 10)
          bad("SEMITONES (-60..60) SECONDS");
        else
          ins.sweep = v[0], ins.sweep_time = v[1];
      } else if (key == "vibrato") {
        if (!numbers(2, 2, v) || v[0] <= 0 || v[0] > 30 || std::fabs(v[1]) > 2) bad("RATE (Hz) DEPTH (semitones)");
        else
          ins.vibrato_rate = v[0], ins.vibrato_depth = v[1];
      } else if (key == "lowpass") {
        // With one number the cutoff stays constant: "lowpass 800" sets both ends to 800.
        if (!numbers(1, 2, v) || v[0] < 20 || v[0] > 20000 || (v.size() == 2 && (v[1] < 20 || v[1] > 20000)))
          bad("FROM [TO] in Hz (20..20000)");
        else
          ins.lowpass_from = v[0], ins.lowpass_to = v.size() == 2 ? v[1] : v[0];
      } else if (key == "pitch") {
        double hz = 0;
        if (i >= w.size() || !pitch_value(w[i++], hz)) bad("a note name or a frequency in Hz");
        else
          ins.pitch = hz;
      } else {
        fail(line, cat("unknown instrument setting '", key, "'"));
      }
    }
    // Added even after a bad setting, so later lines that use the name do not bring further faults
    // about an unknown instrument.
    s_.instruments.push_back(ins);
  }

  void add_steps(pattern_line& pl, const std::vector<std::string_view>& w, size_t from, int line) {
    const instrument& ins = s_.instruments[pl.instrument];
    for (size_t i = from; i < w.size(); ++i) {
      std::string_view t = w[i];
      // Bars are there for the reader and take no time.
      if (t == "|") continue;
      step st;
      if (t == ".") {
        st.kind = step::rest;
      } else if (t == "-") {
        st.kind = step::hold;
      } else if (t == "x" || t == "o") {
        if (ins.pitch <= 0) {
          fail(line, cat("'", t, "' hits need a pitch on instrument '", ins.name, "'"));
          continue;
        }
        st.kind = step::hit;
        // An 'o' is a softer hit, at half the velocity of an 'x'.
        st.velocity = t == "x" ? 1.0 : 0.5;
      } else {
        st.kind = step::hit;
        size_t p = 0;
        // Takes the chord apart at each plus: in "C4+E4" q is 2, then 5, and p ends at 6, past the
        // size of 5. The test is <= so that a trailing plus, as in "C4+", still tries an empty
        // name and is reported.
        while (p <= t.size()) {
          size_t q = t.find('+', p);
          if (q == std::string_view::npos) q = t.size();
          auto m = note_number(t.substr(p, q - p));
          if (!m) {
            fail(line, cat("'", t, "' is not a note, chord (C4+E4), '.', '-', 'x' or 'o'"));
            break;
          }
          st.notes.push_back(*m);
          p = q + 1;
        }
        // A hit without notes means a drum hit at the instrument's pitch, so a word whose first
        // note failed must not be stored as a step.
        if (st.notes.empty()) continue;
      }
      pl.steps.push_back(std::move(st));
    }
  }

  void song_command(const std::vector<std::string_view>& w, int line) {
    for (size_t i = 1; i < w.size(); ++i) {
      std::string_view t = w[i];
      // Without a sign the whole word is the name and the transposition stays 0. "intro-12" splits
      // into "intro" and -12, since the sign goes with the number. Whether the pattern exists is
      // asked only in compile_song.
      size_t sign = t.find_first_of("+-");
      song_item item;
      item.line = line;
      item.pattern = std::string(t.substr(0, sign));
      if (sign != std::string_view::npos &&
          (!to_number(t.substr(sign), item.transpose) || std::fabs(item.transpose) > 36)) {
        fail(line, cat("'", t, "': a song item is PATTERN, PATTERN+N or PATTERN-N"));
        continue;
      }
      song_.push_back(item);
    }
  }

  void note_command(const std::vector<std::string_view>& w, int line) {
    // note START INSTRUMENT PITCH LENGTH [VELOCITY]
    note_event n;
    double hz = 0;
    // The word count is tested before w[2] is read; the full count check comes with the other
    // arguments below.
    auto ins = w.size() >= 3 ? find_instrument(w[2]) : std::nullopt;
    if (w.size() < 5 || w.size() > 6 || !to_number(w[1], n.start) || n.start < 0 || n.start > 120 || !ins ||
        !pitch_value(w[3], hz) || !to_number(w[4], n.length) || n.length < 0 || n.length > 60 ||
        (w.size() == 6 && (!to_number(w[5], n.velocity) || n.velocity < 0 || n.velocity > 2)))
      return fail(line, "note takes START INSTRUMENT PITCH LENGTH [VELOCITY], with a known instrument");
    n.instrument = *ins;
    n.freq = hz;
    s_.notes.push_back(n);
  }

  // The longest line sets the pattern's length; shorter ones repeat to fill it.
  static size_t pattern_length(const std::vector<pattern_line>& lines) {
    size_t length = 0;
    for (const pattern_line& pl : lines) length = std::max(length, pl.steps.size());
    return length;
  }

  // Every pattern, played or not, so a fault shows before anyone adds it to the song.
  void check_patterns() {
    // In a 16-step pattern a line of 4 steps fits and plays four times, but one of 6 leaves 4 over
    // and is a fault. The test for empty lines comes first, as it keeps the remainder from
    // dividing by zero.
    for (const auto& [name, lines] : patterns_) {
      const size_t length = pattern_length(lines);
      for (const pattern_line& pl : lines)
        if (pl.steps.empty() || length % pl.steps.size() != 0)
          fail(pl.line, cat("this line's ", std::to_string(pl.steps.size()), " steps do not divide the pattern's ",
                            std::to_string(length)));
    }
  }

  void compile_song() {
    // Zero means no tempo was given, since the command takes nothing below 20; length_ works the
    // same way.
    if (tempo_ <= 0) return fail(song_.front().line, "a song needs a tempo");
    if (length_ > 0) return fail(song_.front().line, "a song sets the length itself; drop 'length'");
    // At tempo 120 with 2 steps per beat a step lasts 60 / 120 / 2 = 0.25 s, so a 16-step pattern
    // takes 4 s.
    const double step_seconds = 60.0 / tempo_ / steps_per_beat_;
    // Time is counted in whole steps and turned into seconds only at the end, so rounding errors
    // do not add up along the song.
    int64_t at = 0;  // steps from the song's start
    for (const song_item& item : song_) {
      auto it = patterns_.find(item.pattern);
      if (it == patterns_.end()) {
        fail(item.line, cat("unknown pattern '", item.pattern, "'"));
        continue;
      }
      const size_t length = pattern_length(it->second);
      // The same test as in check_patterns; it also guards compile_line, which takes a remainder
      // by the number of steps.
      for (const pattern_line& pl : it->second)
        if (!pl.steps.empty() && length % pl.steps.size() == 0)
          compile_line(pl, length, at, item.transpose, step_seconds);
      at += static_cast<int64_t>(length);
    }
    s_.length = static_cast<double>(at) * step_seconds;
  }

  // A line shorter than its pattern repeats to fill it; a held note may run across a repeat.
  void compile_line(const pattern_line& pl, size_t length, int64_t at, double transpose, double step_seconds) {
    const instrument& ins = s_.instruments[pl.instrument];
    std::vector<note_event> open;
    int64_t held = 0;
    auto close = [&] {
      for (note_event& n : open) {
        n.length = static_cast<double>(held) * step_seconds;
        s_.notes.push_back(n);
      }
      open.clear();
      held = 0;
    };
    for (size_t k = 0; k < length; ++k) {
      const step& st = pl.steps[k % pl.steps.size()];
      if (st.kind == step::hold) {
        // A hold after a rest, or at the start of the pattern, has nothing to lengthen and stays
        // silent.
        if (!open.empty()) ++held;
        continue;
      }
      close();
      if (st.kind == step::rest) continue;
      const double start = static_cast<double>(at + static_cast<int64_t>(k)) * step_seconds;
      if (st.notes.empty()) {
        // Drum hits keep the instrument's own pitch; the song item's transposition applies to
        // written notes only.
        open.push_back(note_event{start, pl.instrument, ins.pitch, 0, st.velocity});
      } else {
        for (double m : st.notes)
          open.push_back(note_event{start, pl.instrument, midi_to_hz(m + transpose), 0, st.velocity});
      }
      // The step of the hit itself counts as the first one held, for all notes of a chord alike.
      held = 1;
    }
    // A note still held ends with the pattern; a hold at the start of the next pattern does not
    // carry it on.
    close();
  }

  // References to parse_scores's own arguments, so a parser must not outlive that call.
  const std::string& file_;
  std::vector<asset_error>& errors_;
  bool failed_ = false;
  bool is_track_ = false;
  int start_line_ = 0;
  score s_;
  double tempo_ = 0;
  double steps_per_beat_ = 2;
  double length_ = 0;
  std::map<std::string, std::vector<pattern_line>> patterns_;
  // Points into the map, whose entries stay in place as more patterns are added.
  std::vector<pattern_line>* current_pattern_ = nullptr;
  pattern_line* current_line_ = nullptr;
  std::vector<song_item> song_;
};

}  // namespace

// Leaves hz untouched when the name is no note.
bool note_frequency(std::string_view name, double& hz) {
  auto m = note_number(name);
  if (!m) return false;
  hz = midi_to_hz(*m);
  return true;
}

std::vector<score> parse_scores(std::string_view text, const std::string& file, std::vector<asset_error>& errors) {
  std::vector<score> out;
  std::optional<block_parser> block;
  // Used at "end", at the next header and at the end of the text, so a block without its "end" is
  // still completed. With no block open it does nothing.
  auto finish = [&] {
    if (!block) return;
    if (auto s = block->finish()) out.push_back(std::move(*s));
    block.reset();
  };
  text_lines lines(text);
  for (std::string_view line; lines.next(line);) {
    const int line_no = lines.number();
    std::vector<std::string_view> w = split_words(line);
    if (w.empty()) continue;
    if (w[0] == "sound" || w[0] == "track") {
      finish();
      if (w.size() != 2) {
        errors.push_back(asset_error{file, line_no, cat(w[0], " takes one name")});
        // No block is open after a faulty header, so the lines that follow are reported as outside
        // one until the next good header.
        continue;
      }
      block.emplace(file, errors, w[0] == "track", w[1], line_no);
    } else if (w[0] == "end") {
      finish();
    } else if (!block) {
      errors.push_back(asset_error{file, line_no, cat("'", w[0], "' outside a sound or track")});
    } else {
      block->command(w, line_no);
    }
  }
  finish();
  return out;
}

}  // namespace tamsovar::synth
