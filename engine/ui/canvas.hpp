#pragma once

#include "engine/component.hpp"

namespace engine {

// The root of a screen-space UI tree. Its object stays at the origin; the widgets below it are
// laid out in the 1280x720 reference resolution (origin top left, y down, one unit = one
// reference pixel). Canvases draw in ascending sort order (ties in creation order); inside one,
// in hierarchy order, later siblings on top. While a modal canvas is shown, only the topmost
// modal canvas takes clicks.
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  Canvas() = default;
  explicit Canvas(int sortOrder) : sortOrder_(sortOrder) {}

  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  bool Modal() const { return modal_; }
  void SetModal(bool modal) { modal_ = modal; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortOrder_ = 0;
  bool modal_ = false;
};

// How the reference canvas sits in a window: scaled uniformly to fit, centred, with bars.
struct Letterbox {
  float scale = 1;
  float offsetX = 0;
  float offsetY = 0;

  static Letterbox Fit(int windowWidth, int windowHeight);
  Vec2 ToWindow(Vec2 canvasPoint) const { return {canvasPoint.x * scale + offsetX, canvasPoint.y * scale + offsetY}; }
  Vec2 ToCanvas(Vec2 windowPoint) const { return {(windowPoint.x - offsetX) / scale, (windowPoint.y - offsetY) / scale}; }
};

}  // namespace engine
