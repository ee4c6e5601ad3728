/*
 * Checks how RandomAnimationsManager picks items to switch on over time, using a small scene of
 * three empty objects whose activations are recorded. The manager switches an item on, the item's
 * ShowCounter notes the game time, and Run hides everything again after each frame so that the
 * next activation can be noted too. Whether the level runs is set by the tests through
 * GameManager. The last test instead builds the game's real background animations and checks that
 * they switch themselves off.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/prefabs/background_animations.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/story/random_animations_manager.hpp"

using engine::Object;

namespace {

// Counts its object's activations.
class ShowCounter : public engine::Component {
 public:
  std::vector<double> shownAt;
  void OnEnable() override { shownAt.push_back(engine::Engine::Current().GameTime()); }
};

class RandomAnimationsTest : public ::testing::Test {
 protected:
  // Declared before the backend, which is built on it and must be destroyed first.
  engine::Engine world;
  engine::HeadlessBackend backend{world};
  GameManager* game = nullptr;
  RandomAnimationsManager* manager = nullptr;
  // One per item, filled as the scene is built. They belong to the world's objects and stay here
  // even if the manager's list is emptied.
  std::vector<ShowCounter*> counters;

  void SetUp() override {
    // A fixed seed makes the waits and choices the same at each run.
    engine::Random::Seed(21);
    engine::SceneManager::Register("Test.RandomAnimations", [this] {
      Object& managers = Object::Create("Managers");
      game = &managers.AddComponent<GameManager>();
      // Far beyond the longest run here, 60 s, so the countdown cannot end within a test.
      game->startGameCountdown = 100000;
      manager = &managers.AddComponent<RandomAnimationsManager>();
      for (int i = 0; i < 3; ++i) {
        Object& item = Object::Create("Animation");
        counters.push_back(&item.AddComponent<ShowCounter>());
        // The items are off before the first frame; the stopped-level test relies on nothing
        // having been counted by then.
        item.SetActive(false);
        manager->animationItems.push_back(&item);
      }
    });
    ASSERT_TRUE(world.LoadSceneNow("Test.RandomAnimations"));
  }

  int Shown() const {
    int n = 0;
    for (const ShowCounter* c : counters) n += static_cast<int>(c->shownAt.size());
    return n;
  }
  // Hides every item, as their own animations would.
  void HideAll() {
    for (Object* item : manager->animationItems) item->SetActive(false);
  }
  void Run(double seconds) {
    const double until = world.GameTime() + seconds;
    while (world.GameTime() < until) {
      backend.Step(1);
      // An item left on would not be enabled again when picked a second time, and that showing
      // would go uncounted.
      HideAll();
    }
  }
};

TEST_F(RandomAnimationsTest, ShowsAnItemEveryTwoToFourSecondsWhileTheLevelRuns) {
  game->SetIsGameActive(true);
  Run(60);
  const int shown = Shown();
  // The first after 0..2 s, then one every 2..4 s.
  EXPECT_GE(shown, 15);
  EXPECT_LE(shown, 31);
  std::vector<double> all;
  for (const ShowCounter* c : counters) {
    // Each of the three must have had a turn, so the choice cannot be stuck on one item.
    EXPECT_GT(c->shownAt.size(), 0u);
    all.insert(all.end(), c->shownAt.begin(), c->shownAt.end());
  }
  // The times are kept per item, so they are merged and sorted to measure the gaps between
  // showings of different items. The 0.05 s allows for showings falling on whole frames.
  std::sort(all.begin(), all.end());
  EXPECT_LE(all.front(), 2.0 + 0.05);
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_GE(all[i] - all[i - 1], 2.0 - 0.05);
    EXPECT_LE(all[i] - all[i - 1], 4.0 + 0.05);
  }
}

TEST_F(RandomAnimationsTest, WhileTheLevelIsStoppedNothingShowsButTheTimerRuns) {
  Run(20);
  EXPECT_EQ(Shown(), 0);
  game->SetIsGameActive(true);
  // From here the test goes about one frame at a time and gives up after 10 s, so the measured
  // delay is close and a failure does not hang.
  const double resumed = world.GameTime();
  while (Shown() == 0 && world.GameTime() < resumed + 10) Run(1.0 / 60);
  // The pending wait ends on its own schedule: the next item comes within one interval.
  EXPECT_EQ(Shown(), 1);
  EXPECT_LE(world.GameTime() - resumed, 4.0 + 0.05);
}

TEST_F(RandomAnimationsTest, AnEmptyListShowsNothingAndBreaksNothing) {
  manager->animationItems.clear();
  game->SetIsGameActive(true);
  Run(10);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(RandomAnimationsTest, ItemsLeftOnByTheSceneStartHidden) {
  for (Object* item : manager->animationItems) item->SetActive(true);
  // A second manager is added over items that are already on, so that its first frame has to hide
  // them.
  RandomAnimationsManager& fresh = manager->GetObject().AddComponent<RandomAnimationsManager>();
  fresh.animationItems = manager->animationItems;
  backend.Step(1);
  for (Object* item : manager->animationItems) EXPECT_FALSE(item->ActiveSelf());
}

// The level's own background animations: each passes once and switches itself off.
TEST(BackgroundAnimationsTest, EachItemPlaysOncePerShowing) {
  engine::Engine world;
  engine::HeadlessBackend backend(world);
  RandomAnimationsManager* manager = nullptr;
  engine::SceneManager::Register("Test.Background", [&] {
    Object& camera = Object::Create("Camera");
    manager = &BuildBackgroundAnimations(camera.GetTransform());
  });
  ASSERT_TRUE(world.LoadSceneNow("Test.Background"));
  backend.Step(1);
  ASSERT_EQ(manager->animationItems.size(), 3u);
  for (Object* item : manager->animationItems) {
    SCOPED_TRACE(item->Name());
    EXPECT_FALSE(item->ActiveSelf());
    // Switched on by hand, as the manager would do; the item then has 600 frames to finish and
    // hide itself.
    item->SetActive(true);
    ASSERT_TRUE(backend.StepUntil([&] { return !item->ActiveSelf(); }, 600));
  }
}

}  // namespace
