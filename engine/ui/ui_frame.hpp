#pragma once

#include "engine/component.hpp"

namespace engine {

// Marks an image as a panel with a drawn frame: what lies on it belongs inside the frame's inner
// line and clear of the ornaments in its corners. Both are fractions of the image's rectangle,
// so they hold however the panel is stretched. The layout check reads them.
class UiFrame : public Component {
 public:
  UiFrame() = default;
  UiFrame(Vec2 inset, Vec2 corner) : inset_(inset), corner_(corner) {}

  // The rectangle content may use, inside the frame.
  Rect ContentRect(const Rect& panel) const;
  // Whether `r` reaches into one of the corner ornaments of `panel`.
  bool TouchesCorner(const Rect& panel, const Rect& r) const;

 private:
  Vec2 inset_{0, 0};
  Vec2 corner_{0, 0};
};

}  // namespace engine
