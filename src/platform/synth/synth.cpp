#include "platform/synth/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tamsovar::synth {
namespace {

constexpr double two_pi = 6.283185307179586;
// Edges shorter than these click, whatever the score asks for.
constexpr double min_attack = 0.002;
constexpr double min_decay = 0.002;
constexpr double min_release = 0.004;
// The DC blocker's pole: about 3.5 Hz at 44.1 kHz, far below any note we play.
constexpr float dc_pole = 0.9995f;

constexpr int sine_size = 4096;

const std::array<float, sine_size + 1>& sine_table() {
  static const std::array<float, sine_size + 1> table = [] {
    std::array<float, sine_size + 1> t{};
    for (int i = 0; i <= sine_size; ++i) t[i] = static_cast<float>(std::sin(two_pi * i / sine_size));
    return t;
  }();
  return table;
}

// phase in [0, 1)
inline float sine_at(const float* table, double phase) {
  double x = phase * sine_size;
  int i = static_cast<int>(x);
  float f = static_cast<float>(x - i);
  return table[i] + f * (table[i + 1] - table[i]);
}

// Band-limits a unit step at phase 0 so square and saw edges do not alias into hiss.
inline double poly_blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

inline int64_t round_to_int(double x) { return static_cast<int64_t>(std::llround(x)); }

inline double wrap01(double x) { return x - std::floor(x); }

double one_pole_coefficient(double hz, int rate) {
  hz = std::clamp(hz, 1.0, rate * 0.45);
  return 1.0 - std::exp(-two_pi * hz / rate);
}

struct voice {
  const float* sine = nullptr;
  double phase = 0;
  double inc = 0;
  double sweep_ratio = 1;
  int64_t sweep_left = 0;
  double duty = 0.5;
  double vib_phase = 0;
  double vib_inc = 0;
  double vib_amount = 0;
  bool lowpass = false;
  double lp = 0, lp_a = 0, lp_da = 0;
  bool highpass = false;
  double hp = 0, hp_a = 0;
  uint32_t rng = 1;
  double held = 0;

  double noise() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<double>(rng) * (2.0 / 4294967296.0) - 1.0;
  }

  template <wave W>
  inline double next() {
    double step = inc;
    if (vib_amount != 0) {
      step *= 1.0 + vib_amount * sine_at(sine, vib_phase);
      vib_phase += vib_inc;
      if (vib_phase >= 1.0) vib_phase -= 1.0;
    }
    if (sweep_left > 0) {
      inc *= sweep_ratio;
      --sweep_left;
    }
    double v;
    if constexpr (W == wave::sine) {
      v = sine_at(sine, phase);
    } else if constexpr (W == wave::triangle) {
      v = 1.0 - 4.0 * std::fabs(phase - 0.5);
    } else if constexpr (W == wave::saw) {
      v = 2.0 * phase - 1.0 - poly_blep(phase, step);
    } else if constexpr (W == wave::square) {
      v = (phase < duty ? 1.0 : -1.0) + poly_blep(phase, step) - poly_blep(wrap01(phase + 1.0 - duty), step) -
          (2.0 * duty - 1.0);
    } else {
      v = held;
    }
    phase += step;
    if (phase >= 1.0) {
      phase = wrap01(phase);
      if constexpr (W == wave::noise) held = noise();
    }
    if (lowpass) {
      lp += lp_a * (v - lp);
      lp_a += lp_da;
      v = lp;
    }
    if (highpass) {
      hp += hp_a * (v - hp);
      v -= hp;
    }
    return v;
  }
};

struct note_span {
  int64_t gate = 0;     // samples held
  int64_t release = 0;  // samples of release after the gate
  int64_t total() const { return gate + release; }
};

note_span span_of(const instrument& ins, const note_event& n, int rate) {
  note_span sp;
  sp.gate = std::max<int64_t>(0, round_to_int(n.length * ins.gate * rate));
  sp.release = round_to_int(std::max(ins.release, min_release) * rate);
  return sp;
}

// One note's voice with where it has got to, so a note can be rendered in pieces with the very
// samples one call gives.
struct note_voice {
  voice v;
  wave shape = wave::square;
  double amp = 0, attack_step = 0, sustain = 0, k = 0, level = 0, release_step = 0;
  int64_t i = 0, attack_end = 0, gate_end = 0, total = 0, release = 0;
  bool released = false;
  bool done() const { return i >= total; }
};

