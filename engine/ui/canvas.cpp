#include "engine/ui/canvas.hpp"

#include <algorithm>

#include "engine/ui/ui_system.hpp"

namespace engine {

void Canvas::OnEnable() { UiSystem::Of(GetObject().GetEngine()).Add(*this); }
void Canvas::OnDisable() { UiSystem::Of(GetObject().GetEngine()).Remove(*this); }

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
  Letterbox box;
  if (windowWidth <= 0 || windowHeight <= 0) return box;
  const float w = static_cast<float>(windowWidth);
  const float h = static_cast<float>(windowHeight);
  box.scale = std::min(w / Canvas::kReferenceWidth, h / Canvas::kReferenceHeight);
  box.offsetX = (w - Canvas::kReferenceWidth * box.scale) * 0.5f;
  box.offsetY = (h - Canvas::kReferenceHeight * box.scale) * 0.5f;
  return box;
}

}  // namespace engine
