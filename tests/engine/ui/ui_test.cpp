/*
 * Drives the UI through its two entrances, direct calls to ClickAt or Click and simulated input
 * followed by backend.Step, and checks which button's handler ran. Fixture buttons append their
 * name to a shared list, so the tests can compare both the choice and the number of clicks. Input
 * set through Input is acted on only when a frame is stepped. Other tests read the collected draw
 * list, the fit of the canvas into a window, and text that follows the current language. Language
 * and side insets outlive a single test, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rate_prompt.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"

using engine::Canvas;
using engine::CreateUiObject;
using engine::Engine;
using engine::Input;
using engine::Object;
using engine::UiButton;
using engine::UiSystem;
using engine::UiText;
using engine::Vec2;

namespace {

// GoogleTest builds a new fixture for each test, so every one starts with an empty scene and an
// empty click list.
class UiTest : public ::testing::Test {
 protected:
  Engine world;
  engine::HeadlessBackend backend{world};
  std::vector<std::string> clicks;

  // A canvas with a higher sort order lies above one with a lower order, for drawing and for
  // clicks alike.
  Object& MakeCanvas(const char* name, int sortOrder = 0) {
    Object& o = Object::Create(name);
    o.AddComponent<Canvas>(sortOrder);
    return o;
  }
  // The centre is relative to the parent and y grows downwards: {0, 100} on a panel at (640, 360)
  // is (640, 460) on screen.
  UiButton& MakeButton(const std::string& name, Object& parent, Vec2 center, Vec2 size = {200, 80}) {
    Object& o = CreateUiObject(name, &parent.GetTransform(), center, size);
    UiButton& b = o.AddComponent<UiButton>("button_ink");
    // The name is captured by value because the handler outlives the argument it came from.
    b.AddOnClick([this, name] { clicks.push_back(name); });
    return b;
  }
  UiSystem& Ui() { return UiSystem::Of(world); }
  // A tap through the pointer: press, a frame, release, a frame.
  void Tap(Vec2 at) { Tap(at, at); }
  // The pointer moves and lifts in the same input call, so a slide from one place to another has
  // no frame in between with the button still held.
  void Tap(Vec2 down, Vec2 up) {
    Input::SetPrimary(true, down);
    backend.Step();
    Input::SetPrimary(false, up);
    backend.Step();
  }
};

// The buttons span x 300 to 500 and 350 to 550, so 430 lies in both and 320 only in the lower one.
// ClickAt runs the handlers as well as returning the button hit, and returns null where there is
// none.
TEST_F(UiTest, LaterSiblingOnTopTakesTheClick) {
  Object& canvas = MakeCanvas("canvas");
  MakeButton("under", canvas, {400, 300});
  MakeButton("over", canvas, {450, 300});
  EXPECT_EQ(Ui().ClickAt({430, 300})->GetObject().Name(), "over");
  EXPECT_EQ(Ui().ClickAt({320, 300})->GetObject().Name(), "under");
  EXPECT_EQ(Ui().ClickAt({900, 600}), nullptr);
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));
}

TEST_F(UiTest, ClickPassesOverButtonsThatCannotBeClicked) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because none of the lambdas below captures anything.
    void (*disable)(UiButton&);
  };
  const Case cases[] = {
      {"not interactable", [](UiButton& b) { b.SetInteractable(false); }},
      {"component disabled", [](UiButton& b) { b.SetEnabled(false); }},
      {"object inactive", [](UiButton& b) { b.GetObject().SetActive(false); }},
      {"animated invisible", [](UiButton& b) { b.Look().visible = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks.clear();
    Object& canvas = MakeCanvas("canvas");
    MakeButton("under", canvas, {400, 300});
    UiButton& over = MakeButton("over", canvas, {400, 300});
    c.disable(over);
    // A direct click obeys the same conditions as the pointer and reports the refusal, so it
    // leaves nothing in the click list.
    EXPECT_FALSE(over.Click());
    UiButton* hit = Ui().ClickAt({400, 300});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetObject().Name(), "under");
    EXPECT_EQ(clicks, std::vector<std::string>{"under"});
    // Destruction takes effect at the end of a frame, so one is stepped before the next case
    // builds its own canvas.
    Object::Destroy(canvas);
    backend.Step();
  }
}

TEST_F(UiTest, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
  Object& hud = MakeCanvas("hud", 10);
  // Within this test the name world means this canvas object and hides the fixture's engine.
  Object& world = MakeCanvas("back", 0);
  MakeButton("hud", hud, {640, 360});
  MakeButton("back", world, {640, 360});
  EXPECT_EQ(Ui().ClickAt({640, 360})->GetObject().Name(), "hud");
  // The new order counts at the very next click, with no frame in between: -1 now lies below the
  // other canvas's 0.
  hud.GetComponent<Canvas>()->SetSortOrder(-1);
  EXPECT_EQ(Ui().ClickAt({640, 360})->GetObject().Name(), "back");
}

// The panel covers x 440 to 840 and y 160 to 560. Its own button still works because a child lies
// above its parent, while the button at the panel's centre is cut off until the panel is inactive.
TEST_F(UiTest, BlockingImageStopsClicksToButtonsBelow) {
  Object& canvas = MakeCanvas("canvas");
  MakeButton("behind", canvas, {640, 360});
  Object& panel = CreateUiObject("panel", &canvas.GetTransform(), {640, 360}, {400, 400});
  panel.AddComponent<engine::UiImage>("parchment").SetBlocksClicks(true);
  MakeButton("onPanel", panel, {0, 100});  // at (640, 460)
  EXPECT_EQ(Ui().ClickAt({640, 360}), nullptr);
  EXPECT_EQ(Ui().ClickAt({640, 460})->GetObject().Name(), "onPanel");
  panel.SetActive(false);
  EXPECT_EQ(Ui().ClickAt({640, 360})->GetObject().Name(), "behind");
}

// Scaling the panel by 2 scales the child's offset as well as its size: the centre moves from 350
// to 300 + 2 * 50 = 400 and the size becomes 200 x 80, hence x 300 to 500 and y 160 to 240. The
// click at (495, 235) hits only if hit testing uses the scaled rectangle, since unscaled it ends
// at (400, 220).
TEST_F(UiTest, ChildRectsFollowParentPositionAndScale) {
  Object& canvas = MakeCanvas("canvas");
  Object& panel = CreateUiObject("panel", &canvas.GetTransform(), {300, 200}, {400, 300});
  UiButton& b = MakeButton("b", panel, {50, 0}, {100, 40});
  auto* rt = b.GetComponent<engine::RectTransform>();
  EXPECT_EQ(rt->Center(), (Vec2{350, 200}));
  panel.GetTransform().SetLocalScale({2, 2, 1});  // a pop-up grows about its centre
  const engine::Rect r = rt->ScreenRect();
  EXPECT_EQ(r.min, (Vec2{300, 160}));
  EXPECT_EQ(r.max, (Vec2{500, 240}));
  EXPECT_NE(Ui().ClickAt({495, 235}), nullptr);
}

// The press only marks the button; the click comes with the release, and only if both happened
// over that same button. That lets a player slide off to change their mind.
TEST_F(UiTest, TapClicksOncePressAndReleaseOverTheSameButton) {
  Object& canvas = MakeCanvas("canvas");
  UiButton& a = MakeButton("a", canvas, {200, 200});
  MakeButton("b", canvas, {600, 200});
  Input::SetPrimary(true, {200, 200});
  backend.Step();
  EXPECT_TRUE(a.IsPressed());
  EXPECT_LT(a.ShownColor().r, a.GetColor().r) << "a pressed stamp darkens";
  EXPECT_TRUE(clicks.empty()) << "no click before the release";
  Input::SetPrimary(false, {200, 200});
  backend.Step();
  EXPECT_FALSE(a.IsPressed());
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});
  // Frames without new input must not repeat the click.
  backend.Step(3);
  EXPECT_EQ(clicks.size(), 1u);

  clicks.clear();
  Tap({200, 200}, {600, 200});  // slid off onto another button
  Tap({200, 200}, {900, 600});  // slid off onto nothing
  Tap({900, 600}, {200, 200});  // pressed on nothing
  EXPECT_TRUE(clicks.empty());
}

// Both changes arrive before a frame is stepped, and the pointer is already up when the frame
// looks. The press has to be remembered, or quick taps would be lost at low frame rates.
TEST_F(UiTest, TapWithinOneFrameClicks) {
  Object& canvas = MakeCanvas("canvas");
  MakeButton("a", canvas, {200, 200});
  Input::SetPrimary(true, {200, 200});
  Input::SetPrimary(false, {200, 200});
  backend.Step();
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});
}

// A pause menu is used while game time stands still, so pointer handling must not depend on scaled
// time.
TEST_F(UiTest, ClicksWorkAtTimeScaleZero) {
  Object& canvas = MakeCanvas("pause");
  MakeButton("resume", canvas, {640, 360});
  world.SetTimeScale(0);
  Tap({640, 360});
  EXPECT_EQ(clicks, std::vector<std::string>{"resume"});
}

// Being pressed is no promise of a click: whether the button can be clicked is checked again at
// the release.
TEST_F(UiTest, ButtonMadeNonInteractableWhilePressedDoesNotClick) {
  Object& canvas = MakeCanvas("canvas");
  UiButton& a = MakeButton("a", canvas, {200, 200});
  Input::SetPrimary(true, {200, 200});
  backend.Step();
  a.SetInteractable(false);
  Input::SetPrimary(false, {200, 200});
  backend.Step();
  EXPECT_TRUE(clicks.empty());
}

// The UI remembers the pressed button between frames, so it has to let go of one that is destroyed
// before the release arrives. After the second frame the reference a no longer refers to a live
// button, which is why only the click list is checked.
TEST_F(UiTest, ButtonDestroyedWhilePressedIsForgotten) {
  Object& canvas = MakeCanvas("canvas");
  UiButton& a = MakeButton("a", canvas, {200, 200});
  Input::SetPrimary(true, {200, 200});
  backend.Step();
  Object::Destroy(a.GetObject());
  backend.Step();  // freed at the end of this frame
  Input::SetPrimary(false, {200, 200});
  backend.Step();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, ThrowingHandlerIsLoggedAndTheOthersRun) {
  // The log is shared, so it is emptied first; otherwise an older message could satisfy the check
  // at the end.
  engine::Log::Clear();
  Object& canvas = MakeCanvas("canvas");
  UiButton& a = MakeButton("a", canvas, {200, 200});
  a.AddOnClick([] { throw std::runtime_error("handler broke"); });
  a.AddOnClick([this] { clicks.push_back("after"); });
  // A handler that throws does not make the click fail: it still counts as taken, and the handler
  // added after the throwing one runs in its turn.
  EXPECT_TRUE(a.Click());
  EXPECT_EQ(clicks, (std::vector<std::string>{"a", "after"}));
  EXPECT_TRUE(engine::Log::Contains("handler broke"));
}

TEST_F(UiTest, HandlerMayReplaceTheHandlers) {
  Object& canvas = MakeCanvas("canvas");
  UiButton& a = MakeButton("a", canvas, {200, 200});
  // Drops the recording handler that MakeButton added, so that only the handlers below write to
  // the list.
  a.RemoveAllOnClick();
  a.AddOnClick([&a, this] {
    // The running handler removes itself here and still uses its captured this afterwards, so the
    // click has to keep it alive until it returns. The handler it adds must wait for the next
    // click; run at once, it would put "second" into the list a time too many.
    a.RemoveAllOnClick();
    a.AddOnClick([this] { clicks.push_back("second"); });
    clicks.push_back("first");
  });
  a.Click();
  a.Click();
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));
}

// While a modal canvas is active, clicks on other canvases are refused even where nothing of the
// modal one lies under the pointer. Sort order does not lift a canvas over it, as 100 against 50
// shows.
TEST_F(UiTest, ModalCanvasTakesAllClicksWhileShown) {
  Object& game = MakeCanvas("game", 100);
  MakeButton("pause", game, {100, 100});
  Object& modal = MakeCanvas("modal", 50);
  modal.GetComponent<Canvas>()->SetModal(true);
  MakeButton("ok", modal, {640, 360});
  EXPECT_EQ(Ui().ClickAt({100, 100}), nullptr) << "a higher canvas is still below the modal one";
  EXPECT_EQ(Ui().ClickAt({640, 360})->GetObject().Name(), "ok");
  modal.SetActive(false);
  EXPECT_EQ(Ui().ClickAt({100, 100})->GetObject().Name(), "pause");
}

// On a phone a 40-unit-high button is 20 points tall, half a fingertip: a touch just beside it
// must still press it, but never one hidden under a panel, nor a mouse click beside it.
TEST_F(UiTest, AFingertipReachesAButtonSmallerThanItself) {
  Object& canvas = MakeCanvas("canvas");
  MakeButton("small", canvas, {400, 300}, {200, 40});      // y 280..320
  MakeButton("neighbour", canvas, {400, 380}, {200, 40});  // y 360..400
  MakeButton("underPopup", canvas, {680, 300}, {40, 40});  // x 660..700
  Object& popup = CreateUiObject("popup", &canvas.GetTransform(), {800, 300}, {200, 200});  // x 700..900
  popup.AddComponent<engine::UiImage>("parchment").SetBlocksClicks(true);
  MakeButton("onPopup", popup, {0, 60}, {100, 40});  // y 340..380
  Object& dialog = MakeCanvas("dialog", 10);
  dialog.GetComponent<Canvas>()->SetModal(true);
  MakeButton("ok", dialog, {640, 600});
  // The dialog starts hidden, and each case below sets whether it is shown, so the cases do not
  // depend on their order.
  dialog.SetActive(false);

  // A button 40 high is widened by (96 - 40) / 2 = 28 on each side, so "small" reaches from y 252
  // to 348 and "neighbour" from 332 to 428.
  constexpr float kFinger = 96;  // each button's touch target is at least 96 x 96 units
  struct Case {
    const char* what;
    Vec2 at;
    engine::InputDevice device;
    bool dialogShown;
    const char* pressed;  // "" for nothing
  };
  // At y 335 both widened targets match and the nearer button wins: 15 units to "small" against 25
  // to "neighbour"; at 345 it is the other way round. At y 250 the gap is 30, more than the 28
  // allowed. At (710, 300) the touch is within reach of "underPopup", but the pop-up starts at x
  // 700 and covers that spot. "onPopup" lies on the pop-up itself, so it can be reached from 10
  // units above its edge.
  const Case cases[] = {
      {"on the button", {400, 300}, engine::InputDevice::Touch, false, "small"},
      {"15 units under it", {400, 335}, engine::InputDevice::Touch, false, "small"},
      {"nearer the button below than the one above", {400, 345}, engine::InputDevice::Touch, false, "neighbour"},
      {"beyond a fingertip above it", {400, 250}, engine::InputDevice::Touch, false, ""},
      {"a mouse click 15 units under it", {400, 335}, engine::InputDevice::Mouse, false, ""},
      {"on a pop-up drawn over the button beside", {710, 300}, engine::InputDevice::Touch, false, ""},
      {"on the pop-up just over its own button", {800, 330}, engine::InputDevice::Touch, false, "onPopup"},
      {"beside the button under a modal dialog", {400, 335}, engine::InputDevice::Touch, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks.clear();
    dialog.SetActive(c.dialogShown);
    Input::SetFingerSize(kFinger);
    Input::SetLastDevice(c.device);
    Tap(c.at);
    const std::vector<std::string> wanted =
        c.pressed[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.pressed};
    EXPECT_EQ(clicks, wanted);
  }

  // Without a finger size (a screen the backend has not measured) a touch must land on the button.
  clicks.clear();
  dialog.SetActive(false);
  Input::SetFingerSize(0);
  Input::SetLastDevice(engine::InputDevice::Touch);
  // The same spot pressed "small" with a finger size of 96.
  Tap({400, 335});
  EXPECT_TRUE(clicks.empty());
}

// The prompt shuts out the rest of the UI until a choice is made, then closes itself, so the menu
// button can be clicked again. The two counters show that only the chosen handler ran, and ran
// once.
TEST_F(UiTest, RatePromptBlocksEverythingElseAndRunsTheChosenHandler) {
  Object& game = MakeCanvas("menu");
  MakeButton("menuButton", game, {640, 500});
  int rated = 0;
  int later = 0;
  engine::RatePrompt& prompt = engine::RatePrompt::Show("Rate the game", "Do you have a moment?",
                                                        {"Rate", [&rated] { ++rated; }},
                                                        {"Later", [&later] { ++later; }});
  EXPECT_TRUE(prompt.IsShown());
  EXPECT_EQ(engine::RatePrompt::Current(), &prompt);
  EXPECT_EQ(prompt.Title().Text(), "Rate the game");
  EXPECT_EQ(prompt.RateButton().Label()->Text(), "Rate");
  EXPECT_EQ(prompt.LaterButton().Label()->Text(), "Later");

  EXPECT_EQ(Ui().ClickAt({640, 500}), nullptr);
  // A point near the corner, to show that the blocking covers the canvas and not only the area
  // around the buttons.
  EXPECT_EQ(Ui().ClickAt({20, 20}), nullptr);
  EXPECT_TRUE(clicks.empty());

  // The position is read from the button itself, so the test keeps working if the prompt's layout
  // changes.
  const Vec2 laterAt = prompt.LaterButton().GetComponent<engine::RectTransform>()->Center();
  // The prompt has to work while the game is paused, so the tap is made with time stopped.
  world.SetTimeScale(0);
  Tap(laterAt);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(rated, 0);
  EXPECT_EQ(engine::RatePrompt::Current(), nullptr);
  EXPECT_EQ(Ui().ClickAt({640, 500})->GetObject().Name(), "menuButton");
}

// A second Show reuses the panel and replaces its texts and handlers, so the first caller's
// handler never runs. The panel is hidden, not destroyed, after a choice: b can still be asked
// whether it is shown.
TEST_F(UiTest, RatePromptShownTwiceKeepsOnePanel) {
  int first = 0;
  int second = 0;
  engine::RatePrompt& a = engine::RatePrompt::Show("A", "a", {"Rate", [&first] { ++first; }}, {"Later", {}});
  engine::RatePrompt& b = engine::RatePrompt::Show("B", "b", {"Rate", [&second] { ++second; }}, {"Later", {}});
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(b.Title().Text(), "B");
  b.RateButton().Click();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(b.IsShown());
}

// The canvas with order 5 comes last though it was made first, and within a canvas a parent comes
// before its children. The inactive image and the fully transparent one give no item, which leaves
// three of the five widgets.
TEST_F(UiTest, DrawOrderIsCanvasOrderThenHierarchy) {
  Object& top = MakeCanvas("top", 5);
  Object& back = MakeCanvas("back", 0);
  Object& panel = CreateUiObject("panel", &back.GetTransform(), {640, 360}, {600, 400});
  panel.AddComponent<engine::UiImage>("parchment");
  Object& label = CreateUiObject("label", &panel.GetTransform(), {0, -100}, {500, 60});
  label.AddComponent<UiText>("Title", 40);
  Object& hidden = CreateUiObject("hidden", &panel.GetTransform(), {0, 0}, {10, 10});
  hidden.AddComponent<engine::UiImage>("x");
  hidden.SetActive(false);
  Object& clear = CreateUiObject("clear", &panel.GetTransform(), {0, 0}, {10, 10});
  clear.AddComponent<engine::UiImage>("", engine::Color::Clear());
  MakeButton("stamp", top, {100, 100});

  std::vector<engine::UiDrawItem> items;
  Ui().CollectDraws(items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].source->GetObject().Name(), "panel");
  EXPECT_EQ(items[1].source->GetObject().Name(), "label");
  EXPECT_EQ(items[1].kind, engine::UiDrawItem::Kind::Text);
  EXPECT_EQ(*items[1].text, "Title");
  EXPECT_EQ(items[1].fontSize, 40.0f);
  EXPECT_EQ(items[2].source->GetObject().Name(), "stamp");
  EXPECT_EQ(*items[2].art, "button_ink");
}

// The animation fades what is shown and leaves the widget's own colour alone. Alpha rises from 0
// to 1 over one second, so 0.5 seconds in it is 0.5, while GetColor still reports 1.
TEST_F(UiTest, AnimatedFadeReachesWidgets) {
  auto c = std::make_shared<engine::AnimatorController>("FadeIn");
  c->AddState("In", 1.0f).Alpha({{0.0f, 0.0f}, {1.0f, 1.0f}});
  Object& canvas = MakeCanvas("canvas");
  Object& panel = CreateUiObject("panel", &canvas.GetTransform(), {640, 360}, {600, 400});
  auto& image = panel.AddComponent<engine::UiImage>("parchment");
  auto& animator = panel.AddComponent<engine::Animator>(c);
  std::vector<engine::UiDrawItem> items;
  Ui().CollectDraws(items);
  EXPECT_TRUE(items.empty()) << "fully transparent: nothing to draw";
  // Advanced by hand rather than by frames, so the time reached is exact.
  animator.Advance(0.5f);
  Ui().CollectDraws(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
  EXPECT_EQ(image.GetColor().a, 1.0f);
}

TEST(Letterbox, FitsTheReferenceCanvasIntoAnyWindow) {
  struct Case {
    int w, h;
    float scale, offsetX, offsetY;
  };
  // The scale is the smaller of w / 1280 and h / 720, and the space left over is split evenly. At
  // 1280 x 1024 the scale is 1 and (1024 - 720) / 2 = 152 remains above and below; at 1920 x 720
  // it is (1920 - 1280) / 2 = 320 at each side.
  const Case cases[] = {{1280, 720, 1, 0, 0}, {2560, 1440, 2, 0, 0}, {1280, 1024, 1, 0, 152}, {1920, 720, 1, 320, 0}};
  for (const Case& c : cases) {
    const engine::Letterbox box = engine::Letterbox::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
    // Mapping a point to the window and back has to return it, or clicks would land beside what is
    // drawn.
    const Vec2 p = box.ToCanvas(box.ToWindow({100, 50}));
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 50, 1e-3);
  }
  // A window without a size, as a minimised one may report, falls back to scale 1 rather than 0,
  // so the mapping back can still divide by it.
  EXPECT_EQ(engine::Letterbox::Fit(0, 0).scale, 1.0f);
}

// A phone in landscape with its notch at a side: the picture keeps clear of the side bands and
// keeps the whole height when the bars beside it are wider than the notch.
TEST(Letterbox, KeepsThePictureClearOfANotchAtTheSide) {
  struct Case {
    const char* name;
    int w, h;
    float left, right;   // the bands, as fractions of the width
    float scale, offsetX, offsetY;
  };
  // For a left band of 0.1, 128 pixels are taken and 1152 remain: the scale is 1152 / 1280 = 0.9,
  // the height 648, and (720 - 648) / 2 = 36 is left above and below. A right band gives the same
  // scale with the picture starting at x 0. A band of 2 is held to 0.25, so 320 pixels go, 960
  // remain, the scale is 0.75 and (720 - 540) / 2 = 90.
  const Case cases[] = {
      // 844x390 with a 47-point notch on the left: the bars (75.3 points) are wider already.
      {"a long phone: the bars cover the notch", 844, 390, 47.0f / 844, 0, 390.0f / 720, 75.333f, 0},
      {"notches on both sides of a long phone", 844, 390, 47.0f / 844, 47.0f / 844, 390.0f / 720, 75.333f, 0},
      // A 16:9 screen has no bars: the picture shrinks to the room between the bands.
      {"a 16:9 screen with a notch on the left", 1280, 720, 0.1f, 0, 1152.0f / 1280, 128, 36},
      {"a 16:9 screen with a notch on the right", 1280, 720, 0, 0.1f, 1152.0f / 1280, 0, 36},
      // A band wider than a phone could have is held to a quarter of the width.
      {"a band of more than the screen", 1280, 720, 2, 0, 0.75f, 320, 90},
      {"a negative band counts as none", 1280, 720, -1, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The insets are static state that Fit reads, so they have to be set before it is called.
    engine::Letterbox::SetSideInsets(c.left, c.right);
    const engine::Letterbox box = engine::Letterbox::Fit(c.w, c.h);
    EXPECT_NEAR(box.scale, c.scale, 1e-4);
    EXPECT_NEAR(box.offsetX, c.offsetX, 1e-2);
    EXPECT_NEAR(box.offsetY, c.offsetY, 1e-2);
    // Nothing of the picture lies in a band.
    const float left = c.w * engine::Letterbox::LeftInset();
    // The insets are read back rather than taken from the case, because the stored values are the
    // limited ones: 0.25 where 2 was given, 0 where -1 was.
    const float right = c.w * (1 - engine::Letterbox::RightInset());
    EXPECT_GE(box.ToWindow({0, 0}).x, left - 1e-3f);
    EXPECT_LE(box.ToWindow({engine::Canvas::kReferenceWidth, 0}).x, right + 1e-3f);
  }
  // Cleared for whatever runs next in this process, since later fits would otherwise still keep
  // clear of the last band.
  engine::Letterbox::SetSideInsets(0, 0);
}

// ---------------------------------------------------------------- localized text

class LocalizedTextTest : public UiTest {
 protected:
  void SetUp() override {
    // The language is global, so the one in force is kept here and restored in TearDown. In
    // English the text equals its key, which is why the tests switch to Spanish to see a lookup
    // take place.
    previous = engine::Localization::CurrentLanguage();
    engine::Localization::SetText("English", "Rate", "Rate");
    engine::Localization::SetText("Spanish", "Rate", "Valorar");
    engine::Localization::SetCurrentLanguage("English");
  }
  void TearDown() override { engine::Localization::SetCurrentLanguage(previous); }
  std::string previous;
};

// Text bound to a key changes with the language at once, without a frame. Setting plain text ends
// the binding, so a counter such as "3 / 15" is not overwritten by the next language change.
TEST_F(LocalizedTextTest, FollowsTheLanguageUntilCodeSetsItsText) {
  Object& canvas = MakeCanvas("canvas");
  Object& o = CreateUiObject("text", &canvas.GetTransform(), {640, 360}, {300, 60});
  UiText& text = o.AddComponent<UiText>();
  text.SetKey("Rate");
  EXPECT_EQ(text.Text(), "Rate");
  engine::Localization::SetCurrentLanguage("Spanish");
  EXPECT_EQ(text.Text(), "Valorar");
  EXPECT_TRUE(text.FollowsKey());

  text.SetText("3 / 15");
  EXPECT_FALSE(text.FollowsKey());
  engine::Localization::SetCurrentLanguage("English");
  EXPECT_EQ(text.Text(), "3 / 15");
}

TEST_F(LocalizedTextTest, InactiveTextIsRightWhenShownAgain) {
  Object& canvas = MakeCanvas("canvas");
  Object& o = CreateUiObject("text", &canvas.GetTransform(), {640, 360}, {300, 60});
  UiText& text = o.AddComponent<UiText>();
  text.SetKey("Rate");
  // Reading the text here makes it resolve in English first, so a value kept from before the
  // change would show up as a wrong result below.
  EXPECT_EQ(text.Text(), "Rate");
  o.SetActive(false);
  engine::Localization::SetCurrentLanguage("Spanish");
  backend.Step();
  // No frame is stepped between showing the object and collecting, so the very first draw already
  // has to carry the new language.
  o.SetActive(true);
  std::vector<engine::UiDrawItem> items;
  Ui().CollectDraws(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(*items[0].text, "Valorar");
}

TEST_F(LocalizedTextTest, ButtonLabelBoundToAKey) {
  Object& canvas = MakeCanvas("canvas");
  UiButton& b = MakeButton("rate", canvas, {640, 360});
  // The label is an ordinary child object holding a UiText, and the button finds it there. Setting
  // the button's text writes to that label and ends its binding to the key, so "Ok" stays through
  // the next language change.
  Object& label = Object::Create("Label", &b.GetTransform());
  label.AddComponent<UiText>().SetKey("Rate");
  EXPECT_EQ(b.Label()->Text(), "Rate");
  engine::Localization::SetCurrentLanguage("Spanish");
  EXPECT_EQ(b.Label()->Text(), "Valorar");
  b.SetText("Ok");
  engine::Localization::SetCurrentLanguage("English");
  EXPECT_EQ(b.Label()->Text(), "Ok");
}

}  // namespace

namespace {

// One press reaches a single button: the back control on the highest canvas shown. "play" is not a
// back control, so it is never considered.
TEST_F(UiTest, EscapePressesTheTopmostBackControlOnly) {
  Object& screen = MakeCanvas("screen");
  MakeButton("play", screen, {400, 300});
  MakeButton("pause", screen, {1200, 60}).SetBackControl(true);
  Object& popup = MakeCanvas("popup", 5);
  UiButton& close = MakeButton("close", popup, {640, 360});
  close.SetBackControl(true);
  Input::PressBack();
  backend.Step();
  EXPECT_EQ(clicks, std::vector<std::string>{"close"});
  // The close handler only records its name, so the pop-up is hidden by hand; the next press then
  // falls through to the screen below.
  popup.SetActive(false);
  Input::PressBack();
  backend.Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"close", "pause"}));
  clicks.clear();
  backend.Step();  // a press lasts one frame
  EXPECT_TRUE(clicks.empty());
}

// Enter presses the screen's way on, and only that: never a back control, nothing where the
// screen has none.
TEST_F(UiTest, EnterPressesTheTopmostConfirmControlOnly) {
  Object& screen = MakeCanvas("screen");
  MakeButton("back", screen, {100, 60}).SetBackControl(true);
  // The only button so far is a back control, so the press finds nothing to act on.
  Input::PressConfirm();
  backend.Step();
  EXPECT_TRUE(clicks.empty());

  MakeButton("go on", screen, {640, 360}).SetConfirmControl(true);
  Object& popup = MakeCanvas("popup", 5);
  MakeButton("ok", popup, {640, 500}).SetConfirmControl(true);
  Input::PressConfirm();
  backend.Step();
  EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
  // With the pop-up gone, the confirm control on the lower canvas is the topmost one.
  popup.SetActive(false);
  Input::PressConfirm();
  backend.Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "go on"}));
  clicks.clear();
  backend.Step();  // a press lasts one frame
  EXPECT_TRUE(clicks.empty());
}

// Losing the screen pauses a level and never works as a back press: no screen is left, no pop-up
// closed, and a game already paused (its pause control hidden) is not resumed.
TEST_F(UiTest, LosingTheScreenPressesOnlyAPauseControl) {
  Object& screen = MakeCanvas("screen");
  MakeButton("back", screen, {100, 60}).SetBackControl(true);
  Input::PressPause();
  backend.Step();
  EXPECT_TRUE(clicks.empty());

  // This button holds both roles, as a pause button in a level would; the single click expected
  // below shows that a pause press does not also count as a back press.
  UiButton& pause = MakeButton("pause", screen, {1200, 60});
  pause.SetBackControl(true);
  pause.SetPauseControl(true);
  Object& panel = MakeCanvas("panel", 5);
  MakeButton("resume", panel, {640, 360}).SetBackControl(true);
  panel.SetActive(false);
  Input::PressPause();
  backend.Step();
  EXPECT_EQ(clicks, std::vector<std::string>{"pause"});

  clicks.clear();
  // The state of a paused game: the pause button is hidden and the panel offers a back control
  // that would resume play.
  pause.GetObject().SetActive(false);
  panel.SetActive(true);
  Input::PressPause();
  backend.Step();
  // A second frame shows that the unanswered press is not held over and acted on late.
  backend.Step();
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
