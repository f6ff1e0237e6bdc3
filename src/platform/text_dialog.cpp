#include "platform/text_dialog.h"

#include <vector>

namespace tamsovar {

namespace {
constexpr double box_l = 40, box_t = 300, box_r = 440, box_b = 480;
constexpr double ok_l = 70, ok_r = 225, cancel_l = 255, cancel_r = 410, btn_t = 420, btn_b = 462;
}  // namespace

int text_dialog::request(std::string_view prompt, std::string_view default_text) {
  // a new request replaces one still pending, which is then cancelled
  if (pending_id_) answer(false, {});
  pending_id_ = next_id_++;
  prompt_ = std::string(prompt);
  typed_ = std::string(default_text.substr(0, max_length));
  prompts.push_back(prompt_);
  return pending_id_;
}

void text_dialog::answer(bool ok, std::string_view text) {
  if (!pending_id_) return;
  async_event e;
  e.kind = async_event::type::text_reply;
  e.id = pending_id_;
  e.ok = ok;
  e.text = std::string(text.substr(0, max_length));
  replies_.push_back(std::move(e));
  pending_id_ = 0;
  typed_.clear();
}

void text_dialog::type(std::string_view utf8) {
  if (!pending_id_) return;
  for (char c : utf8) {
    if (typed_.size() >= max_length) break;
    if (static_cast<unsigned char>(c) >= 32 && c != 127) typed_ += c;
  }
}

void text_dialog::key(std::string_view name) {
  if (!pending_id_) return;
  if (name == "Backspace") {
    // drop one whole UTF-8 character
    while (!typed_.empty()) {
      const auto c = static_cast<unsigned char>(typed_.back());
      typed_.pop_back();
      if ((c & 0xc0) != 0x80) break;
    }
  } else if (name == "Return") {
    answer(true);
  } else if (name == "Escape") {
    answer(false);
  }
}

void text_dialog::press(double x, double y) {
  if (!pending_id_ || y < btn_t || y > btn_b) return;
  if (x >= ok_l && x <= ok_r) answer(true);
  else if (x >= cancel_l && x <= cancel_r) answer(false);
}

void text_dialog::draw(canvas& c) const {
  if (!pending_id_) return;
  c.rect(0, 0, 480, 800, 0x16122a, 0.6);
  c.gradient(box_l, box_t, box_r, box_b, 0x4a3a6b, 0x2b2140);
  c.frame_rect(box_l, box_t, box_r, box_b, 3, 0xc2c7d2);
  text_style st;
  st.h = halign::center;
  st.shadow = true;
  c.text(240, box_t + 18, prompt_, st);
  c.rect(box_l + 24, 356, box_r - 24, 396, 0x16122a);
  c.frame_rect(box_l + 24, 356, box_r - 24, 396, 2, 0x8a90a0);
  text_style in;
  in.font = font_id::large;
  in.v = valign::middle;
  // A long entry scrolls: the field shows its end, where the typing happens, and nothing
  // runs out past the field's frame.
  const std::string shown = typed_ + "_";
  const auto fits = static_cast<size_t>((box_r - box_l - 68) / font_info(in.font).cell_w);
  std::vector<size_t> starts;
  for (size_t i = 0; i < shown.size();) {
    starts.push_back(i);
    next_codepoint(shown, i);
  }
  const size_t from = starts.size() > fits ? starts[starts.size() - fits] : 0;
  c.text(box_l + 34, 376, std::string_view(shown).substr(from), in);
  c.gradient(ok_l, btn_t, ok_r, btn_b, 0x5fb0e8, 0x2f6db0);
  c.gradient(cancel_l, btn_t, cancel_r, btn_b, 0x8a90a0, 0x585d6b);
  text_style b;
  b.h = halign::center;
  b.v = valign::middle;
  b.shadow = true;
  c.text((ok_l + ok_r) / 2, (btn_t + btn_b) / 2, "OK", b);
  c.text((cancel_l + cancel_r) / 2, (btn_t + btn_b) / 2, "Cancel", b);
}

std::vector<async_event> text_dialog::take_replies() {
  std::vector<async_event> out;
  out.swap(replies_);
  return out;
}

}  // namespace tamsovar
