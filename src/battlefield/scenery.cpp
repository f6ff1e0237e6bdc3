#include "battlefield/scenery.h"

#include <cmath>

#include "platform/game.h"
#include "platform/numbers.h"
#include "battle/context.h"
#include "state/store.h"

namespace tamsovar {

namespace {

// Layers stack from the far sky to the ground strip; the Knight and enemies stand at 0.
constexpr double depth_backdrop = 1000, depth_layer = 900, depth_clouds = 800, depth_bird = 700, depth_decor = 600,
                 depth_ground = 500;

double random_frame(game& g, const instance& i) {
  return i.sprite_index ? std::floor(g.random(i.sprite_index->frame_count())) : 0;
}

bool overlaps(double l1, double t1, double r1, double b1, double l2, double t2, double r2, double b2) {
  return l1 < r2 && l2 < r1 && t1 < b2 && t2 < b1;
}

// A piece's step starts with the world's scroll. The kept one is the common case; working it
// out afresh is a call of its own, so that the common step saves no registers for it.
template <class K>
[[gnu::noinline]] void step_afresh(K& k) {
  k.step_by(k.scroll.work_out(k.g));
}
template <class K>
void scroll_step(K& k) {
  if (k.scroll.holds(k)) k.step_by(k.scroll.kept());
  else
    step_afresh(k);
}

}  // namespace

const area_scenery& scenery_of(std::string_view area) {
  const area_row* a = area_named(area);
  return a ? a->look : area_rows()[0].look;
}

bool wrap_layer(instance& i, double widths) {
  // Right of the left edge nothing has slid a width off it (a sprite's width is never NaN).
  if (i.x > 0) return false;
  const double w = i.sprite_width();
  if (w <= 0 || i.x > -w) return false;
  i.x += widths * w;
  return true;
}

// The far sky: frame by area, the red sky on a Blood Moon stage.
void stage_backdrop::on_create() {
  depth = depth_backdrop;
  set_sprite("spr_stage_backdrop");
  image_speed = 0;
  const area_scenery& a = scenery_of(store.current_area);
  image_index = near(store.bloodmoon, 1) ? blood_moon_backdrop : a.backdrop_frame;
  image_yscale = a.backdrop_yscale;
}

void stage_backdrop::on_step() { scroll_step(*this); }

void stage_backdrop::step_by(double by) {
  x -= by;
  wrap_layer(*this, 2);
}

void stage_backdrop::on_draw(canvas& c) {
  // A shortened sky leaves the strip above the ground bare; night fills it.
  if (image_yscale < 1 && sprite_index) {
    const double bottom = y + sprite_height();
    c.rect(x, bottom, x + sprite_width(), ground_line, 0x16122a);
  }
  draw_self(c);
}

void stage_backdrop_layer1::on_create() {
  depth = depth_layer;
  set_sprite("spr_stage_backdrop_layer1");
  image_speed = 0;
  const area_scenery& a = scenery_of(store.current_area);
  image_index = a.layer_frame;
  y = ground_line - a.layer_raise;
  scroll.set_parallax(a.layer_parallax);
  image_yscale = a.layer_yscale;
  visible = a.layer_visible;
}

void stage_backdrop_layer1::on_step() { scroll_step(*this); }

void stage_backdrop_layer1::step_by(double by) {
  x -= by;
  wrap_layer(*this, 2);
}

void stage_clouds::on_create() {
  depth = depth_clouds;
  set_sprite("spr_clouds");
  image_speed = 0;
  image_xscale = image_yscale = 0.75;
  image_alpha = 0.25 + g.random(0.3);
  image_index = random_frame(g, *this);
}

void stage_clouds::on_step() { scroll_step(*this); }

void stage_clouds::step_by(double by) {
  x -= by;
  // The wind keeps them drifting through a pause.
  x += wind_drift * store.game_speed;
  if (wrap_layer(*this, 0)) {
    x += (8 + g.random(3)) * sprite_width();
    y = g.random(190);
    image_index = random_frame(g, *this);
  }
}

// A cloud drifts a quarter of a pixel a frame. It is drawn on whole pixels, and the wind's
// share of its position on the beat every cloud shares: held back by the part of a pixel the
// wind has blown since the last whole one, so all clouds step together, a pixel at a time, and
// a paused battle's picture changes once in four frames instead of in nearly every one.
void stage_clouds::on_draw(canvas& c) {
  const double blown = wind_drift * store.game_speed * static_cast<double>(g.frame_number());
  c.sprite(sprite_index, image_index, std::round(x - (blown - std::floor(blown))), std::round(y), image_xscale,
           image_yscale, image_angle, image_blend, image_alpha);
}

void bird::on_create() {
  depth = depth_bird;
  set_sprite("spr_bird");
  image_xscale = image_yscale = 0.75;
}

void bird::on_step() { scroll_step(*this); }

void bird::step_by(double by) {
  x -= by;
  x += 3 * store.game_speed;
  if (!scroll.frozen() && x > room_width + 100) remove();
}

void stage_decor::on_create() {
  depth = depth_decor;
  // Pieces placed close together spread out before they dress for the area.
  set_sprite("spr_decor_forest");
  for (int guard = 0; guard < 1000 && crowded(sprite_width(), sprite_height()); ++guard) x += 4 * sprite_width();
  set_sprite(scenery_of(store.current_area).decor);
  image_speed = 0;
  image_index = random_frame(g, *this);
  alarm[0] = 60;
}

bool stage_decor::crowded(double dx, double dy) const {
  double l, t, r, b;
  if (!bbox(l, t, r, b)) return false;
  bool hit = false;
  g.instances.for_each<stage_decor>([&](stage_decor& o) {
    double ol, ot, or_, ob;
    if (hit || &o == this || !o.bbox(ol, ot, or_, ob)) return;
    hit = overlaps(l - dx, t - dy, r + dx, b + dy, ol, ot, or_, ob);
  });
  return hit;
}

void stage_decor::on_timer(int n) {
  if (n != 0) return;
  for (int guard = 0; guard < 1000 && crowded(sprite_width() / 4, 0); ++guard) x += sprite_width() / 2;
}

void stage_decor::on_step() { scroll_step(*this); }

void stage_decor::step_by(double by) {
  x -= by;
  if (wrap_layer(*this, 0)) {
    x += (8 + g.random(3)) * sprite_width();
    image_index = random_frame(g, *this);
    alarm[0] = 5;
  }
}

void stage_ground::on_create() {
  depth = depth_ground;
  set_sprite("spr_stage_ground");
  image_speed = 0;
  // The strip dresses for the area a frame late, once the stage has settled its area.
  alarm[0] = 1;
}

void stage_ground::on_timer(int n) {
  if (n == 0) image_index = scenery_of(store.current_area).ground_frame;
}

void stage_ground::on_step() { scroll_step(*this); }

void stage_ground::step_by(double by) {
  x -= by;
  wrap_layer(*this, 6);
}

void place_stage_scenery(game& g) {
  for (int i = 0; i < 2; ++i) {
    auto* b = g.create<stage_backdrop>(0, 0);
    b->x = i * b->sprite_width();
    auto* l = g.create<stage_backdrop_layer1>(0, 0);
    l->x = i * l->sprite_width();
  }
  for (int i = 0; i < 6; ++i) {
    auto* s = g.create<stage_ground>(0, ground_line);
    s->x = i * s->sprite_width();
  }
  for (int i = 0; i < 7; ++i) g.create<stage_decor>(40 + 250 * i, ground_line);
}

void menu_bird::on_create() {
  set_sprite("spr_bird");
  speed = 2 + g.random(1);
}

void menu_bird::on_step() {
  x += speed;
  if (x > 800) x -= 1200;
  y += g.random(2) - 1;
}

void menu_gem::on_create() {
  set_sprite("spr_menu_gem");
  x = 16 + g.random(464);
  y = -10;
}

void menu_gem::on_step() {
  y += 4;
  if (y > room_height + 36) remove();
}

// A gem caught as it falls is a gem earned; one that reaches the bottom pays nothing.
void menu_gem::on_hold() {
  if (removed) return;
  store.gems += 1;
  store.gems_earned += 1;
  g.note_gems("falling gem", 1);
  g.audio.play("sfx_item_click", false);
  remove();
}

void menu_topper::on_create() {
  set_sprite("spr_menu_topper");
  image_speed = 0;
}

}  // namespace tamsovar
