// The text-input dialog: the game asks with a prompt and a default text and gets an id at
// once; the answer (confirmed or cancelled, with the text) comes back later as an event.
// While a request is pending the dialog covers the game and takes taps and keys. On the
// desktop the player types into it; replays and tests answer it from the input file.
// A long request (a save code) opens a taller dialog that wraps the text and has a Paste
// button; a paste (the button, or the "Paste" key) adds the clipboard's text.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/instance.h"
#include "platform/services.h"

namespace tamsovar {

class text_dialog : public text_input_service {
 public:
  int request(std::string_view prompt, std::string_view default_text, size_t max_length = 64) override;
  // Shows a long text to read (a save code) in the tall dialog, with one Close button; the
  // reply, when it is closed, carries the returned id like any other.
  int show_text(std::string_view prompt, std::string_view text, std::string_view note);
  bool active() const { return pending_id_ != 0; }
  // Answers the pending request (a finger on OK or Cancel, Return, Escape, or an input file).
  void answer(bool ok, std::string_view text);
  void answer(bool ok) { answer(ok, typed_); }
  void type(std::string_view utf8);
  void paste();
  void key(std::string_view name);
  void press(double x, double y);
  void draw(canvas& c) const;
  // Replies since the last call.
  std::vector<async_event> take_replies();
  bool has_replies() const { return !replies_.empty(); }

  // Every prompt asked so far (tests read it).
  std::vector<std::string> prompts;
  const std::string& typed() const { return typed_; }
  size_t max_length() const { return limit_; }
  bool long_form() const { return limit_ > short_length || read_only_; }
  bool read_only() const { return read_only_; }

  static constexpr size_t short_length = 64;
  clipboard_service* clipboard = nullptr;  // null: no Paste button

 private:
  int next_id_ = 1;
  int pending_id_ = 0;
  size_t limit_ = short_length;
  bool read_only_ = false;
  std::string prompt_, typed_, note_;
  std::vector<async_event> replies_;
};

}  // namespace tamsovar
