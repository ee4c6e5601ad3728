/*
 * Converts points between world, viewport and screen through the rectangle in view, worked out
 * afresh from the object's position on each call. Enabled cameras sit in the RenderSystem's list,
 * from which Main picks.
 */
#include "engine/render/camera.hpp"

#include "engine/engine.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

Rect Camera::ViewRect() const {
  const Vec2 c = GetTransform().Position().xy();
  const Vec2 half{orthographicSize_ * kAspect, orthographicSize_};
  return {c - half, c + half};
}

Vec2 Camera::WorldToViewport(Vec3 world) const {
  const Rect r = ViewRect();
  const Vec2 size = r.Size();
  return {(world.x - r.min.x) / size.x, (world.y - r.min.y) / size.y};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  const Vec2 v = WorldToViewport(world);
  // The viewport's y runs up and the screen's down, hence the flip: with size 5 at the origin,
  // world (0, 5) is viewport (0.5, 1) and screen (640, 0).
  return {v.x * kScreenWidth, (1.0f - v.y) * kScreenHeight};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  const Rect r = ViewRect();
  const Vec2 size = r.Size();
  return {r.min.x + screen.x / kScreenWidth * size.x, r.max.y - screen.y / kScreenHeight * size.y, 0};
}

Camera* Camera::Main() {
  if (!Engine::Exists()) return nullptr;
  RenderSystem* system = Engine::Current().FindSystem<RenderSystem>();
  if (system == nullptr) return nullptr;
  Camera* first = nullptr;
  // The list is in creation order, so the oldest camera wins among equals.
  for (Camera* c : system->Cameras()) {
    if (c->GetObject().CompareTag(kMainTag)) return c;
    if (first == nullptr) first = c;
  }
  return first;
}

void Camera::OnEnable() { RenderSystem::Of(GetObject().GetEngine()).Add(*this); }
void Camera::OnDisable() { RenderSystem::Of(GetObject().GetEngine()).Remove(*this); }

}  // namespace engine
