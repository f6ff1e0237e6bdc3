#include "platform/synth/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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
      v = (phase < duty ? 1.0 : -1.0) + poly_blep(phase, step) -
          poly_blep(wrap01(phase + 1.0 - duty), step) - (2.0 * duty - 1.0);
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

template <wave W>
void render_note(const instrument& ins, const note_event& n, uint32_t seed, int rate, float* out,
                 int64_t room) {
  const note_span sp = span_of(ins, n, rate);
  const int64_t total = std::min(sp.total(), room);
  if (total <= 0) return;

  voice v;
  v.sine = sine_table().data();
  v.inc = n.freq / rate;
  // A triangle starts a quarter cycle in, so it starts at zero like the sine.
  v.phase = W == wave::triangle ? 0.25 : 0.0;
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

  const double amp = ins.volume * n.velocity;
  const int64_t attack = std::max<int64_t>(1, round_to_int(std::max(ins.attack, min_attack) * rate));
  const double sustain = std::clamp(ins.sustain, 0.0, 1.0);
  const double k = std::exp(-5.0 / (std::max(ins.decay, min_decay) * rate));

  double level = 0;
  int64_t i = 0;
  const int64_t attack_end = std::min({attack, sp.gate, total});
  const double attack_step = 1.0 / static_cast<double>(attack);
  for (; i < attack_end; ++i) {
    out[i] += static_cast<float>(amp * level * v.template next<W>());
    level += attack_step;
  }
  const int64_t gate_end = std::min(sp.gate, total);
  for (; i < gate_end; ++i) {
    level = sustain + (level - sustain) * k;
    out[i] += static_cast<float>(amp * level * v.template next<W>());
  }
  const double release_step = level / static_cast<double>(std::max<int64_t>(1, sp.release));
  for (; i < total; ++i) {
    level = std::max(0.0, level - release_step);
    out[i] += static_cast<float>(amp * level * v.template next<W>());
  }
}

void add_note(const instrument& ins, const note_event& n, uint32_t seed, int rate, float* out,
              int64_t room) {
  switch (ins.shape) {
    case wave::square: render_note<wave::square>(ins, n, seed, rate, out, room); break;
    case wave::triangle: render_note<wave::triangle>(ins, n, seed, rate, out, room); break;
    case wave::saw: render_note<wave::saw>(ins, n, seed, rate, out, room); break;
    case wave::sine: render_note<wave::sine>(ins, n, seed, rate, out, room); break;
    case wave::noise: render_note<wave::noise>(ins, n, seed, rate, out, room); break;
  }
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
      add_note(s.instruments[n.instrument], n, static_cast<uint32_t>(idx + 1), rate, out.data() + at,
               length - at);
    }
  }
  return out;
}

struct echo_line {
  std::vector<float> line;
  size_t pos = 0;
  float feedback = 0, mix = 0;
  void run(std::vector<float>& x) {
    for (float& sample : x) {
      float wet = line[pos];
      line[pos] = sample + feedback * wet;
      if (++pos == line.size()) pos = 0;
      sample += mix * wet;
    }
  }
  // Takes a pass through the line and keeps only its state.
  void warm(const std::vector<float>& x) {
    for (float sample : x) {
      line[pos] = sample + feedback * line[pos];
      if (++pos == line.size()) pos = 0;
    }
  }
};

struct dc_blocker {
  float last_in = 0, last_out = 0;
  void run(std::vector<float>& x) {
    for (float& sample : x) {
      float y = sample - last_in + dc_pole * last_out;
      last_in = sample;
      last_out = y;
      sample = y;
    }
  }
  void warm(const std::vector<float>& x) {
    for (float sample : x) {
      last_out = sample - last_in + dc_pole * last_out;
      last_in = sample;
    }
  }
};

bool has_echo(const score& s, int rate) {
  return s.echo_delay > 0 && s.echo_mix > 0 && round_to_int(s.echo_delay * rate) > 0;
}

echo_line make_echo(const score& s, int rate) {
  echo_line e;
  e.line.assign(static_cast<size_t>(round_to_int(s.echo_delay * rate)), 0.0f);
  e.feedback = static_cast<float>(std::clamp(s.echo_feedback, 0.0, 0.95));
  e.mix = static_cast<float>(s.echo_mix);
  return e;
}

// Runs the effects over a buffer heard once, from silence.
void effects_once(const score& s, std::vector<float>& x, int rate) {
  if (has_echo(s, rate)) make_echo(s, rate).run(x);
  dc_blocker{}.run(x);
}

// Runs the effects over a loop as it sounds once it has been playing a while: warm-up passes
// bring the delay line and the blocker into their steady state, the last pass is kept. An
// echo forgets a pass by feedback^(period / delay); it warms up until that is below 1e-6.
void effects_looped(const score& s, std::vector<float>& x, int rate) {
  if (has_echo(s, rate)) {
    echo_line e = make_echo(s, rate);
    const double per_pass = std::log(std::max<double>(e.feedback, 1e-6)) *
                            (static_cast<double>(x.size()) / static_cast<double>(e.line.size()));
    const int warm_passes = std::clamp(static_cast<int>(std::ceil(std::log(1e-6) / per_pass)), 1, 64);
    for (int p = 0; p < warm_passes; ++p) e.warm(x);
    e.run(x);
  }
  dc_blocker dc;
  dc.warm(x);
  dc.run(x);
}

}  // namespace

std::vector<float> render_mix(const score& s, int rate) {
  if (s.loop) {
    const int64_t period = period_of(s, rate);
    if (period <= 0) return {};
    std::vector<float> dry = render_dry(s, 1, std::max(period, notes_end(s, rate)), rate);
    for (size_t i = static_cast<size_t>(period); i < dry.size(); ++i) dry[i % period] += dry[i];
    dry.resize(static_cast<size_t>(period));
    effects_looped(s, dry, rate);
    return dry;
  }
  const int64_t dc_tail = rate / 20;
  int64_t length = std::max(period_of(s, rate), notes_end(s, rate) + echo_tail(s, rate) + dc_tail);
  std::vector<float> out = render_dry(s, 1, length, rate);
  effects_once(s, out, rate);
  // Whatever the blocker still holds at the very end is faded out rather than cut.
  const int64_t fade = std::min<int64_t>(length, rate / 200);
  for (int64_t i = 0; i < fade; ++i) out[length - 1 - i] *= static_cast<float>(i) / fade;
  return out;
}

std::vector<float> render_passes(const score& s, int passes, int rate) {
  const int64_t period = period_of(s, rate);
  int64_t length = passes * period + std::max<int64_t>(0, notes_end(s, rate) - period) +
                   echo_tail(s, rate);
  std::vector<float> out = render_dry(s, passes, length, rate);
  effects_once(s, out, rate);
  return out;
}

audio_clip render(const score& s, int rate) {
  audio_clip clip;
  clip.name = s.name;
  clip.group = s.group;
  clip.loop = s.loop;
  clip.rate = rate;
  std::vector<float> mix = render_mix(s, rate);
  float peak = 0;
  for (float x : mix) peak = std::max(peak, std::fabs(x));
  const double gain = peak > 0 ? std::pow(10.0, s.peak_db / 20.0) / peak * 32767.0 : 0.0;
  clip.samples.resize(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    double v = std::clamp(static_cast<double>(mix[i]) * gain, -32767.0, 32767.0);
    clip.samples[i] = static_cast<int16_t>(std::lround(v));
  }
  return clip;
}

}  // namespace tamsovar::synth
