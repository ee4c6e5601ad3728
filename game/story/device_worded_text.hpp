#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/input.hpp"

namespace engine {
class UiText;
}

// Words a line for the control the player used last ("Click a report" with a mouse, "Tap a
// report" on a touch screen): `text` shows `key` + "_" + the control's name where the texts have
// one (UI_ReportsHint_Mouse), else `key`, and changes when the player changes hands.
class DeviceWordedText : public engine::Component {
 public:
  engine::UiText* text = nullptr;
  std::string key;

  void Start() override;
  void Update() override;

 private:
  void Word();

  bool worded_ = false;
  engine::InputDevice wordedFor_ = engine::InputDevice::Mouse;
};
