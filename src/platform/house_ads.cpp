/*
 * Stands in for an ad network by counting frames. In house mode a load request starts a countdown
 * that poll() runs down; when it ends the card may be shown, and poll() then counts how long it
 * has been up, which decides when a press can close it. The timings hold only if poll() runs once
 * per frame. Consent answers are queued and reach the caller at the next poll().
 */
#include "platform/house_ads.h"

namespace tamsovar {

bool parse_ads_mode(std::string_view s, ads_mode& out) {
  if (s == "none") out = ads_mode::none;
  else if (s == "house")
    out = ads_mode::house;
  else if (s == "instant")
    out = ads_mode::instant;
  else
    return false;
  return true;
}

void house_ads::consent_request_info(double) {
  queued_.push_back(mode_ == ads_mode::none ? "consent_info_update_failed" : "consent_info_updated");
}

// A request made during the countdown, or with a card already loaded, changes nothing, so repeated
// calls do not restart the 90 frames.
void house_ads::load_interstitial() {
  if (mode_ == ads_mode::house && !loaded_ && loading_ == 0) loading_ = house_load_frames;
}

bool house_ads::interstitial_loaded() const {
  return mode_ == ads_mode::instant || (mode_ == ads_mode::house && loaded_);
}

void house_ads::show_interstitial() {
  if (mode_ != ads_mode::house || !loaded_) return;
  // Showing uses up the loaded card: the next one needs a new load_interstitial().
  loaded_ = false;
  showing_ = true;
  shown_for_ = 0;
}

namespace {
// Out of the way of the frame's poll, which nearly always has nothing to hand over.
[[gnu::cold, gnu::noinline]] void hand_over(std::vector<std::string>& from, std::vector<std::string>& to) {
  to.insert(to.end(), from.begin(), from.end());
  from.clear();
}
}  // namespace

void house_ads::poll(std::vector<std::string>& out) {
  if (loading_ > 0 && --loading_ == 0) loaded_ = true;
  if (showing_) ++shown_for_;
  if (!queued_.empty()) hand_over(queued_, out);
}

// Where the press lands does not matter. dismiss() comes through here too, so it also waits for
// the 45th poll() since the card appeared.
void house_ads::press(double, double) {
  if (showing_ && shown_for_ >= house_min_frames) showing_ = false;
}

void house_ads::draw(canvas& c) const {
  if (!showing_) return;
  c.gradient(0, 0, 480, 800, 0x2b2140, 0x16122a);
  c.gradient(40, 170, 440, 630, 0x4a3a6b, 0x2b2140);
  c.frame_rect(40, 170, 440, 630, 4, 0xe6ab2a);
  if (assets_)
    if (auto* logo = assets_->find("spr_title_logo"))
      c.sprite(logo, 0, 240 - logo->width() / 2 + logo->origin_x * logo->scale,
               270);  // its centre: the whole logo inside the frame
  text_style big;
  big.font = font_id::large;
  big.h = halign::center;
  big.top = 0xfff07a;
  big.bottom = 0xe6ab2a;
  big.shadow = true;
  c.text(240, 380, "Thank you for playing!", big);
  text_style body;
  body.h = halign::center;
  body.wrap = 340;
  body.shadow = true;
  c.text(240, 430, "This space keeps the game free.\nYour reward is on its way.", body);
  text_style hint = body;
  hint.top = hint.bottom = 0xc2c7d2;
  hint.alpha = shown_for_ >= house_min_frames ? 1 : 0.4;
  c.text(240, 580, "Tap to close", hint);
}

}  // namespace tamsovar
