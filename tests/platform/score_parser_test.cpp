/*
 * Feeds small score texts to the parser and checks what comes out: note names as frequencies,
 * pattern steps as notes with a start and length in seconds, settings as fields. The fault tests
 * are tables that pair a bad text with a piece of the message it must give. They also pin how a
 * fault is contained: its block yields no score, while a later block in the same text still does.
 * Each parse gets a fresh error list, which is filled beside the scores returned.
 */
#include "platform/synth/score_parser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tamsovar::synth {
namespace {

// The file name is fixed, and faults have to carry it in their file field.
std::vector<score> parse(const std::string& text, std::vector<asset_error>& errors) {
  return parse_scores(text, "music/test.mus", errors);
}

TEST(score_parser, note_names) {
  // Tuning is equal temperament from A4 = 440 Hz: C4 is nine semitones lower, 440 * 2^(-9/12) =
  // 261.626. C#4 and Db4 are one pitch. The table is rounded, hence the tolerance below.
  struct row {
    const char* name;
    double hz;
  } rows[] = {{"A4", 440.0},    {"A3", 220.0},    {"C4", 261.626}, {"C#4", 277.183},
              {"Db4", 277.183}, {"Bb2", 116.541}, {"B0", 30.868},  {"G9", 12543.85}};
  for (const row& r : rows) {
    double hz = 0;
    ASSERT_TRUE(note_frequency(r.name, hz)) << r.name;
    EXPECT_NEAR(hz, r.hz, 0.01) << r.name;
  }
  double hz = 0;
  // A name is a capital from A to G, perhaps a sharp or flat, and a one-digit octave that ends it.
  for (const char* bad : {"H4", "A", "A10", "a4", "C#", "C4x", "Ab-1"})
    EXPECT_FALSE(note_frequency(bad, hz)) << bad;
}

TEST(score_parser, patterns_become_timed_notes) {
  // tempo 120, 2 steps a beat: a step is 0.25 s.
  const std::string text = R"(
track bgm_test   # a comment after a command
tempo 120
steps 2
instrument lead wave saw
instrument kick wave sine pitch 100
pattern a
  lead C4 - - E4 | . C4+G4 - . # a chord held two steps
  kick x o
song a a+12
)";
  std::vector<asset_error> errors;
  std::vector<score> scores = parse(text, errors);
  // errors[0] is read only when the check fails, and then the list is not empty.
  ASSERT_TRUE(errors.empty()) << errors[0].message;
  ASSERT_EQ(scores.size(), 1u);
  const score& s = scores[0];
  EXPECT_EQ(s.group, audio_group::music);
  EXPECT_TRUE(s.loop);
  EXPECT_DOUBLE_EQ(s.length, 4.0);  // two patterns of eight steps
  EXPECT_EQ(s.instruments[0].shape, wave::saw);

  std::vector<note_event> lead, kick;
  // Instruments are numbered in the order they are declared, so lead is 0 and kick is 1.
  for (const note_event& n : s.notes) (n.instrument == 0 ? lead : kick).push_back(n);
  ASSERT_EQ(lead.size(), 8u);
  auto is = [](const note_event& n, double start, double hz, double length) {
    return std::fabs(n.start - start) < 1e-9 && std::fabs(n.freq - hz) < 0.01 && std::fabs(n.length - length) < 1e-9;
  };
  // The bar line takes no step. C4 and its two dashes fill steps 0 to 2, 3 * 0.25 = 0.75 s, and E4
  // is step 3. After a rest the chord starts at step 5, 1.25 s, as two notes of 0.5 s each. Four
  // notes a pass make the eight.
  EXPECT_TRUE(is(lead[0], 0.0, 261.626, 0.75));
  EXPECT_TRUE(is(lead[1], 0.75, 329.628, 0.25));
  EXPECT_TRUE(is(lead[2], 1.25, 261.626, 0.5));
  EXPECT_TRUE(is(lead[3], 1.25, 391.995, 0.5));
  EXPECT_TRUE(is(lead[4], 2.0, 523.251, 0.75));  // the second pass an octave up
  // The two-step drum line repeats to fill the pattern; transposing leaves drums alone.
  ASSERT_EQ(kick.size(), 16u);
  // One hit a step runs on evenly through both passes, so hit 8 falls at 2.0 s, where the second
  // pass starts.
  for (size_t i = 0; i < kick.size(); ++i) {
    EXPECT_DOUBLE_EQ(kick[i].start, 0.25 * static_cast<double>(i));
    EXPECT_DOUBLE_EQ(kick[i].freq, 100.0);
  }
  // x is a full hit and o one at half strength.
  EXPECT_DOUBLE_EQ(kick[0].velocity, 1.0);
  EXPECT_DOUBLE_EQ(kick[1].velocity, 0.5);
}

