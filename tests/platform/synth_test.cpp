#include "platform/synth/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tamsovar::synth {
namespace {

instrument make_instrument(wave w, double attack = 0.005, double release = 0.05) {
  instrument ins;
  ins.name = "voice";
  ins.shape = w;
  ins.attack = attack;
  ins.decay = 0.05;
  ins.sustain = 0.8;
  ins.release = release;
  return ins;
}

score one_note(wave w, double hz, double length, bool loop = false) {
  score s;
  s.name = "sfx_test";
  s.loop = loop;
  s.instruments.push_back(make_instrument(w));
  s.notes.push_back(note_event{0.0, 0, hz, length, 1.0});
  return s;
}

int rising_zero_crossings(const std::vector<float>& x, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (x[i - 1] < 0 && x[i] >= 0) ++n;
  return n;
}

float largest_step(const std::vector<float>& x, size_t from, size_t to) {
  float m = 0;
  for (size_t i = from + 1; i < to; ++i) m = std::max(m, std::fabs(x[i] - x[i - 1]));
  return m;
}

TEST(synth, every_wave_plays_its_pitch) {
  // One second of each wave at 220 Hz, counted well inside the note (away from its edges).
  for (wave w : {wave::square, wave::triangle, wave::saw, wave::sine}) {
    std::vector<float> x = render_mix(one_note(w, 220.0, 1.2));
    int crossings = rising_zero_crossings(x, 4410, 4410 + 44100);
    EXPECT_NEAR(crossings, 220, 2) << "wave " << static_cast<int>(w);
  }
}

TEST(synth, pitch_sweep_lands_on_the_target_interval) {
  score s = one_note(wave::sine, 440.0, 1.0);
  s.instruments[0].sweep = -12;  // an octave down over the first 0.2 s
  s.instruments[0].sweep_time = 0.2;
  std::vector<float> x = render_mix(s);
  EXPECT_NEAR(rising_zero_crossings(x, 22050, 22050 + 22050), 110, 2);
}

TEST(synth, notes_start_and_end_without_a_click) {
  // The attack and release ramps keep a note's edges no steeper than its steady middle, even
  // when the score asks for no attack and a hard stop. A sine shows a cut at once; a square
  // shows that its band-limited edges do not spike while the level moves.
  for (wave w : {wave::sine, wave::square}) {
    for (double attack : {0.0, 0.02}) {
      score s = one_note(w, 330.0, 0.3);
      s.instruments[0].attack = attack;
      s.instruments[0].release = 0;
      s.instruments[0].sustain = 1;  // the middle then sits at the top of the attack
      std::vector<float> x = render_mix(s);
      const float steady = largest_step(x, 4410, 8820);
      const size_t note_end = static_cast<size_t>(0.3 * sample_rate);
      SCOPED_TRACE(testing::Message() << "wave " << static_cast<int>(w) << " attack " << attack);
      EXPECT_LT(std::fabs(x.front()), 0.02f * steady);
      EXPECT_LE(largest_step(x, 0, 4410), 1.1f * steady);
      EXPECT_LE(largest_step(x, note_end - 100, x.size()), 1.1f * steady);
      EXPECT_EQ(x.back(), 0.0f);
    }
  }
}

TEST(synth, rendering_is_deterministic_and_scaled_to_the_peak) {
  score s = one_note(wave::noise, 20000.0, 0.25);
  s.notes.push_back(note_event{0.1, 0, 3000.0, 0.2, 0.5});
  s.peak_db = -6;
  audio_clip a = render(s);
  audio_clip b = render(s);
  ASSERT_FALSE(a.samples.empty());
  EXPECT_EQ(a.samples, b.samples);
  int peak = 0;
  for (int16_t v : a.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_NEAR(peak, 32767.0 * std::pow(10.0, -6.0 / 20.0), 1.0);
}

TEST(synth, echo_repeats_after_its_delay) {
  score s = one_note(wave::sine, 880.0, 0.02);
  s.echo_delay = 0.25;
  s.echo_feedback = 0.5;
  s.echo_mix = 0.5;
  std::vector<float> x = render_mix(s);
  auto energy = [&](double from, double to) {
    double e = 0;
    for (size_t i = static_cast<size_t>(from * sample_rate); i < static_cast<size_t>(to * sample_rate); ++i)
      e += x[i] * x[i];
    return e;
  };
  const double dry = energy(0.0, 0.1);
  EXPECT_LT(energy(0.12, 0.24), dry * 1e-4);          // silence between
  EXPECT_NEAR(energy(0.25, 0.35) / dry, 0.25, 0.03);  // first repeat at mix 0.5
  EXPECT_NEAR(energy(0.5, 0.6) / dry, 0.0625, 0.01);  // second, fed back at 0.5
}

// A note rings across the loop's end and the echo spills over it too.
score looped_song(double length = 2.0) {
  score s;
  s.name = "bgm_test";
  s.group = audio_group::music;
  s.loop = true;
  s.length = length;
  s.echo_delay = 0.15;
  s.echo_feedback = 0.4;
  s.echo_mix = 0.4;
  s.instruments.push_back(make_instrument(wave::saw, 0.005, 0.3));
  s.instruments.push_back(make_instrument(wave::noise));
  s.notes.push_back(note_event{0.1, 0, 220.0, 0.2, 1.0});
  s.notes.push_back(note_event{length - 0.2, 0, 330.0, 0.5, 1.0});  // held past the end
  s.notes.push_back(note_event{0.5 * length / 2, 1, 20000.0, 0.1, 0.3});
  return s;
}

TEST(synth, a_loop_is_its_song_playing_on) {
  // The wrapped loop must equal the middle pass of the song played three times in a row, so
  // its end runs into its start exactly as one pass runs into the next.
  const score s = looped_song();
  std::vector<float> loop = render_mix(s);
  std::vector<float> played = render_passes(s, 3);
  ASSERT_EQ(loop.size(), static_cast<size_t>(2 * sample_rate));
  float worst = 0;
  for (size_t i = 0; i < loop.size(); ++i) worst = std::max(worst, std::fabs(loop[i] - played[loop.size() + i]));
  EXPECT_LT(worst, 1e-3f);
  // The seam itself: last sample to first is an ordinary step of the sound at that moment.
  EXPECT_LT(std::fabs(loop.front() - loop.back()),
            1.5f * largest_step(played, 2 * loop.size() - 441, 2 * loop.size() + 441));
}

TEST(synth, a_render_in_slices_is_the_whole_render_and_its_length_is_known_beforehand) {
  score echoed = one_note(wave::square, 440.0, 0.1);
  echoed.echo_delay = 0.05;
  echoed.echo_feedback = 0.5;
  echoed.echo_mix = 0.3;
  score wrapped = looped_song(0.5);
  score empty_loop = looped_song(0.0);
  score late = one_note(wave::triangle, 300.0, 0.05);
  late.length = 0.4;  // a one-shot longer than its notes
  late.notes.push_back(note_event{0.3, 0, 600.0, 0.2, 0.7});
  for (const score* s : {&echoed, &wrapped, &empty_loop, &late}) {
    const audio_clip whole = render(*s);
    SCOPED_TRACE(s->name + (s->loop ? " looped" : "") + " " + std::to_string(whole.samples.size()));
    EXPECT_EQ(rendered_length(*s), static_cast<int64_t>(whole.samples.size()));
    EXPECT_EQ(whole.length, static_cast<int64_t>(whole.samples.size()));
    for (int64_t work : {1, 333, 50000}) {
      clip_render r(*s);
      int steps = 0;
      while (!r.step(work)) ++steps;
      ASSERT_TRUE(r.finished());
      if (work == 1 && !whole.samples.empty()) {
        EXPECT_GT(steps, 1000);  // it really went in slices
      }
      const audio_clip sliced = r.take();
      EXPECT_EQ(sliced.samples, whole.samples) << "work " << work;
      EXPECT_EQ(sliced.name, s->name);
      EXPECT_EQ(sliced.loop, s->loop);
    }
  }
}

TEST(synth, a_planned_stream_gives_the_whole_render_block_by_block) {
  score echoed = one_note(wave::square, 440.0, 0.1);
  echoed.echo_delay = 0.05;
  echoed.echo_feedback = 0.5;
  echoed.echo_mix = 0.3;
  score wrapped = looped_song(0.5);  // echo, a note held past the end, notes out of order
  wrapped.notes.push_back(note_event{0.05, 1, 9000.0, 0.02, 0.5});
  score twice_round = looped_song(0.3);  // a tail longer than the period wraps round twice
  twice_round.echo_delay = 0;
  twice_round.notes.push_back(note_event{0.25, 0, 110.0, 0.6, 0.8});
  twice_round.notes.push_back(note_event{0.45, 1, 5000.0, 0.1, 0.4});  // starts after the period
  score empty_loop = looped_song(0.0);
  score late = one_note(wave::triangle, 300.0, 0.05);
  late.length = 0.4;
  late.notes.push_back(note_event{0.3, 0, 600.0, 0.2, 0.7});
  for (const score* s : {&echoed, &wrapped, &twice_round, &empty_loop, &late}) {
    const audio_clip whole = render(*s);
    SCOPED_TRACE(std::to_string(s - &echoed) + " " + std::to_string(whole.samples.size()));
    for (int64_t work : {int64_t{1}, int64_t{5000}, int64_t{1} << 40}) {
      clip_planner planner(*s);
      while (!planner.step(work)) {
      }
      ASSERT_TRUE(planner.finished());
      const clip_plan plan = planner.take();
      clip_stream stream(*s, plan);
      ASSERT_EQ(stream.length(), static_cast<int64_t>(whole.samples.size()));
      std::vector<int16_t> out(whole.samples.size(), 12345);
      int64_t before = 0;
      while (!stream.step(out.data(), work)) {
        // What is rendered is final, and the rest is still to come.
        ASSERT_GT(stream.rendered(), before);
        before = stream.rendered();
        ASSERT_TRUE(std::equal(out.begin(), out.begin() + before, whole.samples.begin()));
        ASSERT_EQ(out[static_cast<size_t>(before)], 12345);
      }
      EXPECT_EQ(stream.rendered(), stream.length());
      EXPECT_EQ(out, whole.samples) << "work " << work;
    }
  }
}

}  // namespace
}  // namespace tamsovar::synth
