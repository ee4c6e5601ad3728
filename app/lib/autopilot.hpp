#pragma once

#include <string>
#include <vector>

#include "engine/math.hpp"

namespace engine {
class Collider2D;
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
  struct Hazard {
    engine::Rect bounds;
    bool building;
  };
  // The hazards whose colliders overlap [fromX, toX] now, asked of the physics broad phase.
  void GatherHazards(float fromX, float toX);
  float SafeHeightOver(float fromX, float toX, float playerY) const;
  bool IsNeeded(const std::string& letter) const;

  engine::Engine& world_;
  std::vector<Hazard> hazards_;           // this frame's, reused
  std::vector<engine::Collider2D*> found_;  // scratch of the broad-phase query
  float target_ = 0;
  bool held_ = false;
};
