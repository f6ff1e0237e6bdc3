// The null backend: no window, no sound device, nothing drawn. It records what tests need
// (sounds played, links opened, advertising calls) and lets them steer what a real platform
// decides (whether an advertisement is loaded, which consent callbacks arrive).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/game.h"
#include "platform/services.h"

namespace tamsovar {

class headless_audio : public audio_service {
 public:
  void load(const std::vector<audio_clip>& clips) override;
  void play(std::string_view name, bool loop) override;
  bool is_playing(std::string_view name) const override;
  void stop(std::string_view name) override;
  void stop_all() override;
  void set_group_gain(audio_group group, double gain, int ms) override;
  double group_gain(audio_group group) const override;
  void advance(double seconds) override;

  struct play_record {
    std::string name;
    bool loop;
  };
  std::vector<play_record> played;  // every play, in order
  int loads = 0;
  int count(std::string_view name) const;

 private:
  std::map<std::string, double, std::less<>> lengths_;  // seconds, from the loaded clips
  // What plays: name and seconds left (looped: infinite). A handful at a time, walked every
  // frame: a flat list, each name once.
  struct playing {
    std::string name;
    double left;
  };
  std::vector<playing> playing_;
  std::vector<playing>::iterator find_playing(std::string_view name);
  double gains_[2] = {1, 1};
};

class headless_ads : public ads_extension {
 public:
  void init_interstitial(std::string_view unit_id) override { unit = std::string(unit_id); }
  void init() override { ++inits; }
  void consent_request_info(double mode) override { consent_mode = mode; }
  double consent_status() const override { return status; }
  void consent_load_form() override { ++form_loads; }
  void consent_show_form() override { ++form_shows; }
  double consent_type() const override { return type; }
  void load_interstitial() override { ++load_requests; }
  bool interstitial_loaded() const override { return loaded; }
  void show_interstitial() override { ++shows; }
  void poll(std::vector<std::string>& out) override;

  // What tests set.
  bool loaded = false;
  double status = 1, type = 0;
  std::vector<std::string> queued;  // callbacks delivered at the next frame
  // What tests read.
  std::string unit;
  double consent_mode = -1;
  int inits = 0, form_loads = 0, form_shows = 0, load_requests = 0, shows = 0;
};

class recording_links : public link_opener {
 public:
  void open(std::string_view url) override { opened.emplace_back(url); }
  std::vector<std::string> opened;
};

// A clipboard that keeps what was put on it, for pastes and for tests to read.
class recording_clipboard : public clipboard_service {
 public:
  void set_text(std::string_view text) override {
    contents = std::string(text);
    copies.push_back(contents);
  }
  std::string text() const override { return contents; }
  std::string contents;
  std::vector<std::string> copies;
};

// A ready set of headless services.
struct headless_platform {
  headless_audio audio;
  headless_ads ads;
  recording_links links;
  recording_clipboard clipboard;
  platform_services services() { return {&audio, &ads, &links, &clipboard}; }
};

}  // namespace tamsovar
