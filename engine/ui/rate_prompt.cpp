/*
 * Builds a modal prompt on a canvas of its own and routes its two buttons to the caller's
 * handlers. Show reuses a prompt that Current finds, or else creates one and runs Build, then
 * fills in texts and handlers. A click goes through Choose, which closes the prompt before it
 * calls the handler.
 */
#include "engine/ui/rate_prompt.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace engine {

namespace {
const Color kParchment = {0xef / 255.0f, 0xe3 / 255.0f, 0xc2 / 255.0f, 1};
const Color kInk = {0x1a / 255.0f, 0x14 / 255.0f, 0x10 / 255.0f, 1};
// Its alpha is above the 0.5 at which the layout check takes a covering image to hide what lies
// under it.
const Color kDim = {0, 0, 0, 0.6f};

UiText& AddText(Transform& parent, const char* name, Vec2 center, Vec2 size, float fontSize, Color color) {
  Object& o = CreateUiObject(name, &parent, center, size);
  UiText& text = o.AddComponent<UiText>(std::string{}, fontSize);
  text.SetColor(color);
  return text;
}

UiButton& AddButton(Transform& parent, const char* name, Vec2 center) {
  Object& o = CreateUiObject(name, &parent, center, {280, 80});
  UiButton& button = o.AddComponent<UiButton>(std::string{}, kInk);
  AddText(o.GetTransform(), "Label", {0, 0}, {260, 70}, 32, kParchment);
  return button;
}
}  // namespace

RatePrompt& RatePrompt::Show(const std::string& title, const std::string& message, Choice rate, Choice later) {
  RatePrompt* prompt = Current();
  if (prompt == nullptr) {
    Object& root = Object::Create("RatePrompt");
    root.AddComponent<Canvas>(kSortOrder).SetModal(true);
    prompt = &root.AddComponent<RatePrompt>();
    // Must come before the texts are set: the widget pointers are null until Build has run.
    prompt->Build();
  }
  prompt->title_->SetText(title);
  prompt->message_->SetText(message);
  prompt->rate_->SetText(std::move(rate.text));
  prompt->later_->SetText(std::move(later.text));
  // Replaces the handlers of a prompt already shown; the old ones are dropped without being
  // called.
  prompt->onRate_ = std::move(rate.onChosen);
  prompt->onLater_ = std::move(later.onChosen);
  return *prompt;
}

RatePrompt* RatePrompt::Current() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Current().FindObjectOfType<RatePrompt>();
}

void RatePrompt::Build() {
  Transform& root = GetTransform();
  Object& dimmer = CreateUiObject("Dimmer", &root, {Canvas::kReferenceWidth / 2, Canvas::kReferenceHeight / 2},
                                  {Canvas::kReferenceWidth, Canvas::kReferenceHeight});
  dimmer.AddComponent<UiImage>(std::string{}, kDim).SetBlocksClicks(true);
  Object& panel = CreateUiObject("Panel", &root, {Canvas::kReferenceWidth / 2, Canvas::kReferenceHeight / 2}, {760, 440});
  panel.AddComponent<UiImage>(std::string{}, kParchment).SetBlocksClicks(true);
  // Positions below are from the panel's centre at (640, 360): the rate button at (-170, 140) is
  // centred at (470, 500) on the canvas.
  Transform& p = panel.GetTransform();
  title_ = &AddText(p, "Title", {0, -150}, {700, 70}, 44, kInk);
  message_ = &AddText(p, "Message", {0, -30}, {700, 150}, 30, kInk);
  rate_ = &AddButton(p, "RateButton", {-170, 140});
  later_ = &AddButton(p, "LaterButton", {170, 140});
  // The handler is read at the click, so one that a later Show has put in is used without
  // registering again.
  rate_->AddOnClick([this] { Choose(onRate_); });
  later_->AddOnClick([this] { Choose(onLater_); });
}

void RatePrompt::Choose(const std::function<void()>& handler) {
  const std::function<void()> chosen = handler;  // outlives the prompt
  Close();
  // An empty handler is allowed; calling it unchecked would throw.
  if (chosen) chosen();
}

void RatePrompt::Close() {
  if (!GetObject().IsDestroyed()) Object::Destroy(GetObject());
}

bool RatePrompt::IsShown() const { return !IsDestroyed() && !GetObject().IsDestroyed() && GetObject().ActiveInHierarchy(); }

}  // namespace engine
