#include "platform/synth/load_audio.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_support.h"

namespace tamsovar {
namespace {

void write(const std::filesystem::path& p, const char* text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

TEST(load_audio, names_defined_twice_or_missing_are_faults) {
  testing::temp_dir dir;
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
  EXPECT_EQ(missing, static_cast<int>(required_clip_names().size()) - 2);
}

}  // namespace
}  // namespace tamsovar
