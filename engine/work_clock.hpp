#pragma once

namespace engine {

// The time the game's own thread has spent working, in seconds: its CPU clock where the system
// keeps one. A browser keeps none (the thread's CPU clock reads 0 there), and its page thread
// only runs the game inside the animation-frame callbacks, so there the clock is the wall time
// (performance.now) spent inside them: a frame's figure is its work, not the wait for the next
// animation frame. The browser's loop marks each callback with EnterFrame and LeaveFrame; on the
// desktop both do nothing.
class WorkClock {
 public:
  static double Seconds();
  static void EnterFrame();
  static void LeaveFrame();
};

}  // namespace engine
