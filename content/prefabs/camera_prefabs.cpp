#include "content/prefabs/camera_prefabs.hpp"

#include "engine/object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/parallax_movement.hpp"
#include "game/core/tuning_file.hpp"

namespace {

engine::BoxCollider2D& Trailer(const char* name, const char* tag, engine::Transform& camera, engine::Vec2 at,
                               engine::Vec2 size, bool trigger) {
  engine::Object& o = engine::Object::Create(name, &camera);
  if (tag != nullptr) o.SetTag(tag);
  o.GetTransform().SetLocalPosition({at.x, at.y, 0});
  auto& box = o.AddComponent<engine::BoxCollider2D>(size);
  box.SetTrigger(trigger);
  return box;
}

}  // namespace

CameraRigSettings TunedCameraRigSettings() {
  const TuningFile tuning = TuningFile::Read("camera.json");
  CameraRigSettings s;
  // The player keeps to the left half of the view, with room behind it for the Red Death.
  s.position.x = tuning.Number("lookAhead", s.position.x, 1, 7);
  s.ceilingBelowTop = tuning.Number("ceilingBelowTop", s.ceilingBelowTop, 0, 1.5f);
  // Higher, and the foot of the row of buildings leaves the view.
  s.levelViewRise = tuning.Number("levelViewRise", s.levelViewRise, 0, 0.75f);
  // Nearer, and what it retires could still be in view.
  s.cleanerBeyondEdge = tuning.Number("cleanerBeyondEdge", s.cleanerBeyondEdge, 1, 4);
  // Two copies of each skyline cover about 53 units of slide: a long level (some 100 s) at 0.5.
  s.parallaxFar = tuning.Number("parallaxFar", s.parallaxFar, -0.5f, 0);
  s.parallaxNear = tuning.Number("parallaxNear", s.parallaxNear, -0.5f, 0);
  return s;
}

engine::Object& BuildMainCamera(const CameraRigSettings& settings) {
  engine::Object& camera = engine::Object::Create("Main Camera");
  camera.SetTag(GameTags::MainCamera);
  camera.GetTransform().SetPosition(settings.position);
  camera.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
  auto& view = camera.AddComponent<engine::Camera>(settings.orthographicSize);
  view.SetBackgroundColor(settings.background);
  camera.AddComponent<CameraController>();

  if (settings.withTrailers) {
    const float halfHeight = settings.orthographicSize;
    const float halfWidth = halfHeight * engine::Camera::kAspect;
    const float tall = 4 * halfHeight;  // reaches the street and well above the view
    engine::Transform& t = camera.GetTransform();
    // Past the left edge, so whatever it retires has already left the view.
    Trailer("Cleaner", GameTags::Cleaner, t, {-halfWidth - settings.cleanerBeyondEdge, 0}, {1.0f, tall}, true);
    Trailer("GameplayEffectOn", GameTags::GameplayEffectOn, t, {halfWidth, 0}, {0.2f, tall}, true);
    Trailer("GameplayEffectOff", GameTags::GameplayEffectOff, t, {-halfWidth, 0}, {0.2f, tall}, true);
    // Keeps the whole figure in sight (its picture reaches higher than its collider); a plain
    // solid, so touching it is harmless.
    Trailer("Ceiling", nullptr, t, {0, halfHeight + 0.5f - settings.ceilingBelowTop}, {2 * halfWidth + 4, 1.0f}, false);
  }
  return camera;
}

engine::Object& BuildParallaxLayer(const std::string& name, const std::string& art, engine::Vec3 position,
                                   engine::Vec2 size, float parallaxSpeed, int sortingOrder) {
  engine::Object& layer = engine::Object::Create(name);
  layer.GetTransform().SetPosition(position);
  layer.AddComponent<engine::SpriteRenderer>(art, size, sortingOrder);
  layer.AddComponent<ParallaxMovement>().parallaxSpeed = parallaxSpeed;
  return layer;
}
