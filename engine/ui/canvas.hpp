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
  // A phone held in landscape has its notch (and its rounded corners) at a side: the picture,
  // buttons and all, keeps clear of those bands, given as fractions of the window's width (centred
  // on the screen still, where that clears them). On most phones the bars beside a 16:9 picture are wider than the
  // notch, so it costs nothing. A home bar along the bottom is left out on purpose: it is a thin
  // line the world shows around, and a picture shrunk to clear it would be 5 % smaller for no
  // control of its own; a touch there still reaches the game. Out-of-range values are clamped.
  static void SetSideInsets(float left, float right);
  static float LeftInset();
  static float RightInset();
  Vec2 ToWindow(Vec2 canvasPoint) const { return {canvasPoint.x * scale + offsetX, canvasPoint.y * scale + offsetY}; }
  Vec2 ToCanvas(Vec2 windowPoint) const { return {(windowPoint.x - offsetX) / scale, (windowPoint.y - offsetY) / scale}; }
};

}  // namespace engine
