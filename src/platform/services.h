// The platform services the game calls besides drawing and sound: the advertising extension,
// the text-input dialog, the link opener and the clipboard. One implementation per backend.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"

namespace tamsovar {

// The advertising extension: interstitials and the consent form. Callbacks are queued and
// handed to the game at the start of a frame, one at a time.
class ads_extension {
 public:
  virtual ~ads_extension() = default;
  virtual void init_interstitial(std::string_view unit_id) = 0;
  virtual void init() = 0;
  virtual void consent_request_info(double mode) = 0;
  virtual double consent_status() const = 0;
  virtual void consent_load_form() = 0;
  virtual void consent_show_form() = 0;
  virtual double consent_type() const = 0;
  virtual void load_interstitial() = 0;
  virtual bool interstitial_loaded() const = 0;
  virtual void show_interstitial() = 0;
  // Runs once per frame; callbacks since the last call are appended to out.
  virtual void poll(std::vector<std::string>& out) = 0;
  // A shown advertisement covers the game and takes the taps until it is closed.
  virtual bool covering() const { return false; }
  virtual void press(double x, double y) { (void)x, (void)y; }
  // The back key (Escape): closes the advertisement as a tap would.
  virtual void dismiss() {}
  virtual void draw(canvas& c) const { (void)c; }
};

// The text-input dialog: asked with a prompt and a default text, it answers later with the
// id it returned, confirmed or cancelled, and the text.
class text_input_service {
 public:
  virtual ~text_input_service() = default;
  // max_length bounds the answer in bytes: a bonus code is short, a save code is long.
  virtual int request(std::string_view prompt, std::string_view default_text, size_t max_length = 64) = 0;
};

// The system clipboard, where the platform has one: the save code goes there, and the text
// dialog pastes from it.
class clipboard_service {
 public:
  virtual ~clipboard_service() = default;
  virtual void set_text(std::string_view text) = 0;
  virtual std::string text() const = 0;
};

class link_opener {
 public:
  virtual ~link_opener() = default;
  virtual void open(std::string_view url) = 0;
};

}  // namespace tamsovar
