// The tutorial's hints: how they walk on in flight, what a crash keeps, when the continue control
// comes, and the control each hint names.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/scenes/flow_scenes.hpp"
#include "content/scenes/level_scene.hpp"
#include "engine/find.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/tutorial_hints.hpp"
#include "game/level/building_settings.hpp"
#include "tests/game/support/game_data_fixture.hpp"

namespace {

using engine::InputDevice;

class TutorialTest : public TracedGameDataFixture {
 protected:
  void SetUp() override {
    TracedGameDataFixture::SetUp();
    RegisterLevelScenes();
    RegisterFlowScenes();
    engine::Input::SetLastDevice(InputDevice::Mouse);
  }

  void Enter(const char* scene) {
    engine::Time::SetTimeScale(1.3f);
    ASSERT_TRUE(world->LoadSceneNow(scene));
    backend->Step();
  }
  TutorialHints& Hints() { return *world->FindObjectOfType<TutorialHints>(); }
  bool Active() { return GameManager::Instance() != nullptr && GameManager::Instance()->IsGameActive(); }
  bool ContinueShown() { return engine::Find::ByName("ContinueButton") != nullptr; }
  // The hint on screen, by its object's name.
  std::string ShownHint() {
    for (int i = 0; i < Hints().HintCount(); ++i) {
      if (engine::Find::ByName("Hint" + std::to_string(i)) != nullptr) return "Hint" + std::to_string(i);
    }
    return "";
  }
  int SceneLoads(const std::string& scene) {
    int n = 0;
    for (const auto& e : engine::Trace::Events()) n += e["event"] == "scene_loaded" && e["name"] == scene;
    return n;
  }
  // Holds the pointer (the figure stays up under the ceiling) for `seconds` of play.
  void Fly(float seconds) {
    ASSERT_TRUE(backend->StepUntil([&] { return Active(); }, 400));
    backend->SetPointerHeld(true);
    const double until = engine::Time::GameTime() + seconds;
    ASSERT_TRUE(backend->StepUntil([&] { return engine::Time::GameTime() >= until || !Active(); }, 2000));
    ASSERT_TRUE(Active()) << "the figure crashed while held up";
  }
  // Lets go until the figure crashes and the tutorial is loaded again. Its countdown shows the
  // crash's advice alone: the card and the continue control wait for the flight.
  void Crash(const char* scene) {
    const int before = SceneLoads(scene);
    backend->SetPointerHeld(false);
    ASSERT_TRUE(backend->StepUntil([&] { return !Active(); }, 900)) << "no crash";
    continueAtCrash = ContinueShown();
    ASSERT_TRUE(backend->StepUntil([&] { return SceneLoads(scene) > before; }, 900)) << "no reload";
    backend->Step();
    EXPECT_FALSE(Active());
    EXPECT_NE(engine::Find::ByName("CrashAdvice"), nullptr) << "the countdown after a crash advises";
    EXPECT_FALSE(Hints().CardShown());
    EXPECT_EQ(ShownHint(), "") << "a hint shows over the countdown and its advice";
    EXPECT_FALSE(ContinueShown()) << "the continue control shows over the countdown and its advice";
  }
  // Steps to the start of the flight after a crash: the card comes back at the hint reached, and
  // the continue control, if it had come, a moment later.
  void StartAfterCrash() {
    ASSERT_TRUE(backend->StepUntil([&] { return Active(); }, 400));
    backend->Step();
    EXPECT_TRUE(Hints().CardShown());
    EXPECT_EQ(ShownHint(), "Hint" + std::to_string(Hints().CurrentHint()));
    if (continueAtCrash) {
      EXPECT_FALSE(ContinueShown()) << "the continue control comes with the card";
    }
  }
  // After StartAfterCrash, the continue control that had come is back a moment into the flight.
  void ContinueComesBack() {
    const double until = engine::Time::GameTime() + Hints().continueDelay + 0.1;
    ASSERT_TRUE(backend->StepUntil([&] { return engine::Time::GameTime() >= until; }, 400));
    EXPECT_TRUE(ContinueShown()) << "a crash keeps the continue control that had come";
  }
  // Lets go until the figure stands on the street.
  void Land() {
    backend->SetPointerHeld(false);
    const TutorialHints& hints = Hints();
    ASSERT_NE(hints.figure, nullptr);
    ASSERT_TRUE(backend->StepUntil(
        [&] { return hints.figure->GetTransform().Position().y <= hints.groundTop + hints.groundClearance || !Active(); },
        600));
    ASSERT_TRUE(Active()) << "crashed instead of landing on the street";
  }
  bool continueAtCrash = false;
};

// The hints' card stands beside the figure, never over it: from its start high up through the
// countdown and a climb to the ceiling, the figure's frame and the card do not meet on the screen.
TEST_F(TutorialTest, TheHintsStandBesideTheFigureNotOverIt) {
  for (const char* scene : {"Tutorial", "Tutorial2"}) {
    SCOPED_TRACE(scene);
    Enter(scene);
    engine::Object* ombrel = engine::Find::ByName("Ombrel");
    engine::Object* card = engine::Find::ByName("TutorialHints");
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(ombrel, nullptr);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(camera, nullptr);
    const engine::Rect hints = card->GetComponent<engine::RectTransform>()->ScreenRect();
    int looked = 0;
    const auto figureClear = [&] {
      // The figure's frame (1.1 units) on the 1280x720 canvas, y down.
      const engine::Rect view = camera->ViewRect();
      const engine::Vec3 at = ombrel->GetTransform().Position();
      const float sx = 1280 / view.Size().x;
      const float sy = 720 / view.Size().y;
      const engine::Rect figure{{(at.x - 0.55f - view.min.x) * sx, (view.max.y - at.y - 0.55f) * sy},
                                {(at.x + 0.55f - view.min.x) * sx, (view.max.y - at.y + 0.55f) * sy}};
      ++looked;
      const bool apart = figure.max.x <= hints.min.x || figure.min.x >= hints.max.x || figure.max.y <= hints.min.y ||
                         figure.min.y >= hints.max.y;
      EXPECT_TRUE(apart) << "frame " << looked << ": the figure at " << figure.min.x << "," << figure.min.y << " under the card from "
                         << hints.min.x << "," << hints.min.y;
      return !apart;
    };
    figureClear();
    backend->StepUntil([&] { return figureClear() || Active(); }, 400);
    backend->SetPointerHeld(true);
    backend->StepUntil(figureClear, 240);
    backend->SetPointerHeld(false);
    EXPECT_GT(looked, 100);
  }
}

TEST_F(TutorialTest, AFirstFlightThatOnlyReadsTheHintLivesThroughItsFirstSeconds) {
  // Someone reading the first hint does not touch the control through the countdown nor for a
  // while after it; the tutorial must not end that flight on a roof before they try.
  for (const char* scene : {"Tutorial", "Tutorial2"}) {
    SCOPED_TRACE(scene);
    Enter(scene);
    ASSERT_TRUE(backend->StepUntil([&] { return Active(); }, 400));
    const double until = engine::Time::GameTime() + 3.5;
    ASSERT_TRUE(backend->StepUntil([&] { return engine::Time::GameTime() >= until || !Active(); }, 2000));
    EXPECT_TRUE(Active()) << "the figure crashed with no input in the first seconds of play";
    // Holding then lifts it clear of the first roofs.
    Fly(3.0f);
  }
}

TEST_F(TutorialTest, TheHintOnRisingWaitsForTheFirstHold) {
  Enter("Tutorial");
  ASSERT_TRUE(backend->StepUntil([&] { return Active(); }, 400));
  const double until = engine::Time::GameTime() + 4.5;
  ASSERT_TRUE(backend->StepUntil([&] { return engine::Time::GameTime() >= until || !Active(); }, 2000));
  ASSERT_TRUE(Active());
  EXPECT_EQ(Hints().CurrentHint(), 0) << "moved on to letting go before the player ever held";
  // Too late to clear the first wall now; the next attempt opens on the same hint.
  Crash("Tutorial");
  EXPECT_EQ(Hints().CurrentHint(), 0);
  StartAfterCrash();
  Fly(3.5f);
  EXPECT_EQ(Hints().CurrentHint(), 0);
  Fly(0.7f);
  EXPECT_EQ(Hints().CurrentHint(), 1) << "four seconds from the first hold";
  // The other tutorial's first hint is no lesson on the control: its time runs from the start.
  Enter("Tutorial2");
  ASSERT_TRUE(backend->StepUntil([&] { return Active(); }, 400));
  const double later = engine::Time::GameTime() + 4.2;
  ASSERT_TRUE(backend->StepUntil([&] { return engine::Time::GameTime() >= later || !Active(); }, 2000));
  EXPECT_EQ(Hints().CurrentHint(), 1);
}

TEST_F(TutorialTest, TheRowOfBuildingsHoldsStillInViewBehindTheOpenStreet) {
  // The opening street puts the first buildings further ahead than in a level; no building the
  // player can see may then be taken back by its pool and jump away.
  for (const char* scene : {"Tutorial", "Tutorial2"}) {
    SCOPED_TRACE(scene);
    Enter(scene);
    ASSERT_TRUE(backend->StepUntil([&] { return Active(); }, 400));
    backend->SetPointerHeld(true);
    std::map<const BuildingSettings*, float> seenAt;  // where each building stood in view
    const double until = engine::Time::GameTime() + 30;
    int jumps = 0;
    while (engine::Time::GameTime() < until && Active()) {
      backend->Step();
      const engine::Rect view = engine::Camera::Main()->ViewRect();
      for (const BuildingSettings* b : engine::Find::ObjectsOfType<BuildingSettings>()) {
        const engine::Vec3 at = b->GetTransform().Position();
        auto seen = seenAt.find(b);
        if (seen != seenAt.end() && seen->second != at.x) {
          ++jumps;
          ADD_FAILURE() << "a building seen at x " << seen->second << " moved to " << at.x << " at view "
                        << view.min.x << ".." << view.max.x;
        }
        const bool inView = at.x + b->width >= view.min.x && at.x <= view.max.x;
        if (inView && b->GetObject().ActiveInHierarchy()) {
          seenAt[b] = at.x;
        } else {
          seenAt.erase(b);
        }
      }
      if (jumps > 3) break;
    }
    EXPECT_TRUE(Active()) << "the figure held under the ceiling crashed";
  }
}

TEST_F(TutorialTest, NeitherTheHintsNorTheContinueControlCoverTheFigure) {
  Enter("Tutorial");
  Hints().ShowHint(Hints().HintCount() - 1);  // the continue control too
  ASSERT_TRUE(ContinueShown());
  // Besides the card, the continue control that comes with the last hint; and besides the
  // countdown and the climb, the figure lying on the street after a fall with no input.
  const auto figureRect = [] {
    const engine::Vec3 at = engine::Find::WithTag(GameTags::Player)->GetTransform().Position();
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Vec2 a = camera->WorldToScreen({at.x - 0.55f, at.y + 0.55f, 0});
    const engine::Vec2 b = camera->WorldToScreen({at.x + 0.55f, at.y - 0.55f, 0});
    return engine::Rect{a, b};
  };
  const auto covered = [&](const char* moment) {
    const engine::Rect figure = figureRect();
    for (const char* name : {"TutorialHints", "ContinueButton"}) {
      const engine::Rect box = engine::Find::ByName(name)->GetComponent<engine::RectTransform>()->ScreenRect();
      EXPECT_FALSE(box.Overlaps(figure)) << name << " covers the figure " << moment << " (figure at "
                                         << figure.min.x << "," << figure.min.y << "-" << figure.max.x << ","
                                         << figure.max.y << ")";
    }
  };
  // Nor the roofs the hints warn of: every building in view shows its top below the card.
  const auto roofsClear = [&](const char* moment) {
    const engine::Camera* camera = engine::Camera::Main();
    int inView = 0;
    for (engine::Object* building : engine::Find::AllWithTag(GameTags::Building)) {
      const auto* collider = building->GetComponent<engine::Collider2D>();
      if (collider == nullptr) continue;
      const engine::Rect bounds = collider->Bounds();
      const engine::Vec2 roofLeft = camera->WorldToScreen({bounds.min.x, bounds.max.y, 0});
      const engine::Vec2 roofRight = camera->WorldToScreen({bounds.max.x, bounds.max.y, 0});
      if (roofRight.x < 0 || roofLeft.x > 1280) continue;
      ++inView;
      const engine::Rect roof{{roofLeft.x, roofLeft.y - 1}, {roofRight.x, roofRight.y + 40}};
      for (const char* name : {"TutorialHints", "ContinueButton"}) {
        const engine::Rect box = engine::Find::ByName(name)->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_FALSE(box.Overlaps(roof)) << name << " covers a roof " << moment << " at y " << roofLeft.y;
      }
    }
    return inView;
  };
  covered("during the countdown");
  ASSERT_TRUE(backend->StepUntil([&] { return Active(); }, 400));
  const double landed = engine::Time::GameTime() + 2.8;
  ASSERT_TRUE(backend->StepUntil([&] { return engine::Time::GameTime() >= landed || !Active(); }, 2000));
  ASSERT_TRUE(Active());
  covered("lying on the street");
  Fly(2.5f);
  covered("under the ceiling");
  Fly(6.0f);
  EXPECT_GT(roofsClear("over the first buildings"), 0) << "no building came into view";
}

// The roofs' warning is on screen before the first roof comes into view, and the hints before it
// keep their order: for a player who holds at once, after a moment's reading, or late. One who
// never holds keeps the hint on rising, the control that clears that roof.
TEST_F(TutorialTest, TheRoofWarningComesBeforeTheFirstRoofIsInView) {
  struct Case {
    const char* who;
    float firstHold;     // seconds of play before the first hold; < 0: never
    int hintAtTheRoofs;  // the hint shown as the first roof comes into view; -1: the roofs' warning
  };
  const Case cases[] = {{"holds at once", 0.1f, -1}, {"reads a moment", 1.2f, -1}, {"holds late", 3.5f, -1},
                        {"never holds", -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    // Each a first visit: another scene between two visits starts the tutorial over.
    Load("TutorialTestElsewhere", [] {});
    backend->Step(2);
    Enter("Tutorial");
    int warning = -1;
    for (size_t i = 0; i < Hints().hintKeys.size(); ++i) {
      if (Hints().hintKeys[i] == "Tutorial_Buildings") warning = static_cast<int>(i);
    }
    ASSERT_GT(warning, 1) << "the roofs' warning follows the hints on rising and letting go";
    ASSERT_TRUE(backend->StepUntil([&] { return Active(); }, 400));
    const double start = engine::Time::GameTime();
    std::vector<int> shown = {Hints().CurrentHint()};
    bool roofInView = false;
    while (!roofInView && Active() && engine::Time::GameTime() - start < 30) {
      if (c.firstHold >= 0 && engine::Time::GameTime() - start >= c.firstHold) backend->SetPointerHeld(true);
      backend->Step();
      if (Hints().CurrentHint() != shown.back()) shown.push_back(Hints().CurrentHint());
      const engine::Rect view = engine::Camera::Main()->ViewRect();
      for (const BuildingSettings* b : engine::Find::ObjectsOfType<BuildingSettings>()) {
        roofInView = roofInView || b->GetTransform().Position().x <= view.max.x;
      }
    }
    backend->SetPointerHeld(false);
    ASSERT_TRUE(roofInView) << "no roof came into view";
    if (c.hintAtTheRoofs < 0) {
      EXPECT_EQ(shown, (std::vector<int>{0, 1, warning})) << "the hints up to the first roof, in order";
    } else {
      EXPECT_EQ(shown, (std::vector<int>{c.hintAtTheRoofs}));
    }
  }
}

TEST_F(TutorialTest, ACrashReloadsTheTutorialAtTheHintReached) {
  // In the tutorial whose first wall stands close, so a figure let go crashes within a hint.
  Enter("Tutorial2");
  EXPECT_EQ(ShownHint(), "Hint0");
  EXPECT_FALSE(ContinueShown());
  Fly(4.2f);
  EXPECT_EQ(Hints().CurrentHint(), 1);
  Crash("Tutorial2");
  EXPECT_EQ(Hints().CurrentHint(), 1) << "a crash keeps the hint the player had reached";
  // The hint comes back with the flight and its time runs again from the start of play.
  StartAfterCrash();
  EXPECT_EQ(ShownHint(), "Hint1");
  Fly(3.5f);
  EXPECT_EQ(Hints().CurrentHint(), 1);
  Fly(1.0f);
  EXPECT_EQ(Hints().CurrentHint(), 2);
  Crash("Tutorial2");
  StartAfterCrash();
  EXPECT_EQ(ShownHint(), "Hint2");
}

// The crash's caption stands near the top of the screen, where the card is: the card goes at the
// crash, so the two never cross, and comes back with the reloaded tutorial.
TEST_F(TutorialTest, TheCardMakesWayForTheCrashCaption) {
  Enter("Tutorial2");
  Fly(1.0f);
  ASSERT_NE(engine::Find::ByName("TutorialHints"), nullptr);
  const int before = SceneLoads("Tutorial2");
  backend->SetPointerHeld(false);
  ASSERT_TRUE(backend->StepUntil([&] { return !Active(); }, 900)) << "no crash";
  backend->Step();
  EXPECT_NE(engine::Find::ByName("CrashCaption"), nullptr) << "the caption names what hit the figure";
  EXPECT_EQ(engine::Find::ByName("TutorialHints"), nullptr) << "the card stays over the caption";
  ASSERT_TRUE(backend->StepUntil([&] { return SceneLoads("Tutorial2") > before; }, 900)) << "no reload";
  backend->Step();
  EXPECT_NE(engine::Find::ByName("TutorialHints"), nullptr) << "the reloaded tutorial has no card";
}

TEST_F(TutorialTest, TheContinueControlComesAfterSixSecondsInTheAirAndACrashKeepsIt) {
  Enter("Tutorial");
  Fly(5.5f);
  EXPECT_FALSE(ContinueShown());
  Fly(0.7f);
  EXPECT_TRUE(ContinueShown()) << "six seconds in one flight";
  EXPECT_LT(Hints().CurrentHint(), Hints().HintCount() - 1) << "before the last hint";
  Crash("Tutorial");
  ASSERT_TRUE(continueAtCrash);
  StartAfterCrash();
  ContinueComesBack();
}

// Resting on the street is no flight, and a landing ends one: however long the figure runs
// along the street between flights shorter than six seconds, the continue control does not come.
TEST_F(TutorialTest, RunningAlongTheStreetDoesNotEarnTheContinueControl) {
  Enter("Tutorial");
  Fly(0.3f);  // a first hold, so the hints know the control was found
  Land();
  const double until = engine::Time::GameTime() + 2.0;
  ASSERT_TRUE(backend->StepUntil([&] { return engine::Time::GameTime() >= until || !Active(); }, 2000));
  Fly(3.0f);
  Land();
  Fly(2.0f);
  EXPECT_FALSE(ContinueShown()) << "more than six seconds of play, in short flights and on the street";
}

TEST_F(TutorialTest, TheContinueControlComesWithTheLastHintAndComesBackAfterTheCountdown) {
  Enter("Tutorial2");
  EXPECT_FALSE(ContinueShown());
  Hints().ShowHint(Hints().HintCount() - 1);
  EXPECT_TRUE(ContinueShown());
  Crash("Tutorial2");
  EXPECT_EQ(Hints().CurrentHint(), Hints().HintCount() - 1);
  ASSERT_TRUE(continueAtCrash);
  StartAfterCrash();
  ContinueComesBack();
}

TEST_F(TutorialTest, AnotherSceneBetweenTwoVisitsStartsTheTutorialOver) {
  Enter("Tutorial");
  Hints().ShowHint(3);
  Load("TutorialTestElsewhere", [] {});
  backend->Step(2);
  Enter("Tutorial");
  EXPECT_EQ(Hints().CurrentHint(), 0);
  EXPECT_FALSE(ContinueShown());
  // Nor does one tutorial's progress carry into the other.
  Hints().ShowHint(2);
  Enter("Tutorial2");
  EXPECT_EQ(Hints().CurrentHint(), 0);
}

TEST_F(TutorialTest, TheHintsNameTheControlInUseInBothLanguages) {
  struct Case {
    InputDevice device;
    const char* language;
    const char* rise;
  };
  const Case cases[] = {
      {InputDevice::Mouse, "English", "Hold the mouse button down to rise."},
      {InputDevice::Keyboard, "English", "Hold the space bar down to rise."},
      {InputDevice::Touch, "English", "Hold a finger on the screen to rise."},
      {InputDevice::Controller, "English", "Hold A, B, X or Y on the controller to rise."},
      {InputDevice::Mouse, "Spanish", "Mantén pulsado el botón del ratón para subir."},
      {InputDevice::Keyboard, "Spanish", "Mantén pulsada la barra espaciadora para subir."},
      {InputDevice::Touch, "Spanish", "Mantén un dedo en la pantalla para subir."},
      {InputDevice::Controller, "Spanish", "Mantén pulsado A, B, X o Y en el mando para subir."},
  };
  Enter("Tutorial");
  auto* rise = engine::Find::ByName("Hint0")->GetComponent<engine::UiText>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + TutorialHints::ControlName(c.device));
    engine::Localization::SetCurrentLanguage(c.language);
    // The player changes hands during the tutorial: the hint follows on the next frame.
    engine::Input::SetLastDevice(c.device);
    backend->Step();
    EXPECT_EQ(rise->Text(), c.rise);
    // Every hint that names a control has its words for each control in each language.
    for (const std::string& key : Hints().hintKeys) {
      const std::string shown = TutorialHints::KeyFor(key, c.device);
      EXPECT_TRUE(engine::Localization::Has(shown)) << shown;
    }
  }
  EXPECT_EQ(TutorialHints::KeyFor("Tutorial_Fall", InputDevice::Touch), "Tutorial_Fall_Touch");
  EXPECT_EQ(TutorialHints::KeyFor("Tutorial_Buildings", InputDevice::Touch), "Tutorial_Buildings")
      << "a hint that names no control has one text";
}

}  // namespace
