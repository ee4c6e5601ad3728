// What a player is shown when a flight ends in a crash, in the game's own level scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/crash_feedback.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/building_trap_settings.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/app/game_run_fixture.hpp"

namespace {

class CrashFeedbackTest : public LevelRunFixture {
 protected:
  static CrashFeedback& Feedback() { return *CrashFeedback::Instance(); }
  static bool Shown(const char* name) { return engine::Find::ByName(name) != nullptr; }
  static engine::Vec3 CameraAt() { return engine::Camera::Main()->GetObject().GetTransform().Position(); }
  // Flies nothing: the figure falls onto the first roofs, which every level scene has under it.
  void StepUntilCrash() { ASSERT_TRUE(backend->StepUntil([] { return Count("death") > 0; }, 600)); }
};

TEST_F(CrashFeedbackTest, ACrashFlashesShakesMarksWhatWasHitAndNamesIt) {
  ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
  backend->Step(2);
  EXPECT_FALSE(Shown("CrashCaption"));
  EXPECT_FALSE(Shown("CrashAdvice")) << "a first attempt has nothing to advise";
  EXPECT_FALSE(Shown("CrashImpact"));
  const float levelViewY = CameraAt().y;
  StepUntilCrash();

  CrashFeedback& crash = Feedback();
  ASSERT_TRUE(crash.HasCrashed());
  const CrashFeedback::Cause cause = crash.CurrentCause();
  EXPECT_TRUE(cause == CrashFeedback::Cause::Roof || cause == CrashFeedback::Cause::Spikes);
  // Already a little shaken: the crash came in this frame's physics.
  const engine::Vec3 rest = CameraAt();
  backend->Step();
  ASSERT_TRUE(Shown("CrashCaption"));
  EXPECT_EQ(crash.captionText->Key(), CrashFeedback::CaptionKey(cause));
  EXPECT_GT(crash.flash->GetColor().a, 0.3f) << "the screen flashes at the crash";

  // Where the figure met the roof, the star stands; the building blinks red.
  ASSERT_TRUE(Shown("CrashImpact"));
  const engine::Object* remains = engine::Find::ByName("OmbrelDeath");
  ASSERT_NE(remains, nullptr);
  // The caption keeps off the figure's height, so the player sees what the figure flew into.
  const engine::Rect band = crash.caption->GetComponent<engine::RectTransform>()->ScreenRect();
  const float figureY = engine::Camera::Main()->WorldToScreen(remains->GetTransform().Position()).y;
  EXPECT_TRUE(figureY + 50 < band.min.y || figureY - 50 > band.max.y)
      << "figure at " << figureY << ", caption from " << band.min.y << " to " << band.max.y;
  EXPECT_LT(engine::Distance(engine::Find::ByName("CrashImpact")->GetTransform().Position(),
                             remains->GetTransform().Position()),
            1.0f);
  bool buildingMarked = false;
  bool cameraMoved = false;
  const double crashedAt = world->GameTime();
  while (world->GameTime() - crashedAt < crash.shakeSeconds) {
    for (auto* sprite : engine::Find::ObjectsOfType<engine::SpriteRenderer>()) {
      const engine::Object& o = sprite->GetObject();
      const engine::Transform* parent = o.GetTransform().Parent();
      const bool ofABuilding = o.CompareTag(GameTags::Building) ||
                               (parent != nullptr && parent->GetObject().CompareTag(GameTags::Building));
      buildingMarked = buildingMarked || (ofABuilding && sprite->Tint() == crash.markColor);
    }
    cameraMoved = cameraMoved || engine::Distance(CameraAt(), rest) > 0.02f;
    backend->Step();
  }
  EXPECT_TRUE(buildingMarked);
  EXPECT_TRUE(cameraMoved) << "the view shakes";
  backend->Step(2);
  // The view of a level never moves up or down, and it stopped where the figure died.
  const engine::Vec3 settled = CameraAt();
  EXPECT_EQ(settled.y, levelViewY) << "the view comes back to rest";
  EXPECT_NEAR(settled.x, rest.x, crash.shakeAmplitude);
  backend->Step(3);
  EXPECT_EQ(CameraAt(), settled);
  EXPECT_EQ(crash.flash->GetColor().a, 0.0f);
  EXPECT_TRUE(Shown("CrashCaption")) << "the caption stays over the fade to black";
}

// A pause taken right after a crash, with the flash still bright, opens over it: nothing of the
// level is drawn over the open panel, its dim included.
TEST_F(CrashFeedbackTest, APauseJustAfterACrashOpensOverTheFlash) {
  ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
  StepUntilCrash();
  backend->Step();
  ASSERT_GT(Feedback().flash->GetColor().a, 0.3f);
  ASSERT_TRUE(Shown("Pause")) << "the pause control stays until the death has played";
  ASSERT_TRUE(engine::Find::ByName("Pause")->GetComponent<engine::UiButton>()->Click());
  backend->Step();
  const engine::Object* panel = engine::Find::ByName("PausePanel");
  ASSERT_NE(panel, nullptr);
  const auto ofThePanel = [panel](const engine::Component* source) {
    for (const engine::Transform* t = &source->GetObject().GetTransform(); t != nullptr; t = t->Parent()) {
      if (&t->GetObject() == panel) return true;
    }
    return false;
  };
  std::vector<engine::UiDrawItem> draws;
  engine::UiSystem::Of(*world).CollectDraws(draws);
  bool flashDrawn = false;
  bool panelBegun = false;
  for (const engine::UiDrawItem& d : draws) {
    if (d.source == nullptr) continue;
    if (ofThePanel(d.source)) {
      panelBegun = true;
    } else if (panelBegun) {
      ADD_FAILURE() << "'" << d.source->GetObject().Name() << "' is drawn over the open pause panel";
    } else {
      flashDrawn = flashDrawn || (d.source == Feedback().flash && d.color.a > 0.3f);
    }
  }
  EXPECT_TRUE(panelBegun);
  EXPECT_TRUE(flashDrawn) << "the flash stands frozen under the panel";
}

TEST_F(CrashFeedbackTest, TheNextAttemptAdvisesUnderItsCountdownUntilTheFlightStarts) {
  ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
  StepUntilCrash();
  const CrashFeedback::Cause cause = Feedback().CurrentCause();
  engine::Ref<CrashFeedback> first(&Feedback());
  ASSERT_TRUE(backend->StepUntil([&] { return !first.Exists() && CrashFeedback::Instance() != nullptr; }, 300));
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LevelParis");
  backend->Step(2);

  EXPECT_EQ(Feedback().PreviousCause(), cause);
  EXPECT_FALSE(Feedback().HasCrashed());
  ASSERT_TRUE(Shown("CrashAdvice"));
  EXPECT_EQ(Feedback().adviceText->Key(), CrashFeedback::AdviceKey(cause));
  EXPECT_FALSE(Shown("CrashCaption"));

  // A pause covers the countdown; the advice goes with it and comes back on resume.
  engine::Time::SetTimeScale(0);
  backend->Step();
  EXPECT_FALSE(Shown("CrashAdvice"));
  engine::Time::SetTimeScale(1.3f);
  backend->Step();
  EXPECT_TRUE(Shown("CrashAdvice"));

  ASSERT_TRUE(backend->StepUntil([] { return GameManager::Instance()->IsGameActive(); }, 300));
  backend->Step();
  EXPECT_FALSE(Shown("CrashAdvice")) << "the advice goes when the flight starts";
}

TEST_F(CrashFeedbackTest, LeavingTheLevelForgetsTheCrash) {
  ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
  StepUntilCrash();
  ASSERT_TRUE(world->LoadSceneNow("LevelsMenu"));
  backend->Step(2);
  ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
  backend->Step(2);
  EXPECT_EQ(Feedback().PreviousCause(), CrashFeedback::Cause::None);
  EXPECT_FALSE(Shown("CrashAdvice"));
}

// Canvas pixels, y down: the caption's band is 100 high and may stand at four heights.
TEST(CrashCaptionRow, TheCaptionTakesTheHeightThatHidesLeastOfTheFigureThenOfWhatItHit) {
  const std::vector<float> rows{78, 270, 450, 642};
  auto span = [](float top, float bottom) { return engine::Rect{{600, top}, {700, bottom}}; };
  struct Case {
    const char* what;
    engine::Rect figure;
    engine::Rect hit;
    float expected;
  };
  for (const Case& c : {
           // A roof at mid-height: the building runs down from under the figure.
           Case{"mid roof", span(180, 300), span(290, 720), 78},
           Case{"low roof", span(480, 600), span(590, 720), 78},
           // Under the top row a tall roof: the figure is above every free row, and the band
           // goes as far from it as it can over the building.
           Case{"tall roof", span(40, 140), span(130, 720), 642},
           // A mine in the middle of the sky: clear of both, the row farthest from the figure.
           Case{"mine", span(320, 440), span(360, 400), 78},
           Case{"mine up high", span(20, 130), span(60, 100), 642},
           // A thing that fills the height (the fog): only the figure decides.
           Case{"fog", span(200, 320), span(0, 720), 642},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CrashFeedback::CaptionRow(rows, 100, c.figure, c.hit), c.expected);
  }
  EXPECT_EQ(CrashFeedback::CaptionRow({270}, 100, span(200, 320), span(0, 720)), 270) << "one row is the only choice";
}

// A building 4 wide and 3 high standing at x 10: the figure met it from above (its roof) or
// came at its front (its wall), told by where the figure's centre was.
TEST_F(CrashFeedbackTest, ABuildingIsCaptionedByTheSideTheFigureMet) {
  ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
  engine::Object& building = engine::Object::Create("Building.Test");
  building.SetTag(GameTags::Building);
  building.GetTransform().SetPosition({10, 0, 0});
  building.AddComponent<engine::BoxCollider2D>(engine::Vec2(4, 3)).SetOffset(engine::Vec2(2, 1.5f));
  struct Case {
    const char* what;
    engine::Vec2 at;
    CrashFeedback::Cause cause;
  };
  for (const Case& c : {Case{"falling onto the roof", {12, 3.25f}, CrashFeedback::Cause::Roof},
                        Case{"clipping the roof's front corner", {9.8f, 3.1f}, CrashFeedback::Cause::Roof},
                        Case{"into the front, low", {9.7f, 0.8f}, CrashFeedback::Cause::Wall},
                        Case{"into the front, just under the roof", {9.7f, 2.9f}, CrashFeedback::Cause::Wall}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CrashFeedback::CauseOf(building, c.at), c.cause);
  }
  for (const char* language : {"English", "Spanish"}) {
    EXPECT_TRUE(engine::Localization::HasIn(language, CrashFeedback::CaptionKey(CrashFeedback::Cause::Wall))) << language;
    EXPECT_TRUE(engine::Localization::HasIn(language, CrashFeedback::AdviceKey(CrashFeedback::Cause::Wall))) << language;
  }
  // A trap on the roof is spikes however it was met; other things do not depend on the place.
  engine::Object& trap = engine::Object::Create("Trap.Test");
  trap.SetTag(GameTags::Building);
  trap.AddComponent<BuildingTrapSettings>();
  trap.AddComponent<engine::BoxCollider2D>(engine::Vec2(2, 0.3f));
  EXPECT_EQ(CrashFeedback::CauseOf(trap, {-1.2f, -0.5f}), CrashFeedback::Cause::Spikes);
}

TEST_F(CrashFeedbackTest, EveryDeadlyThingHasItsCaptionAndAdviceInBothLanguages) {
  ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
  struct Case {
    const char* tag;
    bool trap;
    CrashFeedback::Cause cause;
  };
  for (const Case& c : {Case{GameTags::Building, false, CrashFeedback::Cause::Roof},
                        Case{GameTags::Building, true, CrashFeedback::Cause::Spikes},
                        Case{GameTags::Mine, false, CrashFeedback::Cause::Mine},
                        Case{GameTags::RedDead, false, CrashFeedback::Cause::RedDeath},
                        Case{GameTags::BossTrap, false, CrashFeedback::Cause::BossTrap}}) {
    SCOPED_TRACE(c.tag);
    engine::Object& thing = engine::Object::Create(std::string("Thing.") + c.tag);
    thing.SetTag(c.tag);
    if (c.trap) thing.AddComponent<BuildingTrapSettings>();
    EXPECT_EQ(CrashFeedback::CauseOf(thing), c.cause);
    for (const char* language : {"English", "Spanish"}) {
      EXPECT_TRUE(engine::Localization::HasIn(language, CrashFeedback::CaptionKey(c.cause))) << language;
      EXPECT_TRUE(engine::Localization::HasIn(language, CrashFeedback::AdviceKey(c.cause))) << language;
    }
  }
}

}  // namespace
