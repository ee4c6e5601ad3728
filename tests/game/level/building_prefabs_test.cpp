#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
#include "game/core/chapter_table.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/building_settings.hpp"
#include "game/level/building_trap_settings.hpp"
#include "game/level/level_buildings_generator.hpp"
#include "game/level/pool_manager.hpp"
#include "game/level/toxic_bubble_positioner.hpp"
#include "tests/game/support/editable_tuning.hpp"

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

  // A generator switched off in a scene of its own, pointed at the chapter's templates.
  LevelBuildingsGenerator* ConfiguredGenerator() {
    engine::SceneManager::Register("Prefabs.Generator", [] {
      Object::Create("Generator").AddComponent<LevelBuildingsGenerator>().SetEnabled(false);
    });
    world.LoadSceneNow("Prefabs.Generator");
    auto* g = engine::Find::ByName("Generator")->GetComponent<LevelBuildingsGenerator>();
    ConfigureBuildingsGenerator(*g, GetParam());
    return g;
  }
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
      // The solid spans the building's width and stops at its roof, where traps are seated (a
      // sunk building's solid reaches below its origin, into the street).
      EXPECT_EQ(solid->Size().x, settings->width);
      EXPECT_NEAR(solid->Offset().y + solid->Size().y * 0.5f, settings->height, 1e-5f) << t.Name();
      EXPECT_LE(solid->Offset().y - solid->Size().y * 0.5f, 0.0f) << t.Name();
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
  LevelBuildingsGenerator* g = ConfiguredGenerator();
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

