/*
 * Reads score files into memory and turns them into audio by one of two routes. Both start with
 * load_scores, which gathers faults in a list instead of stopping at the first. render_clips then
 * renders everything at once on several threads, while clip_loader keeps the scores and works
 * through a queue on the caller's thread, one slice per step. In the loader, next_ splits the
 * queue into what was started and what waits, current_ is the job under way, and owed_ and jobs_
 * are indexed by score, not by queue position.
 */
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

// The first four characters matter: load_scores reports a missing sfx_ name against the sounds
// folder and any other against music.
constexpr std::string_view required_names[] = {
    "sfx_click",     "sfx_upgrade", "sfx_enemy_hit", "sfx_levelup",    "sfx_item_click", "sfx_playerhit",
    "sfx_whoosh",    "sfx_summon",  "sfx_slash",     "sfx_fireball",   "bgm_title",      "bgm_meadows",
    "bgm_darknight", "bgm_castle",  "bgm_cavern",    "bgm_icedungeon", "bgm_boss",       "bgm_gameover",
};

// A folder that cannot be opened gives an empty list, not an exception; its absence then shows up
// in load_scores as missing required names.
std::vector<std::filesystem::path> files_with(const std::filesystem::path& dir, const char* ext) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ext) files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // the same order on every machine
  return files;
}

// What the title screen plays, in this order: rendered before anything else.
constexpr std::string_view title_names[] = {"sfx_click", "bgm_title"};

}  // namespace

std::span<const std::string_view> required_clip_names() { return required_names; }

// Sounds are read before music, and one set of names spans both folders. A score the parser
// refuses never enters that set, so a required one is reported twice: for its own fault and as
// missing.
std::vector<synth::score> load_scores(const std::filesystem::path& assets_dir, std::vector<asset_error>& errors) {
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
        // insert().second is false for a name already present, so the first definition stays and
        // the later one is dropped.
        if (!seen.insert(s.name).second) {
          errors.push_back(
              asset_error{shown, 0, std::string("'").append(s.name).append("' is defined a second time")});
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

// Each index from the shared counter goes to exactly one worker, and the clips are sized
// beforehand, so threads write to separate elements without a lock and the output order matches
// the input.
std::vector<audio_clip> render_clips(const std::vector<synth::score>& scores) {
  std::vector<audio_clip> clips(scores.size());
  // Tracks take far longer than effects; each worker takes the next score in turn.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < scores.size(); i = next++) clips[i] = synth::render(scores[i]);
  };
  std::vector<std::thread> pool;
  // Counting starts at 1 because the calling thread is a worker too: 18 scores with 8 workers
  // start 7 threads, and a single score starts none.
  for (size_t w = 1; w < std::min(workers, scores.size()); ++w) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return clips;
}

std::vector<audio_clip> clip_headers(const std::vector<synth::score>& scores) {
  std::vector<audio_clip> clips(scores.size());
  for (size_t i = 0; i < scores.size(); ++i) {
    clips[i].name = scores[i].name;
    clips[i].group = scores[i].group;
    clips[i].loop = scores[i].loop;
    clips[i].rate = synth::sample_rate;
    clips[i].length = synth::rendered_length(scores[i]);
  }
  return clips;
}

// Builds the queue as indices, leaving scores_ itself in place so that pointers and indices into
// it hold. Lengths are worked out once here, since the sort compares the same scores many times.
clip_loader::clip_loader(std::vector<synth::score> scores) : scores_(std::move(scores)) {
  order_.resize(scores_.size());
  std::vector<int64_t> lengths(scores_.size());
  for (size_t i = 0; i < scores_.size(); ++i) {
    order_[i] = i;
    lengths[i] = synth::rendered_length(scores_[i]);
  }
  constexpr auto titles = std::size(title_names);
  // With two title names the ranks are 0 for sfx_click, 1 for bgm_title, 2 for other effects and 3
  // for other tracks. Only rank 3 is ordered further by length; ties keep the order the scores
  // came in.
  auto rank = [&](size_t i) {
    const auto* at = std::find(std::begin(title_names), std::end(title_names), scores_[i].name);
    if (at != std::end(title_names)) return static_cast<size_t>(at - std::begin(title_names));
    return titles + (scores_[i].group == audio_group::effects ? 0 : 1);
  };
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return rank(a) == titles + 1 && lengths[a] > lengths[b];
  });
  owed_.assign(scores_.size(), true);
  jobs_.resize(scores_.size());
}

