/*
 * Places UI rectangles by combining a stored size with the transform's world position and scale.
 */
#include "engine/ui/rect_transform.hpp"

#include <cmath>
#include <utility>

namespace engine {

Vec2 RectTransform::Center() const { return GetTransform().Position().xy(); }

Rect RectTransform::ScreenRect() const {
  const Vec3 scale = GetTransform().LossyScale();
  // The absolute scale keeps min below max under mirroring: width 100 at scale -2 gives a half of
  // 100.
  const Vec2 half{size_.x * 0.5f * std::fabs(scale.x), size_.y * 0.5f * std::fabs(scale.y)};
  const Vec2 c = Center();
  return {c - half, c + half};
}

Object& CreateUiObject(std::string name, Transform* parent, Vec2 center, Vec2 size) {
  Object& o = Object::Create(std::move(name), parent);
  o.GetTransform().SetLocalPosition({center.x, center.y, 0});
  o.AddComponent<RectTransform>(size);
  return o;
}

}  // namespace engine
