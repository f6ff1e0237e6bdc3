/*
 * Checks how score files become audio: load_audio reads them from a folder and reports faults
 * beside the clips it could make, and clip_loader works through parsed scores in slices. The
 * loader tests build their scores in memory, call run_for until done() and note the order in which
 * the callbacks fire. The results are then compared with an uninterrupted render or plan, so
 * slicing may spread the work over time but must not change the outcome.
 */
#include "platform/synth/load_audio.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/synth/synth.h"

#include "test_support.h"

namespace tamsovar {
namespace {

// Makes the parent folder first, since opening a file in a missing one fails without a word. The
// temporary stream closes the file before the function returns.
void write(const std::filesystem::path& p, const char* text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

TEST(load_audio, names_defined_twice_or_missing_are_faults) {
  testing::temp_dir dir;
  // The two files share a name but not a note, so the clash is over the name alone, and the fault
  // falls on the second file.
  write(dir.path / "sounds" / "a.snd", "sound sfx_click\ninstrument t\nnote 0 t C5 0.02\n");
  write(dir.path / "sounds" / "b.snd", "sound sfx_click\ninstrument t\nnote 0 t C6 0.02\n");
  write(dir.path / "sounds" / "notes.txt", "not a score, not read\n");
  write(dir.path / "music" / "m.mus", "track bgm_title\ntempo 120\ninstrument t\npattern a\n t C4 E4\nsong a\n");
  std::vector<asset_error> errors;
  std::vector<audio_clip> clips = load_audio(dir.path, errors);
  ASSERT_EQ(clips.size(), 2u);  // the first sfx_click and the track
  EXPECT_EQ(clips[0].name, "sfx_click");
  EXPECT_EQ(clips[1].name, "bgm_title");
  EXPECT_EQ(clips[1].group, audio_group::music);
  bool twice = false;
  int missing = 0;
  for (const asset_error& e : errors) {
    if (e.file == "sounds/b.snd" && e.message.find("second time") != std::string::npos) twice = true;
    if (e.message.find("no sound named") != std::string::npos) ++missing;
  }
  EXPECT_TRUE(twice);
  // Two of the required names are defined above, so each of the others must be reported once.
  EXPECT_EQ(missing, static_cast<int>(required_clip_names().size()) - 2);
}

synth::score tune(const char* name, audio_group group, double seconds) {
  synth::score s;
  s.name = name;
  s.group = group;
  s.loop = group == audio_group::music;
  s.length = seconds;
  synth::instrument ins;
  ins.name = "t";
  s.instruments.push_back(ins);
  // A short note starts every 0.1 s and the pitch rises with time: a 0.2 s tune has notes at 0 and
  // 0.1 s, of 440 and 450 Hz. Samples put in the wrong place would show when compared.
  for (double t = 0; t < seconds; t += 0.1) s.notes.push_back(synth::note_event{t, 0, 440.0 + 100 * t, 0.05, 1.0});
  return s;
}

TEST(load_audio, the_loader_renders_effects_and_plans_tracks_title_first_then_effects_then_longest_first) {
  // No score stands at the place it has in the expected order, so handing them over as listed
  // would fail.
  std::vector<synth::score> scores = {
      tune("bgm_short", audio_group::music, 0.2), tune("sfx_big", audio_group::effects, 0.3),
      tune("bgm_long", audio_group::music, 0.6),  tune("sfx_click", audio_group::effects, 0.1),
      tune("bgm_title", audio_group::music, 0.4), tune("bgm_mid", audio_group::music, 0.4)};
  // The move below gives the scores away, so a copy stays here for the reference renders.
  const std::vector<synth::score> kept = scores;
  clip_loader loader(std::move(scores));
  std::vector<std::string> order;
  std::vector<audio_clip> effects;
  std::vector<std::pair<std::string, synth::clip_plan>> plans;
  EXPECT_NE(loader.owed("bgm_long"), nullptr);
  EXPECT_EQ(loader.owed("bgm_nothing"), nullptr);
  int calls = 0;
  while (!loader.done()) {
    // A budget of nothing still does a slice, so the loader always gets on.
    loader.run_for(
        std::chrono::microseconds(0),
        [&](audio_clip&& c) {
          EXPECT_EQ(loader.owed(c.name), nullptr) << "no longer owed once handed over";
          // The name has to be read before the clip is moved away on the next line.
          order.push_back(c.name);
          effects.push_back(std::move(c));
        },
        [&](const synth::score& s, synth::clip_plan&& p) {
          EXPECT_EQ(loader.owed(s.name), nullptr);
          order.push_back(s.name);
          plans.emplace_back(s.name, std::move(p));
        });
    // A loader that stops getting on fails here instead of hanging the test.
    ASSERT_LT(++calls, 100000);
  }
  EXPECT_GT(calls, static_cast<int>(kept.size()));  // in slices, not a clip at a time
  // sfx_click comes before even the title track. After the other effect, the remaining tracks
  // follow by length: 0.6, 0.4 and 0.2 s.
  EXPECT_EQ(order,
            (std::vector<std::string>{"sfx_click", "bgm_title", "sfx_big", "bgm_long", "bgm_mid", "bgm_short"}));
  EXPECT_EQ(loader.owed("bgm_long"), nullptr);
  ASSERT_NE(loader.find("bgm_long"), nullptr);  // scores stay for the tracks' renders
  for (const synth::score& s : kept) {
    const audio_clip whole = synth::render(s);
    for (const audio_clip& c : effects)
      if (c.name == s.name) {
        EXPECT_EQ(c.samples, whole.samples) << c.name;
      }
    for (const auto& [name, plan] : plans) {
      if (name != s.name) continue;
      synth::clip_stream stream(s, plan);
      std::vector<int16_t> out(static_cast<size_t>(stream.length()));
      // The start of the buffer is passed each time, so the stream itself keeps its place between
      // steps.
      while (!stream.step(out.data(), 1000)) {
      }
      EXPECT_EQ(out, whole.samples) << name;
    }
  }
}

TEST(load_audio, a_track_asked_for_is_planned_next_and_what_it_interrupts_resumes) {
  std::vector<synth::score> scores = {tune("bgm_a", audio_group::music, 0.6), tune("bgm_b", audio_group::music, 0.5),
                                      tune("bgm_c", audio_group::music, 0.4)};
  const std::vector<synth::score> kept = scores;
  clip_loader loader(std::move(scores));
  std::vector<std::string> order;
  std::vector<synth::clip_plan> plans;
  auto run = [&] {
    loader.run_for(
        std::chrono::microseconds(0), [](audio_clip&&) {},
        [&](const synth::score& s, synth::clip_plan&& p) {
          order.push_back(s.name);
          plans.push_back(std::move(p));
        });
  };
  // bgm_a is the longest and so goes first, and one slice must not be enough to finish its plan,
  // or there would be nothing to interrupt.
  run();  // bgm_a is under way
  ASSERT_TRUE(order.empty());
  loader.hurry("bgm_c");
  loader.hurry("bgm_nothing");  // unknown: nothing changes
  while (!loader.done()) run();
  EXPECT_EQ(order, (std::vector<std::string>{"bgm_c", "bgm_a", "bgm_b"}));
  // The plan set aside half done and taken up again is the plan made in one go.
  synth::clip_planner whole(kept[0]);
  while (!whole.step(1 << 30)) {
  }
  const synth::clip_plan p = whole.take();
  // plans runs parallel to order, so index 1 is bgm_a, the interrupted track, and kept[0] is its
  // score.
  EXPECT_EQ(plans[1].gain, p.gain);
  EXPECT_EQ(plans[1].dc_out, p.dc_out);
}

}  // namespace
}  // namespace tamsovar
