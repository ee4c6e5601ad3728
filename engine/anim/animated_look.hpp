#pragma once

#include <string>

#include "engine/math.hpp"

namespace engine {

// What an animator lays over a drawable's own settings. The drawable keeps the values that code
// sets (its art, colour, visible flag); what is drawn is the two combined: shown only when both
// say visible, colour times tint, and the animated frame in place of the art when one is set.
struct AnimatedLook {
  bool visible = true;
  Color tint = Color::White();
  std::string frame;  // empty: the drawable's own art

  void Reset() {
    visible = true;
    tint = Color::White();
    frame.clear();
  }
};

// Mixed into sprite renderers, world texts and UI widgets so that an animator can reach them
// without knowing their types.
class Animatable {
 public:
  virtual ~Animatable() = default;
  AnimatedLook& Look() { return look_; }
  const AnimatedLook& Look() const { return look_; }

 private:
  AnimatedLook look_;
};

// Component-wise product, alpha included.
inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
