// The advertising stand-in for platforms without an ad network (desktop, web, headless
// runs). `none`: nothing is ever loaded, so every offer is withdrawn. `house`: an
// advertisement "loads" a short while after it is asked for and shows a full-screen card of
// the game's own, closed by a tap. `instant`: always loaded, shown in no time.
#pragma once

#include <string>
#include <vector>

#include "platform/services.h"

namespace tamsovar {

enum class ads_mode { none, house, instant };
// Parses "none", "house" or "instant"; false for anything else.
bool parse_ads_mode(std::string_view s, ads_mode& out);

class house_ads : public ads_extension {
 public:
  explicit house_ads(ads_mode mode, const asset_store* assets = nullptr) : mode_(mode), assets_(assets) {}

  void init_interstitial(std::string_view unit_id) override { unit_ = std::string(unit_id); }
  void init() override {}
  void consent_request_info(double mode) override;
  double consent_status() const override { return 1; }  // no consent needs asking here
  void consent_load_form() override { queued_.push_back("consent_form_load_failed"); }
  void consent_show_form() override {}
  double consent_type() const override { return 0; }
  void load_interstitial() override;
  bool interstitial_loaded() const override;
  void show_interstitial() override;
  void poll(std::vector<std::string>& out) override;
  bool covering() const override { return showing_; }
  void press(double x, double y) override;
  void dismiss() override { press(0, 0); }
  void draw(canvas& c) const override;

  // frames between a load request and the advertisement being ready
  static constexpr int house_load_frames = 90;
  // the card can be closed once it has been up this long
  static constexpr int house_min_frames = 45;

 private:
  ads_mode mode_;
  const asset_store* assets_;
  std::string unit_;
  bool loaded_ = false, showing_ = false;
  int loading_ = 0;  // frames left; 0 when not loading
  int shown_for_ = 0;
  std::vector<std::string> queued_;
};

}  // namespace tamsovar
