/*
 * Times the small behaviours of level items: effects that switch themselves off, a floating item
 * and a spinning one. Each test gets its own world with an empty scene, adds the component to a
 * bare object or takes a pooled effect, and steps frames of 1/60 s. Results are compared with the
 * world's game time, usually within one and a half frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "content/prefabs/item_prefabs.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/log.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/scene_manager.hpp"
#include "game/level/auto_off_item.hpp"
#include "game/level/item_floating.hpp"
#include "game/level/item_rotation.hpp"
#include "game/level/pool_manager.hpp"

using engine::Object;

namespace {

class ItemMotionTest : public ::testing::Test {
 protected:
  // Has to be declared before the backend, which is built on it; members are constructed in the
  // order of their declaration.
  engine::Engine world;
  engine::HeadlessBackend backend{world};

  void SetUp() override {
    engine::SceneManager::Register("Test.ItemMotion", [] {});
    ASSERT_TRUE(world.LoadSceneNow("Test.ItemMotion"));
  }

  // Runs frames until `done` holds; the game time it took.
  double TimeUntil(const std::function<bool()>& done, int maxFrames = 600) {
    const double from = world.GameTime();
    EXPECT_TRUE(backend.StepUntil(done, maxFrames));
    return world.GameTime() - from;
  }

  // The length in seconds is the time after which the effect is expected to switch off.
  static std::shared_ptr<const engine::AnimatorController> OneState(float length) {
    auto c = std::make_shared<engine::AnimatorController>("Effect");
    c->AddState("Play", length);
    return c;
  }
};

TEST_F(ItemMotionTest, AnEffectSwitchesItselfOffWhenItsAnimationHasPlayedEachTime) {
  Object& effect = Object::Create("Effect");
  effect.AddComponent<engine::Animator>(OneState(0.8f));
  auto& off = effect.AddComponent<AutoOffItem>();
  EXPECT_NEAR(TimeUntil([&] { return !effect.ActiveSelf(); }), 0.8, 1.5 / 60);
  // The component was given no time, so this value comes from the length of the animator's state.
  EXPECT_FLOAT_EQ(off.timeToAutoOff, 0.8f);

  // Switching the object on again must start a full new pass each time, as a pool reuses its
  // clones this way.
  for (int again = 0; again < 2; ++again) {
    effect.SetActive(true);
    EXPECT_NEAR(TimeUntil([&] { return !effect.ActiveSelf(); }), 0.8, 1.5 / 60);
  }
}

TEST_F(ItemMotionTest, AnEffectTakenAgainEarlyGetsItsWholeTime) {
  Object& effect = Object::Create("Effect");
  effect.AddComponent<engine::Animator>(OneState(0.8f));
  effect.AddComponent<AutoOffItem>();
  // These 30 frames are 0.5 s. If the old countdown went on, the effect would end 0.3 s after its
  // return, not the expected 0.8 s.
  backend.Step(30);  // half-way through the first pass
  effect.SetActive(false);
  effect.SetActive(true);
  EXPECT_NEAR(TimeUntil([&] { return !effect.ActiveSelf(); }), 0.8, 1.5 / 60);
}

TEST_F(ItemMotionTest, TheAnimatorMayBeOnAChild) {
  Object& effect = Object::Create("Effect");
  Object& look = Object::Create("Look", &effect.GetTransform());
  look.AddComponent<engine::Animator>(OneState(0.5f));
  auto& off = effect.AddComponent<AutoOffItem>();
  EXPECT_NEAR(TimeUntil([&] { return !effect.ActiveSelf(); }), 0.5, 1.5 / 60);
  EXPECT_EQ(off.animator, look.GetComponent<engine::Animator>());
}

TEST_F(ItemMotionTest, WithoutAnAnimatorAnEffectStaysOn) {
  Object& effect = Object::Create("Effect");
  effect.AddComponent<AutoOffItem>();
  // Five seconds is far longer than the other effects built here last, so a default time of that
  // order would show up.
  backend.Step(300);
  EXPECT_TRUE(effect.ActiveSelf());
}

TEST_F(ItemMotionTest, ThePooledEffectsPlayOnceAndReturnToTheirPool) {
  Object& holder = Object::Create("Pools");
  auto& pools = holder.AddComponent<PoolManager>();
  const ItemPrefabSet& prefabs = ItemPrefabs();
  const struct {
    const engine::Template* prefab;
    float length;
  } cases[] = {{&prefabs.pickupLetter, ItemPrefabSet::pickupLetterLength},
               {&prefabs.pickupItem, ItemPrefabSet::pickupItemLength},
               {&prefabs.mineExplosion, ItemPrefabSet::mineExplosionLength}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefab->Name());
    pools.CreatePool(*c.prefab, 2);
    // One use more than the two clones the pool was created with, and each effect has to be off
    // before the next is taken.
    for (int use = 0; use < 3; ++use) {
      Object* effect = pools.GetObjectFromPool(*c.prefab, {1, 2, 0});
      ASSERT_NE(effect, nullptr);
      EXPECT_NEAR(TimeUntil([&] { return !effect->ActiveSelf(); }), c.length, 1.5 / 60);
    }
  }
}

TEST_F(ItemMotionTest, AFloatingItemBobsAroundHeightZeroAfterItsFirstSecond) {
  Object& item = Object::Create("Floating");
  item.GetTransform().SetPosition({3, 4, 0});
  item.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
  auto& floating = item.AddComponent<ItemFloating>();
  // 55 frames are about 0.92 s, just short of the first second, so the item must still be at its
  // starting height of 4. The 10 frames that follow bring it to about 1.08 s.
  backend.Step(55);
  EXPECT_FALSE(floating.timeToAnimate);
  EXPECT_FLOAT_EQ(item.GetTransform().Position().y, 4);

  backend.Step(10);
  EXPECT_TRUE(floating.timeToAnimate);
  // Both start outside the range the item can reach, so the first sample replaces them.
  float low = 10;
  float high = -10;
  for (int i = 0; i < 180; ++i) {
    backend.Step(1);
    const float y = item.GetTransform().Position().y;
    low = std::min(low, y);
    high = std::max(high, y);
    EXPECT_FLOAT_EQ(item.GetTransform().Position().x, 3);
  }
  EXPECT_GE(low, -0.26f);
  EXPECT_LE(high, 0.26f);
  // The upper bounds alone would pass for an item resting at 0; these two demand a real swing of
  // more than 0.2 each way. The 180 frames give it 3 s to show one.
  EXPECT_LT(low, -0.2f);
  EXPECT_GT(high, 0.2f);
}

TEST_F(ItemMotionTest, ASpinningItemTurnsAtItsRate) {
  Object& item = Object::Create("Spinning");
  item.AddComponent<ItemRotation>().rotationSpeed = 90;
  backend.Step(1);  // its first frame
  const float from = item.GetTransform().Rotation();
  const double t0 = world.GameTime();
  backend.Step(60);
  // Uses the game time that really passed, about 1 s or 90 degrees, and needs a rotation that is
  // not wrapped in between.
  EXPECT_NEAR(item.GetTransform().Rotation() - from, 90 * (world.GameTime() - t0), 1e-3);
}

}  // namespace
