// A layer of presentation over the game: motion, particles, badges and sounds that only
// show what the rules did. It watches the world and the record after each frame's rules and
// draws over the world's picture; it never writes to either, never rolls the game's dice,
// and the game runs the same with it or without it (--no-feel).
#pragma once

namespace tamsovar {

class canvas;
class game;

class presentation {
 public:
  virtual ~presentation() = default;
  // After the frame's rules, before its picture: look at what changed. Runs whether or not
  // the frame is drawn, so the layer's own state is the same for any drawing pattern.
  virtual void step(game& g) = 0;
  // Over the world's picture (before the advertisement, notices and dialogs).
  virtual void draw(game& g, canvas& c) = 0;
  // A finger went down on the world (not on an advertisement or a dialog over it), before
  // the world's instances are told. The layer may act on it for a switch of its own; it
  // never takes the tap away: the instances get it all the same, with or without a layer.
  virtual void press(game& g, double x, double y) {
    (void)g;
    (void)x;
    (void)y;
  }
  // How far the world's picture is moved this frame (screen shake), in logical pixels.
  virtual void offset(double& dx, double& dy) const {
    dx = 0;
    dy = 0;
  }
  // Whether the player asked for a calm screen (no confetti drawn, no shake).
  virtual bool calm() const { return false; }
  // The value a counter of the record shows: the record's own, or one that is still catching
  // up with it while rewards fly towards it.
  enum class counter { gold, gems };
  virtual double shown(counter c, double actual) const {
    (void)c;
    return actual;
  }
};

}  // namespace tamsovar
