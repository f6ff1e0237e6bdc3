/*
 * Stands in for sound and advertising without a device: plays become countdowns in seconds that
 * advance() runs down, and queued advertising callbacks are handed over at the next poll().
 */
#include "platform/headless/headless.h"

#include <limits>

namespace tamsovar {

void headless_audio::load(const std::vector<audio_clip>& clips) {
  ++loads;
  for (auto& c : clips) lengths_[c.name] = c.seconds();
}

void headless_audio::play(std::string_view name, bool loop) {
  played.push_back({std::string(name), loop});
  auto it = lengths_.find(name);
  // A name that was never loaded still plays, for half a second. A replay overwrites the entry, so
  // one name has one countdown however often it is started.
  const double len = it == lengths_.end() ? 0.5 : it->second;
  playing_[std::string(name)] = loop ? std::numeric_limits<double>::infinity() : len;
}

bool headless_audio::is_playing(std::string_view name) const {
  auto it = playing_.find(name);
  return it != playing_.end() && it->second > 0;
}

void headless_audio::stop(std::string_view name) {
  auto it = playing_.find(name);
  if (it != playing_.end()) playing_.erase(it);
}

void headless_audio::stop_all() { playing_.clear(); }

void headless_audio::set_group_gain(audio_group group, double gain, int) {
  gains_[static_cast<int>(group)] = gain;
}

double headless_audio::group_gain(audio_group group) const { return gains_[static_cast<int>(group)]; }

void headless_audio::advance(double seconds) {
  for (auto it = playing_.begin(); it != playing_.end();) {
    // Infinity less a finite step stays infinite, so a looped sound ends only through stop(),
    // stop_all() or a later unlooped play.
    it->second -= seconds;
    it = it->second <= 0 ? playing_.erase(it) : std::next(it);
  }
}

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
