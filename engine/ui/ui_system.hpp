#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace engine {

class Canvas;
class UiButton;

// One thing to draw in the canvas pass, in reference pixels (origin top left, y down). The
// backend maps `rect` through Letterbox::Fit of its window, draws images as their art stretched
// to the rect (a plain rect of `color` without art) and texts in the rect, vertically centred,
// aligned as given. Pointer positions go the other way, through Letterbox::ToCanvas, before
// they reach Input::SetPrimary.
struct UiDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  Rect rect{};
  Color color = Color::White();
  const std::string* art = nullptr;   // Image: the art to fill the rect with; null or empty: a plain colour
  const std::string* text = nullptr;  // Text: UTF-8
  float fontSize = 36;                // Text: reference pixels, scaled like the rect
  int alignment = 1;                  // Text: 0 left, 1 centre, 2 right (TextAlignment)
  const Component* source = nullptr;
};

// The canvases: their draw lists and the click dispatch. Each frame, after the updates (and at
// any time scale), a press of the primary pointer picks the topmost clickable button under it;
// a release over the same button clicks it. Topmost means: the canvas with the highest sort
// order (the topmost modal canvas alone while one is shown), and in it the last in hierarchy
// order. A blocking image above stops the search; buttons that cannot be clicked are passed over.
class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);

  static UiSystem& Of(Engine& engine) { return engine.System<UiSystem>(); }

  // The canvas pass, back to front. `out` is cleared first and keeps its capacity.
  void CollectDraws(std::vector<UiDrawItem>& out) const;

  // The button a click at `canvasPoint` would reach, or null.
  UiButton* HitTest(Vec2 canvasPoint) const;
  // The button a fingertip `fingerSize` canvas units wide reaches at `canvasPoint`: what HitTest
  // finds there, else the nearest clickable button, drawn above whatever lies under the point,
  // whose rectangle grown to at least fingerSize by fingerSize (about its centre) holds the point
  // and which a tap at its own centre reaches. A drawn button can be smaller than a finger on a
  // phone; its touch target is not.
  UiButton* HitTestFinger(Vec2 canvasPoint, float fingerSize) const;
  // Clicks what HitTest finds, at once; returns it (null when nothing took the click).
  UiButton* ClickAt(Vec2 canvasPoint);
  // The topmost back (or confirm) control that can be clicked (modal canvases first), or null.
  UiButton* BackControl() const;
  UiButton* ConfirmControl() const;
  // The topmost pause control that can be clicked, under the same rules.
  UiButton* PauseControl() const;

  void LateFrame(float frameSeconds, double realSeconds) override;

  // A button that stops being clickable drops a press in progress.
  void Forget(const UiButton& button);
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  const std::vector<Canvas*>& Canvases() const { return canvases_; }

 private:
  void SortCanvases() const;
  // The buttons and blocking images of one canvas, in draw order, into scratch_.
  void CollectHitCandidates(const Canvas& canvas) const;
  UiButton* TopmostControl(bool (UiButton::*is)() const) const;

  Engine& engine_;
  mutable std::vector<Canvas*> canvases_;
  mutable std::vector<const Component*> scratch_;
  UiButton* pressed_ = nullptr;
};

}  // namespace engine