// Exactly one of the two pointers is set, and run_for tells the kind of job by testing plan.
struct clip_loader::job {
  std::unique_ptr<synth::clip_render> render;  // an effect
  std::unique_ptr<synth::clip_planner> plan;   // a track
};

// Defined here because destroying a unique_ptr to job needs the complete type, which the header
// only declares.
clip_loader::~clip_loader() = default;

// The pointer leads into scores_, which hurry relies on to turn it back into an index.
const synth::score* clip_loader::owed(std::string_view name) const {
  for (size_t i = 0; i < scores_.size(); ++i)
    if (owed_[i] && scores_[i].name == name) return &scores_[i];
  return nullptr;
}

const synth::score* clip_loader::find(std::string_view name) const {
  for (const synth::score& s : scores_)
    if (s.name == name) return &s;
  return nullptr;
}

// Does nothing for a name that is unknown, finished or already under way. Suppose c is current and
// d, e, f wait: hurrying f makes the waiting part f, c, d, e. The old entry for c stays before
// next_ and is not visited again, so order_ grows by one.
void clip_loader::hurry(std::string_view name) {
  const synth::score* s = owed(name);
  if (!s) return;
  const size_t index = static_cast<size_t>(s - scores_.data());
  if (current_ && current_index_ == index) return;
  auto at = std::find(order_.begin() + static_cast<std::ptrdiff_t>(next_), order_.end(), index);
  if (at == order_.end()) return;
  order_.erase(at);
  if (current_) {
    // What was under way waits, half done, right behind it.
    jobs_[current_index_] = std::move(current_);
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(next_), current_index_);
  }
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(next_), index);
}

void clip_loader::run_for(std::chrono::microseconds budget, const clip_done& clip, const plan_done& plan) {
  // About a millisecond of work between looks at the clock.
  constexpr int64_t slice = 16384;
  const auto end = std::chrono::steady_clock::now() + budget;
  do {
    if (!current_) {
      if (next_ >= order_.size()) return;
      current_index_ = order_[next_++];
      // A job set aside by hurry resumes where it stopped; an empty slot means this score has not
      // been started.
      current_ = std::move(jobs_[current_index_]);
      if (!current_) {
        current_ = std::make_unique<job>();
        const synth::score& s = scores_[current_index_];
        if (s.group == audio_group::music) {
          current_->plan = std::make_unique<synth::clip_planner>(s);
        } else {
          current_->render = std::make_unique<synth::clip_render>(s);
        }
      }
    }
    if (current_->plan) {
      if (current_->plan->step(slice)) {
        synth::clip_plan p = current_->plan->take();
        // The job is cleared and the score marked as no longer owed before the callback runs, so a
        // callback that asks done(), owed() or hurry() sees this one as finished.
        current_.reset();
        owed_[current_index_] = false;
        plan(scores_[current_index_], std::move(p));
      }
    } else if (current_->render->step(slice)) {
      audio_clip c = current_->render->take();
      current_.reset();
      owed_[current_index_] = false;
      clip(std::move(c));
    }
  } while (std::chrono::steady_clock::now() < end);
}

std::vector<audio_clip> load_audio(const std::filesystem::path& assets_dir, std::vector<asset_error>& errors) {
  return render_clips(load_scores(assets_dir, errors));
}

}  // namespace tamsovar