// The trap the generator picks for a building, seated where it puts it (1 in from the left edge),
// stays on that building's roof and ends before the building's retiring edge, so a cleaner coming
// from the left meets the trap first.
TEST_P(ChapterTemplatesTest, EachBuildingsTrapFitsItsRoof) {
  LevelBuildingsGenerator* g = ConfiguredGenerator();
  const BuildingPrefabSet& set = BuildingPrefabsFor(GetParam());
  for (const auto* templates : {&set.lowBuildings, &set.mediumBuildings, &set.highBuildings}) {
    for (const engine::Template& t : *templates) {
      const float width = t.Clone().GetComponent<BuildingSettings>()->width;
      Object& trap = g->TrapPrefabForWidth(width)->Clone();
      auto* solid = trap.GetComponent<engine::BoxCollider2D>();
      ASSERT_NE(solid, nullptr);
      const float left = 1 + solid->Offset().x - solid->Size().x * 0.5f;
      const float right = 1 + solid->Offset().x + solid->Size().x * 0.5f;
      EXPECT_GT(left, 0) << t.Name() << " with " << trap.Name();
      EXPECT_LT(right, width - 0.1f) << t.Name() << " with " << trap.Name();
      auto* spikes = trap.GetComponentInChildren<engine::SpriteRenderer>(true);
      ASSERT_NE(spikes, nullptr);
      const float artCentre = 1 + spikes->GetTransform().LocalPosition().x;
      EXPECT_GE(artCentre - spikes->Size().x * 0.5f, 0) << t.Name() << " with " << trap.Name();
      EXPECT_LE(artCentre + spikes->Size().x * 0.5f, width) << t.Name() << " with " << trap.Name();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterTemplatesTest, ::testing::ValuesIn(kChapters));

// The real row with a trap on every building of its clocked runs, on a byte source seeded per
// case so that a failing shuffle plays again. Seeds 7 (Paris) and 0 (Maelstrom) lay opening runs
// so wide that a sweep of fixed length stopped short of the first trap.
class BuildingRowSweep : public ::testing::TestWithParam<std::uint64_t> {
 protected:
  void SetUp() override { engine::StrongRandom::SetSource(&bytes); }
  void TearDown() override { engine::StrongRandom::SetSource(nullptr); }

  // Lays the row of `chapter` with a thin cleaner waiting at x = -8 and runs it for `seconds`.
  void LayRow(engine::Engine& world, engine::HeadlessBackend& backend, Level chapter, int seconds) {
    engine::Random::Seed(7);
    engine::SceneManager::Register("Prefabs.Sweep", [chapter] {
      Object::Create("Pools").AddComponent<PoolManager>();
      Object::Create("Game").AddComponent<GameManager>();
      auto& g = Object::Create("Generator").AddComponent<LevelBuildingsGenerator>();
      ConfigureBuildingsGenerator(g, chapter);
      g.lowBuildingsTrapProbability = g.mediumBuildingsTrapProbability = g.highBuildingsTrapProbability = 100;
      AddCleaner(Vec3(-8, 0, 0), 0.5f);
    });
    world.LoadSceneNow("Prefabs.Sweep");
    backend.Step(60 * seconds);
  }

  static Object& AddCleaner(Vec3 at, float width) {
    Object& cleaner = Object::Create("Cleaner");
    cleaner.SetTag(GameTags::Cleaner);
    cleaner.GetTransform().SetPosition(at);
    cleaner.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic).SetGravityScale(0);
    cleaner.AddComponent<engine::BoxCollider2D>(engine::Vec2(width, 30)).SetTrigger(true);
    return cleaner;
  }

  // Buildings of the row in play that carry a trap, left to right.
  static std::vector<Object*> TrappedBuildings() {
    std::vector<Object*> out;
    for (engine::Transform* child : engine::Find::ByName("Buildings")->GetTransform().Children()) {
      Object& b = child->GetObject();
      if (b.ActiveSelf() && b.GetComponentInChildren<BuildingTrapSettings>(true) != nullptr) out.push_back(&b);
    }
    std::sort(out.begin(), out.end(), [](Object* a, Object* b) {
      return a->GetTransform().Position().x < b->GetTransform().Position().x;
    });
    return out;
  }

  // No trap rides on a retired building, where it would come back with the pooled building.
  static void ExpectNoTrapOnARetiredBuilding(engine::Engine& world) {
    for (const auto& o : world.Objects()) {
      if (o->IsDestroyed() || o->GetComponent<BuildingTrapSettings>() == nullptr) continue;
      engine::Transform* parent = o->GetTransform().Parent();
      if (parent == nullptr || parent->GetObject().Name() == PoolManager::holderName) continue;
      EXPECT_TRUE(o->ActiveInHierarchy()) << o->Name() << " on " << parent->GetObject().Name() << " at "
                                          << parent->Position().x;
    }
  }

  engine::SeededBytes bytes{GetParam()};
};

// A cleaner sweeping the row: buildings go back to their pools once they have scrolled past, and
// a trap leaves its building before the building does. The opening runs carry no trap and their
// length depends on the shuffle, so the sweep goes on until it is past the third trapped building.
TEST_P(BuildingRowSweep, TheCleanerRetiresBuildingsAndTrapsLeaveTheirBuildingsFirst) {
  for (Level chapter : {Level::Paris, Level::Maelstrom}) {
    SCOPED_TRACE(static_cast<int>(chapter));
    engine::Engine world;
    engine::HeadlessBackend backend(world);
    LayRow(world, backend, chapter, 8);  // a few clocked runs, all with traps
    const std::vector<Object*> trapped = TrappedBuildings();
    ASSERT_GE(trapped.size(), 3u);
    Object* third = trapped[2];
    const float sweepTo = third->GetTransform().Position().x + third->GetComponent<BuildingSettings>()->width + 1;

    Object& cleaner = *engine::Find::ByName("Cleaner");
    cleaner.GetComponent<engine::RigidBody2D>()->SetVelocity({8, 0});
    for (int frame = 0; frame < 60 * 15 && cleaner.GetTransform().Position().x < sweepTo; ++frame) backend.Step(1);
    const float cleanerX = cleaner.GetTransform().Position().x;
    ASSERT_GE(cleanerX, sweepTo);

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
    EXPECT_GE(retired, 15);
    int trapsBehind = 0;
    for (const auto& o : world.Objects()) {
      if (o->IsDestroyed() || o->GetComponent<BuildingTrapSettings>() == nullptr) continue;
      if (o->GetTransform().Parent() == nullptr) {
        EXPECT_FALSE(o->ActiveSelf());
        ++trapsBehind;
      }
    }
    EXPECT_GE(trapsBehind, 3);
    ExpectNoTrapOnARetiredBuilding(world);
  }
}

// A cleaner that covers a building and its trap in one step (one that jumps, say) may be told of
// the building's edge before the trap: the building still sends the trap off first, so no
// pooled building comes back with a stale trap.
TEST(BuildingRetirement, ABuildingRetiredBeforeItsTrapHeardOfTheCleanerTakesTheTrapOff) {
  engine::Engine world;
  engine::HeadlessBackend backend(world);
  const BuildingPrefabSet& set = BuildingPrefabsFor(Level::Paris);
  engine::SceneManager::Register("Prefabs.Retire", [&set] {
    // The building's edge is older than the trap, so its contact is the one told first.
    Object& building = set.lowBuildings.front().Clone();  // 2.15 wide
    building.GetTransform().SetPosition(Vec3(0, -4.75f, 0));
    Object& trap = set.traps[0].Clone();
    trap.GetTransform().SetParent(&building.GetTransform(), false);
    trap.GetTransform().SetLocalPosition(Vec3(1, building.GetComponent<BuildingSettings>()->height, 0));
  });
  world.LoadSceneNow("Prefabs.Retire");
  backend.Step(2);
  auto* settings = engine::Find::ObjectOfType<BuildingSettings>();
  ASSERT_NE(settings, nullptr);
  Object& building = settings->GetObject();
  auto* trapSettings = building.GetComponentInChildren<BuildingTrapSettings>(true);
  ASSERT_NE(trapSettings, nullptr);
  Object& trap = trapSettings->GetObject();

  Object& cleaner = Object::Create("Cleaner");
  cleaner.SetTag(GameTags::Cleaner);
  cleaner.GetTransform().SetPosition(Vec3(settings->width * 0.5f, 0, 0));
  cleaner.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic).SetGravityScale(0);
  cleaner.AddComponent<engine::BoxCollider2D>(engine::Vec2(settings->width + 1, 30)).SetTrigger(true);
  backend.Step(2);

  EXPECT_FALSE(building.ActiveSelf());
  EXPECT_EQ(trap.GetTransform().Parent(), nullptr);
  EXPECT_FALSE(trap.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(, BuildingRowSweep, ::testing::Values(1, 7, 0));

}  // namespace

// The templates follow the chapter table in force: an edited city gets buildings of its art, and
// a table that has not changed gets the very templates it had (their identities key the pools,
// and nothing is made again).
TEST(BuildingTemplates, FollowTheChapterTableAndAreMadeOnceForEachCity) {
  EditableTuning tuning;
  const BuildingPrefabSet& paris = BuildingPrefabsFor(Level::Paris);
  const int firstId = paris.lowBuildings.front().Id();
  EXPECT_EQ(&BuildingPrefabsFor(Level::Paris), &paris);
  nlohmann::json table = tuning.Read("chapters.json");
  const std::string shipped = table["chapters"][0]["city"].get<std::string>();
  const std::string london = table["chapters"][1]["city"].get<std::string>();
  EXPECT_NE(paris.lowBuildings.front().Name().find("_" + shipped + "_"), std::string::npos);

  table["chapters"][0]["city"] = london;
  tuning.Write("chapters.json", table);
  ChapterTable::Reload();
  const BuildingPrefabSet& edited = BuildingPrefabsFor(Level::Paris);
  ASSERT_NE(&edited, &paris);
  EXPECT_NE(edited.lowBuildings.front().Name().find("_" + london + "_"), std::string::npos);
  // The set made first stays valid for anyone who still holds it.
  EXPECT_EQ(paris.lowBuildings.front().Id(), firstId);

  table["chapters"][0]["city"] = shipped;
  tuning.Write("chapters.json", table);
  ChapterTable::Reload();
  EXPECT_EQ(&BuildingPrefabsFor(Level::Paris), &paris);
  EXPECT_EQ(BuildingPrefabsFor(Level::Paris).lowBuildings.front().Id(), firstId);
}
