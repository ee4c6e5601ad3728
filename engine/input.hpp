#pragma once

#include <array>

#include "engine/math.hpp"

namespace engine {

// The kind of control the player touched last, so that a screen can name the one in use.
enum class InputDevice { Mouse, Keyboard, Touch, Controller };

// The buttons of a game controller by their place on the pad (the south face button is the
// one most pads label A or a cross). Backends translate their own codes to these.
enum class ControllerButton {
  South,
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Other,
};

// What a controller button does in the game: any face button holds the primary pointer as the
// space bar does, Start presses the screen's pause or back control as Escape does, the rest
// nothing.
enum class ControllerAction { None, HoldPrimary, Back };
ControllerAction ActionOf(ControllerButton button);

// The primary pointer: the mouse button, a touch or the space key, or a face button of a
// connected controller. Positions are in canvas units (the 1280x720 reference), origin at the top
// left.
struct InputState {
  // Pointer or controller: what play reads.
  bool primaryHeld = false;
  Vec2 pointer{};
  bool pressedThisFrame = false;   // went down since the last frame
  bool releasedThisFrame = false;  // went up since the last frame
  bool backPressed = false;        // Escape or Start: the screen's pause or back control
  bool confirmPressed = false;     // Enter: the screen's confirm control, where it has one
  float wheel = 0;                 // mouse-wheel notches this frame, positive turned away (up)
  bool reloadPressed = false;      // F5: a development run rebuilds the scene from its data files
  InputDevice lastDevice = InputDevice::Mouse;

  // The pointer's own hold (mouse, touch, space), as the backend or a script reports it.
  bool pointerHeld = false;
  // The connected controllers (by the backend's id) and the face buttons each holds, one bit
  // a button. Fixed room: plugging in and pressing allocate nothing.
  struct Controller {
    int id = -1;
    unsigned heldFaceButtons = 0;
  };
  static constexpr int kMaxControllers = 8;
  std::array<Controller, kMaxControllers> controllers{};
  int controllerCount = 0;
  bool pausePressed = false;       // the window was hidden: the screen's pause control, if it has one
  // The least width and height, in canvas units, of what a fingertip can aim at on this screen:
  // a touch that lands just beside a smaller button takes it. 0: a touch must land on the button.
  float fingerSize = 0;
  // Fingers that pressed on their own this frame, beside the one that holds the pointer (a thumb
  // tapping pause while the other finger holds Ombrel up): where each came down and lifted.
  struct FingerTap {
    Vec2 down;
    Vec2 up;
  };
  static constexpr int kMaxFingerTaps = 4;
  std::array<FingerTap, kMaxFingerTaps> fingerTaps{};
  int fingerTapCount = 0;
  // The finger whose touch pressed the pointer lifted while another holds it: its own tap says
  // what it pressed, and the pointer's later release presses nothing.
  bool pointerPressEnded = false;
};

class Input {
 public:
  static bool PrimaryHeld();
  static Vec2 PointerPosition();
  static InputDevice LastDevice();
  static int ConnectedControllers();
  // Backends and tests call these; presses and releases last one frame.
  static void SetPrimary(bool held, Vec2 pointer);
  static void SetPrimaryHeld(bool held);
  static void PressBack();
  static void PressConfirm();
  static void TurnWheel(float notches);
  static void PressReload();
  static bool ReloadPressed();
  static void SetLastDevice(InputDevice device);
  // A finger other than the pointer's pressed by itself (see InputState::fingerTaps); more taps in
  // one frame than there is room for are dropped.
  static void TapFinger(Vec2 down, Vec2 up);
  static void EndPointerPress();
  // The backend's screen: how many canvas units a fingertip covers (see InputState::fingerSize).
  static void SetFingerSize(float canvasUnits);
  // Hot plugging. A controller that goes away lets go of what it held; adding one already
  // known, or more than there is room for, changes nothing.
  static void ControllerAdded(int id);
  static void ControllerRemoved(int id);
  // A button of a connected controller went down or up; buttons of unknown controllers are
  // ignored.
  static void ControllerButtonChanged(int id, ControllerButton button, bool down);
  // The game lost the screen (a hidden browser tab, an app sent away): a level pauses itself,
  // any other screen is left as it is.
  static void PressPause();
  static InputState& State();
};

}  // namespace engine
