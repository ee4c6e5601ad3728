#include "engine/ui/canvas.hpp"

#include <algorithm>

#include "engine/ui/ui_system.hpp"

namespace engine {

void Canvas::OnEnable() { UiSystem::Of(GetObject().GetEngine()).Add(*this); }
void Canvas::OnDisable() { UiSystem::Of(GetObject().GetEngine()).Remove(*this); }

namespace {
float leftInset = 0;
float rightInset = 0;
}  // namespace

void Letterbox::SetSideInsets(float left, float right) {
  // NaN fails both comparisons and becomes 0; together the bands leave at least half the width.
  left = left > 0 ? std::min(left, 0.25f) : 0.0f;
  right = right > 0 ? std::min(right, 0.25f) : 0.0f;
  leftInset = left;
  rightInset = right;
}
float Letterbox::LeftInset() { return leftInset; }
float Letterbox::RightInset() { return rightInset; }

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
  Letterbox box;
  if (windowWidth <= 0 || windowHeight <= 0) return box;
  const float w = static_cast<float>(windowWidth);
  const float h = static_cast<float>(windowHeight);
  const float left = w * leftInset;
  const float room = w - left - w * rightInset;
  box.scale = std::min(room / Canvas::kReferenceWidth, h / Canvas::kReferenceHeight);
  // Centred on the screen, unless that puts it into a band: then moved just clear of it.
  const float width = Canvas::kReferenceWidth * box.scale;
  box.offsetX = std::clamp((w - width) * 0.5f, left, left + room - width);
  box.offsetY = (h - Canvas::kReferenceHeight * box.scale) * 0.5f;
  return box;
}

}  // namespace engine
