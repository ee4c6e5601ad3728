// The line under a first chapter's countdown that tells a first-time player to hold.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/object.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/crash_feedback.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/start_line.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/app/game_run_fixture.hpp"

namespace {

TEST(StartLineRule, OnlyTheFirstChapterShowsItAndACrashsAdviceTakesItsPlace) {
  const struct {
    int chapter;
    bool afterCrash;
    bool wanted;
  } cases[] = {
      {0, false, true}, {0, true, false}, {1, false, false}, {4, false, false}, {2, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartLine::Wanted(c.chapter, c.afterCrash), c.wanted) << c.chapter << " " << c.afterCrash;
  }
}

class StartLineTest : public LevelRunFixture {
 protected:
  static bool Shown(const char* name) { return engine::Find::ByName(name) != nullptr; }
  static int Deaths() { return Count("death"); }
};

TEST_F(StartLineTest, StandsUnderParissCountdownUntilTheFlightStarts) {
  ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
  backend->Step(2);
  ASSERT_TRUE(Shown("StartLine"));
  const engine::Object* text = engine::Find::ByName("StartLineText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<engine::UiText>()->Key(), StartLine::kKey);
  EXPECT_FALSE(Shown("CrashAdvice"));

  // The pause panel covers the count; the line goes with it and comes back on resume.
  engine::Time::SetTimeScale(0);
  backend->Step();
  EXPECT_FALSE(Shown("StartLine"));
  engine::Time::SetTimeScale(1.3f);
  backend->Step();
  EXPECT_TRUE(Shown("StartLine"));

  ASSERT_TRUE(backend->StepUntil([] { return GameManager::Instance()->IsGameActive(); }, 300));
  backend->Step();
  EXPECT_FALSE(Shown("StartLine")) << "the line goes when the flight starts";

  // Nobody holds: the figure falls onto the first roofs. The level is no longer active then, but
  // the count is over: the line stays away from the crash's caption and the fade.
  ASSERT_TRUE(backend->StepUntil([] { return Deaths() > 0; }, 600));
  for (int i = 0; i < 20; ++i) {
    backend->Step();
    EXPECT_FALSE(Shown("StartLine")) << "frame " << i << " after the crash";
  }
}

TEST_F(StartLineTest, AfterACrashTheCrashsAdviceStandsThereInstead) {
  ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
  // Nobody holds: the figure falls onto the first roofs.
  ASSERT_TRUE(backend->StepUntil([] { return Deaths() > 0; }, 600));
  engine::Ref<CrashFeedback> first(CrashFeedback::Instance());
  ASSERT_TRUE(backend->StepUntil([&] { return !first.Exists() && CrashFeedback::Instance() != nullptr; }, 300));
  backend->Step(2);
  EXPECT_TRUE(Shown("CrashAdvice"));
  EXPECT_FALSE(Shown("StartLine"));
}

TEST_F(StartLineTest, LaterChaptersCountDownWithoutIt) {
  ASSERT_TRUE(world->LoadSceneNow("LevelLondon"));
  backend->Step(2);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_FALSE(GameManager::Instance()->IsGameActive());
  EXPECT_FALSE(Shown("StartLine"));
}

}  // namespace
