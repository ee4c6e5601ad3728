// What a player is shown when a flight ends in a crash, in the game's own level scenes.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/object.hpp"
#include "engine/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/crash_feedback.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/building_trap_settings.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/app/game_run_fixture.hpp"

namespace {

class CrashFeedbackTest : public GameRunFixture {
 protected:
  void SetUp() override {
    GameRunFixture::SetUp();
    engine::Random::Seed(5);
    ResetSaveSingletons();
    world = std::make_unique<engine::Engine>();
    PrepareSavesAtStartup();
    engine::Time::SetTimeScale(1.3f);
    backend = std::make_unique<engine::HeadlessBackend>(*world);
  }
  void TearDown() override {
    backend.reset();
    world.reset();
    GameRunFixture::TearDown();
  }

  static int Count(const char* name) {
    int n = 0;
    for (const auto& e : engine::Trace::Events()) n += e["event"] == name ? 1 : 0;
    return n;
  }
  static CrashFeedback& Feedback() { return *CrashFeedback::Instance(); }
  static bool Shown(const char* name) { return engine::Find::ByName(name) != nullptr; }
  static engine::Vec3 CameraAt() { return engine::Camera::Main()->GetObject().GetTransform().Position(); }
  // Flies nothing: the figure falls onto the first roofs, which every level scene has under it.
  void StepUntilCrash() { ASSERT_TRUE(backend->StepUntil([] { return Count("death") > 0; }, 600)); }

  std::unique_ptr<engine::Engine> world;
  std::unique_ptr<engine::HeadlessBackend> backend;
};

TEST_F(CrashFeedbackTest, ACrashFlashesShakesMarksWhatWasHitAndNamesIt) {
  ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
  backend->Step(2);
  EXPECT_FALSE(Shown("CrashCaption"));
  EXPECT_FALSE(Shown("CrashAdvice")) << "a first attempt has nothing to advise";
  EXPECT_FALSE(Shown("CrashImpact"));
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
  EXPECT_EQ(settled.y, 0.0f) << "the view comes back to rest";
  EXPECT_NEAR(settled.x, rest.x, crash.shakeAmplitude);
  backend->Step(3);
  EXPECT_EQ(CameraAt(), settled);
  EXPECT_EQ(crash.flash->GetColor().a, 0.0f);
  EXPECT_TRUE(Shown("CrashCaption")) << "the caption stays over the fade to black";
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
