/*
 * Answers whether a button can be clicked, runs its click handlers and works out the colour it
 * shows. A press is recorded twice, in the button's pressed_ and in UiSystem, so
 * SetInteractable(false) and OnDisable clear the flag and call Forget to keep the two in step.
 */
#include "engine/ui/ui_button.hpp"

#include <exception>

#include "engine/engine.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"

namespace engine {

void UiButton::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable && pressed_) {
    pressed_ = false;
    if (UiSystem* ui = GetObject().GetEngine().FindSystem<UiSystem>()) ui->Forget(*this);
  }
}

bool UiButton::CanBeClicked() const {
  return interactable_ && Look().visible && IsActiveAndEnabled() && !GetObject().IsDestroyed();
}

bool UiButton::Click() {
  if (!CanBeClicked()) return false;
  // The size is read on each pass, so a handler that clears the list ends the loop and one added
  // meanwhile runs in this same click.
  for (size_t i = 0; i < handlers_.size(); ++i) {
    // A copy: a handler may clear or add handlers while it runs.
    const std::function<void()> handler = handlers_[i];
    if (!handler) continue;
    try {
      handler();
    } catch (const std::exception& e) {
      GetObject().GetEngine().ReportException(*this, "OnClick", e.what());
    } catch (...) {
      GetObject().GetEngine().ReportException(*this, "OnClick", "unknown exception");
    }
  }
  return true;
}

Color UiButton::ShownColor() const {
  Color c = Multiply(color_, Look().tint);
  float shade = 1;
  if (!interactable_) shade = 0.6f;
  // Replaces the 0.6 shade instead of multiplying with it; alpha is left alone.
  if (pressed_) shade = kPressedShade;
  return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

UiText* UiButton::Label() const { return GetObject().GetComponentInChildren<UiText>(true); }

void UiButton::SetText(std::string text) {
  if (UiText* label = Label()) label->SetText(std::move(text));
}

void UiButton::OnDisable() {
  pressed_ = false;
  if (UiSystem* ui = GetObject().GetEngine().FindSystem<UiSystem>()) ui->Forget(*this);
}

}  // namespace engine
