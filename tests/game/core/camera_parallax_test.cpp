/*
 * Drives a built level through its countdown into play, then checks how the camera, the objects
 * parented to it and the parallax layers move. Each test loads the level first and steps until the
 * game is active, because nothing scrolls before that. From there the manager's active flag
 * decides whether things move, and clearing it must halt both camera and layers. Distances are
 * compared with game time or physics steps that really passed, not with the time asked for.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/prefabs/camera_prefabs.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/parallax_movement.hpp"
#include "tests/game/core/level_core_fixture.hpp"

namespace {

using namespace level_core_test;

class CameraParallaxTest : public LevelCoreTest {
 protected:
  // Call it only after LoadLevel: the component pointer is dereferenced unchecked.
  engine::RigidBody2D& CameraBody() { return *Camera().GetComponent<engine::RigidBody2D>(); }
};

TEST_F(CameraParallaxTest, MovesAtTheDefaultIncreasedAndReducedSpeeds) {
  LoadLevel();
  ASSERT_TRUE(StepUntilActive());
  auto* camera = Camera().GetComponent<CameraController>();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->defaultPlayerSpeed, 4.0f);
  struct Case {
    void (CameraController::*operation)();
    float speed;
  };
  // The order matters: reducing comes straight after increasing, so 3.4 shows that the speed is
  // worked out from the default of 4.0 (15 percent less) and not from the current 4.6, which would
  // give 3.91.
  for (const Case& c : {Case{&CameraController::IncreaseSpeedCamera, 4.6f}, Case{&CameraController::ReduceSpeedCamera, 3.4f},
                        Case{&CameraController::ResetSpeedCamera, 4.0f}}) {
    SCOPED_TRACE(c.speed);
    (camera->*c.operation)();
    Step(2);
    EXPECT_NEAR(CameraBody().Velocity().x, c.speed, 1e-4);
    EXPECT_EQ(CameraBody().Velocity().y, 0.0f);
    // And it covers that ground: one second of game time, one second's worth of distance.
    const float x = Camera().GetTransform().Position().x;
    // Physics steps are counted, since the number of steps asked for need not equal the number the
    // physics ran.
    const int before = static_cast<int>(world->PhysicsStepCount());
    Step(46);
    const float seconds = static_cast<float>(static_cast<int>(world->PhysicsStepCount()) - before) * engine::Engine::kFixedStep;
    EXPECT_NEAR(Camera().GetTransform().Position().x - x, c.speed * seconds, 0.01f);
  }
}

TEST_F(CameraParallaxTest, StandsBeforeTheCountdownEndsAndStopsInTheStepAfterPlayStops) {
  LoadLevel();
  const float startX = Camera().GetTransform().Position().x;
  ASSERT_TRUE(StepUntilActive());
  EXPECT_FLOAT_EQ(Camera().GetTransform().Position().x, startX);
  StepSeconds(0.5);
  // Half a second at 4.0 covers about 2 units; asking for 1.5 leaves room for the steps in which
  // the camera gets going.
  EXPECT_GT(Camera().GetTransform().Position().x, startX + 1.5f);
  // The player's death sets the flag directly; the camera notices in its next step.
  Manager().SetIsGameActive(false);
  // The index of the first step recorded after the flag is cleared. The assertion below makes sure
  // that entry exists before it is read.
  const size_t seen = Probe().steps.size();
  Step(3);
  ASSERT_GT(Probe().steps.size(), seen);
  EXPECT_EQ(Probe().steps[seen].cameraVelocity, (engine::Vec2{0, 0}));
  const float stoppedAt = Camera().GetTransform().Position().x;
  Step(30);
  EXPECT_FLOAT_EQ(Camera().GetTransform().Position().x, stoppedAt);
}

TEST_F(CameraParallaxTest, WithoutAPlayerTheCameraDisablesItselfAndNeverMoves) {
  LevelCoreOptions options;
  options.withPlayer = false;
  LoadLevel(options);
  const engine::Vec3 start = Camera().GetTransform().Position();
  // The game still becomes active without a player, so the camera's stillness cannot be put down
  // to a countdown that never ended.
  ASSERT_TRUE(StepUntilActive());
  StepSeconds(1);
  EXPECT_FALSE(Camera().GetComponent<CameraController>()->Enabled());
  EXPECT_EQ(Camera().GetTransform().Position(), start);
}

TEST_F(CameraParallaxTest, TheTrailersRideWithTheCameraAndTheCeilingIsHarmless) {
  LoadLevel();
  ASSERT_TRUE(StepUntilActive());
  engine::Input::SetPrimaryHeld(true);  // up into the ceiling and along it
  StepSeconds(3);
  EXPECT_TRUE(Player().GetObject().ActiveSelf());
  EXPECT_TRUE(Manager().IsGameActive());
  const float cameraX = Camera().GetTransform().Position().x;
  for (const char* name : {"Cleaner", "GameplayEffectOn", "GameplayEffectOff", "Ceiling"}) {
    engine::Object* trailer = engine::Find::ByName(name);
    ASSERT_NE(trailer, nullptr) << name;
    // Being children of the camera's transform is what makes them follow it.
    EXPECT_EQ(trailer->GetTransform().Parent(), &Camera().GetTransform()) << name;
  }
  EXPECT_EQ(engine::Find::ByName("Cleaner")->Tag(), "Cleaner");
  // The cleaner trails behind the point where effects switch off, and the point where they switch
  // on lies ahead of the camera's centre.
  EXPECT_LT(engine::Find::ByName("Cleaner")->GetTransform().Position().x, engine::Find::ByName("GameplayEffectOff")->GetTransform().Position().x);
  EXPECT_GT(engine::Find::ByName("GameplayEffectOn")->GetTransform().Position().x, cameraX);
  // Pinned under the ceiling, inside the view.
  const float top = Camera().GetTransform().Position().y + CameraRigSettings{}.orthographicSize;
  // The orthographic size is half the view's height, so the camera's y plus that size is the top
  // edge. The player must be within one unit below it.
  EXPECT_LT(PlayerBody().Position().y, top);
  EXPECT_GT(PlayerBody().Position().y, top - 1.0f);
}

TEST_F(CameraParallaxTest, ALayerDriftsLeftAtItsSpeedOnlyWhilePlayRuns) {
  LoadLevel();
  engine::Object* layer = nullptr;
  engine::Object* turned = nullptr;
  world->BuildBatch([&] {
    layer = &BuildParallaxLayer("Hills", "sky_paris", {0, 0, 5}, {20, 10}, -0.1f, -10);
    turned = &BuildParallaxLayer("Turned", "sky_paris", {0, 0, 5}, {20, 10}, 1.0f, -10);
    // A quarter turn points the layer's own x axis up, so a speed of 1.0 should show as movement
    // in y and none in x.
    turned->GetTransform().SetRotation(90);
  });
  ASSERT_NE(layer->GetComponent<ParallaxMovement>(), nullptr);
  EXPECT_FLOAT_EQ(layer->GetComponent<ParallaxMovement>()->parallaxSpeed, -0.1f);
  ASSERT_TRUE(StepUntilActive());
  EXPECT_FLOAT_EQ(layer->GetTransform().Position().x, 0.0f) << "still during the countdown";

  // Read from the game clock, so the expected drift fits the time that really passed: about -0.2
  // after 2 s at -0.1.
  const double from = world->GameTime();
  StepSeconds(2);
  const auto elapsed = static_cast<float>(world->GameTime() - from);
  EXPECT_NEAR(layer->GetTransform().Position().x, -0.1f * elapsed, 1e-4);
  // Along its own axis: a layer turned a quarter moves up.
  EXPECT_NEAR(turned->GetTransform().Position().y, 1.0f * elapsed, 1e-3);
  EXPECT_NEAR(turned->GetTransform().Position().x, 0.0f, 1e-3);

  const float x = layer->GetTransform().Position().x;
  world->SetTimeScale(0);
  Step(30);
  EXPECT_FLOAT_EQ(layer->GetTransform().Position().x, x) << "paused";
  // Time has to run again before the flag is cleared, or the layer would stand still from the
  // pause and the last check would prove nothing about the flag.
  world->SetTimeScale(1.3f);
  Manager().SetIsGameActive(false);
  Step(30);
  EXPECT_FLOAT_EQ(layer->GetTransform().Position().x, x) << "play over";
}

}  // namespace