// total: how many of the note's samples there is room for.
note_voice start_note(const instrument& ins, const note_event& n, uint32_t seed, int rate, int64_t room) {
  const note_span sp = span_of(ins, n, rate);
  note_voice nv;
  nv.shape = ins.shape;
  nv.total = std::max<int64_t>(0, std::min(sp.total(), room));
  if (nv.total <= 0) return nv;
  voice& v = nv.v;
  v.sine = sine_table().data();
  v.inc = n.freq / rate;
  // A triangle starts a quarter cycle in, so it starts at zero like the sine.
  v.phase = ins.shape == wave::triangle ? 0.25 : 0.0;
  v.duty = std::clamp(ins.duty, 0.05, 0.95);
  if (ins.sweep != 0 && ins.sweep_time > 0) {
    v.sweep_left = round_to_int(ins.sweep_time * rate);
    v.sweep_ratio = std::pow(2.0, ins.sweep / 12.0 / static_cast<double>(v.sweep_left));
  }
  if (ins.vibrato_rate > 0 && ins.vibrato_depth != 0) {
    v.vib_inc = ins.vibrato_rate / rate;
    v.vib_amount = ins.vibrato_depth * std::log(2.0) / 12.0;
  }
  if (ins.lowpass_from > 0) {
    v.lowpass = true;
    double to = ins.lowpass_to > 0 ? ins.lowpass_to : ins.lowpass_from;
    v.lp_a = one_pole_coefficient(ins.lowpass_from, rate);
    v.lp_da = (one_pole_coefficient(to, rate) - v.lp_a) / static_cast<double>(sp.total());
  }
  if (ins.highpass > 0) {
    v.highpass = true;
    v.hp_a = one_pole_coefficient(ins.highpass, rate);
  }
  v.rng = seed * 2654435761u + 0x9e3779b9u;
  if (v.rng == 0) v.rng = 1;
  v.held = v.noise();

  nv.amp = ins.volume * n.velocity;
  const int64_t attack = std::max<int64_t>(1, round_to_int(std::max(ins.attack, min_attack) * rate));
  nv.sustain = std::clamp(ins.sustain, 0.0, 1.0);
  nv.k = std::exp(-5.0 / (std::max(ins.decay, min_decay) * rate));
  nv.attack_end = std::min({attack, sp.gate, nv.total});
  nv.gate_end = std::min(sp.gate, nv.total);
  nv.attack_step = 1.0 / static_cast<double>(attack);
  nv.release = sp.release;
  return nv;
}

// Adds the note's next `count` samples (or as many as it has left) into out[0..count).
template <wave W>
void run_note(note_voice& nv, float* out, int64_t count) {
  voice v = nv.v;
  double level = nv.level;
  int64_t i = nv.i;
  const int64_t from = i;
  const int64_t end = std::min(nv.total, i + count);
  const double amp = nv.amp;
  for (const int64_t stop = std::min(nv.attack_end, end); i < stop; ++i) {
    out[i - from] += static_cast<float>(amp * level * v.template next<W>());
    level += nv.attack_step;
  }
  for (const int64_t stop = std::min(nv.gate_end, end); i < stop; ++i) {
    level = nv.sustain + (level - nv.sustain) * nv.k;
    out[i - from] += static_cast<float>(amp * level * v.template next<W>());
  }
  if (i == nv.gate_end && !nv.released) {
    nv.release_step = level / static_cast<double>(std::max<int64_t>(1, nv.release));
    nv.released = true;
  }
  for (; i < end; ++i) {
    level = std::max(0.0, level - nv.release_step);
    out[i - from] += static_cast<float>(amp * level * v.template next<W>());
  }
  nv.v = v;
  nv.level = level;
  nv.i = i;
}

void run_note(note_voice& nv, float* out, int64_t count) {
  switch (nv.shape) {
    case wave::square: run_note<wave::square>(nv, out, count); break;
    case wave::triangle: run_note<wave::triangle>(nv, out, count); break;
    case wave::saw: run_note<wave::saw>(nv, out, count); break;
    case wave::sine: run_note<wave::sine>(nv, out, count); break;
    case wave::noise: run_note<wave::noise>(nv, out, count); break;
  }
}

void add_note(const instrument& ins, const note_event& n, uint32_t seed, int rate, float* out, int64_t room) {
  note_voice nv = start_note(ins, n, seed, rate, room);
  run_note(nv, out, nv.total);
}