TEST(score_parser, timed_notes_and_settings) {
  const std::string text = R"(
sound sfx_zap
peak -8
echo 0.2 0.3 0.25
instrument zap wave square duty 0.125 sweep -12 0.1 vibrato 6 0.2 lowpass 5000 800 gate 0.5
note 0.05 zap 880 0.1 0.7
note 0.2 zap A5 0.05
)";
  std::vector<asset_error> errors;
  std::vector<score> scores = parse(text, errors);
  ASSERT_TRUE(errors.empty()) << errors[0].message;
  ASSERT_EQ(scores.size(), 1u);
  const score& s = scores[0];
  EXPECT_EQ(s.group, audio_group::effects);
  EXPECT_FALSE(s.loop);
  EXPECT_DOUBLE_EQ(s.peak_db, -8);
  EXPECT_DOUBLE_EQ(s.echo_delay, 0.2);
  const instrument& ins = s.instruments[0];
  EXPECT_DOUBLE_EQ(ins.duty, 0.125);
  EXPECT_DOUBLE_EQ(ins.sweep, -12);
  EXPECT_DOUBLE_EQ(ins.sweep_time, 0.1);
  // vibrato takes two numbers, and the depth is the second.
  EXPECT_DOUBLE_EQ(ins.vibrato_depth, 0.2);
  EXPECT_DOUBLE_EQ(ins.lowpass_from, 5000);
  EXPECT_DOUBLE_EQ(ins.lowpass_to, 800);
  EXPECT_DOUBLE_EQ(ins.gate, 0.5);
  ASSERT_EQ(s.notes.size(), 2u);
  EXPECT_DOUBLE_EQ(s.notes[0].freq, 880);
  EXPECT_DOUBLE_EQ(s.notes[0].velocity, 0.7);
  // This note gives its pitch as a name: A5 is an octave above A4, so 880 Hz. It is computed,
  // hence the tolerance, where the first note's number is compared as written.
  EXPECT_NEAR(s.notes[1].freq, 880, 0.01);
}

TEST(score_parser, faults_name_their_line_and_spare_the_rest_of_the_file) {
  // In the row that says "do not divide" the lines have 3 and 4 steps. A shorter line may repeat
  // to fill the pattern, as 2 steps do in 8, but 3 does not go into 4.
  struct row {
    const char* body;  // goes on line 3 of a track block
    const char* says;
  } rows[] = {
      {"instrument x wave organ", "square, triangle"},
      {"instrument x wave sine flange 3", "unknown instrument setting 'flange'"},
      {"instrument x sustain 2", "sustain takes"},
      {"instrument tempo wave sine", "is a command"},
      {"peak 0", "peak takes"},
      {"lead C4", "outside a pattern"},
      {"pattern p\n  lead C4 H4", "'H4' is not a note"},
      {"pattern p\n  lead C4 x", "hits need a pitch"},
      {"pattern p\n  lead C4 - -\n  lead C4 - . .", "do not divide"},
      {"song nowhere", "unknown pattern 'nowhere'"},
      {"loop maybe", "loop takes yes or no"},
      {"note 0 nobody C4 1", "note takes"},
      {"blah 1 2", "unknown command"},
  };
  for (const row& r : rows) {
    // What follows the bad line would make a playable track by itself, so the fault alone costs
    // bgm_bad its place.
    const std::string text = std::string("track bgm_bad\ninstrument lead wave sine\n") + r.body +
                             "\ntempo 120\npattern ok\n  lead C4 E4\nsong ok\n"
                             "track bgm_good\ntempo 120\ninstrument lead\npattern a\n lead C4\nsong a\n";
    std::vector<asset_error> errors;
    std::vector<score> scores = parse(text, errors);
    ASSERT_FALSE(errors.empty()) << r.body;
    EXPECT_EQ(errors[0].file, "music/test.mus");
    EXPECT_GE(errors[0].line, 3) << r.body;
    EXPECT_NE(errors[0].message.find(r.says), std::string::npos) << r.body << " -> " << errors[0].message;
    ASSERT_EQ(scores.size(), 1u) << r.body;
    EXPECT_EQ(scores[0].name, "bgm_good");
  }
}

TEST(score_parser, block_level_faults) {
  // In the last row a step lasts 60 / 20 = 3 s at one step a beat, so ten passes of a pattern with
  // more than four steps exceed 120 s.
  struct row {
    const char* text;
    const char* says;
  } rows[] = {
      {"sound bgm_x\ninstrument a\nnote 0 a C4 1\n", "named sfx_"},
      {"track sfx_x\ninstrument a\nlength 2\nnote 0 a C4 1\n", "named bgm_"},
      {"sound sfx_x\nloop yes\ninstrument a\nnote 0 a C4 1\n", "only tracks loop"},
      {"track bgm_x\ninstrument a\nnote 0 a C4 1\n", "needs a song or a length"},
      {"track bgm_x\ninstrument a\npattern p\n a C4\nsong p\n", "needs a tempo"},
      {"sound sfx_x\ninstrument a\n", "plays no notes"},
      {"tempo 120\n", "outside a sound or track"},
      {"track bgm_x\ntempo 20\nsteps 1\ninstrument a\npattern p\n a C4 - - - - - - - - - - - - - - -\n"
       "song p p p p p p p p p p\n",
       "longer than two minutes"},
  };
  for (const row& r : rows) {
    std::vector<asset_error> errors;
    // Each text has at most one block, so a fault must leave no score at all.
    EXPECT_TRUE(parse(r.text, errors).empty()) << r.text;
    ASSERT_FALSE(errors.empty()) << r.text;
    EXPECT_NE(errors[0].message.find(r.says), std::string::npos) << r.text << " -> " << errors[0].message;
  }
}

}  // namespace
}  // namespace tamsovar::synth
