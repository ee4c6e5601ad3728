#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/prefabs/building_prefabs.hpp"
#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/random.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/building_settings.hpp"
#include "game/level/building_trap_settings.hpp"
#include "game/level/level_buildings_generator.hpp"
#include "game/level/pool_manager.hpp"
#include "game/level/toxic_bubble_positioner.hpp"

using engine::Object;
using engine::Vec3;

namespace {

const Level kChapters[] = {Level::Paris, Level::London, Level::Sea, Level::Maelstrom, Level::Castle};

bool ArtExists(const std::string& name) {
  return std::filesystem::exists(std::filesystem::path(OMBREL_SOURCE_CONTENT_DIR) / "art" / (name + ".svg"));
}

// Every sprite of a clone names art that exists.
void ExpectArtExists(Object& root) {
  std::vector<engine::SpriteRenderer*> sprites;
  root.GetComponentsInChildren(sprites, true);
  EXPECT_FALSE(sprites.empty()) << root.Name();
  for (auto* s : sprites) EXPECT_TRUE(ArtExists(s->Art())) << s->Art();
}

class ChapterTemplatesTest : public ::testing::TestWithParam<Level> {
 protected:
  engine::Engine world;
};

TEST_P(ChapterTemplatesTest, EveryClassHasTwelveBuildingsOfTheThreeWidthsAndFewFogZones) {
  const BuildingPrefabSet& set = BuildingPrefabsFor(GetParam());
  const std::vector<engine::Template>* classes[] = {&set.lowBuildings, &set.mediumBuildings, &set.highBuildings};
  float lastHeight = 0;
  for (const auto* templates : classes) {
    ASSERT_GE(templates->size(), 12u);
    std::set<float> widths;
    float classHeight = 0;
    int fog = 0;
    for (const engine::Template& t : *templates) {
      Object& clone = t.Clone();
      auto* settings = clone.GetComponent<BuildingSettings>();
      ASSERT_NE(settings, nullptr) << t.Name();
      widths.insert(settings->width);
      // Low, medium and high classes stand taller one after the other.
      EXPECT_GT(settings->height, lastHeight) << t.Name();
      classHeight = std::max(classHeight, settings->height);
      EXPECT_TRUE(clone.CompareTag(GameTags::Building));
      Object* body = clone.GetTransform().Find("Body") ? &clone.GetTransform().Find("Body")->GetObject() : nullptr;
      ASSERT_NE(body, nullptr);
      EXPECT_TRUE(body->CompareTag(GameTags::Building));
      auto* solid = body->GetComponent<engine::BoxCollider2D>();
      ASSERT_NE(solid, nullptr);
      EXPECT_FALSE(solid->IsTrigger());
      EXPECT_EQ(solid->Size(), engine::Vec2(settings->width, settings->height));
      if (clone.GetTransform().Find("SpeedReducer") != nullptr) {
        ++fog;
        EXPECT_EQ(clone.GetTransform().Find("SpeedReducer")->GetObject().Tag(), "SpeedReducer");
      }
      ExpectArtExists(clone);
    }
    EXPECT_EQ(widths, (std::set<float>{2.15f, 3.0f, 4.45f}));
    EXPECT_LE(fog, 2);
    lastHeight = classHeight;
  }
}

TEST_P(ChapterTemplatesTest, TheGeneratorIsPointedAtTheChaptersTemplates) {
  engine::SceneManager::Register("Prefabs.Generator", [] {
    Object::Create("Generator").AddComponent<LevelBuildingsGenerator>().SetEnabled(false);
  });
  world.LoadSceneNow("Prefabs.Generator");
  auto* g = engine::Find::ByName("Generator")->GetComponent<LevelBuildingsGenerator>();
  ConfigureBuildingsGenerator(*g, GetParam());
  const BuildingPrefabSet& set = BuildingPrefabsFor(GetParam());
  EXPECT_EQ(g->currentLevel, GetParam());
  EXPECT_EQ(g->lowBuildingsPrefabs.size(), set.lowBuildings.size());
  EXPECT_EQ(g->highBuildingsPrefabs.front(), &set.highBuildings.front());
  EXPECT_EQ(g->toxicItemPrefab, &set.toxicBubble);
  // Each trap template serves its width.
  EXPECT_EQ(g->TrapPrefabForWidth(2.15f), &set.traps[0]);
  EXPECT_EQ(g->TrapPrefabForWidth(4.45f), &set.traps[1]);
  EXPECT_EQ(g->TrapPrefabForWidth(3.0f), &set.traps[2]);
  for (const auto& trap : set.traps) {
    Object& clone = trap.Clone();
    EXPECT_EQ(clone.GetComponent<BuildingTrapSettings>()->parentGO, &clone);
    EXPECT_TRUE(clone.CompareTag(GameTags::Building));
    EXPECT_FALSE(clone.GetComponent<engine::BoxCollider2D>()->IsTrigger());
    ExpectArtExists(clone);
  }
  Object& bubble = set.toxicBubble.Clone();
  auto* positioner = bubble.GetComponentInChildren<ToxicBubblePositioner>(true);
  ASSERT_NE(positioner, nullptr);
  EXPECT_EQ(positioner->GetObject().Tag(), "ToxicBubble");
  EXPECT_TRUE(positioner->GetComponent<engine::Collider2D>()->IsTrigger());
  ASSERT_NE(positioner->smoke, nullptr);
  EXPECT_FALSE(positioner->smoke->ActiveSelf());
  ASSERT_NE(positioner->colliderAnimator, nullptr);
  EXPECT_FALSE(positioner->colliderAnimator->Enabled());
  ExpectArtExists(bubble);
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterTemplatesTest, ::testing::ValuesIn(kChapters));

// A cleaner sweeping the real row: buildings go back to their pools once they have scrolled
// past, and a trap leaves its building before the building does.
TEST(BuildingRowSweep, TheCleanerRetiresBuildingsAndTrapsLeaveTheirBuildingsFirst) {
  for (Level chapter : {Level::Paris, Level::Maelstrom}) {
    engine::Engine world;
    engine::HeadlessBackend backend(world);
    engine::Random::Seed(7);
    engine::SceneManager::Register("Prefabs.Sweep", [chapter] {
      Object::Create("Pools").AddComponent<PoolManager>();
      Object::Create("Game").AddComponent<GameManager>();
      auto& g = Object::Create("Generator").AddComponent<LevelBuildingsGenerator>();
      ConfigureBuildingsGenerator(g, chapter);
      g.lowBuildingsTrapProbability = g.mediumBuildingsTrapProbability = g.highBuildingsTrapProbability = 100;
      Object& cleaner = Object::Create("Cleaner");
      cleaner.SetTag(GameTags::Cleaner);
      cleaner.GetTransform().SetPosition(Vec3(-8, 0, 0));
      cleaner.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic).SetGravityScale(0);
      cleaner.AddComponent<engine::BoxCollider2D>(engine::Vec2(0.5f, 30)).SetTrigger(true);
    });
    world.LoadSceneNow("Prefabs.Sweep");
    backend.Step(60 * 8);  // a few clocked runs, all with traps
    engine::Find::ByName("Cleaner")->GetComponent<engine::RigidBody2D>()->SetVelocity({8, 0});
    backend.Step(60 * 6);
    const float cleanerX = engine::Find::ByName("Cleaner")->GetTransform().Position().x;
    ASSERT_GT(cleanerX, 30);

    int retired = 0;
    for (engine::Transform* child : engine::Find::ByName("Buildings")->GetTransform().Children()) {
      Object& b = child->GetObject();
      const float right = child->Position().x + b.GetComponent<BuildingSettings>()->width;
      if (right < cleanerX - 0.5f) {
        EXPECT_FALSE(b.ActiveSelf()) << b.Name() << " at " << child->Position().x;
        ++retired;
      } else if (child->Position().x > cleanerX + 0.5f) {
        EXPECT_TRUE(b.ActiveSelf()) << b.Name();
      }
    }
    EXPECT_GE(retired, 8);
    int trapsBehind = 0;
    for (const auto& o : world.Objects()) {
      if (o->IsDestroyed() || o->GetComponent<BuildingTrapSettings>() == nullptr) continue;
      const float x = o->GetTransform().Position().x;
      if (o->GetTransform().Parent() == nullptr) {
        EXPECT_FALSE(o->ActiveSelf());
        ++trapsBehind;
      } else if (o->GetTransform().Parent()->GetObject().Name() != "PoolItems") {
        // Still riding: on a building in play, never left on a retired one.
        EXPECT_TRUE(o->ActiveInHierarchy()) << o->Name() << " at " << x;
      }
    }
    EXPECT_GE(trapsBehind, 1);
  }
}

}  // namespace