int64_t period_of(const score& s, int rate) { return round_to_int(s.length * rate); }

// Where the last note of one pass ends, in samples from the pass's start.
int64_t notes_end(const score& s, int rate) {
  int64_t end = 0;
  for (const note_event& n : s.notes) {
    const instrument& ins = s.instruments[n.instrument];
    end = std::max(end, round_to_int(n.start * rate) + span_of(ins, n, rate).total());
  }
  return end;
}

int64_t echo_tail(const score& s, int rate) {
  if (s.echo_delay <= 0 || s.echo_mix <= 0) return 0;
  double fb = std::clamp(s.echo_feedback, 0.0, 0.95);
  double repeats = fb > 0.001 ? std::log(0.001) / std::log(fb) + 1 : 1;
  return round_to_int(std::min(4.0, repeats * s.echo_delay) * rate);
}

// Dry notes of `passes` passes, one period apart, into a buffer of at least `length` samples.
std::vector<float> render_dry(const score& s, int passes, int64_t length, int rate) {
  const int64_t period = period_of(s, rate);
  std::vector<float> out(static_cast<size_t>(length), 0.0f);
  for (int p = 0; p < passes; ++p) {
    for (size_t idx = 0; idx < s.notes.size(); ++idx) {
      const note_event& n = s.notes[idx];
      int64_t at = round_to_int(n.start * rate) + p * period;
      if (at >= length) continue;
      add_note(s.instruments[n.instrument], n, static_cast<uint32_t>(idx + 1), rate, out.data() + at, length - at);
    }
  }
  return out;
}

bool has_echo(const score& s, int rate) {
  return s.echo_delay > 0 && s.echo_mix > 0 && round_to_int(s.echo_delay * rate) > 0;
}

int64_t dc_tail_of(int rate) { return rate / 20; }

// A one-shot's length: its period or its last tail and echo, with room for the blocker to settle.
int64_t one_shot_length(const score& s, int rate) {
  return std::max(period_of(s, rate), notes_end(s, rate) + echo_tail(s, rate) + dc_tail_of(rate));
}

}  // namespace

// The stages of a render, in order; each runs over the buffer a span at a time.
enum class clip_render::stage { notes, wrap, echo_warm, echo_run, dc_warm, dc_run, fade, peak, convert, done };

struct clip_render::echo_state {
  std::vector<float> line;
  size_t pos = 0;
  float feedback = 0, mix = 0;
  int warm_passes = 0;
  void run(float* x, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      float wet = line[pos];
      line[pos] = x[i] + feedback * wet;
      if (++pos == line.size()) pos = 0;
      x[i] += mix * wet;
    }
  }
  // Takes samples through the line and keeps only its state.
  void warm(const float* x, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      line[pos] = x[i] + feedback * line[pos];
      if (++pos == line.size()) pos = 0;
    }
  }
};

namespace {

struct dc_blocker {
  float last_in = 0, last_out = 0;
  void run(float* x, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      float y = x[i] - last_in + dc_pole * last_out;
      last_in = x[i];
      last_out = y;
      x[i] = y;
    }
  }
  void warm(const float* x, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      last_out = x[i] - last_in + dc_pole * last_out;
      last_in = x[i];
    }
  }
};

}  // namespace

struct clip_render::dc_state : dc_blocker {};

int64_t rendered_length(const score& s, int rate) {
  if (s.loop) return std::max<int64_t>(0, period_of(s, rate));
  return one_shot_length(s, rate);
}

clip_render::clip_render(const score& s, int rate) : score_(&s), rate_(rate), dc_(std::make_unique<dc_state>()) {
  length_ = rendered_length(s, rate);
  if (length_ <= 0) {
    length_ = 0;
    stage_ = stage::peak;
    return;
  }
  // A loop's notes run past its period; their tails are wrapped round onto its start.
  const int64_t buffer = s.loop ? std::max(length_, notes_end(s, rate)) : length_;
  mix_.assign(static_cast<size_t>(buffer), 0.0f);
  if (has_echo(s, rate)) {
    echo_ = std::make_unique<echo_state>();
    echo_->line.assign(static_cast<size_t>(round_to_int(s.echo_delay * rate)), 0.0f);
    echo_->feedback = static_cast<float>(std::clamp(s.echo_feedback, 0.0, 0.95));
    echo_->mix = static_cast<float>(s.echo_mix);
    if (s.loop) {
      // Warm-up passes bring the delay line into the steady state a loop reaches once it has
      // played a while. An echo forgets a pass by feedback^(period / delay); it warms up until
      // that is below 1e-6.
      const double per_pass = std::log(std::max<double>(echo_->feedback, 1e-6)) *
                              (static_cast<double>(length_) / static_cast<double>(echo_->line.size()));
      echo_->warm_passes = std::clamp(static_cast<int>(std::ceil(std::log(1e-6) / per_pass)), 1, 64);
    }
  }
}

