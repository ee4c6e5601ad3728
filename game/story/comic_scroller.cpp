/*
 * Moves the strip by one input a frame: the wheel first, then a held pointer, then the automatic
 * scroll. Each of them goes through Scroll, which clamps the height, switches the end controls and
 * the hint, and updates the caption.
 */
#include "game/story/comic_scroller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input.hpp"
#include "engine/time.hpp"
#include "engine/ui/ui_text.hpp"

void ComicScroller::Start() {
  // A move of zero brings a strip placed outside its range back to the nearest end and sets the
  // first caption.
  Scroll(0);
  if (endControls != nullptr) endControls->SetActive(AtEnd());
  if (readingHint != nullptr) readingHint->SetActive(!AtEnd());
}

// The small tolerance lets a height a rounding error short of topY still count as the end.
bool ComicScroller::AtEnd() const { return GetTransform().Position().y >= topY - 1e-3f; }

int ComicScroller::PictureInView() const {
  if (panelSpacing <= 0) return 0;
  // With bottomY 0 and a spacing of 9, a height of 13 is 1.44 pictures along and rounds to picture
  // 1; 14 is 1.56 and gives 2.
  const float along = (GetTransform().Position().y - bottomY) / panelSpacing;
  return std::max(0, static_cast<int>(std::lround(along)));
}

void ComicScroller::ShowCaption() {
  if (caption == nullptr || captionKeys.empty()) return;
  const int picture = std::min(PictureInView(), static_cast<int>(captionKeys.size()) - 1);
  if (picture == captionShown_) return;
  captionShown_ = picture;
  caption->SetKey(captionKeys[static_cast<size_t>(picture)]);
}

void ComicScroller::Scroll(float units) {
  engine::Vec3 p = GetTransform().Position();
  const float y = std::clamp(p.y + units, bottomY, topY);
  if (y != p.y) {
    p.y = y;
    GetTransform().SetPosition(p);
  }
  // Only ever switched on here: scrolling back up leaves the end controls in reach.
  if (endControls != nullptr && AtEnd() && !endControls->ActiveSelf()) endControls->SetActive(true);
  if (readingHint != nullptr && AtEnd() && readingHint->ActiveSelf()) readingHint->SetActive(false);
  ShowCaption();
}

void ComicScroller::Update() {
  if (readingView != nullptr && !readingView->ActiveInHierarchy()) {
    // The drag is forgotten, so the first touch after the view returns does not make the strip
    // jump from an old pointer position.
    dragging_ = false;
    return;
  }
  const engine::InputState& input = engine::Input::State();
  // Turning the wheel towards the reader reads on, away goes back, as in any page.
  if (input.wheel != 0) {
    Scroll(-input.wheel * unitsPerWheelNotch);
    return;
  }
  if (input.primaryHeld) {
    // Dragging up reads on: the strip follows the finger (canvas y grows downwards).
    if (dragging_) Scroll((lastPointer_.y - input.pointer.y) / pixelsPerUnit);
    // The first held frame only notes the pointer; later ones move the strip by the difference, 72
    // pixels up being 1 unit at the default scale.
    dragging_ = true;
    lastPointer_ = input.pointer;
    return;
  }
  dragging_ = false;
  if (autoScrollSpeed > 0) Scroll(autoScrollSpeed * engine::Time::DeltaTime());
}
