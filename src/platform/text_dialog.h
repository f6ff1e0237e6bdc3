// The text-input dialog: the game asks with a prompt and a default text and gets an id at
// once; the answer (confirmed or cancelled, with the text) comes back later as an event.
// While a request is pending the dialog covers the game and takes taps and keys. On the
// desktop the player types into it; replays and tests answer it from the input file.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/instance.h"
#include "platform/services.h"

namespace tamsovar {

class text_dialog : public text_input_service {
 public:
  int request(std::string_view prompt, std::string_view default_text) override;
  bool active() const { return pending_id_ != 0; }
  // Answers the pending request (a finger on OK or Cancel, Return, Escape, or an input file).
  void answer(bool ok, std::string_view text);
  void answer(bool ok) { answer(ok, typed_); }
  void type(std::string_view utf8);
  void key(std::string_view name);
  void press(double x, double y);
  void draw(canvas& c) const;
  // Replies since the last call.
  std::vector<async_event> take_replies();

  // Every prompt asked so far (tests read it).
  std::vector<std::string> prompts;
  const std::string& typed() const { return typed_; }

  static constexpr size_t max_length = 64;

 private:
  int next_id_ = 1;
  int pending_id_ = 0;
  std::string prompt_, typed_;
  std::vector<async_event> replies_;
};

}  // namespace tamsovar
