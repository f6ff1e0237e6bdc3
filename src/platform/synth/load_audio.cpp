#include "platform/synth/load_audio.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/synth/score_parser.h"
#include "platform/synth/synth.h"

namespace tamsovar {
namespace {

constexpr std::string_view required_names[] = {
    "sfx_click",  "sfx_upgrade",  "sfx_enemy_hit", "sfx_levelup",    "sfx_item_click",
    "sfx_playerhit", "sfx_whoosh", "sfx_summon",   "sfx_slash",      "sfx_fireball",
    "bgm_title",  "bgm_meadows",  "bgm_darknight", "bgm_castle",     "bgm_cavern",
    "bgm_icedungeon", "bgm_boss", "bgm_gameover",
};

std::vector<std::filesystem::path> files_with(const std::filesystem::path& dir, const char* ext) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ext) files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // the same order on every machine
  return files;
}

}  // namespace

std::span<const std::string_view> required_clip_names() { return required_names; }

std::vector<synth::score> load_scores(const std::filesystem::path& assets_dir,
                                      std::vector<asset_error>& errors) {
  std::vector<synth::score> scores;
  std::set<std::string> seen;
  for (auto [folder, ext] : {std::pair{"sounds", ".snd"}, std::pair{"music", ".mus"}}) {
    for (const auto& path : files_with(assets_dir / folder, ext)) {
      const std::string shown = (std::filesystem::path(folder) / path.filename()).generic_string();
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        errors.push_back(asset_error{shown, 0, "cannot be read"});
        continue;
      }
      std::stringstream text;
      text << in.rdbuf();
      for (synth::score& s : synth::parse_scores(text.str(), shown, errors)) {
        if (!seen.insert(s.name).second) {
          errors.push_back(asset_error{shown, 0, std::string("'").append(s.name).append("' is defined a second time")});
          continue;
        }
        scores.push_back(std::move(s));
      }
    }
  }
  for (std::string_view name : required_names)
    if (!seen.count(std::string(name)))
      errors.push_back(asset_error{name.substr(0, 4) == "sfx_" ? "sounds" : "music", 0,
                                   std::string("no sound named '").append(name).append("'")});
  return scores;
}

std::vector<audio_clip> render_clips(const std::vector<synth::score>& scores) {
  std::vector<audio_clip> clips(scores.size());
  // Tracks take far longer than effects; each worker takes the next score in turn.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < scores.size(); i = next++) clips[i] = synth::render(scores[i]);
  };
  std::vector<std::thread> pool;
  for (size_t w = 1; w < std::min(workers, scores.size()); ++w) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return clips;
}

std::vector<audio_clip> load_audio(const std::filesystem::path& assets_dir,
                                   std::vector<asset_error>& errors) {
  return render_clips(load_scores(assets_dir, errors));
}

}  // namespace tamsovar
