/*
 * Turns a game's state into JSON text or into one 64-bit number, without changing the game. Both
 * walks read the record and the instances through describe calls that push named fields into a
 * sink: one sink prints them, the other mixes them into a running hash. Removed instances are
 * passed over in both, so it makes no difference whether the list has been compacted yet.
 * Instances are taken in list order, which therefore counts towards the hash.
 */
#include "platform/dump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/game.h"

namespace tamsovar {

// The result carries its own quotes, so callers add none. Bytes from 0x80 up pass through
// unchanged, which keeps UTF-8 text whole; the unsigned copy stops them from comparing as negative
// and being escaped as control characters.
std::string json_escape(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

// Tries growing precision until the text reads back as the same double; 17 digits are enough for
// any. For 480, one digit gives 5e+02, which reads back as 500, and two give 4.8e+02, which
// matches and is returned. JSON has no infinity or NaN, so those become null.
std::string json_number(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[40];
  for (int prec = 1; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

namespace {
class json_fields : public field_sink {
 public:
  explicit json_fields(std::ostream& o) : out(o) {}
  void number(std::string_view name, double v) override { sep() << json_escape(name) << ": " << json_number(v); }
  void text(std::string_view name, std::string_view v) override {
    sep() << json_escape(name) << ": " << json_escape(v);
  }
  // Puts the comma before a field instead of after it, so the last one needs no special case. Each
  // JSON object needs a fresh sink, since the flag is never reset.
  std::ostream& sep() {
    out << (first ? "\n    " : ",\n    ");
    first = false;
    return out;
  }
  std::ostream& out;
  bool first = true;
};
class hashing_fields : public field_sink {
 public:
  // A kind writes its fields in the same order every time: the values alone tell.
  void number(std::string_view, double v) override { add(v); }
  void text(std::string_view, std::string_view v) override {
    bytes(v.data(), v.size());
    // The length closes the text, so "ab" then "c" hashes differently from "a" then "bc".
    add(static_cast<double>(v.size()));
  }
  void add(double v) {
    // Hashes the bit pattern, not the value: 0 and -0 give different results.
    uint64_t w;
    std::memcpy(&w, &v, sizeof w);
    h = (h ^ w) * 0x100000001b3ull;
    // Multiplying carries changes only towards the high bits; this folds them back into the low
    // ones.
    h ^= h >> 29;
  }
  void bytes(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001b3ull;
  }
  uint64_t h = 0xcbf29ce484222325ull;
};
}  // namespace

uint64_t state_hash(const game& g) {
  hashing_fields f;
  f.add(static_cast<double>(g.frame_number()));
  f.text("room", g.room());
  describe_record(g.store, f);
  // A copy is rolled, so hashing leaves the game's own sequence where it was.
  random_source next = g.rng;  // where the dice stand: the next roll tells
  f.add(next.random(1));
  f.add(next.random(1));
  for (const auto& owned : g.instances.all()) {
    const instance* p = owned.get();  // read only: asking a timer by its mutable door would arm it
    if (p->removed) continue;
    f.text("kind", p->kind->name);
    const double fields[] = {static_cast<double>(p->id),
                             p->x,
                             p->y,
                             p->visible ? 1.0 : 0.0,
                             p->persistent ? 1.0 : 0.0,
                             p->depth,
                             p->image_index,
                             p->image_speed,
                             p->image_xscale,
                             p->image_yscale,
                             p->image_angle,
                             p->image_alpha,
                             static_cast<double>(p->image_blend)};
    for (double v : fields) f.add(v);
    if (p->sprite_index) f.text("sprite", p->sprite_index->name);
    for (size_t n = 0; n < timer_bank::size(); ++n) f.add(p->alarm[n]);
    p->describe(f);
    f.text("label", p->label());
  }
  return f.h;
}

void write_dump(const game& g, std::ostream& out) {
  out << "{\n  \"frame\": " << g.frame_number() << ",\n  \"room\": " << json_escape(g.room()) << ",\n  \"store\": {";
  json_fields st(out);
  describe_record(g.store, st);
  out << "\n  },\n  \"hud\": ";
  const kind_info& controller = dumped_controller_kind();
  const instance* hud = nullptr;
  // Only the exact kind matches, not one derived from it; if several are live, the last in the
  // list is shown.
  for (auto& p : g.instances.all())
    if (!p->removed && p->kind == &controller) hud = p.get();
  if (hud) {
    out << "{";
    json_fields hf(out);
    hud->describe(hf);
    out << "\n  }";
  } else {
    out << "null";
  }
  out << ",\n  \"instances\": [";
  bool first = true;
  for (auto& p : g.instances.all()) {
    if (p->removed) continue;
    out << (first ? "\n    " : ",\n    ") << "{\"kind\": " << json_escape(p->kind->name) << ", \"parents\": [";
    bool fp = true;
    // Nearest parent first, leaving out the root, which has no parent itself. With C under B under
    // the root A, C lists only B, and B lists nothing.
    for (auto* k = p->kind->parent; k && k->parent; k = k->parent) {
      out << (fp ? "" : ", ") << json_escape(k->name);
      fp = false;
    }
    out << "], \"x\": " << json_number(p->x) << ", \"y\": " << json_number(p->y) << ", \"bbox\": ";
    double l, t, r, b;
    // The four edges are set only when this returns true, so they are not read otherwise.
    if (p->bbox(l, t, r, b))
      out << "[" << json_number(l) << ", " << json_number(t) << ", " << json_number(r) << ", " << json_number(b)
          << "]";
    else
      out << "null";
    out << ", \"visible\": " << (p->visible ? "true" : "false");
    const std::string label = p->label();
    if (!label.empty()) out << ", \"label\": " << json_escape(label);
    out << "}";
    first = false;
  }
  out << "\n  ]\n}\n";
}

}  // namespace tamsovar
