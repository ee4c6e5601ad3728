#pragma once

#include "engine/math.hpp"

namespace engine {

// The primary pointer: the mouse button, a touch or the space key. Positions are in canvas
// units (the 1280x720 reference), origin at the top left.
struct InputState {
  bool primaryHeld = false;
  Vec2 pointer{};
  bool pressedThisFrame = false;   // went down since the last frame
  bool releasedThisFrame = false;  // went up since the last frame
  bool backPressed = false;        // Escape: the screen's pause or back control
};

class Input {
 public:
  static bool PrimaryHeld();
  static Vec2 PointerPosition();
  // Backends and tests call these; presses and releases last one frame.
  static void SetPrimary(bool held, Vec2 pointer);
  static void SetPrimaryHeld(bool held);
  static void PressBack();
  static InputState& State();
};

}  // namespace engine
