/*
 * Checks how the pool manager hands out clones, and how the ordinary and boss set-ups fill it.
 * Pools are kept by template Id, and each is a ring: a request takes the first free clone in ring
 * order, or the one handed out longest ago when none is free. The fixture loads a scene holding
 * just a PoolManager, and its tests call CreatePool before GetObjectFromPool. The later tests
 * build their own engine and scenes, to follow the shared instance across loads and to see when
 * the set-ups create their pools. Clones carry a probe that records where they stood on being
 * enabled.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/log.hpp"
#include "engine/scene_manager.hpp"
#include "engine/template.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/items_pool_manager_for_bosses.hpp"
#include "game/level/pool_manager.hpp"

using engine::Object;
using engine::Vec3;

namespace {

// Records where its object stood each time it was enabled.
class EnableProbe : public engine::Component {
 public:
  // Tests compare its size before and after a request or read its last entry, and so do not depend
  // on how many enables creating a clone causes.
  std::vector<Vec3> seenAtEnable;
  void OnEnable() override { seenAtEnable.push_back(GetTransform().Position()); }
};

// The builder keeps the pointer and not a copy of the text, so the name must outlive the template;
// the callers here pass string literals.
engine::Template MakeProbeTemplate(const char* name) {
  return engine::Template(name, [name]() -> Object& {
    Object& o = Object::Create(name);
    o.AddComponent<EnableProbe>();
    return o;
  });
}

// Inactive objects count too, since clones waiting in a pool are switched off.
int CountNamed(const char* name) {
  int n = 0;
  for (const auto& o : engine::Engine::Current().Objects()) {
    if (!o->IsDestroyed() && o->Name() == name) ++n;
  }
  return n;
}

class PoolManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    engine::SceneManager::Register("Pools.Test", [] { Object::Create("Pools").AddComponent<PoolManager>(); });
    // Loads at once, so the instance can be read on the next line without running a frame.
    world.LoadSceneNow("Pools.Test");
    pools = PoolManager::Instance();
    ASSERT_NE(pools, nullptr);
  }

  // Declared before the backend, which is built from a reference to it; members are built in this
  // order and destroyed in reverse.
  engine::Engine world;
  engine::HeadlessBackend backend{world};
  PoolManager* pools = nullptr;
  engine::Template letter = MakeProbeTemplate("Letter");
  engine::Template mine = MakeProbeTemplate("Mine");
};

TEST_F(PoolManagerTest, FirstPoolCreatesTheHolderAndLaterPoolsReuseIt) {
  EXPECT_EQ(engine::Find::ByName("PoolItems"), nullptr);
  pools->CreatePool(letter, 2);
  Object* holder = engine::Find::ByName("PoolItems");
  ASSERT_NE(holder, nullptr);
  pools->CreatePool(mine, 3);
  EXPECT_EQ(CountNamed("PoolItems"), 1);
  // Two letters and three mines under the one holder.
  EXPECT_EQ(holder->GetTransform().ChildCount(), 5);
  for (Object* clone : {pools->poolDictionary[letter.Id()].Front().Get(), pools->poolDictionary[mine.Id()].Front().Get()}) {
    EXPECT_FALSE(clone->ActiveSelf());
    EXPECT_EQ(clone->GetTransform().Parent(), &holder->GetTransform());
  }
}

// The second call, asking for 7, is ignored: it neither adds a pool nor makes more clones than the
// first 3.
TEST_F(PoolManagerTest, ASecondPoolOfOneTemplateKeepsTheFirstSize) {
  pools->CreatePool(letter, 3);
  pools->CreatePool(letter, 7);
  EXPECT_EQ(pools->poolDictionary.size(), 1u);
  EXPECT_EQ(pools->poolDictionary[letter.Id()].Size(), 3u);
  EXPECT_EQ(CountNamed("Letter"), 3);
}

TEST_F(PoolManagerTest, TheRingHandsOutEveryCloneBeforeReusingTheFirst) {
  pools->CreatePool(letter, 5);
  std::vector<Object*> taken;
  for (int i = 0; i < 5; ++i) taken.push_back(pools->GetObjectFromPool(letter, Vec3(float(i), 1, 2)));
  // A set drops duplicates, so a size of five means no clone was handed out twice.
  EXPECT_EQ(std::set<Object*>(taken.begin(), taken.end()).size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(taken[i]->ActiveSelf());
    EXPECT_EQ(taken[i]->GetTransform().Position(), Vec3(float(i), 1, 2));
  }

  // All in use: the first one jumps to the new place and stays active, without a new enable.
  auto& probe = *taken[0]->GetComponent<EnableProbe>();
  // A clone already in play is just moved. Code that relies on OnEnable to reset itself does not
  // run in that case, which the unchanged count shows.
  const size_t enables = probe.seenAtEnable.size();
  Object* sixth = pools->GetObjectFromPool(letter, Vec3(40, 3, 2));
  EXPECT_EQ(sixth, taken[0]);
  EXPECT_TRUE(sixth->ActiveSelf());
  EXPECT_EQ(sixth->GetTransform().Position(), Vec3(40, 3, 2));
  EXPECT_EQ(probe.seenAtEnable.size(), enables);
}

// With four clones, a and b go out first and are freed in the order b, a. The next two requests
// still get the two clones not yet used, and then a comes before b. The ring goes by when clones
// were handed out, not by when they were freed.
TEST_F(PoolManagerTest, TheCloneFreeLongestComesNextNotTheOneFreedLast) {
  pools->CreatePool(mine, 4);
  Object* a = pools->GetObjectFromPool(mine, Vec3(1, 0, 0));
  Object* b = pools->GetObjectFromPool(mine, Vec3(2, 0, 0));
  b->SetActive(false);
  a->SetActive(false);
  Object* next = pools->GetObjectFromPool(mine, Vec3(3, 0, 0));
  EXPECT_NE(next, a);
  EXPECT_NE(next, b);
  Object* fourth = pools->GetObjectFromPool(mine, Vec3(4, 0, 0));
  EXPECT_NE(fourth, next);
  EXPECT_EQ(pools->GetObjectFromPool(mine, Vec3(5, 0, 0)), a);
  EXPECT_EQ(pools->GetObjectFromPool(mine, Vec3(6, 0, 0)), b);
}

TEST_F(PoolManagerTest, AFreeCloneIsTakenBeforeOneStillInPlay) {
  pools->CreatePool(letter, 3);
  Object* a = pools->GetObjectFromPool(letter, Vec3(1, 0, 0));
  Object* b = pools->GetObjectFromPool(letter, Vec3(2, 0, 0));
  Object* c = pools->GetObjectFromPool(letter, Vec3(3, 0, 0));
  // The middle one leaves first; the oldest is still in play and must stay where it is.
  b->SetActive(false);
  // The search passes over a, which is older but in play, and takes b. That also moves b behind c
  // in the ring.
  EXPECT_EQ(pools->GetObjectFromPool(letter, Vec3(4, 0, 0)), b);
  EXPECT_EQ(a->GetTransform().Position(), Vec3(1, 0, 0));
  // A clone whose holder went inactive is free too.
  Object& building = Object::Create("Building");
  c->GetTransform().SetParent(&building.GetTransform(), true);
  // Leaves c's own active flag alone; c counts as free because its parent is off.
  building.SetActive(false);
  EXPECT_EQ(pools->GetObjectFromPool(letter, Vec3(5, 0, 0)), c);
  // The building is still inactive, so without detaching it c would stay free and be handed out
  // below in place of a.
  c->GetTransform().SetParent(nullptr, true);
  // All in play again: the ring takes back the one handed out longest ago.
  EXPECT_EQ(pools->GetObjectFromPool(letter, Vec3(6, 0, 0)), a);
  EXPECT_EQ(a->GetTransform().Position(), Vec3(6, 0, 0));
}

TEST_F(PoolManagerTest, ATakenCloneHasNoRotationKeepsItsParentAndEnablesBeforeItMoves) {
  pools->CreatePool(letter, 1);
  Object& building = Object::Create("Building");
  // Away from the origin, so that world and local positions differ: a clone placed at local x 20
  // under this parent would stand at 120 and fail the check below.
  building.GetTransform().SetPosition(Vec3(100, 0, 0));
  Object* clone = pools->GetObjectFromPool(letter, Vec3(10, 2, 0));
  clone->GetTransform().SetParent(&building.GetTransform(), true);
  clone->GetTransform().SetRotation(-10);
  // Switched off so that the next request enables it again; a clone still in play would be moved
  // without an enable.
  clone->SetActive(false);

  Object* again = pools->GetObjectFromPool(letter, Vec3(20, -1, 0));
  ASSERT_EQ(again, clone);
  EXPECT_FLOAT_EQ(again->GetTransform().Rotation(), 0);
  EXPECT_EQ(again->GetTransform().Parent(), &building.GetTransform());
  EXPECT_EQ(again->GetTransform().Position(), Vec3(20, -1, 0));
  const auto& seen = again->GetComponent<EnableProbe>()->seenAtEnable;
  ASSERT_GE(seen.size(), 1u);
  // The last enable saw the old place, (10, 2, 0), and not the requested (20, -1, 0). OnEnable
  // code on a pooled object therefore can't rely on its new position.
  EXPECT_EQ(seen.back(), Vec3(10, 2, 0));
}

TEST_F(PoolManagerTest, UnknownTemplatesAndEmptyPoolsGiveNothingAndLogNothing) {
  engine::Template unpooled = MakeProbeTemplate("Unpooled");
  // Cleared again after the template is made, so the final check covers the requests and the empty
  // pool alone.
  engine::Log::Clear();
  EXPECT_EQ(pools->GetObjectFromPool(unpooled, Vec3(0, 0, 0)), nullptr);
  EXPECT_EQ(pools->GetObjectFromPool(nullptr, Vec3(0, 0, 0)), nullptr);
  // A pool of size 0 is a different case from no pool at all: the template is known, but its ring
  // has nothing to give.
  pools->CreatePool(unpooled, 0);
  EXPECT_EQ(pools->GetObjectFromPool(unpooled, Vec3(0, 0, 0)), nullptr);
  EXPECT_TRUE(engine::Log::Lines().empty());
}

// With one of two clones destroyed, both later requests must give the survivor, although it is in
// play each time. The ring shrinks to what is left; it neither returns the dead clone nor makes a
// new one.
TEST_F(PoolManagerTest, ACloneDestroyedElsewhereIsPassedOver) {
  pools->CreatePool(letter, 2);
  Object* first = pools->GetObjectFromPool(letter, Vec3(1, 0, 0));
  Object* second = pools->GetObjectFromPool(letter, Vec3(2, 0, 0));
  Object::Destroy(*first);
  backend.Step(1);
  EXPECT_EQ(pools->GetObjectFromPool(letter, Vec3(3, 0, 0)), second);
  EXPECT_EQ(pools->GetObjectFromPool(letter, Vec3(4, 0, 0)), second);
}

TEST(PoolManagerInstance, FollowsTheLoadedScene) {
  engine::Engine world;
  engine::HeadlessBackend backend(world);
  engine::SceneManager::Register("Pools.One", [] { Object::Create("Pools").AddComponent<PoolManager>(); });
  engine::SceneManager::Register("Pools.Empty", [] {});
  world.LoadSceneNow("Pools.One");
  PoolManager* first = PoolManager::Instance();
  ASSERT_NE(first, nullptr);
  engine::SceneManager::LoadScene("Pools.Empty");
  // LoadScene takes effect when a frame runs, unlike LoadSceneNow, so each switch is followed by a
  // step.
  backend.Step(1);
  EXPECT_EQ(PoolManager::Instance(), nullptr);
  engine::SceneManager::LoadScene("Pools.One");
  backend.Step(1);
  PoolManager* second = PoolManager::Instance();
  ASSERT_NE(second, nullptr);
  // Compared with what the scene holds and not with the first pointer: that manager is gone, and a
  // new one could land at the same address.
  EXPECT_EQ(second, engine::Find::ObjectOfType<PoolManager>());
}

// The ten templates of an ordinary level, each a probe of its own name.
struct LevelTemplates {
  // Names must differ between these templates, because the check on creation order tells clones
  // apart by name alone.
  engine::Template pickupLetter = MakeProbeTemplate("PickupLetter");
  engine::Template pickupItem = MakeProbeTemplate("PickupItem");
  engine::Template mineExplosion = MakeProbeTemplate("MineExplosion");
  engine::Template wall = MakeProbeTemplate("Wall");
  engine::Template death = MakeProbeTemplate("Death");
  engine::Template letter = MakeProbeTemplate("Letter");
  engine::Template laudano = MakeProbeTemplate("Laudano");
  engine::Template ink = MakeProbeTemplate("Ink");
  engine::Template mine = MakeProbeTemplate("Mine");
  engine::Template fish = MakeProbeTemplate("Fish");
};

// Reads the pools from another component's Awake, as the generators would on their first frame.
class PoolReaderAtAwake : public engine::Component {
 public:
  size_t poolsSeen = 0;
  // Uses the instance without a null check, so the scene must hold a PoolManager by the time this
  // wakes.
  void Awake() override { poolsSeen = PoolManager::Instance()->poolDictionary.size(); }
};

TEST(ItemsPoolManagerSetUp, CreatesItsTenPoolsAtCreation) {
  engine::Engine world;
  // Static, so the scene builder can use it without a capture and the pointers given to the set-up
  // stay valid.
  static LevelTemplates t;
  engine::SceneManager::Register("Pools.Level", [] {
    Object::Create("Pools").AddComponent<PoolManager>();
    auto& setup = Object::Create("ItemsPools").AddComponent<ItemsPoolManager>();
    // Templates are assigned after AddComponent returns, so the pools have to be created later
    // than that, once the builder has filled these fields in.
    setup.pickupLetterPrefab = &t.pickupLetter;
    setup.pickupItemPrefab = &t.pickupItem;
    setup.mineExplosionPrefab = &t.mineExplosion;
    setup.levelEndWallPrefab = &t.wall;
    setup.deathOmbrelPrefab = &t.death;
    setup.letterPrefab = &t.letter;
    setup.laudanoPrebab = &t.laudano;
    setup.inkPrefab = &t.ink;
    setup.minePrefab = &t.mine;
    setup.fishPrefab = &t.fish;
    Object::Create("Reader").AddComponent<PoolReaderAtAwake>();
  });
  // No frame is stepped in this test, so whatever it finds was made by the load itself.
  world.LoadSceneNow("Pools.Level");
  ASSERT_NE(ItemsPoolManager::Instance(), nullptr);
  PoolManager* pools = PoolManager::Instance();
  const std::pair<const engine::Template*, size_t> expected[] = {
      {&t.pickupLetter, 4}, {&t.pickupItem, 4}, {&t.mineExplosion, 1}, {&t.wall, 1}, {&t.death, 1},
      {&t.letter, 5},       {&t.laudano, 3},    {&t.ink, 3},           {&t.mine, 3}, {&t.fish, 3},
  };
  for (const auto& [prefab, size] : expected) {
    ASSERT_TRUE(pools->poolDictionary.contains(prefab->Id())) << prefab->Name();
    EXPECT_EQ(pools->poolDictionary[prefab->Id()].Size(), size) << prefab->Name();
  }
  // Ten pools already at the reader's Awake: a component created after the set-up may ask for
  // clones from then on.
  EXPECT_EQ(engine::Find::ObjectOfType<PoolReaderAtAwake>()->poolsSeen, 10u);
  // Clones were made in the listed order.
  std::vector<std::string> order;
  for (const auto& o : world.Objects()) {
    if (!o->IsDestroyed() && o->GetComponent<EnableProbe>() != nullptr) {
      // Neighbours with the same name are folded, so four PickupLetter clones give one entry. Had
      // the pools been filled in turns, a name would come up again and the lists would differ.
      if (order.empty() || order.back() != o->Name()) order.push_back(o->Name());
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"PickupLetter", "PickupItem", "MineExplosion", "Wall", "Death", "Letter",
                                             "Laudano", "Ink", "Mine", "Fish"}));
}

// This set-up differs in timing from the ordinary one: its instance is there after the load but
// the pools are not, so nothing can be taken from them before the first frame has run.
TEST(ItemsPoolManagerSetUp, TheBossSetUpCreatesItsPoolsOnItsFirstFrame) {
  engine::Engine world;
  engine::HeadlessBackend backend(world);
  static LevelTemplates t;
  engine::SceneManager::Register("Pools.Boss", [] {
    Object::Create("Pools").AddComponent<PoolManager>();
    auto& setup = Object::Create("BossPools").AddComponent<ItemsPoolManagerForBosses>();
    setup.pickupObjectPrefab = &t.pickupItem;
    setup.levelEndWallPrefab = &t.wall;
    setup.deathOmbrelPrefab = &t.death;
    setup.fishPrefab = &t.fish;
  });
  world.LoadSceneNow("Pools.Boss");
  ASSERT_NE(ItemsPoolManagerForBosses::Instance(), nullptr);
  EXPECT_TRUE(PoolManager::Instance()->poolDictionary.empty());
  backend.Step(1);
  PoolManager* pools = PoolManager::Instance();
  EXPECT_EQ(pools->poolDictionary[t.pickupItem.Id()].Size(), 4u);
  EXPECT_EQ(pools->poolDictionary[t.wall.Id()].Size(), 1u);
  EXPECT_EQ(pools->poolDictionary[t.death.Id()].Size(), 1u);
  // Two fish here against three in an ordinary level.
  EXPECT_EQ(pools->poolDictionary[t.fish.Id()].Size(), 2u);
}

}  // namespace
