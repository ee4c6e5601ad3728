/*
 * Builds the draw list of all active canvases and turns pointer, touch and key input into button
 * clicks. Drawing and hit testing share the same canvas sort and the same tree walk: drawing goes
 * forwards, and HitTest reads the same order backwards, so what is drawn last is hit first.
 * LateFrame drives the clicks, keeping the button held down in pressed_ from press to release. The
 * searches share scratch_, which CollectHitCandidates refills for one canvas at a time, so no
 * search may start another while it is still looping over it.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace engine {

namespace {

// A widget without a rectangle of its own fills its nearest ancestor's (a button's label).
const RectTransform* RectOf(const Component& widget) {
  return widget.GetObject().GetComponentInParent<RectTransform>();
}

// Visits the objects of a canvas in draw order: each object, then its children in order.
// Nested canvases are left to their own pass; inactive subtrees are skipped.
template <class F>
void Walk(Object& object, bool isRoot, F&& visit) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  // The root is exempt because it carries the Canvas being walked. Returning here skips everything
  // below a nested canvas too, which would otherwise be visited twice.
  if (!isRoot && object.GetComponent<Canvas>() != nullptr) return;
  visit(object);
  for (Transform* child : object.GetTransform().Children()) Walk(child->GetObject(), false, visit);
}

void AddImage(std::vector<UiDrawItem>& out, const Component& c, const std::string& art, Color color) {
  const RectTransform* rt = RectOf(c);
  if (rt == nullptr || color.a <= 0) return;
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Image;
  item.rect = rt->ScreenRect();
  item.color = color;
  // Only the address is kept, so the item is good only while the component lives and its art name
  // is not replaced.
  item.art = &art;
  item.source = &c;
  out.push_back(item);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  canvases_.reserve(16);
  scratch_.reserve(128);
}

void UiSystem::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) {
  auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
  if (it != canvases_.end()) canvases_.erase(it);
}

void UiSystem::Forget(const UiButton& button) {
  // Only drops the system's pointer; the caller clears the button's own pressed_ flag.
  if (pressed_ == &button) pressed_ = nullptr;
}

void UiSystem::SortCanvases() const {
  // Sort orders can change at any time, so the canvases are put in order at each use.
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    // Equal sort orders fall back to creation order, since std::sort does not keep equal elements
    // in place. Orders 5, 0, 5 give the 0 first, then the older 5, then the newer one on top.
    if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
    return a->CreationSequence() < b->CreationSequence();
  });
}

void UiSystem::CollectDraws(std::vector<UiDrawItem>& out) const {
  out.clear();
  SortCanvases();
  for (const Canvas* canvas : canvases_) {
    if (!canvas->IsActiveAndEnabled()) continue;
    Walk(canvas->GetObject(), true, [&out](Object& o) {
      for (const auto& c : o.Components()) {
        if (!c->Enabled() || c->IsDestroyed()) continue;
        if (const auto* image = dynamic_cast<const UiImage*>(c.get())) {
          if (image->Look().visible) AddImage(out, *image, image->ShownArt(), image->ShownColor());
        } else if (const auto* button = dynamic_cast<const UiButton*>(c.get())) {
          if (button->Look().visible) AddImage(out, *button, button->ShownArt(), button->ShownColor());
        } else if (const auto* text = dynamic_cast<const UiText*>(c.get())) {
          const RectTransform* rt = RectOf(*text);
          const Color color = text->ShownColor();
          if (rt == nullptr || !text->Look().visible || color.a <= 0 || text->Text().empty()) continue;
          UiDrawItem item;
          item.kind = UiDrawItem::Kind::Text;
          item.rect = rt->ScreenRect();
          item.color = color;
          item.text = &text->Text();
          // The text's height follows the vertical scale only; fabs keeps the size positive when
          // the object is mirrored by a negative scale.
          item.fontSize = text->FontSize() * std::fabs(text->GetTransform().LossyScale().y);
          item.alignment = static_cast<int>(text->Alignment());
          item.source = text;
          out.push_back(item);
        }
      }
    });
  }
}

void UiSystem::CollectHitCandidates(const Canvas& canvas) const {
  scratch_.clear();
  Walk(canvas.GetObject(), true, [this](Object& o) {
    for (const auto& c : o.Components()) {
      if (!c->Enabled() || c->IsDestroyed()) continue;
      // Buttons are gathered even when they cannot be clicked, so each search has to ask
      // CanBeClicked itself.
      if (dynamic_cast<const UiButton*>(c.get()) != nullptr) {
        scratch_.push_back(c.get());
      } else if (const auto* image = dynamic_cast<const UiImage*>(c.get());
                 image != nullptr && image->BlocksClicks() && image->Look().visible) {
        scratch_.push_back(c.get());
      }
    }
  });
}

UiButton* UiSystem::HitTest(Vec2 point) const {
  SortCanvases();
  const Canvas* modal = nullptr;
  for (const Canvas* canvas : canvases_) {
    // Relies on the sort just above: canvases run from bottom to top, so the last match wins.
    if (canvas->Modal() && canvas->IsActiveAndEnabled()) modal = canvas;  // the last is the topmost
  }
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    const Canvas* canvas = *it;
    if (!canvas->IsActiveAndEnabled() || (modal != nullptr && canvas != modal)) continue;
    CollectHitCandidates(*canvas);
    for (auto c = scratch_.rbegin(); c != scratch_.rend(); ++c) {
      const RectTransform* rt = RectOf(**c);
      if (rt == nullptr || !rt->Contains(point)) continue;
      if (const auto* button = dynamic_cast<const UiButton*>(*c)) {
        if (button->CanBeClicked()) return const_cast<UiButton*>(button);
        continue;  // passed over: not interactable or hidden
      }
      return nullptr;  // a blocking image
    }
    // With a modal canvas, the loop gets this far only after searching that canvas, so a miss
    // there must not fall through to the ones below.
    if (modal != nullptr) return nullptr;
  }
  return nullptr;
}

UiButton* UiSystem::HitTestFinger(Vec2 point, float fingerSize) const {
  // An exact hit wins over any nearer-looking neighbour. This call is finished with scratch_
  // before the loop below refills it.
  if (UiButton* exact = HitTest(point)) return exact;
  // A mouse passes 0 and stops here; written this way, the test also turns away a NaN.
  if (!(fingerSize > 0)) return nullptr;
  SortCanvases();
  const Canvas* modal = nullptr;
  for (const Canvas* canvas : canvases_) {
    if (canvas->Modal() && canvas->IsActiveAndEnabled()) modal = canvas;
  }
  // Bottom to top: a blocking image or a button under the point hides every candidate so far.
  const UiButton* best = nullptr;
  float bestDistance = 0;
  for (const Canvas* canvas : canvases_) {
    if (!canvas->IsActiveAndEnabled() || (modal != nullptr && canvas != modal)) continue;
    CollectHitCandidates(*canvas);
    for (const Component* c : scratch_) {
      const RectTransform* rt = RectOf(*c);
      if (rt == nullptr) continue;
      const auto* button = dynamic_cast<const UiButton*>(c);
      const bool clickable = button != nullptr && button->CanBeClicked();
      // Once these are skipped, anything left that is not clickable is a blocking image.
      if (button != nullptr && !clickable) continue;
      const Rect r = rt->ScreenRect();
      if (!clickable) {
        if (rt->Contains(point)) best = nullptr;
        continue;
      }
      // Half of what the button lacks to be a finger wide, as it grows equally on both sides. With
      // a finger of 100, a button 40 wide grows by 30 each way: a point 25 left of it is accepted,
      // one 35 left is not. A button already wider than the finger grows by 0.
      const float growX = std::max(0.0f, fingerSize - (r.max.x - r.min.x)) / 2;
      const float growY = std::max(0.0f, fingerSize - (r.max.y - r.min.y)) / 2;
      // The distance from the point to the nearest edge on this axis, and 0 when the point lies
      // between the edges.
      const float dx = std::max({r.min.x - point.x, 0.0f, point.x - r.max.x});
      const float dy = std::max({r.min.y - point.y, 0.0f, point.y - r.max.y});
      if (dx > growX || dy > growY) continue;
      const float distance = std::hypot(dx, dy);
      // A tie goes to the later candidate, which is drawn on top. A button directly under the
      // point has distance 0 and so replaces whatever was found below it.
      if (best == nullptr || distance <= bestDistance) {
        best = button;
        bestDistance = distance;
      }
    }
  }
  if (best == nullptr) return nullptr;
  const Rect r = RectOf(*best)->ScreenRect();
  // A button covered at its centre by a blocking image or another clickable button is refused, so
  // the wider touch area cannot reach something hidden. The loop over scratch_ has ended, so
  // HitTest may refill it.
  if (HitTest({(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2}) != best) return nullptr;
  return const_cast<UiButton*>(best);
}

UiButton* UiSystem::BackControl() const { return TopmostControl(&UiButton::IsBackControl); }
UiButton* UiSystem::ConfirmControl() const { return TopmostControl(&UiButton::IsConfirmControl); }
UiButton* UiSystem::PauseControl() const { return TopmostControl(&UiButton::IsPauseControl); }

// One search for the three kinds of control, chosen by the member function passed in. Unlike
// HitTest it ignores positions, so blocking images in the list are passed over and do not end the
// search.
UiButton* UiSystem::TopmostControl(bool (UiButton::*is)() const) const {
  SortCanvases();
  const Canvas* modal = nullptr;
  for (const Canvas* canvas : canvases_) {
    if (canvas->Modal() && canvas->IsActiveAndEnabled()) modal = canvas;
  }
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    const Canvas* canvas = *it;
    if (!canvas->IsActiveAndEnabled() || (modal != nullptr && canvas != modal)) continue;
    CollectHitCandidates(*canvas);
    for (auto c = scratch_.rbegin(); c != scratch_.rend(); ++c) {
      const auto* button = dynamic_cast<const UiButton*>(*c);
      if (button != nullptr && (button->*is)() && button->CanBeClicked()) return const_cast<UiButton*>(button);
    }
    if (modal != nullptr) return nullptr;
  }
  return nullptr;
}

UiButton* UiSystem::ClickAt(Vec2 point) {
  UiButton* button = HitTest(point);
  return button != nullptr && button->Click() ? button : nullptr;
}

void UiSystem::LateFrame(float /*frameSeconds*/, double /*realSeconds*/) {
  const InputState& input = engine_.Input();
  if (input.backPressed) {
    if (UiButton* back = BackControl()) back->Click();
  }
  if (input.confirmPressed) {
    if (UiButton* confirm = ConfirmControl()) confirm->Click();
  }
  if (input.pausePressed) {
    if (UiButton* pause = PauseControl()) pause->Click();
  }
  // A finger is wider than a mouse's point: its touch reaches a button just beside it.
  const float finger = input.lastDevice == InputDevice::Touch ? input.fingerSize : 0;
  // Comes before the release step, so a press and release that arrive in the same frame still make
  // a click.
  if (input.pressedThisFrame) {
    // A new press can arrive while an older one is still held; without this the old button would
    // stay darkened.
    if (pressed_ != nullptr) pressed_->pressed_ = false;
    pressed_ = HitTestFinger(input.pointer, finger);
    if (pressed_ != nullptr) pressed_->pressed_ = true;
  }
  // Drops the press without clicking. It has to stand before the release step, which then finds
  // pressed_ null.
  if (input.pointerPressEnded && pressed_ != nullptr) {
    pressed_->pressed_ = false;
    pressed_ = nullptr;
  }
  for (int i = 0; i < input.fingerTapCount; ++i) {
    const InputState::FingerTap& tap = input.fingerTaps[static_cast<size_t>(i)];
    UiButton* button = HitTestFinger(tap.down, finger);
    // Both ends of the tap must reach the same button. Each tap is tested in its turn, so it sees
    // what the handlers of earlier taps have changed.
    if (button != nullptr && HitTestFinger(tap.up, finger) == button) button->Click();
  }
  if (input.releasedThisFrame && pressed_ != nullptr) {
    UiButton* button = pressed_;
    button->pressed_ = false;
    // The press is cleared before the handlers run, and also when the pointer was released
    // elsewhere and no click follows.
    pressed_ = nullptr;
    if (HitTestFinger(input.pointer, finger) == button) button->Click();
  }
}

}  // namespace engine
