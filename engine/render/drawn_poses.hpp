#pragma once

#include "engine/engine.hpp"

namespace engine {

class PhysicsWorld;

// Physics steps at a fixed rate and frames come at the display's, so a frame falls between two
// steps. While one of these is alive, every body that moved in the last step (and was not put
// anywhere since) stands `Engine::StepFraction()` of the way from its pose before that step to
// its pose after it, position and turn, and its children with it: what is drawn then moves by
// the same amount each frame, one step behind the simulation. When it ends every transform holds
// exactly its true pose again; no transform's version changes, so physics never sees a move.
//
// Backends draw the world inside one, and so does anything that reads what the screen shows.
// Game code (Update, FixedUpdate, contacts) always runs outside one and sees the true poses.
// Nothing may write a transform while one is alive. Nested ones show the same poses.
class DrawnPoses {
 public:
  explicit DrawnPoses(Engine& engine);
  ~DrawnPoses();
  DrawnPoses(const DrawnPoses&) = delete;
  DrawnPoses& operator=(const DrawnPoses&) = delete;

 private:
  PhysicsWorld* world_;
};

}  // namespace engine
