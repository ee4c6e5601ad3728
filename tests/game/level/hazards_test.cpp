/*
 * Drives mines, fish, toxic bubbles and boss traps by placing them, the player and marker zones at
 * chosen points and then stepping physics. The outcome is read from active flags, playing sounds,
 * effect objects and the generator's item counter, which tells whether a successor was asked for.
 * Positions and counters are taken before the step that brings the contact, so setup has to come
 * before stepping. Toxic bubbles are built by hand in their own fixture, while mines and fish are
 * taken from the item prefabs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/random.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/boss_item_skill.hpp"
#include "game/level/fish_positioner.hpp"
#include "game/level/fish_settings.hpp"
#include "game/level/mine_settings.hpp"
#include "game/level/toxic_bubble_positioner.hpp"
#include "tests/game/level/level_pieces_fixture.hpp"

using engine::Object;
using engine::Vec3;

namespace {

class HazardsTest : public LevelPiecesFixture {
 protected:
  const ItemPrefabSet& prefabs = ItemPrefabs();

  // Also called after a mine has switched off, so the search has to include inactive children,
  // hence the true argument. The result is used without a null check, so pass only objects that
  // carry the component.
  MineSettings& MineOf(Object& mine) { return *mine.GetComponentInChildren<MineSettings>(true); }
};

TEST_F(HazardsTest, AMineHumsFromTheOnScreenMarkerToTheOffScreenOne) {
  BuildLevel();
  AddZone(GameTags::GameplayEffectOn, {-40, 0}, {0.5f, 12});
  AddZone(GameTags::GameplayEffectOff, {-60, 0}, {0.5f, 12});
  // Starts between the two markers and touches neither, so it must be silent until it is moved
  // onto the first.
  Object& mine = Take(prefabs.mine, {-45, 1.8f, 2});
  MineOf(mine).itemSound = TestSound("t_hum", 5);
  StepPhysics(2);
  EXPECT_FALSE(IsPlaying(MineOf(mine).itemSound));

  mine.GetTransform().SetPosition({-40, 1.8f, 2});
  StepPhysics(1);
  EXPECT_TRUE(IsPlaying(MineOf(mine).itemSound));
  // Clear of both markers again: leaving the first one must not stop the hum, only reaching the
  // second does.
  mine.GetTransform().SetPosition({-50, 1.8f, 2});
  StepPhysics(2);
  EXPECT_TRUE(IsPlaying(MineOf(mine).itemSound));

  mine.GetTransform().SetPosition({-60, 1.8f, 2});
  StepPhysics(1);
  EXPECT_FALSE(IsPlaying(MineOf(mine).itemSound));
  EXPECT_TRUE(mine.ActiveSelf());
}

TEST_F(HazardsTest, AMineInsideABuildingSitsOnTheTopItemSlot) {
  BuildLevel();
  AddBuilding({-42, -5}, {4, 5});
  Object& mine = Take(prefabs.mine, {-40, -0.9f, 2});
  StepPhysics(2);
  // The mine is lifted from -0.9 to 4.5, while its x stays as it was.
  EXPECT_FLOAT_EQ(mine.GetTransform().Position().y, 4.5f);
  EXPECT_FLOAT_EQ(mine.GetTransform().Position().x, -40);
  EXPECT_TRUE(mine.ActiveSelf());
}

TEST_F(HazardsTest, AMineExplodesOnThePlayerWhoDiesAndNoItemFollows) {
  BuildLevel();
  Object& mine = Take(prefabs.mine, {-40, 1.8f, 2});
  MineOf(mine).collisionSound = TestSound("t_boom");
  // The explosion needs a running level; the next test makes the same contact without this call
  // and nothing happens.
  SetActive(true);
  const int items = generator->itemCounter;
  PutPlayerAt({-40, 1.8f, 0});
  StepPhysics(1);
  EXPECT_FALSE(mine.ActiveSelf());
  EXPECT_EQ(ActiveNamed("MineExplosion").size(), 1u);
  EXPECT_TRUE(IsPlaying(MineOf(mine).collisionSound));
  // An unchanged counter means that no successor was generated, as the player's death ends the
  // game.
  EXPECT_EQ(generator->itemCounter, items);
  EXPECT_FALSE(player->GetObject().ActiveSelf());
  EXPECT_FALSE(game->IsGameActive());
}

// Same positions as in the explosion test, but the level is never set active, so both the mine and
// the player survive the contact.
TEST_F(HazardsTest, AMineIsHarmlessWhileTheLevelIsNotRunning) {
  BuildLevel();
  Object& mine = Take(prefabs.mine, {-40, 1.8f, 2});
  PutPlayerAt({-40, 1.8f, 0});
  StepPhysics(2);
  EXPECT_TRUE(mine.ActiveSelf());
  EXPECT_TRUE(ActiveNamed("MineExplosion").empty());
  EXPECT_TRUE(player->GetObject().ActiveSelf());
}

TEST_F(HazardsTest, AMineBurstsOnTheRedDeathAndTheNextItemComes) {
  BuildLevel();
  PutPlayerAt({-38, 0, 0});
  redDead->ActiveRedDead();
  Object& mine = Take(prefabs.mine, {-40, 1.8f, 2});
  MineOf(mine).itemSound = TestSound("t_hum", 5);
  // Lies right on the mine, so the hum may start in the same step in which the mine bursts, and it
  // still has to be silent afterwards.
  AddZone(GameTags::GameplayEffectOn, {-40, 0}, {0.5f, 12});
  const int items = generator->itemCounter;
  StepPhysics(1);
  EXPECT_FALSE(mine.ActiveSelf());
  // Here the burst counts like a used item: the counter moves on by one and the pickup effect
  // shows in place of the explosion.
  EXPECT_EQ(generator->itemCounter, items + 1);
  EXPECT_EQ(ActiveNamed("PickupItem").size(), 1u);
  EXPECT_TRUE(ActiveNamed("MineExplosion").empty());
  // It never reaches the off-screen marker, so its hum ends with it.
  EXPECT_FALSE(IsPlaying(MineOf(mine).itemSound));
}

TEST_F(HazardsTest, LevelFishEnterHighAndSettleBetweenThreeAndAHalfAndFiveAndAHalf) {
  // "LEVEL" in chapter 0, level 0: one laudano, one ink, no mines and three fish; the first three
  // items placed include at least one fish for this seed.
  keepWindow = true;
  BuildLevel("LEVEL", 5);
  std::vector<Object*> fish = ActiveNamed("Fish");
  ASSERT_FALSE(fish.empty());
  for (Object* f : fish) EXPECT_FLOAT_EQ(f->GetTransform().Position().y, 6.15f);

  Object* f = fish[0];
  const float x = f->GetTransform().Position().x;
  // The marker is 14 units tall around height 6, so it still covers the fish at whatever height
  // between 3.5 and 5.5 it settles.
  Object& marker = AddZone(GameTags::GameplayEffectOn, {x, 6}, {0.5f, 14});
  // Lies outside the allowed heights, so the first contact always counts as a change.
  float previous = -1;
  int changes = 0;
  for (int contact = 0; contact < 12; ++contact) {
    StepPhysics(1);
    const Vec3 at = f->GetTransform().Position();
    EXPECT_GE(at.y, FishPositioner::minHeight);
    EXPECT_LE(at.y, FishPositioner::maxHeight);
    EXPECT_FLOAT_EQ(at.x, x);
    EXPECT_FLOAT_EQ(at.z, 0);
    if (at.y != previous) ++changes;
    previous = at.y;
    // Out and back in: every new contact draws a new height.
    marker.SetActive(false);
    StepPhysics(1);
    marker.SetActive(true);
  }
  // Twelve contacts need only seven changes, which leaves room for a height that happens to be
  // drawn twice in a row.
  EXPECT_GT(changes, 6);
}

TEST_F(HazardsTest, ThePlayerDoesNotSettleAFish) {
  BuildLevel();
  Object& fish = Take(prefabs.fish, {-40, 6.15f, 2});
  fish.GetComponentInChildren<FishSettings>()->parentGO = nullptr;  // keep it in play when touched
  PutPlayerAt({-40, 6.15f, 0});
  StepPhysics(2);
  // No marker was added, so the player is the only contact set up, and the fish has to keep its
  // entry height.
  EXPECT_FLOAT_EQ(fish.GetTransform().Position().y, 6.15f);
}

TEST_F(HazardsTest, ALevelFishBringsTheNextItemAndABossFishDoesNot) {
  for (bool boss : {false, true}) {
    SCOPED_TRACE(boss);
    BuildLevel();
    Object& fish = Take(prefabs.fish, {-40, 4, 2});
    auto* settings = fish.GetComponentInChildren<FishSettings>();
    settings->isFishBoss = boss;
    settings->itemSound = TestSound("t_fish");
    const int items = generator->itemCounter;
    // Taken whether or not the level runs.
    PutPlayerAt({-40, 4, 0});
    StepPhysics(1);
    EXPECT_FALSE(fish.ActiveSelf());
    EXPECT_TRUE(IsPlaying(settings->itemSound));
    // Both kinds vanish with their sound, but only the level fish moves the counter on and shows a
    // pickup effect.
    EXPECT_EQ(generator->itemCounter, boss ? items : items + 1);
    EXPECT_EQ(ActiveNamed("PickupItem").size(), boss ? 0u : 1u);
  }
}

TEST_F(HazardsTest, TheCleanerRetiresMinesAndFishAndOnlyLevelItemsAskForMore) {
  BuildLevel();
  Object& mine = Take(prefabs.mine, {-60, 1.8f, 2});
  Object& fish = Take(prefabs.fish, {-60, 4, 2});
  Object& bossFish = Take(prefabs.fish, {-60, -2, 2});
  bossFish.GetComponentInChildren<FishSettings>()->isFishBoss = true;
  // The successors are bottles, so no fish clone freed here is handed out again at once.
  std::fill(generator->itemsList.begin() + generator->itemCounter, generator->itemsList.end(), Item::Laudano);
  const int items = generator->itemCounter;
  // One cleaner at the shared x reaches all three, although they hang at different heights.
  AddCleaner({-60, 0});
  StepPhysics(2);
  EXPECT_FALSE(mine.ActiveSelf());
  EXPECT_FALSE(fish.ActiveSelf());
  EXPECT_FALSE(bossFish.ActiveSelf());
  // One successor each for the mine and the level fish; the boss fish adds none.
  EXPECT_EQ(generator->itemCounter, items + 2);
}

// Builds a bubble as root, trigger and smoke, each the child of the one before. The positioner
// sits on the trigger, yet it is the root that goes inactive when the bubble retires. The pointers
// are valid only after AddBubble, which needs a built level because it moves the player.
class ToxicBubbleTest : public LevelPiecesFixture {
 protected:
  Object* root = nullptr;
  Object* smoke = nullptr;
  engine::Animator* animator = nullptr;
  ToxicBubblePositioner* positioner = nullptr;

  // The player starts well before the bubble, which would otherwise retire at once.
  void AddBubble(float x) {
    PutPlayerAt({x - 20, 0, 0});
    auto controller = std::make_shared<engine::AnimatorController>("Bubble");
    controller->AddState("Pulse", 1, true);
    root = &Object::Create("ToxicBubble");
    root->GetTransform().SetPosition({x, 2, 0});
    Object& trigger = Object::Create("Trigger", &root->GetTransform());
    animator = &trigger.AddComponent<engine::Animator>(controller);
    animator->SetEnabled(false);
    smoke = &Object::Create("Smoke", &trigger.GetTransform());
    smoke->SetActive(false);
    positioner = &trigger.AddComponent<ToxicBubblePositioner>();
    // Set before the first frame is stepped, so the positioner has its references when it starts
    // to run.
    positioner->smoke = smoke;
    positioner->colliderAnimator = animator;
    backend->Step(1);
  }
};

TEST_F(ToxicBubbleTest, SmokesWithinFiveUnitsAndRetiresThreeUnitsBehindThePlayer) {
  BuildLevel();
  AddBubble(-40);
  // The bubble is at -40 and both limits are strict. At -45 the distance is exactly 5 and there is
  // no smoke, while at -44.99 it is 4.99 and the smoke starts. At -37 the player is exactly 3 past
  // it and it stays; at -36.99 it retires. The steps must run in this order, since the smoke stays
  // on once started.
  const struct {
    float playerX;
    bool smoking;
    bool active;
  } path[] = {{-46, false, true}, {-45, false, true}, {-44.99f, true, true}, {-40, true, true},
              {-37, true, true},  {-36.99f, true, false}};
  for (const auto& p : path) {
    SCOPED_TRACE(p.playerX);
    PutPlayerAt({p.playerX, 0, 0});
    backend->Step(1);
    EXPECT_EQ(positioner->isVisible, p.smoking);
    EXPECT_EQ(smoke->ActiveSelf(), p.smoking);
    EXPECT_EQ(animator->Enabled(), p.smoking);
    EXPECT_EQ(root->ActiveSelf(), p.active);
  }
  // Taken again from its pool, it starts hidden but keeps the smoke as it was.
  root->SetActive(true);
  EXPECT_FALSE(positioner->isVisible);
  EXPECT_TRUE(smoke->ActiveSelf());
}

TEST_F(ToxicBubbleTest, WithoutAPlayerNothingHappens) {
  BuildLevel();
  // Must come before the bubble is added, so that the positioner finds no active player to hold on
  // to.
  player->GetObject().SetActive(false);
  AddBubble(-40);
  backend->Step(3);
  EXPECT_EQ(positioner->ombrelController, nullptr);
  EXPECT_FALSE(smoke->ActiveSelf());
  EXPECT_TRUE(root->ActiveSelf());
}

// The flag decides which object is switched off: the parent when true, the trap itself when false.
// ActiveSelf reads an object's own flag, so a trap under an inactive parent still counts as on,
// and the two outcomes can be told apart. Other tags leave both on.
TEST_F(LevelPiecesFixture, ABossItemGoesOnlyWhenTheCleanerMeetsIt) {
  BuildLevel();
  const struct {
    bool colliderWithParent;
    const char* tag;
    bool parentOff;
    bool ownOff;
  } cases[] = {{false, GameTags::Cleaner, false, true},
               {true, GameTags::Cleaner, true, false},
               {false, GameTags::Building, false, false},
               {true, "Player", false, false}};
  float x = -100;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.colliderWithParent ? " parent" : " own"));
    // Every case moves 20 units further left, from -120 to -180, so zones 2 units wide left by
    // earlier cases cannot touch the new trap.
    x -= 20;
    Object& parent = Object::Create("BossTrap");
    parent.GetTransform().SetPosition({x, 0, 0});
    Object& trap = Object::Create("Trap", &parent.GetTransform());
    trap.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
    trap.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}).SetTrigger(true);
    trap.AddComponent<BossItemSkill>().colliderWithParent = c.colliderWithParent;
    AddZone(c.tag, {x, 0}, {2, 2});
    StepPhysics(2);
    EXPECT_EQ(!parent.ActiveSelf(), c.parentOff);
    EXPECT_EQ(!trap.ActiveSelf(), c.ownOff);
  }
}

}  // namespace
