/*
 * Runs the building-row generator in a headless engine and checks the row it lays, the hazards it
 * hangs on buildings and when it stops. Load seeds both random sources and registers a scene whose
 * generator points at templates owned by the fixture. Frames then steps one frame at a time and
 * lets the watcher log buildings that have appeared or moved. Tests read two records side by side:
 * the watcher's log for positions, sizes and children, and the in-memory trace for the runs. The
 * trace has to be kept in memory before a scene loads, and both records must be cleared when a
 * test compares several seeds from a fresh start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "engine/template.hpp"
#include "engine/trace.hpp"
#include "game/core/game_manager.hpp"
#include "game/level/building_settings.hpp"
#include "game/level/building_trap_settings.hpp"
#include "game/level/level_buildings_generator.hpp"
#include "game/level/pool_manager.hpp"

using engine::Object;
using engine::Vec3;

namespace {

// Marks the test's toxic bubble clones.
class ToxicMark : public engine::Component {};

// The factory captures the name and sizes by value, because it runs long after this function has
// returned.
engine::Template BuildingTemplate(std::string name, float width, float height) {
  return engine::Template(name, [=]() -> Object& {
    Object& o = Object::Create(name);
    auto& s = o.AddComponent<BuildingSettings>();
    s.width = width;
    s.height = height;
    return o;
  });
}

// The trap names itself as its parentGO, so the object that carries the settings is also the one
// the settings refer to.
engine::Template TrapTemplate(std::string name) {
  return engine::Template(name, [=]() -> Object& {
    Object& o = Object::Create(name);
    o.AddComponent<BuildingTrapSettings>().parentGO = &o;
    return o;
  });
}

// Twelve templates per class with distinct widths, so the row's layout tells them apart.
struct RowTemplates {
  std::vector<engine::Template> low, medium, high;
  engine::Template trap215 = TrapTemplate("Trap215");
  engine::Template trap445 = TrapTemplate("Trap445");
  engine::Template trapOther = TrapTemplate("TrapOther");
  engine::Template toxic{"Toxic", []() -> Object& {
                           Object& o = Object::Create("Toxic");
                           o.AddComponent<ToxicMark>();
                           return o;
                         }};
  RowTemplates() {
    for (int i = 0; i < 12; ++i) {
      // The three classes start 0.1 apart and step by 0.25, so no two of the 36 widths are equal:
      // low runs from 2.0 to 4.75, medium from 2.1 to 4.85 and high from 2.2 to 4.95.
      low.push_back(BuildingTemplate("Low" + std::to_string(i), 2.0f + 0.25f * float(i), 2.5f));
      medium.push_back(BuildingTemplate("Medium" + std::to_string(i), 2.1f + 0.25f * float(i), 4.0f));
      high.push_back(BuildingTemplate("High" + std::to_string(i), 2.2f + 0.25f * float(i), 5.5f));
    }
  }
};

// The result holds addresses of the vector's own elements. The vector must outlive the generator
// that uses them, and must not be resized or replaced in the meantime.
std::vector<const engine::Template*> Pointers(const std::vector<engine::Template>& ts) {
  std::vector<const engine::Template*> out;
  for (const auto& t : ts) out.push_back(&t);
  return out;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test. A
// name with neither prefix counts as high, which makes the template names part of what the tests
// rely on.
int ClassOfName(const std::string& name) {
  if (name.rfind("Low", 0) == 0) return 0;
  if (name.rfind("Medium", 0) == 0) return 1;
  return 2;
}

// One building as it was placed: read in the frame it appeared at its new place.
struct Placement {
  Object* building;
  std::string name;
  float x;
  float width;
  float height;
  // Both hazard pointers stay null when the building has no such child in the frame it is logged.
  Object* trap;   // the trap taken for it, if any
  Object* toxic;  // the bubble taken for it, if any
  // As they were in the frame of placement: pooled hazards move on to other buildings later.
  std::string trapName;
  Vec3 trapLocal;
  Vec3 toxicLocal;
  bool firstUse;  // the clone had not been placed before (no stale children can ride on it)
};

// Watches the "Buildings" holder after each frame and logs buildings as they are placed.
class RowWatcher {
 public:
  std::vector<Placement> log;

  // A building counts as newly placed when it is active and its x differs from the one last
  // recorded for the same object. That catches pooled clones that come back further along the row.
  // It needs a call after each frame, since a move that is overwritten before the next call leaves
  // no entry.
  void Poll() {
    Object* holder = engine::Find::ByName("Buildings");
    if (holder == nullptr) return;
    std::vector<Placement> fresh;
    for (engine::Transform* child : holder->GetTransform().Children()) {
      Object& o = child->GetObject();
      // An inactive clone keeps its entry in lastX_, so when it returns it is logged again but no
      // longer as a first use.
      if (!o.ActiveSelf()) continue;
      const float x = child->Position().x;
      auto seen = lastX_.find(&o);
      if (seen != lastX_.end() && seen->second == x) continue;
      // Worked out before the map is written: the insertion below may rehash and invalidate the
      // iterator.
      const bool firstUse = seen == lastX_.end();
      lastX_[&o] = x;
      // Every active child of the holder is expected to carry BuildingSettings; the pointer is
      // used without a check.
      auto* settings = o.GetComponent<BuildingSettings>();
      Placement p{&o, o.Name(), x, settings->width, settings->height, nullptr, nullptr, {}, {}, {}, firstUse};
      // Looks at direct children only. With two hazards of the same kind the later child would be
      // the one recorded.
      for (engine::Transform* c : child->Children()) {
        if (c->GetObject().GetComponent<BuildingTrapSettings>() != nullptr) {
          p.trap = &c->GetObject();
          p.trapName = p.trap->Name();
          p.trapLocal = c->LocalPosition();
        }
        if (c->GetObject().GetComponent<ToxicMark>() != nullptr) {
          p.toxic = &c->GetObject();
          p.toxicLocal = c->LocalPosition();
        }
      }
      fresh.push_back(p);
    }
    // The holder's child order need not follow the row once clones are reused, so buildings of one
    // frame are sorted left to right. Tests can then compare each entry with the one before it.
    std::sort(fresh.begin(), fresh.end(), [](const Placement& a, const Placement& b) { return a.x < b.x; });
    log.insert(log.end(), fresh.begin(), fresh.end());
  }

 private:
  // Last logged x per object. Assigning a new RowWatcher clears it together with the log, which
  // the tests do before they read a second scene from index 0.
  std::unordered_map<Object*, float> lastX_;
};

// Copies the run events in the order they were recorded, counting from the last ClearEvents.
std::vector<nlohmann::ordered_json> Runs() {
  std::vector<nlohmann::ordered_json> runs;
  for (const auto& e : engine::Trace::Events()) {
    if (e["event"] == "buildings_run") runs.push_back(e);
  }
  return runs;
}

class BuildingsGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Trace::KeepInMemory(true);
    engine::Trace::ClearEvents();
  }
  void TearDown() override {
    // StrongRandom holds a bare pointer to the fixture's byte source, so it is detached here,
    // before the fixture's members are destroyed.
    engine::StrongRandom::SetSource(nullptr);
    engine::Trace::KeepInMemory(false);
    engine::Trace::ClearEvents();
  }

  // Builds the scene; `tune` adjusts the generator's settings before it wakes. The row's template
  // lists are shuffled with strong random bytes, so those are seeded too: a row is the same in every
  // run of the test.
  void Load(std::uint64_t seed, const std::function<void(LevelBuildingsGenerator&)>& tune = {}) {
    engine::Random::Seed(seed);
    strongBytes = std::make_unique<engine::SeededBytes>(seed);
    engine::StrongRandom::SetSource(strongBytes.get());
    // The scene builder keeps its own copy of tune, but reaches the templates through the fixture.
    // Changes to t must therefore be finished before Load is called.
    engine::SceneManager::Register("Buildings.Test", [this, tune] {
      Object::Create("Pools").AddComponent<PoolManager>();
      Object::Create("Game").AddComponent<GameManager>();
      auto& g = Object::Create("Generator").AddComponent<LevelBuildingsGenerator>();
      g.lowBuildingsPrefabs = Pointers(t.low);
      g.mediumBuildingsPrefabs = Pointers(t.medium);
      g.highBuildingsPrefabs = Pointers(t.high);
      g.trapPrefabs = {&t.trap215, &t.trap445, &t.trapOther};
      g.toxicItemPrefab = &t.toxic;
      if (tune) tune(g);
    });
    world.LoadSceneNow("Buildings.Test");
    // Points into the scene just loaded, so it is looked up again on every Load.
    generator = engine::Find::ObjectOfType<LevelBuildingsGenerator>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Steps singly rather than n at once, so the watcher sees each frame's placements.
      backend.Step(1);
      watcher.Poll();
    }
  }
  // Frames until the trace holds `count` runs.
  void UntilRuns(size_t count, int maxFrames = 20000) {
    // The frame limit ends the wait if the runs never come, so callers have to check what they
    // got.
    for (int i = 0; i < maxFrames && Runs().size() < count; ++i) Frames(1);
  }

  std::unique_ptr<engine::SeededBytes> strongBytes;
  engine::Engine world;
  // Takes a reference to world, which is why world is declared first.
  engine::HeadlessBackend backend{world};
  RowTemplates t;
  RowWatcher watcher;
  LevelBuildingsGenerator* generator = nullptr;
};

TEST_F(BuildingsGeneratorTest, OpensWithSixLowThenSixMediumOrHighEdgeToEdgeWithoutHazards) {
  std::set<int> secondClasses;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    engine::Trace::ClearEvents();
    watcher = RowWatcher();
    Load(seed, [](LevelBuildingsGenerator& g) {
      // With the chance at 100 in all classes, a bare opening shows that the opening ignores the
      // chances and is not just luck.
      g.lowBuildingsTrapProbability = g.mediumBuildingsTrapProbability = g.highBuildingsTrapProbability = 100;
    });
    // One frame is enough for both opening runs, twelve buildings together.
    Frames(1);
    ASSERT_EQ(watcher.log.size(), 12u) << "seed " << seed;
    EXPECT_FLOAT_EQ(watcher.log[0].x, -3);
    for (size_t i = 0; i < 12; ++i) {
      const Placement& p = watcher.log[i];
      if (i > 0) {
        // A building's x is its left edge, so the next starts where it ends: the first at -3 with
        // a width of 2.5 puts its neighbour at -0.5.
        EXPECT_FLOAT_EQ(p.x, watcher.log[i - 1].x + watcher.log[i - 1].width);
      }
      EXPECT_FLOAT_EQ(p.building->GetTransform().Position().y, -4.75f);
      EXPECT_EQ(p.trap, nullptr);
      EXPECT_EQ(p.toxic, nullptr);
      if (i < 6) {
        EXPECT_EQ(ClassOfName(p.name), 0) << p.name;
      }
    }
    // The seventh building decides the class of the second run, and the other five must match it.
    const int second = ClassOfName(watcher.log[6].name);
    EXPECT_NE(second, 0);
    for (size_t i = 6; i < 12; ++i) EXPECT_EQ(ClassOfName(watcher.log[i].name), second);
    secondClasses.insert(second);
    EXPECT_EQ(generator->currentBuildingType, LevelBuildingsGenerator::LowBuilding);

    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]["class"], "low");
    EXPECT_EQ(runs[0]["count"], 6);
    EXPECT_FLOAT_EQ(runs[0]["first_x"].get<float>(), -3);
    EXPECT_EQ(runs[1]["count"], 6);
    EXPECT_FLOAT_EQ(runs[1]["first_x"].get<float>(), watcher.log[6].x);

    // The first clocked run comes one frame later.
    Frames(1);
    EXPECT_EQ(Runs().size(), 3u);
  }
  // Each seed opens with just one second class, so it takes several seeds to see both medium and
  // high.
  EXPECT_EQ(secondClasses, (std::set<int>{1, 2}));
}

TEST_F(BuildingsGeneratorTest, ClockedRunsHoldTwoToFiveAndChangeClass) {
  std::set<int> lengths;
  bool firstClockedRepeatedSecond = false;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    engine::Trace::ClearEvents();
    Load(seed);
    UntilRuns(22);
    const auto runs = Runs();
    ASSERT_GE(runs.size(), 22u);
    // Indexes 0 and 1 are the opening runs of six, which the two-to-five limit does not cover.
    for (size_t i = 2; i < runs.size(); ++i) {
      const int count = runs[i]["count"];
      EXPECT_GE(count, 2);
      EXPECT_LE(count, 5);
      lengths.insert(count);
      // The opening leaves the class at low: only the first clocked run may repeat the second.
      const auto& before = i == 2 ? runs[0] : runs[i - 1];
      EXPECT_NE(runs[i]["class"], before["class"]) << "run " << i;
    }
    if (runs[2]["class"] == runs[1]["class"]) firstClockedRepeatedSecond = true;
    // One run every 2.5 s of game time.
    for (size_t i = 3; i < runs.size(); ++i) {
      // Starts at index 3 because the first clocked run follows the opening after a frame, not
      // after an interval. The tolerance is one frame, as a run can only start on a frame
      // boundary.
      EXPECT_NEAR(runs[i]["t"].get<double>() - runs[i - 1]["t"].get<double>(), 2.5, 1.0 / 60 + 1e-6);
    }
  }
  // Lengths are pooled over at least 120 clocked runs, so that both limits and the values between
  // them turn up.
  EXPECT_EQ(lengths, (std::set<int>{2, 3, 4, 5}));
  EXPECT_TRUE(firstClockedRepeatedSecond);
}

TEST_F(BuildingsGeneratorTest, EachClassCyclesThroughItsShuffledTemplates) {
  Load(21);
  UntilRuns(40);
  std::map<int, std::vector<std::string>> byClass;
  for (const Placement& p : watcher.log) byClass[ClassOfName(p.name)].push_back(p.name);
  for (auto& [cls, names] : byClass) {
    // A thirteenth building is the first that can show the cycle starting over.
    ASSERT_GE(names.size(), 13u) << "class " << cls;
    EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 12).size(), 12u);
    // The order is shuffled once and then repeated: the building at 12 is the one at 0 again, 13
    // repeats 1, and so on.
    for (size_t i = 12; i < names.size(); ++i) EXPECT_EQ(names[i], names[i - 12]);
  }
  // The row stays edge to edge across every run.
  for (size_t i = 1; i < watcher.log.size(); ++i) {
    EXPECT_FLOAT_EQ(watcher.log[i].x, watcher.log[i - 1].x + watcher.log[i - 1].width);
  }
}

TEST_F(BuildingsGeneratorTest, PicksTheTrapTemplateByTheExactWidth) {
  Load(31);
  // The smallest float above 2.15. It must fall through to the general trap, which shows the match
  // is exact and not within a tolerance.
  const float justAbove = std::nextafter(2.15f, 3.0f);
  const struct {
    float width;
    const engine::Template* trap;
  } cases[] = {{2.15f, &t.trap215}, {4.45f, &t.trap445}, {3.0f, &t.trapOther}, {justAbove, &t.trapOther},
               {std::nextafter(4.45f, 0.0f), &t.trapOther}, {2.0f, &t.trapOther}};
  for (const auto& c : cases) EXPECT_EQ(generator->TrapPrefabForWidth(c.width), c.trap) << c.width;
}

// Rows made only of buildings of one width per class, so every trap template shows.
class TrapRowTest : public BuildingsGeneratorTest,
                    public ::testing::WithParamInterface<Level> {};

TEST_P(TrapRowTest, TrapsSitOnTheRoofOrAtTheMaelstromBaseAndBubblesOnTheRoofCentre) {
  const Level chapter = GetParam();
  const float justAbove = std::nextafter(2.15f, 3.0f);
  RowTemplates widths;
  for (int i = 0; i < 12; ++i) {
    const float w[] = {2.15f, 4.45f, justAbove};
    // The names keep their class prefix while the widths cycle through three values, four
    // templates for each width in a class.
    widths.low[size_t(i)] = BuildingTemplate("Low" + std::to_string(i), w[i % 3], 2.5f);
    widths.medium[size_t(i)] = BuildingTemplate("Medium" + std::to_string(i), w[i % 3], 4.0f);
    widths.high[size_t(i)] = BuildingTemplate("High" + std::to_string(i), w[i % 3], 5.5f);
  }
  // Replaced before Load, because the generator is handed pointers to these elements.
  t.low = std::move(widths.low);
  t.medium = std::move(widths.medium);
  t.high = std::move(widths.high);

  // Half the seeds all traps, half all bubbles.
  for (bool traps : {true, false}) {
    engine::Trace::ClearEvents();
    watcher = RowWatcher();
    Load(traps ? 41 : 42, [&](LevelBuildingsGenerator& g) {
      g.currentLevel = chapter;
      const int trapChance = traps ? 100 : 0;
      g.lowBuildingsTrapProbability = g.mediumBuildingsTrapProbability = g.highBuildingsTrapProbability = trapChance;
      // Bubbles stay at 100 in the trap pass as well; the check for no bubble there shows that a
      // trap takes precedence.
      g.lowBuildingsToxicItemsProbability = g.mediumBuildingsToxicItemsProbability =
          g.highBuildingsToxicItemsProbability = 100;
    });
    UntilRuns(6);
    int checked = 0;
    std::set<std::string> trapsUsed;
    // The first twelve buildings are the opening, which carries no hazards.
    for (size_t i = 12; i < watcher.log.size(); ++i) {
      const Placement& p = watcher.log[i];
      if (!p.firstUse) continue;
      ++checked;
      if (traps) {
        ASSERT_NE(p.trap, nullptr) << p.name;
        EXPECT_EQ(p.toxic, nullptr);
        const std::string expected = p.width == 2.15f ? "Trap215" : p.width == 4.45f ? "Trap445" : "TrapOther";
        EXPECT_EQ(p.trapName, expected) << p.width;
        trapsUsed.insert(p.trapName);
        // In Maelstrom the trap sits at local height 0, the building's base; otherwise it sits at
        // the building's height.
        const float y = chapter == Level::Maelstrom ? 0.0f : p.height;
        EXPECT_EQ(p.trapLocal, Vec3(1, y, 0));
      } else {
        EXPECT_EQ(p.trap, nullptr);
        ASSERT_NE(p.toxic, nullptr) << p.name;
        EXPECT_EQ(p.toxicLocal, Vec3(p.width * 0.5f, p.height, 0));
      }
    }
    // Guards against a loop that skipped everything. Six runs less the two opening ones leave
    // four, each of at least two buildings, hence eight.
    EXPECT_GE(checked, 8);
    if (traps) {
      EXPECT_EQ(trapsUsed.size(), 3u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Chapters, TrapRowTest, ::testing::Values(Level::Paris, Level::Maelstrom),
                         [](const auto& info) { return info.param == Level::Maelstrom ? "Maelstrom" : "Paris"; });

TEST_F(BuildingsGeneratorTest, ExactlyOneRunFollowsTheEndOfGeneration) {
  Load(51);
  UntilRuns(5);
  // The flag is raised between runs: the run already scheduled is the last one.
  Frames(30);
  GameManager::Instance()->SetIsLevelGenerationEnded(true);
  const size_t before = Runs().size();
  // Twenty seconds would hold eight intervals of 2.5 s, so a generator that kept going would show
  // clearly.
  Frames(60 * 20);
  EXPECT_EQ(Runs().size(), before + 1);
  EXPECT_EQ(world.RunningSequences(), 0);
}

TEST_F(BuildingsGeneratorTest, GenerationEndedBeforeTheFirstClockedRunStopsAfterIt) {
  Load(52);
  GameManager::Instance()->SetIsLevelGenerationEnded(true);
  Frames(60 * 10);
  // Two opening runs and the one clocked run that was already due.
  EXPECT_EQ(Runs().size(), 3u);
}

}  // namespace
