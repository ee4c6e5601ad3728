#pragma once

#include <string>

#include "engine/component.hpp"

namespace engine {

// The rectangle of a UI object. The object's transform places the rectangle's centre: its
// local position is in reference pixels from the parent's centre (from the canvas's top left
// for the canvas's direct children), y down. The transform's scale scales the rectangle and
// its children about that centre, so animated scales pop whole panels.
class RectTransform : public Component {
 public:
  RectTransform() = default;
  explicit RectTransform(Vec2 size) : size_(size) {}

  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  Vec2 Center() const;
  // On the canvas, scale included.
  Rect ScreenRect() const;
  bool Contains(Vec2 canvasPoint) const { return ScreenRect().Contains(canvasPoint); }

 private:
  Vec2 size_{100, 100};
};

// Creates an object with a RectTransform under `parent` (a canvas or another UI object),
// centred at `center` relative to it.
Object& CreateUiObject(std::string name, Transform* parent, Vec2 center, Vec2 size);

}  // namespace engine
