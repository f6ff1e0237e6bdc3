// Input files: what they accept, what they refuse (with the line named), and that what
// --record writes reads back as the very same events.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "platform/input.h"
#include "test_support.h"

namespace tamsovar {
namespace {

// Both the refusal and the acceptance tests go through here, so a test can give its input as a
// literal; the result and the error text are those of parse_input_script.
bool parse(const std::string& text, input_script& out, std::string& error) {
  std::istringstream in(text);
  return parse_input_script(in, out, error);
}

TEST(input_file, bad_lines_are_refused_with_their_line_number) {
  struct row {
    const char* text;
    const char* error_has;
  };
  // The long numbers sit just past the integer ranges: 9223372036854775808 is 2^63, one more than
  // a signed 64-bit integer holds, and 18446744073709551616 is 2^64, which would wrap to frame 0
  // in an unsigned one. 1000000000001 would fit in 64 bits and is refused all the same, so the
  // limit on frames is lower than the type's. The bad line comes second in the first row and third
  // after a comment and a blank line, which shows that skipped lines are counted too.
  const row rows[] = {
      {"5 down 1 1\n9223372036854775808 down 1 1\n", "line 2: '9223372036854775808' is not a frame number"},
      {"99999999999999999999999 down 1 1\n", "line 1: '99999999999999999999999'"},
      {"18446744073709551616 up 1 1\n", "line 1:"},
      {"1000000000001 up 1 1\n", "line 1:"},
      {"-1 up 1 1\n", "line 1:"},
      {"+1 up 1 1\n", "line 1:"},
      {"5 down 10\n", "line 1: down needs x and y"},
      {"5 down 10 nan\n", "line 1: down needs x and y as finite decimal numbers, got '10 nan'"},
      {"5 up inf 3\n", "line 1: up needs x and y as finite decimal numbers, got 'inf 3'"},
      {"5 move 1e999 3\n", "line 1: move needs x and y as finite decimal numbers"},
      {"5 down 0x10 3\n", "line 1: down needs x and y as finite decimal numbers"},
      {"# a comment\n\n5 key_down\n", "line 3: key_down needs a key"},
      {"5 text maybe x\n", "line 1: text needs ok or cancel"},
      {"5 text ok \"open\n", "line 1: quoted text has no closing quote"},
      {"5 text ok \"a\" b\n", "line 1: text after the closing quote"},
      {"5 type \"a\\n\"\n", "line 1: a backslash"},
      {"5 jump\n", "line 1: unknown event 'jump'"},
      {"5\n", "line 1: missing event"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    input_script s;
    std::string error;
    EXPECT_FALSE(parse(r.text, s, error));
    EXPECT_NE(error.find(r.error_has), std::string::npos) << error;
  }
}

TEST(input_file, texts_plain_and_quoted) {
  struct row {
    const char* line;
    const char* text;
  };
  // The plain form drops the spaces before the text but keeps the one before a comment, so "mossel
  // # the code" gives "mossel " with its trailing space. Quotes keep leading spaces and a # as
  // text, and inside them a backslash escapes a quote or another backslash; in the plain form it
  // is an ordinary character. A carriage return at the line's end is not part of the text.
  const row rows[] = {
      {"30 text ok mossel", "mossel"},
      {"30 text ok   mossel # the code", "mossel "},  // the plain form as it always read
      {"30 text ok \"  a#b\"", "  a#b"},
      {"30 text ok \"say \\\"hi\\\" \\\\ bye\"  # a comment", "say \"hi\" \\ bye"},
      {"30 text ok \"\"", ""},
      {"30 text cancel", ""},
      {"30 type \" x \"", " x "},
      {"30 type back\\slash", "back\\slash"},
      {"30 text ok crlf\r", "crlf"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.line);
    input_script s;
    std::string error;
    ASSERT_TRUE(parse(std::string(r.line) + "\n", s, error)) << error;
    // This must stop the test when it fails, because the next line reads element 0.
    ASSERT_EQ(s.by_frame[30].size(), 1u);
    EXPECT_EQ(s.by_frame[30][0].text, r.text);
  }
}

// Coordinates are written as a person would: whole numbers whole, others in their shortest
// exact decimal form.
TEST(input_file, coordinates_are_written_in_their_plainest_exact_form) {
  const struct {
    double v;
    const char* text;
  } rows[] = {
      {240, "240"},       {400, "400"},
      {0, "0"},           {-0.0, "-0"},
      {-12, "-12"},       {1000000, "1000000"},
      {0.1, "0.1"},       {123.4567, "123.4567"},
      {0.5, "0.5"},       {1.0 / 3, "0.3333333333333333"},
      {1e-300, "1e-300"},
  };
  for (const auto& r : rows) EXPECT_EQ(round_trip_number(r.v), r.text);
  // The same plain form has to reach the file through write_input_event, with the frame in front
  // and one line end after it.
  input_event tap;
  tap.kind = input_event::type::down;
  tap.x = 240, tap.y = 400;
  std::ostringstream out;
  write_input_event(out, 10, tap);
  EXPECT_EQ(out.str(), "10 down 240 400\n");
}

TEST(input_file, what_is_written_reads_back_as_the_same_events) {
  using t = input_event::type;
  std::vector<input_event> events;
  for (double v : {123.4567, 0.1, 1.0 / 3, 479.99999999999994, -0.0, 1e-300, 400.125}) {
    input_event e;
    e.kind = t::move;
    // Taking v from 800 gives y a second uneven value: 123.4567 is paired with 676.5433, which is
    // looked for in the output below. For 1e-300 the difference rounds to exactly 800.
    e.x = v, e.y = 800 - v;
    events.push_back(e);
  }
  // Each text goes out twice, once as a reply and once as typed text. The same event is reused, so
  // ok is set back to false for the typed one, whose line has no ok or cancel word to carry it.
  for (const char* text : {"  a#b", "\"quoted\"", "back\\slash", "trailing ", "\tTab", "plain", ""}) {
    input_event e;
    e.kind = t::text_reply;
    e.ok = true;
    e.text = text;
    events.push_back(e);
    e.kind = t::text_typed;
    e.ok = false;
    events.push_back(e);
  }
  input_event key;
  key.kind = t::key_down;
  key.key = "Backspace";
  events.push_back(key);
  std::ostringstream out;
  uint64_t frame = 0;
  // One frame for each event, counted from 0, makes the frame number equal to the index in events;
  // the comparison loop relies on that. The 7 moves, 14 texts and one key take frames 0 to 21.
  for (const auto& e : events) write_input_event(out, frame++, e);
  // Reading back alone would not show which form was written. These three look at the text itself:
  // short decimals, quotes where leading spaces or a # need them, and none round a plain word.
  EXPECT_NE(out.str().find("move 123.4567 676.5433"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("text ok \"  a#b\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("text ok plain\n"), std::string::npos) << out.str();
  input_script back;
  std::string error;
  ASSERT_TRUE(parse(out.str(), back, error)) << error << "\n" << out.str();
  for (uint64_t f = 0; f < events.size(); ++f) {
    SCOPED_TRACE(f);
    ASSERT_EQ(back.by_frame[f].size(), 1u);
    const input_event& a = events[f];
    const input_event& b = back.by_frame[f][0];
    EXPECT_EQ(a.kind, b.kind);
    // Compared exactly and not within a tolerance, since the decimal written must give the very
    // same double.
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.ok, b.ok);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.key, b.key);
  }
}

// A session recorded with --record and replayed from that file ends in the same dump.
TEST(input_file, a_recorded_session_replays_to_the_same_dump) {
  testing::temp_dir d;
  {
    // The stream lives in its own block, so the file is flushed and closed before the program
    // opens it.
    std::ofstream in(d.path / "input.txt");
    in << "10 down 240.123456789 400.987654321\n11 up 240.123456789 400.987654321\n";
    // The drags start on frames 60, 83 and so on up to 589, and stay inside the 480 by 800
    // picture; frame 60 gives x = 40.0001 + 20 + 1/3, about 60.3334. The text lines for frames 300
    // and 310 follow them in the file, so the input is not in frame order.
    for (int f = 60; f < 600; f += 23) {
      const double x = 40.0001 + (f * 7) % 400 + 1.0 / 3, y = 60.0002 + (f * 13) % 700 + 0.1;
      // Seventeen significant digits are enough for a double to be read back unchanged; the
      // stream's default of six would cut off the tails that the test is about.
      in.precision(17);
      in << f << " down " << x << " " << y << "\n"
         << f + 1 << " move " << x + 0.25 << " " << y << "\n"
         << f + 2 << " up " << x + 0.25 << " " << y << "\n";
    }
    in << "300 text ok \"  a#b\"\n310 type \" x#\"\n";
  }
  // Each run has its own save folder under its name, so the second cannot start from what the
  // first one saved. The seed and the advertising mode are fixed, and 900 frames go well past the
  // last input on frame 591.
  const auto run = [&](const std::string& input, const std::string& name, const std::string& record) {
    const auto dump = d.path / (name + ".json");
    const std::string rec = record.empty() ? "" : " --record " + (d.path / record).string();
    EXPECT_EQ(testing::run_binary("--headless --ads instant --seed 3 --frames 900 --input " +
                                  (d.path / input).string() + " --save-dir " + (d.path / name).string() +
                                  " --dump " + dump.string() + rec),
              0);
    return testing::slurp(dump);
  };
  const std::string first = run("input.txt", "first", "recorded.txt");
  const std::string again = run("recorded.txt", "again", "");
  // Two empty dumps would be equal as well, so the first must have real content.
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first, again);
  EXPECT_NE(testing::slurp(d.path / "recorded.txt").find("300 text ok \"  a#b\""), std::string::npos);
}

TEST(input_file, overflowing_frames_and_counts_and_a_folder_as_input_end_the_run_with_exit_2) {
  testing::temp_dir d;
  // The unnamed stream is destroyed at the end of this statement, which closes the file before the
  // run below reads it.
  std::ofstream(d.path / "huge.txt") << "5 down 240 400\n9223372036854775808 down 1 1\n";
  const int huge_frame = testing::run_binary("--headless --input " + (d.path / "huge.txt").string() +
                                             " --save-dir " + (d.path / "s").string());
  // run_binary hands back a wait status and not the bare exit code, so the code has to be taken
  // out of it.
  EXPECT_EQ(WEXITSTATUS(huge_frame), 2);
  // Twenty nines are more than 2^64 - 1, so the count fits no 64-bit integer.
  const int huge_count =
      testing::run_binary("--headless --frames 99999999999999999999 --save-dir " + (d.path / "s").string());
  EXPECT_EQ(WEXITSTATUS(huge_count), 2);
  // a folder is no input file: refused as an unreadable one is, not run as no input
  const int folder = testing::run_binary("--headless --frames 5 --input " + d.path.string() + " --save-dir " +
                                         (d.path / "s").string());
  EXPECT_EQ(WEXITSTATUS(folder), 2);
}

}  // namespace
}  // namespace tamsovar