clip_render::~clip_render() = default;
clip_render::clip_render(clip_render&&) noexcept = default;
clip_render& clip_render::operator=(clip_render&&) noexcept = default;

bool clip_render::mix_ready() const { return stage_ >= stage::peak; }
bool clip_render::finished() const { return stage_ == stage::done; }

void clip_render::next_stage() {
  pos_ = 0;
  const stage was = stage_;
  switch (stage_) {
    case stage::notes: stage_ = score_->loop ? stage::wrap : stage::echo_run; break;
    case stage::wrap: stage_ = stage::echo_warm; break;
    case stage::echo_warm: stage_ = stage::echo_run; break;
    case stage::echo_run: stage_ = score_->loop ? stage::dc_warm : stage::dc_run; break;
    case stage::dc_warm: stage_ = stage::dc_run; break;
    case stage::dc_run: stage_ = score_->loop ? stage::peak : stage::fade; break;
    case stage::fade: stage_ = stage::peak; break;
    case stage::peak: stage_ = stage::convert; break;
    case stage::convert: stage_ = stage::done; break;
    case stage::done: break;
  }
  if ((stage_ == stage::echo_warm || stage_ == stage::echo_run) && !echo_) return next_stage();
  // Only the last few milliseconds fade.
  if (stage_ == stage::fade && was != stage::fade)
    pos_ = static_cast<size_t>(length_ - std::min<int64_t>(length_, rate_ / 200));
}

bool clip_render::step(int64_t work) {
  const score& s = *score_;
  const size_t n = static_cast<size_t>(length_);
  while (work > 0 && stage_ != stage::done && !(mix_only_ && mix_ready())) {
    // Every stage but the notes walks the clip's samples from pos_ on, `span` at a time.
    const size_t span = static_cast<size_t>(std::min<int64_t>(work, static_cast<int64_t>(n - std::min(n, pos_))));
    switch (stage_) {
      case stage::notes: {
        if (pos_ >= s.notes.size()) {
          next_stage();
          break;
        }
        const note_event& note = s.notes[pos_];
        const instrument& ins = s.instruments[note.instrument];
        const int64_t room = static_cast<int64_t>(mix_.size());
        const int64_t at = round_to_int(note.start * rate_);
        if (at < room) {
          add_note(ins, note, static_cast<uint32_t>(pos_ + 1), rate_, mix_.data() + at, room - at);
          work -= std::max<int64_t>(1, std::min(span_of(ins, note, rate_).total(), room - at));
        }
        ++pos_;
        break;
      }
      case stage::wrap:
        for (size_t i = n; i < mix_.size(); ++i) mix_[i % n] += mix_[i];
        work -= static_cast<int64_t>(mix_.size());
        mix_.resize(n);
        mix_.shrink_to_fit();
        next_stage();
        break;
      case stage::echo_warm:
        if (pass_ >= echo_->warm_passes) {
          next_stage();
          break;
        }
        echo_->warm(mix_.data() + pos_, span);
        pos_ += span;
        work -= static_cast<int64_t>(span);
        if (pos_ >= n) {
          pos_ = 0;
          ++pass_;
        }
        break;
      case stage::echo_run:
      case stage::dc_warm:
      case stage::dc_run:
      case stage::fade:
      case stage::peak:
      case stage::convert:
        run_span(pos_, span);
        pos_ += span;
        work -= static_cast<int64_t>(std::max<size_t>(1, span));
        if (pos_ >= n) next_stage();
        break;
      case stage::done: break;
    }
  }
  return stage_ == stage::done;
}

