// The primary pointer and the game controllers behind it: what each controller button does,
// how a controller's hold combines with the pointer's, and hot plugging.
#include "engine/input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"

namespace {

using engine::ControllerAction;
using engine::ControllerButton;
using engine::Input;
using engine::InputDevice;

// The tests feed raw controller and pointer changes into the static Input calls, then read the
// merged result back through PrimaryHeld and State. A hold changes within the call itself, while
// the pressed, released and back flags stay up until backend.Step finishes the frame, so a test
// steps wherever it needs the next edge on its own. Buttons count only for an id that has been
// added first. Each test gets a fresh fixture with its own engine.
class InputTest : public ::testing::Test {
 protected:
  engine::Engine world;
  // Takes world by reference, so it must be declared after it: members are built in this order and
  // destroyed in reverse.
  engine::HeadlessBackend backend{world};

  const engine::InputState& State() { return Input::State(); }
  void Pad(int id, ControllerButton button, bool down) { Input::ControllerButtonChanged(id, button, down); }
};

TEST_F(InputTest, FaceButtonsHoldStartGoesBackAndTheOtherButtonsDoNothing) {
  struct Case {
    ControllerButton button;
    ControllerAction action;
  };
  const Case cases[] = {
      {ControllerButton::South, ControllerAction::HoldPrimary},
      {ControllerButton::East, ControllerAction::HoldPrimary},
      {ControllerButton::West, ControllerAction::HoldPrimary},
      {ControllerButton::North, ControllerAction::HoldPrimary},
      {ControllerButton::Start, ControllerAction::Back},
      {ControllerButton::Back, ControllerAction::None},
      {ControllerButton::Guide, ControllerAction::None},
      {ControllerButton::LeftShoulder, ControllerAction::None},
      {ControllerButton::RightStick, ControllerAction::None},
      {ControllerButton::DpadUp, ControllerAction::None},
      {ControllerButton::Other, ControllerAction::None},
  };
  Input::ControllerAdded(3);
  for (const Case& c : cases) {
    const std::string what = "button " + std::to_string(static_cast<int>(c.button));
    EXPECT_EQ(engine::ActionOf(c.button), c.action) << what;
    // Reset for each row, or the Controller left by an earlier one would fail the None rows: Start
    // sets it, and Back comes next.
    Input::SetLastDevice(InputDevice::Mouse);
    Pad(3, c.button, true);
    EXPECT_EQ(Input::PrimaryHeld(), c.action == ControllerAction::HoldPrimary) << what;
    EXPECT_EQ(State().pressedThisFrame, c.action == ControllerAction::HoldPrimary) << what;
    EXPECT_EQ(State().backPressed, c.action == ControllerAction::Back) << what;
    // Only a button that does something tells the game a controller is in use.
    EXPECT_EQ(Input::LastDevice() == InputDevice::Controller, c.action != ControllerAction::None) << what;
    // Let go before the next row: with South still down, East would add to a running hold and
    // raise no new press.
    Pad(3, c.button, false);
    EXPECT_FALSE(Input::PrimaryHeld()) << what;
    backend.Step();  // presses, releases and the back press last one frame
    EXPECT_FALSE(State().pressedThisFrame) << what;
    EXPECT_FALSE(State().backPressed) << what;
  }
}

TEST_F(InputTest, TheHoldLastsWhileAnyFaceButtonOfAnyControllerOrThePointerHolds) {
  Input::ControllerAdded(1);
  Input::ControllerAdded(2);
  Pad(1, ControllerButton::South, true);
  Pad(2, ControllerButton::North, true);
  Pad(1, ControllerButton::West, true);
  // Pad 1 held South and West, pad 2 North. A single flag, or one per pad, would drop the hold
  // here.
  Pad(1, ControllerButton::South, false);
  EXPECT_TRUE(Input::PrimaryHeld()) << "West on the first pad still holds";
  Pad(1, ControllerButton::West, false);
  EXPECT_TRUE(Input::PrimaryHeld()) << "the second pad still holds";
  Input::SetPrimaryHeld(true);
  Pad(2, ControllerButton::North, false);
  EXPECT_TRUE(Input::PrimaryHeld()) << "the pointer still holds";
  // Ends the frame that holds the press, so the release below falls in a frame of its own.
  backend.Step();
  Input::SetPrimaryHeld(false);
  EXPECT_FALSE(Input::PrimaryHeld());
  EXPECT_TRUE(State().releasedThisFrame);
}

TEST_F(InputTest, APointerAndAPadHoldingTogetherMakeOnePressAndOneRelease) {
  Input::ControllerAdded(7);
  Input::SetPrimaryHeld(true);
  // Without this step the pointer's own press would still be flagged, and the check after the
  // pad's press would fail.
  backend.Step();
  Pad(7, ControllerButton::South, true);
  EXPECT_FALSE(State().pressedThisFrame) << "already held: no second press";
  Input::SetPrimaryHeld(false);
  EXPECT_FALSE(State().releasedThisFrame) << "the pad still holds";
  // Holders go from two to one to none; only this last step raises the release.
  Pad(7, ControllerButton::South, false);
  EXPECT_TRUE(State().releasedThisFrame);
}

TEST_F(InputTest, UnpluggingAControllerLetsGoOfWhatItHeld) {
  Input::ControllerAdded(4);
  Input::ControllerAdded(5);
  EXPECT_EQ(Input::ConnectedControllers(), 2);
  Pad(4, ControllerButton::East, true);
  backend.Step();
  // East never gets a button-up here, so the removal itself has to end the hold and raise the
  // release.
  Input::ControllerRemoved(4);
  EXPECT_FALSE(Input::PrimaryHeld()) << "a pulled cable must not leave the figure rising";
  EXPECT_TRUE(State().releasedThisFrame);
  EXPECT_EQ(Input::ConnectedControllers(), 1);
  // Its late events, and those of controllers never added, are ignored; the other pad works.
  Pad(4, ControllerButton::South, true);
  Pad(99, ControllerButton::South, true);
  Pad(99, ControllerButton::Start, true);
  EXPECT_FALSE(Input::PrimaryHeld());
  EXPECT_FALSE(State().backPressed);
  Pad(5, ControllerButton::South, true);
  EXPECT_TRUE(Input::PrimaryHeld());
  // Plugged in again, it starts with nothing held.
  Input::ControllerAdded(4);
  // Pad 4 was sent South down while unplugged. Had that been remembered, the hold would outlast
  // pad 5's release.
  Pad(5, ControllerButton::South, false);
  EXPECT_FALSE(Input::PrimaryHeld());
  Input::ControllerRemoved(12345);  // unknown: nothing happens
  EXPECT_EQ(Input::ConnectedControllers(), 2);
}

TEST_F(InputTest, AddingAKnownControllerOrMoreThanThereIsRoomForChangesNothing) {
  Input::ControllerAdded(1);
  Pad(1, ControllerButton::South, true);
  Input::ControllerAdded(1);
  EXPECT_EQ(Input::ConnectedControllers(), 1);
  EXPECT_TRUE(Input::PrimaryHeld()) << "a second added event keeps the held buttons";
  // Ids 2 to 19 make 19 controllers with pad 1, so kMaxControllers must stay below 19 for id 19 to
  // be turned away.
  for (int id = 2; id < 20; ++id) Input::ControllerAdded(id);
  EXPECT_EQ(Input::ConnectedControllers(), engine::InputState::kMaxControllers);
  // Pressed before pad 1 lets go: if it were heard, the hold would survive the next line.
  Pad(19, ControllerButton::North, true);
  Pad(1, ControllerButton::South, false);
  EXPECT_FALSE(Input::PrimaryHeld()) << "a controller without room is not heard";
}

TEST_F(InputTest, StartPressesTheScreensBackControlAsEscapeDoes) {
  engine::Object& canvas = engine::Object::Create("canvas");
  canvas.AddComponent<engine::Canvas>(0);
  engine::Object& pause = engine::CreateUiObject("pause", &canvas.GetTransform(), {1200, 60}, {80, 80});
  auto& button = pause.AddComponent<engine::UiButton>("icon_pause");
  button.SetBackControl(true);
  int clicks = 0;
  button.AddOnClick([&clicks] { ++clicks; });
  Input::ControllerAdded(0);
  Pad(0, ControllerButton::Start, true);
  // The back press lasts one frame, so the button has to see it in this step; the step after the
  // release shows that letting go adds no second click.
  backend.Step();
  Pad(0, ControllerButton::Start, false);
  backend.Step();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
