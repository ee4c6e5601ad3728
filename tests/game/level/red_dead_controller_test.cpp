/*
 * Drives a pursuing figure through a built level and checks when it shows up, how it chases, when
 * it gives up and how its scream cycle runs. A test builds a level, brings the figure in either
 * directly or through slowed time or the letter generator, then steps the backend and reads the
 * controller's state. SetActive(true) must come first where the chase has to move, since the
 * figure holds still until the level runs. The slowed-time count and the vanishing check are
 * exercised without it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "tests/game/level/level_pieces_fixture.hpp"

using engine::Object;
using engine::Vec3;

namespace {

class RedDeadTest : public LevelPiecesFixture {
 protected:
  // The figure is a separate object held by the controller. Its active flag says whether it is
  // shown, while distances are read from the controller's own transform.
  Object& Figure() { return *redDead->redDead; }
  float ChaserX() { return redDead->GetTransform().Position().x; }
  float PlayerX() { return player->GetTransform().Position().x; }

  // Needs an existing controller, so the scream tests hand it to BuildLevel as a callback.
  void GiveScreams() {
    redDead->screamFxSound1 = TestSound("t_scream1");
    redDead->screamFxSound2 = TestSound("t_scream2");
  }

  // Slowed-down time as the player's flag shows it, frame by frame.
  void Slowed(double seconds) {
    // Clearing the flag runs no frame, so the controller first sees the normal speed on the next
    // step.
    player->isSpeedReduced = true;
    StepSeconds(seconds);
    player->isSpeedReduced = false;
  }
};

TEST_F(RedDeadTest, AppearsTwoUnitsBehindThePlayerAtHeightOne) {
  BuildLevel();
  // The height of -3 shows that the expected height of 1 is not taken from the player; the
  // expected x is 12.5 - 2 = 10.5.
  PutPlayerAt({12.5f, -3, 0});
  redDead->redDeadFxSound = TestSound("t_presence", 30);
  redDead->redDeadAppearSound = TestSound("t_appear");
  ASSERT_FALSE(redDead->IsRedDeadActive());
  ASSERT_FALSE(Figure().ActiveSelf());

  redDead->ActiveRedDead();
  EXPECT_TRUE(redDead->IsRedDeadActive());
  EXPECT_TRUE(Figure().ActiveSelf());
  EXPECT_EQ(redDead->GetTransform().Position(), Vec3(10.5f, 1, 0));
  EXPECT_TRUE(IsPlaying(redDead->redDeadFxSound));
  EXPECT_TRUE(IsPlaying(redDead->redDeadAppearSound));
  // The assertion also guarantees that the event list is not empty before back() reads it.
  ASSERT_EQ(CountEvents("red_death"), 1);
  EXPECT_EQ(engine::Trace::Events().back()["active"], true);
  // The player looks back.
  backend->Step(1);
  EXPECT_TRUE(player->ombrelAnimator->IsInState("Lookback"));
}

TEST_F(RedDeadTest, HoldsStillWhileTheLevelIsNotRunning) {
  BuildLevel();
  redDead->ActiveRedDead();
  // SetActive(true) is left out on purpose here, so one second of frames must not move the chaser.
  const float x = ChaserX();
  StepSeconds(1);
  EXPECT_FLOAT_EQ(ChaserX(), x);
  EXPECT_TRUE(redDead->IsRedDeadActive());
}

TEST_F(RedDeadTest, KeepsItsDistanceAtNormalSpeedAndCatchesASlowedPlayer) {
  BuildLevel();
  SetActive(true);
  redDead->ActiveRedDead();
  StepSeconds(3);
  // Flying at its own pace, the player stays out of reach.
  EXPECT_TRUE(player->GetObject().ActiveSelf());
  EXPECT_TRUE(game->IsGameActive());
  EXPECT_NEAR(PlayerX() - ChaserX(), 2, 0.1f);
  EXPECT_FLOAT_EQ(redDead->redDeadHorizontalSpeed, 4);

  // Slowed by 15 %, the player is caught within a couple of seconds.
  player->playerSpeed = 3.4f;
  // The chaser gains 4 - 3.4 = 0.6 units per second, so 2.5 seconds take 1.5 off a gap of about 2.
  // The catch therefore has to happen while the two positions are still about half a unit apart.
  StepSeconds(2.5);
  EXPECT_FALSE(player->GetObject().ActiveSelf());
  EXPECT_FALSE(game->IsGameActive());
  bool killedByRedDeath = false;
  for (const auto& e : engine::Trace::Events()) {
    // The default in value() lets events without that key pass by, and the cause is searched for
    // anywhere in the event's text.
    if (e.value("event", "") == "death" && e.dump().find("RedDead") != std::string::npos) killedByRedDeath = true;
  }
  EXPECT_TRUE(killedByRedDeath);
}

TEST_F(RedDeadTest, ComesAfterMoreThanOneAndAHalfSecondsSlowedInTotal) {
  BuildLevel();
  Slowed(0.9);
  StepSeconds(1);  // out of the zone: the count is kept
  Slowed(0.55);
  EXPECT_FALSE(redDead->IsRedDeadActive());
  // 0.9 + 0.55 = 1.45 stays under the 1.5 limit, and the tolerance is a little over one frame. The
  // next 0.1 makes 1.55, which brings the figure and sets the count back to zero.
  EXPECT_NEAR(redDead->timerRedDeadAppearing, 1.45f, 0.02f);
  Slowed(0.1);
  EXPECT_TRUE(redDead->IsRedDeadActive());
  EXPECT_FLOAT_EQ(redDead->timerRedDeadAppearing, 0);
}

TEST_F(RedDeadTest, InkResetsTheSlowedDownCount) {
  BuildLevel();
  Slowed(1.0);
  player->isSpeedIncreased = true;
  // The flag must be up during a whole step for the controller to notice it. Without the reset the
  // second slowed second would reach 2.0 and trigger; with it, 1.0 does not and 1.6 does.
  backend->Step(1);
  player->isSpeedIncreased = false;
  EXPECT_FLOAT_EQ(redDead->timerRedDeadAppearing, 0);
  Slowed(1.0);
  EXPECT_FALSE(redDead->IsRedDeadActive());
  Slowed(0.6);
  EXPECT_TRUE(redDead->IsRedDeadActive());
}

TEST_F(RedDeadTest, VanishesBeyondThreePointSixFiveUnitsEitherWay) {
  const struct {
    float offset;
    bool stays;
  } cases[] = {{3.6f, true}, {3.7f, false}, {-3.6f, true}, {-3.7f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    BuildLevel();
    redDead->redDeadFxSound = TestSound("t_presence", 30);
    redDead->ActiveRedDead();
    // A count other than zero lets the check below prove that vanishing clears it.
    redDead->timerRedDeadAppearing = 0.7f;
    // The offset is taken from the chaser, not the player, because the figure starts two units
    // behind. The negative cases put the player on its other side.
    PutPlayerAt({ChaserX() + c.offset, 0, 0});
    backend->Step(1);
    EXPECT_EQ(redDead->IsRedDeadActive(), c.stays);
    EXPECT_EQ(Figure().ActiveSelf(), c.stays);
    EXPECT_EQ(IsPlaying(redDead->redDeadFxSound), c.stays);
    if (!c.stays) {
      EXPECT_FLOAT_EQ(redDead->timerRedDeadAppearing, 0);
      EXPECT_EQ(engine::Trace::Events().back()["active"], false);
    }
  }
}

TEST_F(RedDeadTest, AFasterPlayerLeavesItBehindAndItVanishesJustPastTheLimit) {
  BuildLevel();
  SetActive(true);
  redDead->ActiveRedDead();
  player->playerSpeed = 4.6f;
  float lastDistance = 0;
  ASSERT_TRUE(backend->StepUntil(
      [&] {
        if (!redDead->IsRedDeadActive()) return true;
        // Sampled only while the figure is active, so it ends as the last distance before
        // vanishing. The gap grows by about 0.01 per frame, well inside the 0.05 allowed below.
        lastDistance = PlayerX() - ChaserX();
        return false;
      },
      600));
  EXPECT_LE(lastDistance, RedDeadController::distanceToVanish);
  EXPECT_GT(lastDistance, RedDeadController::distanceToVanish - 0.05f);
  // 1.65 units gained at 0.6 units per second.
  EXPECT_NEAR(world->GameTime(), 1.0 / 60 + 2.75, 0.1);
}

TEST_F(RedDeadTest, TheFirstScreamComesTwoToFourSecondsAfterAppearingAndLastsOnePointFour) {
  // Both start outside the expected interval, so the first sample replaces them.
  double earliest = 10;
  double latest = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    BuildLevel("LEVEL", seed, [this] { GiveScreams(); });
    SetActive(true);
    const double appeared = world->GameTime();
    redDead->ActiveRedDead();
    ASSERT_TRUE(backend->StepUntil([&] { return redDead->redDeadScream->ActiveSelf(); }, 300));
    const double scream = world->GameTime() - appeared;
    EXPECT_GE(scream, 2.0);
    // The scream is seen only at a frame's end, hence one extra frame on the upper bound and a
    // little for rounding.
    EXPECT_LE(scream, 4.0 + 1.0 / 60 + 1e-6);
    earliest = std::min(earliest, scream);
    latest = std::max(latest, scream);
    EXPECT_FALSE(redDead->redDeadIddle->ActiveSelf());
    EXPECT_TRUE(IsPlaying(redDead->screamFxSound1) || IsPlaying(redDead->screamFxSound2));

    const double began = world->GameTime();
    ASSERT_TRUE(backend->StepUntil([&] { return !redDead->redDeadScream->ActiveSelf(); }, 300));
    EXPECT_NEAR(world->GameTime() - began, RedDeadController::redDeadScreamAnimationLengh, 1.5 / 60);
    EXPECT_TRUE(redDead->redDeadIddle->ActiveSelf());
  }
  // The draws spread over the interval.
  EXPECT_LT(earliest, 2.5);
  EXPECT_GT(latest, 3.5);
}

TEST_F(RedDeadTest, AfterVanishingTheScreamCycleGoesOnSilently) {
  BuildLevel("LEVEL", 11, [this] { GiveScreams(); });
  SetActive(true);
  redDead->ActiveRedDead();
  // Ten units is well past the vanishing distance, so a single step removes the figure before any
  // scream is due.
  PutPlayerAt({ChaserX() + 10, 0, 0});
  backend->Step(1);
  ASSERT_FALSE(redDead->IsRedDeadActive());
  ASSERT_TRUE(backend->StepUntil([&] { return redDead->redDeadScream->ActiveSelf(); }, 300));
  EXPECT_FALSE(IsPlaying(redDead->screamFxSound1) || IsPlaying(redDead->screamFxSound2));
}

TEST_F(RedDeadTest, TheLettersGeneratorCallsItWhenTheTenthOfFifteenLettersIsPlaced) {
  BuildLevel("LEVEL");
  // The loop stops at nine letters, so the single call after it places the tenth and must be the
  // one that triggers.
  ASSERT_EQ(generator->totalLevelLetters, 15);
  ASSERT_EQ(generator->letterCountToSpawnRedDead, 10);
  while (generator->letterCounter < 9) generator->SpawnNextLetter();
  EXPECT_FALSE(redDead->IsRedDeadActive());
  generator->SpawnNextLetter();
  EXPECT_TRUE(redDead->IsRedDeadActive());
}

// Uses the base fixture because the scene holds just the controller, whose address is caught
// inside the load callback.
TEST_F(LevelPiecesFixture, WithoutAPlayerTheRedDeathStaysAway) {
  engine::Random::Seed(3);
  RedDeadController* controller = nullptr;
  Load("Test.NoPlayer", [&] { controller = &BuildRedDead(); });
  backend->Step(1);
  controller->ActiveRedDead();
  backend->Step(2);
  EXPECT_FALSE(controller->IsRedDeadActive());
  EXPECT_FALSE(controller->redDead->ActiveSelf());
}

}  // namespace
