// Paris I played headless with the autopilot, looked at frame by frame as the screen shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/lib/autopilot.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawn_poses.hpp"
#include "engine/time.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/app/game_run_fixture.hpp"

namespace {

using DrawnMotionTest = GameRunFixture;

float Spread(const std::vector<float>& moves) {
  const auto [lo, hi] = std::minmax_element(moves.begin(), moves.end());
  return *hi - *lo;
}

// In play at 60 Hz the city scrolls by the same number of pixels every frame and the figure keeps
// its place across the screen, though each frame holds one physics step or two.
TEST_F(DrawnMotionTest, TheCityScrollsEvenlyAndTheFigureHoldsItsPlaceAcrossTheScreen) {
  engine::Random::Seed(2);
  ResetSaveSingletons();
  engine::Engine world;
  PrepareSavesAtStartup();
  engine::Time::SetTimeScale(1.3f);
  ASSERT_TRUE(world.LoadSceneNow("LevelParis"));
  engine::HeadlessBackend backend(world);
  Autopilot pilot(world);
  backend.SetBeforeFrame([&] { pilot.BeforeFrame(); });
  ASSERT_TRUE(backend.StepUntil([] { return GameManager::Instance() != nullptr && GameManager::Instance()->IsGameActive(); }, 400));
  backend.Step(30);  // under way

  const OmbrelController* figure = engine::Find::ObjectOfType<OmbrelController>();
  ASSERT_NE(figure, nullptr);
  std::vector<float> trueScroll, drawnScroll, figureAcross;
  float lastTrue = 0, lastDrawn = 0;
  std::vector<int> steps;
  for (int i = 0; i <= 120; ++i) {
    backend.Step(1);
    ASSERT_TRUE(GameManager::Instance()->IsGameActive()) << "frame " << i;
    steps.push_back(world.PhysicsStepsThisFrame());
    const engine::Camera* camera = engine::Camera::Main();
    // A still point of the city, in screen pixels.
    const float trueX = camera->WorldToScreen({0, 0, 0}).x;
    const engine::DrawnPoses drawn(world);
    const float drawnX = camera->WorldToScreen({0, 0, 0}).x;
    figureAcross.push_back(camera->WorldToScreen(figure->GetTransform().Position()).x);
    if (i > 0) {
      trueScroll.push_back(trueX - lastTrue);
      drawnScroll.push_back(drawnX - lastDrawn);
    }
    lastTrue = trueX;
    lastDrawn = drawnX;
  }
  ASSERT_NE(std::count(steps.begin(), steps.end(), 2), 0);
  // A frame's scroll is some 6 pixels, 1.08 steps of the camera: the true poses scroll by one step
  // or two a frame, the drawn ones by the frame's share.
  float mean = 0;
  for (float d : drawnScroll) mean += d / static_cast<float>(drawnScroll.size());
  ASSERT_GT(std::abs(mean), 1.0f);
  EXPECT_GT(Spread(trueScroll), 0.5f * std::abs(mean));
  EXPECT_LT(Spread(drawnScroll), 0.02f * std::abs(mean));
  EXPECT_LT(Spread(figureAcross), 0.5f);
}

}  // namespace