void clip_render::run_span(size_t from, size_t count) {
  float* x = mix_.data() + from;
  switch (stage_) {
    case stage::echo_run: echo_->run(x, count); break;
    case stage::dc_warm: dc_->warm(x, count); break;
    case stage::dc_run: dc_->run(x, count); break;
    case stage::fade: {
      // Whatever the blocker still holds at the very end is faded out rather than cut.
      const int64_t fade = std::min<int64_t>(length_, rate_ / 200);
      for (size_t k = from; k < from + count; ++k) {
        const int64_t i = length_ - 1 - static_cast<int64_t>(k);
        if (i < fade) mix_[k] *= static_cast<float>(i) / fade;
      }
      break;
    }
    case stage::peak:
      for (size_t k = 0; k < count; ++k) peak_ = std::max(peak_, std::fabs(x[k]));
      break;
    case stage::convert: {
      if (from == 0) {
        gain_ = peak_ > 0 ? std::pow(10.0, score_->peak_db / 20.0) / peak_ * 32767.0 : 0.0;
        samples_.resize(mix_.size());
      }
      for (size_t k = 0; k < count; ++k) {
        double v = std::clamp(static_cast<double>(x[k]) * gain_, -32767.0, 32767.0);
        samples_[from + k] = static_cast<int16_t>(std::lround(v));
      }
      if (from + count >= mix_.size()) std::vector<float>().swap(mix_);  // only the clip stays
      break;
    }
    default: break;
  }
}

std::vector<float> clip_render::take_mix() { return std::move(mix_); }

audio_clip clip_render::take() {
  audio_clip clip;
  clip.name = score_->name;
  clip.group = score_->group;
  clip.loop = score_->loop;
  clip.rate = rate_;
  clip.length = length_;
  clip.samples = std::move(samples_);
  return clip;
}

namespace {

// The dry notes over the buffer from `from` on, a block at a time: each sample is the sum of
// the notes sounding there, added in the score's order, as the whole-buffer render adds them.
class note_runner {
 public:
  note_runner(const score& s, int rate, int64_t room, int64_t from)
      : s_(&s), rate_(rate), room_(room), pos_(from) {
    starts_.reserve(s.notes.size());
    for (size_t i = 0; i < s.notes.size(); ++i) starts_.emplace_back(round_to_int(s.notes[i].start * rate), i);
    std::sort(starts_.begin(), starts_.end());
    // Notes already sounding at `from` are played up to it, so they go on from where they are.
    std::vector<float> scratch;
    for (; next_ < starts_.size() && starts_[next_].first < pos_; ++next_) {
      live l = begin(starts_[next_]);
      if (l.v.total <= 0 || l.at + l.v.total <= pos_) continue;
      scratch.assign(static_cast<size_t>(pos_ - l.at), 0.0f);
      run_note(l.v, scratch.data(), pos_ - l.at);
      keep(std::move(l));
    }
  }

  // Adds samples [pos, pos + n) of the notes into out and moves on; gives the note samples run.
  int64_t add(float* out, int64_t n) {
    for (; next_ < starts_.size() && starts_[next_].first < pos_ + n; ++next_) {
      live l = begin(starts_[next_]);
      if (l.v.total > 0) keep(std::move(l));
    }
    int64_t work = 0;
    for (size_t k = 0; k < live_.size();) {
      live& l = live_[k];
      const int64_t from = std::max(l.at, pos_);
      const int64_t count = std::min(l.at + l.v.total, pos_ + n) - from;
      if (count > 0) {
        run_note(l.v, out + (from - pos_), count);
        work += count;
      }
      if (l.v.done()) {
        live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(k));
      } else {
        ++k;
      }
    }
    pos_ += n;
    return work;
  }

 private:
  struct live {
    size_t index = 0;
    int64_t at = 0;
    note_voice v;
  };
  live begin(std::pair<int64_t, size_t> start) const {
    live l;
    l.index = start.second;
    l.at = start.first;
    if (l.at >= room_) return l;  // total stays 0: no room, as the whole render skips it
    const note_event& n = s_->notes[l.index];
    l.v = start_note(s_->instruments[n.instrument], n, static_cast<uint32_t>(l.index + 1), rate_, room_ - l.at);
    return l;
  }
  void keep(live&& l) {
    auto at = std::upper_bound(live_.begin(), live_.end(), l.index,
                               [](size_t index, const live& x) { return index < x.index; });
    live_.insert(at, std::move(l));
  }

  const score* s_;
  int rate_;
  int64_t room_;
  int64_t pos_;
  std::vector<std::pair<int64_t, size_t>> starts_;
  size_t next_ = 0;
  std::vector<live> live_;  // in the score's order
};

constexpr int64_t chain_block = 2048;

}  // namespace

struct tail_notes {
  note_runner notes;  // at a loop's end: what a stream would otherwise play up to there again
};

