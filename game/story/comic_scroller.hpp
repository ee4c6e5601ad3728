#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class UiText;
}

// Moves a comic strip up and down under the reader's finger (or the mouse), between its first
// panel centred in the window and its last. Put it on the strip's root, which carries the
// kinematic body its panels ride on. Shows `endControls` once the last panel is reached.
class ComicScroller : public engine::Component {
 public:
  // The strip root's y with the first panel in the window (where it starts) and with the last
  // one: reading down the strip moves it up, so topY >= bottomY.
  float bottomY = 0;
  float topY = 0;
  // Screen pixels per world unit (720 px over the camera's 10 units).
  float pixelsPerUnit = 72;
  // Scrolling on its own when no finger holds it, units per second; 0 waits for the reader.
  float autoScrollSpeed = 0.6f;
  // Shown once the strip has reached its end; may be unset.
  engine::Object* endControls = nullptr;
  // The strip scrolls only while this view is shown (not under the stories panel); may be unset.
  engine::Object* readingView = nullptr;
  // "Drag to read on": hidden once there is nothing more to read; may be unset.
  engine::Object* readingHint = nullptr;
  // How far one notch of the mouse wheel moves the strip, units.
  float unitsPerWheelNotch = 1.5f;
  // The caption beside the strip tells what the picture in the window shows: captionKeys[i]
  // while picture i (panelSpacing units further down the strip than the one before) is the
  // nearest to the window. Either may be unset or empty.
  engine::UiText* caption = nullptr;
  std::vector<std::string> captionKeys;
  float panelSpacing = 9;
  // Moves the strip by `units` (positive reads on), kept within its ends.
  void Scroll(float units);
  bool AtEnd() const;
  // The picture nearest to the window, 0 for the first.
  int PictureInView() const;

  void Start() override;
  void Update() override;

 private:
  void ShowCaption();

  bool dragging_ = false;
  engine::Vec2 lastPointer_{};
  int captionShown_ = -1;
};
