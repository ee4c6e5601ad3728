/*
 * Asks the input system for the last device every frame, and sets the text's key again only when
 * that device has changed.
 */
#include "game/story/device_worded_text.hpp"

#include "engine/ui/ui_text.hpp"
#include "game/core/tutorial_hints.hpp"

void DeviceWordedText::Start() { Word(); }

void DeviceWordedText::Update() { Word(); }

void DeviceWordedText::Word() {
  const engine::InputDevice device = engine::Input::LastDevice();
  if (text == nullptr || key.empty() || (worded_ && device == wordedFor_)) return;
  worded_ = true;
  wordedFor_ = device;
  text->SetKey(TutorialHints::KeyFor(key, device));
}