// A clip's signal in order, a block at a time: the notes (a loop's tails past its period wrapped
// onto its start), then whatever of echo, blocker and fade the caller runs over the block.
struct clip_chain {
  const score* s;
  int rate;
  int64_t length;
  int64_t room;
  std::vector<float> tail;  // a loop's notes from its period on
  std::unique_ptr<note_runner> notes;
  int64_t pos = 0;
  std::vector<float> block;
  bool echo = false;
  clip_render::echo_state echo_state;
  dc_blocker dc;

  // from: the notes at the end as a plan keeps them (else they are played up to it here);
  // keep: where to keep them for a plan.
  clip_chain(const score& sc, int r, const tail_notes* from = nullptr,
             std::shared_ptr<const tail_notes>* keep = nullptr)
      : s(&sc), rate(r) {
    length = rendered_length(sc, r);
    if (length < 0) length = 0;
    room = sc.loop ? std::max(length, notes_end(sc, r)) : length;
    if (sc.loop && room > length && length > 0) {
      tail.assign(static_cast<size_t>(room - length), 0.0f);
      note_runner runner = from ? from->notes : note_runner(sc, r, room, length);
      if (keep) *keep = std::make_shared<const tail_notes>(tail_notes{runner});
      runner.add(tail.data(), room - length);
    }
    echo = has_echo(sc, r);
    if (echo) {
      echo_state.line.assign(static_cast<size_t>(round_to_int(sc.echo_delay * r)), 0.0f);
      echo_state.feedback = static_cast<float>(std::clamp(sc.echo_feedback, 0.0, 0.95));
      echo_state.mix = static_cast<float>(sc.echo_mix);
    }
    block.resize(chain_block);
    restart();
  }

  void restart() {
    notes = std::make_unique<note_runner>(*s, rate, room, 0);
    pos = 0;
  }
  bool at_end() const { return pos >= length; }

  // The next block of the dry notes into `block`; gives its size (0 at the end), takes its work.
  int64_t next(int64_t& work) {
    const int64_t n = std::min(chain_block, length - pos);
    if (n <= 0) return 0;
    std::fill_n(block.data(), n, 0.0f);
    work -= n + notes->add(block.data(), n);
    for (int64_t k = 0; k < n && !tail.empty(); ++k)
      for (int64_t i = pos + k + length; i < room; i += length) block[static_cast<size_t>(k)] += tail[i - length];
    return n;
  }
  void fade(int64_t n) {
    // As the whole render does: whatever the blocker still holds at the very end is faded out.
    const int64_t f = std::min<int64_t>(length, rate / 200);
    for (int64_t k = 0; k < n; ++k) {
      const int64_t i = length - 1 - (pos + k);
      if (i < f) block[static_cast<size_t>(k)] *= static_cast<float>(i) / f;
    }
  }
  // Echo, blocker and (one-shots) fade over the block: the heard signal.
  void heard(int64_t n) {
    if (echo) echo_state.run(block.data(), static_cast<size_t>(n));
    dc.run(block.data(), static_cast<size_t>(n));
    if (!s->loop) fade(n);
  }
};

clip_planner::clip_planner(const score& s, int rate)
    : chain_(std::make_unique<clip_chain>(s, rate, nullptr, &plan_.tail)) {
  // A one-shot is heard from silence: only its peak is to be found.
  if (!s.loop) pass_ = 1 << 20;
  if (chain_->length == 0) finished_ = true;
}
clip_planner::~clip_planner() = default;
clip_planner::clip_planner(clip_planner&&) noexcept = default;
clip_planner& clip_planner::operator=(clip_planner&&) noexcept = default;
bool clip_planner::finished() const { return finished_; }
const score& clip_planner::source() const { return *chain_->s; }

