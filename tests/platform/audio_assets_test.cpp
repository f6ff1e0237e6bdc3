// The game's own sounds and tracks, as rendered at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/synth/load_audio.h"
#include "platform/synth/synth.h"

namespace tamsovar {
namespace {

// The clip at an index is rendered from the score at the same index; tests below pair them that
// way.
struct loaded {
  std::vector<asset_error> errors;
  std::vector<synth::score> scores;
  std::vector<audio_clip> clips;
};

// Loads and renders on first use and keeps the result for the whole process, so the costly
// rendering is shared. The tests only read it.
const loaded& assets() {
  static const loaded l = [] {
    loaded r;
    r.scores = load_scores(TAMSOVAR_ASSET_DIR, r.errors);
    r.clips = render_clips(r.scores);
    return r;
  }();
  return l;
}

// The level of the samples relative to full scale: a constant 32768 would give 0 dB. The tiny
// addend keeps the logarithm finite for pure silence, which comes out at -240 dB. The list must
// not be empty, as the sum is divided by its size.
double rms_dbfs(const std::vector<int16_t>& x) {
  double sum = 0;
  for (int16_t v : x) sum += static_cast<double>(v) * v;
  return 20.0 * std::log10(std::sqrt(sum / static_cast<double>(x.size())) / 32768.0 + 1e-12);
}

TEST(audio_assets, every_named_sound_loads_without_a_fault) {
  const loaded& a = assets();
  // Each load fault becomes a failure of its own with file and line, and the test goes on to the
  // names.
  for (const asset_error& e : a.errors) ADD_FAILURE() << e.file << ":" << e.line << ": " << e.message;
  std::map<std::string, const audio_clip*> by_name;
  for (const audio_clip& c : a.clips) by_name[c.name] = &c;
  for (std::string_view name : required_clip_names()) {
    auto it = by_name.find(std::string(name));
    ASSERT_NE(it, by_name.end()) << name;
    const audio_clip& c = *it->second;
    const bool music = name.substr(0, 4) == "bgm_";
    EXPECT_EQ(c.group, music ? audio_group::music : audio_group::effects) << name;
    // Every track loops but the game-over phrase, which plays once.
    EXPECT_EQ(c.loop, music && name != "bgm_gameover") << name;
  }
}

TEST(audio_assets, every_clip_length_is_known_from_its_score_alone) {
  // A silent run never renders: what plays for how long comes from these.
  const loaded& a = assets();
  // Headers have a length but no samples, so the length has to be worked out from the score and
  // agree to the sample with the real render.
  const std::vector<audio_clip> headers = clip_headers(a.scores);
  ASSERT_EQ(headers.size(), a.clips.size());
  for (size_t i = 0; i < headers.size(); ++i) {
    SCOPED_TRACE(a.clips[i].name);
    EXPECT_EQ(headers[i].name, a.clips[i].name);
    EXPECT_EQ(headers[i].group, a.clips[i].group);
    EXPECT_EQ(headers[i].loop, a.clips[i].loop);
    EXPECT_TRUE(headers[i].samples.empty());
    EXPECT_EQ(headers[i].length, static_cast<int64_t>(a.clips[i].samples.size()));
    EXPECT_EQ(headers[i].seconds(), a.clips[i].seconds());
  }
}

TEST(audio_assets, every_track_streamed_from_its_plan_is_its_whole_render) {
  // A window renders a track while it plays: the samples must be the ones rendered whole.
  const loaded& a = assets();
  for (size_t i = 0; i < a.scores.size(); ++i) {
    if (a.scores[i].group != audio_group::music) continue;
    SCOPED_TRACE(a.scores[i].name);
    // Streaming has two stages: the planner is stepped until it reports that it is done, and only
    // then is its plan taken and given to the stream. Both work in bounded portions and are called
    // until they return true.
    synth::clip_planner planner(a.scores[i]);
    while (!planner.step(1 << 20)) {
    }
    synth::clip_stream stream(a.scores[i], planner.take());
    std::vector<int16_t> out(static_cast<size_t>(stream.length()));
    // The same start of the buffer is passed each time; the stream itself remembers how far it has
    // written.
    while (!stream.step(out.data(), 1 << 20)) {
    }
    EXPECT_EQ(out, a.clips[i].samples);
  }
}

TEST(audio_assets, every_clip_is_audible_sanely_long_and_below_clipping) {
  for (const audio_clip& c : assets().clips) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.rate, 44100);
    const double seconds = static_cast<double>(c.samples.size()) / c.rate;
    if (c.loop) {
      EXPECT_GE(seconds, 20.0);
      EXPECT_LE(seconds, 40.0);
    } else if (c.group == audio_group::music) {
      EXPECT_GE(seconds, 2.0);
      EXPECT_LE(seconds, 10.0);
    } else {
      EXPECT_GE(seconds, 0.03);
      EXPECT_LE(seconds, 3.0);
    }
    int peak = 0;
    double sum = 0;
    for (int16_t v : c.samples) {
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      sum += v;
    }
    // 32768 times 10 to the power of -1/20 is about 29204.5.
    EXPECT_LT(peak, 29205);  // -1 dBFS
    // Corresponds to a root mean square of about 519 out of 32768.
    EXPECT_GT(rms_dbfs(c.samples), -36.0);
    // The mean may lie at most about 33 sample steps away from zero.
    EXPECT_LT(std::fabs(sum / static_cast<double>(c.samples.size())), 0.001 * 32768);  // no DC
    if (!c.loop) {
      // A one-shot starts and ends in silence, so playing it never clicks.
      EXPECT_LT(std::abs(c.samples.front()), 64);
      EXPECT_EQ(c.samples.back(), 0);
    }
  }
}

