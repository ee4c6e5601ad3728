/*
 * Turns what backends and scripts report into the current engine's InputState. The pointer's hold
 * and each controller's held buttons are stored apart and merged into one primary hold by Refresh,
 * which must run after a change to either. One-frame flags, wheel notches and finger taps only
 * pile up here; nothing in this code clears them.
 */
#include "engine/input.hpp"

#include "engine/engine.hpp"

namespace engine {

namespace {

// The face buttons' bits in a controller's held set.
unsigned FaceBit(ControllerButton button) {
  // One bit a button lets several be held at once. 0 doubles as "not a face button", which
  // ActionOf relies on.
  switch (button) {
    case ControllerButton::South: return 1u << 0;
    case ControllerButton::East: return 1u << 1;
    case ControllerButton::West: return 1u << 2;
    case ControllerButton::North: return 1u << 3;
    default: return 0;
  }
}

// The result points into the array, where ControllerRemoved moves entries, so it must not be kept
// across a removal.
InputState::Controller* FindController(InputState& s, int id) {
  for (int i = 0; i < s.controllerCount; ++i) {
    if (s.controllers[static_cast<size_t>(i)].id == id) return &s.controllers[static_cast<size_t>(i)];
  }
  return nullptr;
}

bool AnyControllerHolds(const InputState& s) {
  for (int i = 0; i < s.controllerCount; ++i) {
    if (s.controllers[static_cast<size_t>(i)].heldFaceButtons != 0) return true;
  }
  return false;
}

// The primary is held while the pointer or any controller holds it; a press or release is
// reported only when that combined hold changes, so a thumb on A and a finger on the screen
// make one press, not two.
void Refresh(InputState& s) {
  const bool held = s.pointerHeld || AnyControllerHolds(s);
  // A press and release between two frames sets both flags while primaryHeld ends false, so a
  // quick tap still shows.
  if (held && !s.primaryHeld) s.pressedThisFrame = true;
  if (!held && s.primaryHeld) s.releasedThisFrame = true;
  s.primaryHeld = held;
}

}  // namespace

ControllerAction ActionOf(ControllerButton button) {
  if (FaceBit(button) != 0) return ControllerAction::HoldPrimary;
  if (button == ControllerButton::Start) return ControllerAction::Back;
  return ControllerAction::None;
}

InputState& Input::State() { return Engine::Current().Input(); }
bool Input::PrimaryHeld() { return State().primaryHeld; }
Vec2 Input::PointerPosition() { return State().pointer; }
InputDevice Input::LastDevice() { return State().lastDevice; }
int Input::ConnectedControllers() { return State().controllerCount; }

void Input::SetPrimary(bool held, Vec2 pointer) {
  InputState& s = State();
  s.pointerHeld = held;
  s.pointer = pointer;
  Refresh(s);
}

// Leaves the pointer where it was last put.
void Input::SetPrimaryHeld(bool held) { SetPrimary(held, State().pointer); }
void Input::PressBack() { State().backPressed = true; }
void Input::PressConfirm() { State().confirmPressed = true; }
void Input::PressPause() { State().pausePressed = true; }
// Turns within a frame add up: 1 and then -0.5 leave 0.5.
void Input::TurnWheel(float notches) { State().wheel += notches; }
void Input::PressReload() { State().reloadPressed = true; }
bool Input::ReloadPressed() { return State().reloadPressed; }
void Input::TapFinger(Vec2 down, Vec2 up) {
  InputState& s = State();
  if (s.fingerTapCount < InputState::kMaxFingerTaps) s.fingerTaps[static_cast<size_t>(s.fingerTapCount++)] = {down, up};
}
void Input::EndPointerPress() { State().pointerPressEnded = true; }
void Input::SetLastDevice(InputDevice device) { State().lastDevice = device; }
void Input::SetFingerSize(float canvasUnits) { State().fingerSize = canvasUnits > 0 ? canvasUnits : 0; }

void Input::ControllerAdded(int id) {
  InputState& s = State();
  if (FindController(s, id) != nullptr || s.controllerCount >= InputState::kMaxControllers) return;
  // A new controller holds nothing, so the combined hold cannot change and needs no Refresh.
  s.controllers[static_cast<size_t>(s.controllerCount++)] = InputState::Controller{id, 0};
}

void Input::ControllerRemoved(int id) {
  InputState& s = State();
  InputState::Controller* gone = FindController(s, id);
  if (gone == nullptr) return;
  // The last one takes its place: the order of controllers means nothing.
  *gone = s.controllers[static_cast<size_t>(s.controllerCount - 1)];
  // Clearing after the copy also covers removing the last controller, which is copied onto itself
  // first. Of three, removing the first moves the third into its place and leaves two.
  s.controllers[static_cast<size_t>(--s.controllerCount)] = InputState::Controller{};
  // When the controller removed was the only holder, this reports the release.
  Refresh(s);
}

void Input::ControllerButtonChanged(int id, ControllerButton button, bool down) {
  InputState& s = State();
  InputState::Controller* pad = FindController(s, id);
  if (pad == nullptr) return;
  const ControllerAction action = ActionOf(button);
  // Leaves before the device is noted, so a button without an action does not make the controller
  // the last device.
  if (action == ControllerAction::None) return;
  // Only a press counts: letting go of a button after moving to the mouse does not bring the
  // controller back.
  if (down) s.lastDevice = InputDevice::Controller;
  if (action == ControllerAction::Back) {
    if (down) s.backPressed = true;
    return;
  }
  if (down) {
    pad->heldFaceButtons |= FaceBit(button);
  } else {
    // With South and East held the bits are 0011; releasing South leaves 0010, so the primary
    // stays held and no release is reported.
    pad->heldFaceButtons &= ~FaceBit(button);
  }
  Refresh(s);
}

}  // namespace engine