bool clip_planner::step(int64_t work) {
  if (finished_) return true;  // an empty clip is planned from the start
  clip_chain& c = *chain_;
  // The same warm-up count the whole render works out.
  int warm_passes = 0;
  if (c.echo && c.s->loop && c.length > 0) {
    const double per_pass = std::log(std::max<double>(c.echo_state.feedback, 1e-6)) *
                            (static_cast<double>(c.length) / static_cast<double>(c.echo_state.line.size()));
    warm_passes = std::clamp(static_cast<int>(std::ceil(std::log(1e-6) / per_pass)), 1, 64);
  }
  const int dc_pass = warm_passes;  // loops: the blocker warms up over the echoed pass
  while (!finished_ && work > 0) {
    const bool peak_pass = pass_ > dc_pass;
    if (c.at_end()) {
      if (peak_pass) {
        plan_.gain = peak_ > 0 ? std::pow(10.0, c.s->peak_db / 20.0) / peak_ * 32767.0 : 0.0;
        finished_ = true;
        break;
      }
      ++pass_;
      c.restart();
      if (pass_ == dc_pass) {
        plan_.echo_line = c.echo_state.line;  // where the heard pass's echo starts
        plan_.echo_pos = c.echo_state.pos;
      } else if (pass_ == dc_pass + 1) {
        plan_.dc_in = c.dc.last_in;
        plan_.dc_out = c.dc.last_out;
        // The peak pass runs from the heard pass's own start.
        c.echo_state.line = plan_.echo_line;
        c.echo_state.pos = plan_.echo_pos;
      }
      continue;
    }
    const int64_t n = c.next(work);
    if (pass_ < warm_passes) {
      c.echo_state.warm(c.block.data(), static_cast<size_t>(n));
    } else if (!peak_pass) {
      if (c.echo) c.echo_state.run(c.block.data(), static_cast<size_t>(n));
      c.dc.warm(c.block.data(), static_cast<size_t>(n));
    } else {
      c.heard(n);
      for (int64_t k = 0; k < n; ++k) peak_ = std::max(peak_, std::fabs(c.block[static_cast<size_t>(k)]));
    }
    c.pos += n;
  }
  return finished_;
}

clip_plan clip_planner::take() { return std::move(plan_); }

clip_stream::clip_stream(const score& s, const clip_plan& plan, int rate)
    : chain_(std::make_unique<clip_chain>(s, rate, plan.tail.get())), gain_(plan.gain) {
  if (chain_->echo && s.loop && plan.echo_line.size() == chain_->echo_state.line.size()) {
    chain_->echo_state.line = plan.echo_line;
    chain_->echo_state.pos = plan.echo_pos;
  }
  chain_->dc.last_in = plan.dc_in;
  chain_->dc.last_out = plan.dc_out;
}
clip_stream::~clip_stream() = default;
clip_stream::clip_stream(clip_stream&&) noexcept = default;
clip_stream& clip_stream::operator=(clip_stream&&) noexcept = default;
int64_t clip_stream::length() const { return chain_->length; }
int64_t clip_stream::rendered() const { return chain_->pos; }
const score& clip_stream::source() const { return *chain_->s; }

bool clip_stream::step(int16_t* out, int64_t work) {
  clip_chain& c = *chain_;
  while (!c.at_end() && work > 0) {
    const int64_t n = c.next(work);
    c.heard(n);
    for (int64_t k = 0; k < n; ++k) {
      double v = std::clamp(static_cast<double>(c.block[static_cast<size_t>(k)]) * gain_, -32767.0, 32767.0);
      out[c.pos + k] = static_cast<int16_t>(std::lround(v));
    }
    c.pos += n;
  }
  return c.at_end();
}

std::vector<float> render_mix(const score& s, int rate) {
  clip_render r(s, rate);
  r.mix_only_ = true;
  r.step(std::numeric_limits<int64_t>::max());
  return r.take_mix();
}

namespace {

// Runs the effects over a buffer heard once, from silence.
void effects_once(const score& s, std::vector<float>& x, int rate) {
  if (has_echo(s, rate)) {
    clip_render::echo_state e;
    e.line.assign(static_cast<size_t>(round_to_int(s.echo_delay * rate)), 0.0f);
    e.feedback = static_cast<float>(std::clamp(s.echo_feedback, 0.0, 0.95));
    e.mix = static_cast<float>(s.echo_mix);
    e.run(x.data(), x.size());
  }
  dc_blocker{}.run(x.data(), x.size());
}

}  // namespace

std::vector<float> render_passes(const score& s, int passes, int rate) {
  const int64_t period = period_of(s, rate);
  int64_t length = passes * period + std::max<int64_t>(0, notes_end(s, rate) - period) + echo_tail(s, rate);
  std::vector<float> out = render_dry(s, passes, length, rate);
  effects_once(s, out, rate);
  return out;
}

audio_clip render(const score& s, int rate) {
  clip_render r(s, rate);
  r.step(std::numeric_limits<int64_t>::max());
  return r.take();
}

}  // namespace tamsovar::synth
