/*
 * Stands in for sound and advertisements without any device, keeping just enough state for the
 * game to behave as usual. Sounds are countdowns in simulated seconds: play sets one, advance runs
 * it down, and the game's frame calls advance with a sixtieth of a second.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <limits>

namespace tamsovar {

void headless_audio::load(const std::vector<audio_clip>& clips) {
  ++loads;
  for (auto& c : clips) lengths_[c.name] = c.seconds();
}

std::vector<headless_audio::playing>::iterator headless_audio::find_playing(std::string_view name) {
  return std::find_if(playing_.begin(), playing_.end(), [&](const playing& p) { return p.name == name; });
}

void headless_audio::play(std::string_view name, bool loop) {
  played.push_back({std::string(name), loop});
  auto it = lengths_.find(name);
  // A name that was never loaded lasts half a second, about 30 frames.
  const double len = it == lengths_.end() ? 0.5 : it->second;
  // Infinity less any finite step stays infinite, so a loop ends only when stopped or replayed
  // without looping.
  const double left = loop ? std::numeric_limits<double>::infinity() : len;
  // One entry per name: playing it again restarts the countdown.
  auto p = find_playing(name);
  if (p != playing_.end()) p->left = left;
  else
    playing_.push_back({std::string(name), left});
}

bool headless_audio::is_playing(std::string_view name) const {
  for (const auto& p : playing_)
    if (p.name == name) return p.left > 0;
  return false;
}

void headless_audio::stop(std::string_view name) {
  auto p = find_playing(name);
  if (p != playing_.end()) playing_.erase(p);
}

void headless_audio::stop_all() { playing_.clear(); }

void headless_audio::set_group_gain(audio_group group, double gain, int) {
  gains_[static_cast<int>(group)] = gain;
}

double headless_audio::group_gain(audio_group group) const { return gains_[static_cast<int>(group)]; }

void headless_audio::advance(double seconds) {
  for (size_t n = 0; n < playing_.size();) {
    playing_[n].left -= seconds;
    // After an erase the next entry slides into this index, so the index stays put.
    if (playing_[n].left <= 0) playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(n));
    else
      ++n;
  }
}

// Counts every play call, including sounds since ended or stopped.
int headless_audio::count(std::string_view name) const {
  int n = 0;
  for (auto& p : played) n += p.name == name;
  return n;
}

void headless_ads::poll(std::vector<std::string>& out) {
  out.insert(out.end(), queued.begin(), queued.end());
  queued.clear();
}

}  // namespace tamsovar
