#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animated_look.hpp"
#include "engine/component.hpp"

namespace engine {

class UiText;

// A control: its object's rectangle takes clicks. It is shown while its object is active; it
// draws a picture (an art name, or a plain colour without one) darkened while pressed, and its
// label is the first UiText among its children. A click is a press and a release over the same
// button; it reaches the topmost interactable button under the pointer. A button that is not
// interactable or not enabled ignores clicks.
class UiButton : public Component, public Animatable {
 public:
  static constexpr float kPressedShade = 0.75f;

  UiButton() = default;
  explicit UiButton(std::string art, Color color = Color::White()) : art_(std::move(art)), color_(color) {}

  void AddOnClick(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  void RemoveAllOnClick() { handlers_.clear(); }
  int OnClickCount() const { return static_cast<int>(handlers_.size()); }

  bool Interactable() const { return interactable_; }
  // The screen's pause or back control: the Escape key presses the topmost one that can be
  // clicked.
  bool IsBackControl() const { return backControl_; }
  void SetBackControl(bool back) { backControl_ = back; }
  // The screen's way on: the Enter key presses the topmost one that can be clicked.
  bool IsConfirmControl() const { return confirmControl_; }
  void SetConfirmControl(bool confirm) { confirmControl_ = confirm; }
  // The control that pauses the screen (and only pauses it): pressed when the game loses the
  // screen, while it can be clicked.
  bool IsPauseControl() const { return pauseControl_; }
  void SetPauseControl(bool pause) { pauseControl_ = pause; }
  void SetInteractable(bool interactable);
  // Enabled, active in hierarchy, interactable.
  bool CanBeClicked() const;
  // Runs the handlers (in the order added) when the button can be clicked; an exception from
  // one is logged and the others still run. Returns whether it was clicked.
  bool Click();

  const std::string& Art() const { return art_; }
  void SetArt(std::string art) { art_ = std::move(art); }
  const std::string& ShownArt() const { return Look().frame.empty() ? art_ : Look().frame; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // Colour times the animated tint, darkened while pressed and greyed when not interactable.
  Color ShownColor() const;
  bool IsPressed() const { return pressed_; }

  // The label text among the children (null when there is none).
  UiText* Label() const;
  // Sets the label's text; does nothing without a label.
  void SetText(std::string text);

  void OnDisable() override;

 private:
  friend class UiSystem;
  std::vector<std::function<void()>> handlers_;
  std::string art_;
  Color color_ = Color::White();
  bool interactable_ = true;
  bool backControl_ = false;
  bool confirmControl_ = false;
  bool pauseControl_ = false;
  bool pressed_ = false;
};

}  // namespace engine