TEST(audio_assets, every_loop_joins_its_end_to_its_start) {
  const loaded& a = assets();
  for (size_t k = 0; k < a.scores.size(); ++k) {
    const synth::score& s = a.scores[k];
    if (!s.loop) continue;
    SCOPED_TRACE(s.name);
    // Heard playing on, the song's second pass runs into its third; the clip's end must
    // run into its start the same way, with no step bigger than the music's own.
    std::vector<float> loop = synth::render_mix(s);
    // Three passes are needed: the first starts from silence, the second carries what rings on
    // from the first, and the third gives the second something to run into. The second pass, from
    // n to 2n, is what the loop must equal.
    std::vector<float> played = synth::render_passes(s, 3);
    const size_t n = loop.size();
    float scale = 0, diff = 0, seam_region = 0;
    for (size_t i = 0; i < n; ++i) {
      scale = std::max(scale, std::fabs(loop[i]));
      diff = std::max(diff, std::fabs(loop[i] - played[n + i]));
    }
    // Looks at 2205 samples on each side of the join at 2n, 50 ms at 44100 Hz, for the largest
    // step between neighbours in the music played on.
    for (size_t i = 2 * n - 2205; i < 2 * n + 2205; ++i)
      seam_region = std::max(seam_region, std::fabs(played[i] - played[i - 1]));
    EXPECT_LT(diff, 1e-3f * scale);
    const std::vector<int16_t>& pcm = a.clips[k].samples;
    const int seam = std::abs(pcm.front() - pcm.back());
    // Converts steps of the float mix to 16-bit units: the loudest sample, scale, ends up at the
    // score's own peak level in the clip.
    const double gain = 32767.0 * std::pow(10.0, s.peak_db / 20.0) / scale;
    // The jump from the clip's last sample to its first may be a quarter larger than the music's
    // own step, plus 2 units for rounding.
    EXPECT_LE(seam, seam_region * gain * 1.25 + 2);
  }
}

TEST(audio_assets, rendering_is_deterministic) {
  std::vector<asset_error> errors;
  // Loads and renders everything a second time, bypassing the shared result, which serves as the
  // reference.
  std::vector<audio_clip> again = load_audio(TAMSOVAR_ASSET_DIR, errors);
  const std::vector<audio_clip>& first = assets().clips;
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].name, first[i].name);
    // A plain true or false check keeps the long sample lists out of the failure message.
    EXPECT_TRUE(again[i].samples == first[i].samples) << first[i].name;
  }
}

}  // namespace
}  // namespace tamsovar
