/*
 * Runs a modal text prompt as a small state machine: a nonzero pending id means the dialog is up,
 * and input and drawing do nothing without one. Typing and pasting edit one buffer; keys and taps
 * end in answer(), which queues a reply and closes the dialog. The caller collects replies later
 * with take_replies(), matching them by id. Drawing and hit testing share the same layout numbers,
 * so a button moved for one moves for both.
 */
#include "platform/text_dialog.h"

#include <vector>

namespace tamsovar {

namespace {
struct layout {
  double box_l, box_t, box_r, box_b;
  double field_t, field_b;
  double btn_t, btn_b;
};
// the short dialog (one line of text) and the tall one (a wrapped save code)
constexpr layout short_layout{40, 300, 440, 480, 356, 396, 420, 462};
constexpr layout long_layout{20, 150, 460, 650, 200, 560, 584, 626};
constexpr double ok_l = 70, ok_r = 225, cancel_l = 255, cancel_r = 410;
// the tall dialog's three buttons
constexpr double third_w = 128, third_gap = 12, thirds_l = 240 - 1.5 * third_w - third_gap;

// With these widths the buttons start at 36, 176 and 316, and the last ends at 444, leaving 16 on
// both sides inside the tall box.
double third_left(int i) { return thirds_l + i * (third_w + third_gap); }
}  // namespace

int text_dialog::request(std::string_view prompt, std::string_view default_text, size_t max_length) {
  // a new request replaces one still pending, which is then cancelled
  if (pending_id_) answer(false, {});
  // Ids start at 1, which leaves 0 free to mean that nothing is pending.
  pending_id_ = next_id_++;
  limit_ = max_length;
  read_only_ = false;
  prompt_ = std::string(prompt);
  typed_ = std::string(default_text.substr(0, limit_));
  note_.clear();
  prompts.push_back(prompt_);
  return pending_id_;
}

int text_dialog::show_text(std::string_view prompt, std::string_view text, std::string_view note) {
  const int id = request(prompt, text, text.size());
  // Set after request(), which clears both the flag and the note. The text's own size was passed
  // as the limit, so nothing is cut off.
  read_only_ = true;
  note_ = std::string(note);
  return id;
}

void text_dialog::answer(bool ok, std::string_view text) {
  if (!pending_id_) return;
  async_event e;
  e.kind = async_event::type::text_reply;
  e.id = pending_id_;
  e.ok = ok;
  // The text may be a view of typed_ (the one-argument answer passes it), so it is copied here
  // before typed_ is cleared below.
  e.text = std::string(text.substr(0, limit_));
  replies_.push_back(std::move(e));
  pending_id_ = 0;
  read_only_ = false;
  typed_.clear();
}

void text_dialog::type(std::string_view utf8) {
  if (!pending_id_ || read_only_) return;
  for (char c : utf8) {
    if (typed_.size() >= limit_) break;
    // The cast keeps the bytes of multi-byte UTF-8 characters, which are negative where char is
    // signed. Control characters, such as line breaks in a paste, are dropped.
    if (static_cast<unsigned char>(c) >= 32 && c != 127) typed_ += c;
  }
}

void text_dialog::paste() {
  if (pending_id_ && clipboard) type(clipboard->text());
}

void text_dialog::key(std::string_view name) {
  if (!pending_id_) return;
  if (read_only_) {
    // There is nothing to cancel when only reading, so both keys close with ok set.
    if (name == "Return" || name == "Escape") answer(true);
    return;
  }
  if (name == "Backspace") {
    // drop one whole UTF-8 character
    while (!typed_.empty()) {
      const auto c = static_cast<unsigned char>(typed_.back());
      typed_.pop_back();
      // Continuation bytes look like 10xxxxxx, so popping goes on until another kind of byte is
      // gone. For C3 A9, A9 is removed and the loop continues; C3 is removed and it stops.
      if ((c & 0xc0) != 0x80) break;
    }
  } else if (name == "Return") {
    answer(true);
  } else if (name == "Escape") {
    answer(false);
  } else if (name == "Paste") {
    paste();
  }
}

void text_dialog::press(double x, double y) {
  if (!pending_id_) return;
  const layout& L = long_form() ? long_layout : short_layout;
  if (y < L.btn_t || y > L.btn_b) return;
  if (!long_form()) {
    if (x >= ok_l && x <= ok_r) answer(true);
    else if (x >= cancel_l && x <= cancel_r)
      answer(false);
    return;
  }
  if (read_only_) {
    if (x >= third_left(1) && x <= third_left(1) + third_w) answer(true);
    return;
  }
  // The gaps between buttons keep a tap from matching two of them, so going on after a hit does no
  // harm.
  for (int i = 0; i < 3; ++i) {
    if (x < third_left(i) || x > third_left(i) + third_w) continue;
    if (i == 0) answer(true);
    else if (i == 1)
      paste();
    else
      answer(false);
  }
}

void text_dialog::draw(canvas& c) const {
  if (!pending_id_) return;
  const layout& L = long_form() ? long_layout : short_layout;
  c.rect(0, 0, 480, 800, 0x16122a, 0.6);
  c.gradient(L.box_l, L.box_t, L.box_r, L.box_b, 0x4a3a6b, 0x2b2140);
  c.frame_rect(L.box_l, L.box_t, L.box_r, L.box_b, 3, 0xc2c7d2);
  text_style st;
  st.h = halign::center;
  st.shadow = true;
  c.text(240, L.box_t + 18, prompt_, st);
  c.rect(L.box_l + 24, L.field_t, L.box_r - 24, L.field_b, 0x16122a);
  c.frame_rect(L.box_l + 24, L.field_t, L.box_r - 24, L.field_b, 2, 0x8a90a0);
  text_style b;
  b.h = halign::center;
  b.v = valign::middle;
  b.shadow = true;
  if (!long_form()) {
    text_style in;
    in.font = font_id::large;
    in.v = valign::middle;
    // A long entry scrolls: the field shows its end, where the typing happens, and nothing
    // runs out past the field's frame.
    const std::string shown = typed_ + "_";
    // The text starts 34 inside the box and keeps the same margin on the right: 400 - 68 leaves
    // 332 for the character cells.
    const auto fits = static_cast<size_t>((L.box_r - L.box_l - 68) / font_info(in.font).cell_w);
    std::vector<size_t> starts;
    for (size_t i = 0; i < shown.size();) {
      starts.push_back(i);
      next_codepoint(shown, i);
    }
    // Cutting at a recorded start never splits a character. With 25 characters and room for 20,
    // drawing begins at starts[5].
    const size_t from = starts.size() > fits ? starts[starts.size() - fits] : 0;
    c.text(L.box_l + 34, (L.field_t + L.field_b) / 2, std::string_view(shown).substr(from), in);
    c.gradient(ok_l, L.btn_t, ok_r, L.btn_b, 0x5fb0e8, 0x2f6db0);
    c.gradient(cancel_l, L.btn_t, cancel_r, L.btn_b, 0x8a90a0, 0x585d6b);
    c.text((ok_l + ok_r) / 2, (L.btn_t + L.btn_b) / 2, "OK", b);
    c.text((cancel_l + cancel_r) / 2, (L.btn_t + L.btn_b) / 2, "Cancel", b);
    return;
  }
  // a long text wraps; when it outgrows the field the end shows, where typing goes on
  constexpr size_t per_line = 44, lines = 28;
  const std::string shown = read_only_ ? typed_ : typed_ + "_";
  const size_t total = (shown.size() + per_line - 1) / per_line;
  // Skips whole lines, so the wrapping stays put as the text grows. 1300 bytes make 30 lines; the
  // first 2 are skipped and drawing starts at byte 88.
  const size_t start = (total > lines ? total - lines : 0) * per_line;
  text_style in;
  in.font = font_id::small;
  double y = L.field_t + 8;
  // Starting at 208 in steps of 12.5, the 28th line lands at 545.5, just under the 550 bound, so
  // the line count above and the field's height must change together.
  for (size_t at = start; at < shown.size() && y < L.field_b - 10; at += per_line, y += 12.5)
    c.text(L.box_l + 32, y, shown.substr(at, per_line), in);
  text_style count = st;
  count.font = font_id::small;
  c.text(240, L.field_b + 4, read_only_ ? note_ : std::to_string(typed_.size()) + " characters", count);
  if (read_only_) {
    const double l = third_left(1), r = l + third_w;
    c.gradient(l, L.btn_t, r, L.btn_b, 0x5fb0e8, 0x2f6db0);
    c.text((l + r) / 2, (L.btn_t + L.btn_b) / 2, "Close", b);
    return;
  }
  const char* labels[] = {"OK", "Paste", "Cancel"};
  for (int i = 0; i < 3; ++i) {
    const double l = third_left(i), r = l + third_w;
    // Without a clipboard Paste is still drawn, in Cancel's grey, and pressing it changes nothing.
    const bool grey = i == 2 || (i == 1 && !clipboard);
    c.gradient(l, L.btn_t, r, L.btn_b, grey ? 0x8a90a0 : 0x5fb0e8, grey ? 0x585d6b : 0x2f6db0);
    c.text((l + r) / 2, (L.btn_t + L.btn_b) / 2, labels[i], b);
  }
}

std::vector<async_event> text_dialog::take_replies() {
  std::vector<async_event> out;
  // The swap leaves the queue empty, so each reply is handed out once, in the order answered.
  out.swap(replies_);
  return out;
}

}  // namespace tamsovar
