#pragma once

#include "engine/component.hpp"

namespace engine {

// An orthographic camera looking down the z axis at the xy plane, centred on its object.
// Screen coordinates are canvas coordinates: the 1280x720 reference, origin top left, y down.
class Camera : public Component {
 public:
  static constexpr float kAspect = 16.0f / 9.0f;
  static constexpr float kScreenWidth = 1280;
  static constexpr float kScreenHeight = 720;

  Camera() = default;
  explicit Camera(float orthographicSize) : orthographicSize_(orthographicSize) {}

  // Half the view's height in world units: 5 shows 10 units top to bottom, 17.8 across.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size > 0 ? size : orthographicSize_; }
  float Aspect() const { return kAspect; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }

  // The world rectangle in view now.
  Rect ViewRect() const;
  Vec2 WorldToScreen(Vec3 world) const;
  // A screen point on the plane z = 0.
  Vec3 ScreenToWorld(Vec2 screen) const;
  // 0..1 across and up the view (0,0 = bottom left).
  Vec2 WorldToViewport(Vec3 world) const;

  // The camera the world is drawn through: the first active and enabled one on an object
  // tagged "MainCamera", else the first active and enabled one; null when there is none.
  static Camera* Main();
  // The tag that marks the main camera.
  static constexpr const char* kMainTag = "MainCamera";

  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5;
  Color background_ = Color::Black();
};

}  // namespace engine
