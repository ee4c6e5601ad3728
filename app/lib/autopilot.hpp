#pragma once

#include <string>

namespace engine {
class Engine;
class Object;
}  // namespace engine

// Plays a level as a careful player would: it reads what is on screen (the player, the roofs,
// traps, mines, the Red Death, the letters and the word display) and holds or releases the
// primary pointer. It never looks at the generators' lists of what is still to come.
class Autopilot {
 public:
  explicit Autopilot(engine::Engine& world) : world_(world) {}

  // Decides this frame's pointer; call before each frame.
  void BeforeFrame();

  // The height it steered for last, for tests and traces.
  float TargetHeight() const { return target_; }

 private:
  float SafeHeightOver(float fromX, float toX, float playerY) const;
  bool IsNeeded(const std::string& letter) const;

  engine::Engine& world_;
  float target_ = 0;
  bool held_ = false;
};
