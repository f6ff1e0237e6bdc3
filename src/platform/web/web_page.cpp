#include "platform/web/web_page.h"

#include <emscripten.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/dump.h"
#include "platform/game_record.h"

namespace tamsovar {
namespace {

struct page_state {
  game* g = nullptr;
  std::vector<input_event> visibility;  // the page hidden or shown since the last tick
  bool dialog_shown = false;            // the page's text input stands over the canvas
  bool drawn = false;
  std::vector<input_event> replies;
  std::string dump;
  std::vector<double> step_ms;    // the game's own time per step, for the benchmark page
  std::vector<double> in_flight;  // beside each: the coins and gems flying after its tick
  int fell_per_step = 0;          // the benchmark's storm of kills, enemies felled before each step
  double fell_seconds = 0;        // the felling's own time, left out of the step's
  long long felled = 0;
};
page_state page;

class page_clipboard : public clipboard_service {
 public:
  void set_text(std::string_view text) override {
    kept_ = std::string(text);
    EM_ASM(
        {
          if (navigator.clipboard && navigator.clipboard.writeText)
            navigator.clipboard.writeText(UTF8ToString($0)).catch(function(){});
        },
        kept_.c_str());
  }
  std::string text() const override { return kept_; }

 private:
  std::string kept_;
};
page_clipboard clipboard;

}  // namespace

clipboard_service& web_clipboard() { return clipboard; }

bool web_save_in_use() {
  return EM_ASM_INT({ return Module.tamsovarSaveInUse ? 1 : 0; }) != 0;
}

void web_page_attach(game& g) {
  page.g = &g;
  // Each file the game writes goes to the page the moment it is in place: the page keeps a
  // copy where a reload cannot lose it and syncs the folder to the browser's storage later.
  g.storage.writer().written = [](const std::filesystem::path& path, std::string_view text) {
    EM_ASM({ Module.tamsovarWrote(UTF8ToString($0), HEAPU8.subarray($1, $1 + $2)); }, path.c_str(), text.data(),
           text.size());
  };
}

void web_page_poll(game& g, std::vector<input_event>& out) {
  // Hidden, the game is left as a lost window is: a running battle pauses under its menu.
  out.insert(out.end(), page.visibility.begin(), page.visibility.end());
  page.visibility.clear();
  out.insert(out.end(), page.replies.begin(), page.replies.end());
  page.replies.clear();
  // The game's text dialog is answered in the page's own input, where a phone's keyboard
  // comes up; the game's dialog stays drawn beneath it.
  const bool asking = g.text_input.active();
  if (asking && !page.dialog_shown && !g.text_input.prompts.empty()) {
    const std::string& prompt = g.text_input.prompts.back();
    const std::string& text = g.text_input.typed();
    EM_ASM({ Module.tamsovarAsk(UTF8ToString($0), UTF8ToString($1), $2); }, prompt.c_str(), text.c_str(),
           static_cast<int>(g.text_input.max_length()));
  } else if (!asking && page.dialog_shown) {
    EM_ASM({ Module.tamsovarAskDone(); });
  }
  page.dialog_shown = asking;
}

void web_page_before_step(game& g) {
  if (page.fell_per_step <= 0) return;
  const auto started = std::chrono::steady_clock::now();
  page.felled += bench_fell(g, page.fell_per_step);
  page.fell_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void web_page_after_tick(game& g, int steps, double game_seconds) {
  if (steps <= 0) return;
  if (!page.drawn) {
    page.drawn = true;
    EM_ASM({ Module.tamsovarFirstFrame(); });
  }
  game_seconds -= page.fell_seconds;
  page.fell_seconds = 0;
  if (page.step_ms.size() < 100000) {
    page.step_ms.push_back(game_seconds * 1000 / steps);
    page.in_flight.push_back(bench_rewards_in_flight(g));
  }
}

}  // namespace tamsovar

using tamsovar::page;

extern "C" {

// The state as --dump writes it.
EMSCRIPTEN_KEEPALIVE const char* tamsovar_dump() {
  if (!page.g) return "null";
  std::ostringstream out;
  tamsovar::write_dump(*page.g, out);
  page.dump = out.str();
  return page.dump.c_str();
}

EMSCRIPTEN_KEEPALIVE void tamsovar_page_visible(int visible) {
  tamsovar::input_event e;
  e.kind = visible ? tamsovar::input_event::type::focus_gained : tamsovar::input_event::type::focus_lost;
  page.visibility.push_back(e);
}

EMSCRIPTEN_KEEPALIVE void tamsovar_text_reply(int ok, const char* text) {
  tamsovar::input_event e;
  e.kind = tamsovar::input_event::type::text_reply;
  e.ok = ok != 0;
  e.text = ok && text ? text : "";
  page.replies.push_back(e);
}

// For the benchmark page: the game's time per step since the last call, oldest first.
EMSCRIPTEN_KEEPALIVE int tamsovar_step_times(double* out, int max) {
  const int n = static_cast<int>(std::min<size_t>(page.step_ms.size(), static_cast<size_t>(max)));
  for (int i = 0; i < n; ++i) out[i] = page.step_ms[static_cast<size_t>(i)];
  page.step_ms.clear();
  page.in_flight.clear();
  return n;
}

// For the benchmark page: the coins and gems in flight after each tick whose step time
// tamsovar_step_times would return, oldest first (read it before that).
EMSCRIPTEN_KEEPALIVE int tamsovar_rewards_in_flight(double* out, int max) {
  const int n = static_cast<int>(std::min<size_t>(page.in_flight.size(), static_cast<size_t>(max)));
  for (int i = 0; i < n; ++i) out[i] = page.in_flight[static_cast<size_t>(i)];
  return n;
}

// For the benchmark page: from now on, up to n of the wave's enemies fall before each step
// (0 stops it); the number felled so far.
EMSCRIPTEN_KEEPALIVE double tamsovar_bench_fell(int n) {
  page.fell_per_step = n;
  return static_cast<double>(page.felled);
}

// For the benchmark page: a battle in a late area under many lure charges, whose first wave
// brings about four thousand enemies; the Knight outlasts the measurement.
EMSCRIPTEN_KEEPALIVE void tamsovar_bench_wave(const char* area, double stage, double lures, double level) {
  if (!page.g) return;
  start_bench_wave(*page.g, area, stage, lures, level);
}

}  // extern "C"
