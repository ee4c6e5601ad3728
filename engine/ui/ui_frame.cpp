/*
 * Turns the frame's fractions into canvas units of the given panel, for its inner rectangle and
 * its four corner boxes.
 */
#include "engine/ui/ui_frame.hpp"

namespace engine {

Rect UiFrame::ContentRect(const Rect& panel) const {
  const Vec2 size = panel.Size();
  const Vec2 in{size.x * inset_.x, size.y * inset_.y};
  // A 200 by 100 panel with inset (0.1, 0.2) loses 20 units on every side.
  return {panel.min + in, panel.max - in};
}

bool UiFrame::TouchesCorner(const Rect& panel, const Rect& r) const {
  const Vec2 size = panel.Size();
  const Vec2 c{size.x * corner_.x, size.y * corner_.y};
  if (c.x <= 0 || c.y <= 0) return false;
  const Rect corners[4] = {
      {panel.min, panel.min + c},
      {{panel.max.x - c.x, panel.min.y}, {panel.max.x, panel.min.y + c.y}},
      {{panel.min.x, panel.max.y - c.y}, {panel.min.x + c.x, panel.max.y}},
      {panel.max - c, panel.max},
  };
  for (const Rect& k : corners) {
    // The comparisons are strict, so a rectangle that merely shares an edge with a corner box does
    // not count.
    if (r.min.x < k.max.x && k.min.x < r.max.x && r.min.y < k.max.y && k.min.y < r.max.y) return true;
  }
  return false;
}

}  // namespace engine
