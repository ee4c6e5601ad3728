/*
 * Checks how a singleton is looked up, adopted and lost, and how a list is shuffled from a stream
 * of random bytes. The singleton tests build a bare engine with tiny scenes and judge each lookup
 * by the pointer returned and the lines logged. The shuffle tests put a scripted byte source
 * behind StrongRandom, so both the resulting order and the number of bytes used can be foretold.
 * Both parts rest on static state, which their fixtures set up and undo around each test.
 */
#include <gtest/gtest.h>

#include <deque>
#include <numeric>

#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/singleton.hpp"
#include "game/core/utils.hpp"

using engine::Object;

// An empty component with itself as the template argument, which gives it singleton state separate
// from that of the game's own types.
class TestKeeper : public Singleton<TestKeeper> {};

namespace {

// Resets the singleton on both sides of a test, because its state outlives the engine. After the
// test that closes the engine, lookups return null until a reset.
class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Singleton<TestKeeper>::ResetForTests();
    engine::Log::Clear();
  }
  void TearDown() override { Singleton<TestKeeper>::ResetForTests(); }
};

TEST_F(SingletonTest, FirstLookupCreatesOnePersistentNamedObject) {
  engine::Engine world;
  engine::HeadlessBackend backend(world);
  engine::SceneManager::Register("Singleton.A", [] {});
  engine::SceneManager::Register("Singleton.B", [] {});
  world.LoadSceneNow("Singleton.A");
  TestKeeper* first = TestKeeper::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetObject().Name(), "(singleton) TestKeeper");
  // Emptied so that the silence checked below belongs to the second lookup alone: finding the
  // known instance logs nothing.
  engine::Log::Clear();
  EXPECT_EQ(TestKeeper::Instance(), first);
  EXPECT_TRUE(engine::Log::Lines().empty());
  engine::SceneManager::LoadScene("Singleton.B");
  backend.Step(1);
  EXPECT_NE(engine::Find::ByName("(singleton) TestKeeper"), nullptr);
  EXPECT_EQ(TestKeeper::Instance(), first);
}

TEST_F(SingletonTest, OnePlacedInstanceIsAdoptedWithItsLogLine) {
  engine::Engine world;
  engine::SceneManager::Register("Singleton.Placed", [] { Object::Create("Keeper").AddComponent<TestKeeper>(); });
  world.LoadSceneNow("Singleton.Placed");
  TestKeeper* k = TestKeeper::Instance();
  ASSERT_NE(k, nullptr);
  EXPECT_TRUE(engine::Log::Contains("[Singleton] Using instance already created: Keeper"));
  EXPECT_TRUE(k->GetObject().IsPersistent());
}

// Which of the two is kept is left open; what counts is that the next lookup returns the same one
// without repeating the error.
TEST_F(SingletonTest, TwoPlacedInstancesLogTheErrorOnceAndKeepOne) {
  engine::Engine world;
  engine::SceneManager::Register("Singleton.Two", [] {
    Object::Create("K1").AddComponent<TestKeeper>();
    Object::Create("K2").AddComponent<TestKeeper>();
  });
  world.LoadSceneNow("Singleton.Two");
  TestKeeper* k = TestKeeper::Instance();
  ASSERT_NE(k, nullptr);
  EXPECT_TRUE(engine::Log::Contains(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
      "might fix it."));
  engine::Log::Clear();
  EXPECT_EQ(TestKeeper::Instance(), k);
  EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(SingletonTest, AfterDestructionLookupsWarnAndReturnNull) {
  {
    engine::Engine world;
    engine::SceneManager::Register("Singleton.Quit", [] {});
    world.LoadSceneNow("Singleton.Quit");
    // The instance has to exist before the engine closes, since it is its destruction that turns
    // later lookups into null.
    ASSERT_NE(TestKeeper::Instance(), nullptr);
  }  // the engine closes: the instance is destroyed
  EXPECT_EQ(TestKeeper::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::Contains(
      "[Singleton] Instance 'TestKeeper' already destroyed on application quit. Won't create again - returning null."));
}

// Hands out scripted bytes, and counts them.
class ScriptedBytes : public engine::ByteSource {
 public:
  std::deque<std::uint8_t> bytes;
  int drawn = 0;
  // Takes bytes from the front of the queue. If the script runs out partway it returns false, with
  // the bytes handed over so far already written and counted.
  bool Fill(std::span<std::uint8_t> out) override {
    for (auto& b : out) {
      if (bytes.empty()) return false;
      b = bytes.front();
      bytes.pop_front();
      ++drawn;
    }
    return true;
  }
};

// The source is registered by address and is a member of the fixture, so it must be withdrawn
// before the fixture is destroyed.
class ShuffleTest : public ::testing::Test {
 protected:
  ScriptedBytes source;
  void SetUp() override { engine::StrongRandom::SetSource(&source); }
  void TearDown() override { engine::StrongRandom::SetSource(nullptr); }
};

// With n elements left, a byte is accepted below the largest multiple of n that fits in 255, and k
// = byte % n picks the partner of the last one. For n = 2 the limit is 2 * 127 = 254, so 253
// passes and gives k = 1. For n = 3 it is 3 * 85 = 255, so 254 passes.
TEST_F(ShuffleTest, TwoElementsRejectBytes254And255) {
  struct Case {
    std::deque<std::uint8_t> bytes;
    std::vector<int> expected;
    int drawn;
  };
  const Case cases[] = {
      {{254, 255, 0}, {2, 1}, 3},    // k = 0: swap
      {{254, 253}, {1, 2}, 2},       // 253 accepted, k = 1: stays
      {{1}, {1, 2}, 1},
  };
  for (const Case& c : cases) {
    source.bytes = c.bytes;
    source.drawn = 0;
    std::vector<int> list{1, 2};
    Utils::ShuffleList(list);
    EXPECT_EQ(list, c.expected);
    EXPECT_EQ(source.drawn, c.drawn);
  }
}

TEST_F(ShuffleTest, ThreeElementsRejectOnly255InTheFirstDraw) {
  source.bytes = {255, 254, 0};  // 254 accepted: k = 254 % 3 = 2; then n = 2: 0 -> k = 0
  std::vector<int> list{1, 2, 3};
  Utils::ShuffleList(list);
  EXPECT_EQ(source.drawn, 3);
  // k = 2 leaves the 3 in place; then k = 0 swaps the first two.
  EXPECT_EQ(list, (std::vector<int>{2, 1, 3}));
}

TEST_F(ShuffleTest, EmptyAndSingleListsDrawNothing) {
  std::vector<int> empty;
  std::vector<int> one{9};
  Utils::ShuffleList(empty);
  Utils::ShuffleList(one);
  EXPECT_EQ(source.drawn, 0);
  EXPECT_EQ(one, std::vector<int>{9});
}

// Uses the real random source. One byte can't cover 1000 choices: the limit would be 1000 * (255 /
// 1000) = 0, and every byte would be rejected for ever.
TEST(ShuffleLongListTest, MoreThan255ElementsIsShuffledNotHung) {
  std::vector<int> list(1000);
  std::iota(list.begin(), list.end(), 0);
  Utils::ShuffleList(list);
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> original(1000);
  std::iota(original.begin(), original.end(), 0);
  // Sorting must give back the full sequence, which shows that no element was lost or doubled.
  EXPECT_EQ(sorted, original);
  // Could fail by chance only once in 1000! runs.
  EXPECT_NE(list, original);
}

}  // namespace
