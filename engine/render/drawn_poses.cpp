/*
 * Switches the physics world to drawn poses for this object's lifetime, or does nothing when the
 * engine has none.
 */
#include "engine/render/drawn_poses.hpp"

#include "engine/physics/physics_world.hpp"

namespace engine {

DrawnPoses::DrawnPoses(Engine& engine) : world_(engine.FindSystem<PhysicsWorld>()) {
  if (world_ != nullptr) world_->ShowDrawnPoses(engine.StepFraction());
}

DrawnPoses::~DrawnPoses() {
  if (world_ != nullptr) world_->ShowTruePoses();
}

}  // namespace engine
