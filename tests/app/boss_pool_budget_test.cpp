// No boss ever needs more traps alive in a pool than the pool holds: the most that the boss's
// settings can have alive at once, worked out from its schedule, its counts and chances, where
// its lanes start and how fast the cleaner behind the camera catches up, is compared with the
// pool's size. And two fights seen to run short before are played through to show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/lib/autopilot.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "game/bosses/annabel_controller.hpp"
#include "game/bosses/automata_controller.hpp"
#include "game/bosses/bestia_controller.hpp"
#include "game/bosses/orangutan_controller.hpp"
#include "game/bosses/templario_controller.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/app/game_run_fixture.hpp"

namespace {

// Time steps of the search; each trap is counted alive one step longer than it lives, so the
// count is never below the truth.
constexpr float kStep = 0.1f;

// One trap an attack may put into the pool looked at: created `created` s after the attack is
// announced, placed `ahead` units past the lane's start as that point stood `placedAt` s after
// the announcement.
struct Trap {
  float created;
  float placedAt;
  float ahead;
};
// The ways one attack of a part can fill that pool; the worst is taken.
using AttackOptions = std::vector<std::vector<Trap>>;

// When the attacks of a part are announced, in seconds after the part begins, for one draw of its
// two random numbers; and the ranges those numbers come from.
struct PartSchedule {
  float rMin, rMax;
  std::function<std::pair<float, float>(float r)> uRange;
  std::function<std::vector<float>(float r, float u)> attacks;
};

// The parts that every boss shares after its own first part.
PartSchedule SecondPart() {
  return {3, 5, [](float r) { return std::pair{1.0f, 13.5f - r}; },
          [](float r, float u) {
            std::vector<float> a{u - 1, r + u - 1};
            if (2 * r + u < 13.5f) a.push_back(2 * r + u - 1);
            return a;
          }};
}
PartSchedule ThirdPart() {
  return {2, 4, [](float r) { return std::pair{1.0f, 7.5f - r}; },
          [](float r, float u) {
            std::vector<float> a{u - 1};
            if (r + u < 6.55f) a.push_back(r + u - 1);
            return a;
          }};
}
PartSchedule FirstPart(float rMin, float rMax, float uEnd, bool twoAttacks) {
  return {rMin, rMax, [uEnd](float r) { return std::pair{2.0f, uEnd - r}; },
          [twoAttacks](float r, float u) {
            std::vector<float> a{u - 1};
            if (twoAttacks) a.push_back(r + u - 1);
            return a;
          }};
}

std::vector<float> Steps(float from, float to) {
  std::vector<float> out;
  if (to <= from) return {from};
  const int n = static_cast<int>(std::ceil((to - from) / kStep));
  for (int i = 0; i <= n; ++i) out.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(n));
  return out;
}

// What the pool of one lane must hold at most, over every draw of every part.
struct PoolBudget {
  std::array<float, 3> partStarts{};
  std::array<PartSchedule, 3> parts;
  std::array<AttackOptions, 3> attacks;  // by part
  float laneToCleaner = 0;  // from a lane's start to the cleaner's front edge, units
  float speed = 0;          // of the camera, and so of the cleaner, units per second

  int Alive(const std::vector<Trap>& traps, float announced, float t) const {
    int n = 0;
    for (const Trap& trap : traps) {
      const float gone = announced + trap.placedAt + (laneToCleaner + trap.ahead) / speed + kStep;
      if (t >= announced + trap.created && t < gone) ++n;
    }
    return n;
  }

  // The parts draw their numbers apart, so at each moment each part's worst draw can meet the
  // others' worst.
  int Most() const {
    std::array<std::vector<std::vector<float>>, 3> draws;
    for (size_t p = 0; p < 3; ++p) {
      for (float r : Steps(parts[p].rMin, parts[p].rMax)) {
        const auto [uMin, uMax] = parts[p].uRange(r);
        for (float u : Steps(uMin, uMax)) draws[p].push_back(parts[p].attacks(r, u));
      }
    }
    int most = 0;
    for (float t = 0; t < partStarts[2] + 20; t += kStep) {
      int total = 0;
      for (size_t p = 0; p < 3; ++p) {
        int worst = 0;
        for (const auto& times : draws[p]) {
          int n = 0;
          for (float at : times) {
            int best = 0;
            for (const auto& option : attacks[p]) best = std::max(best, Alive(option, partStarts[p] + at, t));
            n += best;
          }
          worst = std::max(worst, n);
        }
        total += worst;
      }
      most = std::max(most, total);
    }
    return most;
  }
};

class BossPoolBudgetTest : public GameRunFixture {
 public:
  void Open(const char* scene, int chapter) {
    world.reset();
    ResetSaveSingletons();
    world = std::make_unique<engine::Engine>();
    PrepareSavesAtStartup();
    PlayerStatsManager::Instance()->SetCurrentChapter(chapter);
    PlayerStatsManager::Instance()->SetCurrentLevelOfChapter(4);
    engine::Time::SetTimeScale(1.3f);
    ASSERT_TRUE(world->LoadSceneNow(scene));
    engine::HeadlessBackend(*world).Step(2);  // the controllers' first frames set their delays
  }
  void TearDown() override {
    world.reset();
    GameRunFixture::TearDown();
  }

  // The lane's start and the cleaner's front edge, both riding the camera; the player's speed.
  void Measure(PoolBudget& budget, const char* lane) {
    engine::Object* point = world->FindObject(lane);
    engine::Object* cleaner = engine::Find::WithTag(GameTags::Cleaner);
    auto* player = world->FindObjectOfType<OmbrelController>();
    ASSERT_NE(point, nullptr) << lane;
    ASSERT_NE(cleaner, nullptr);
    ASSERT_NE(player, nullptr);
    const float front = cleaner->GetTransform().Position().x + cleaner->GetComponent<engine::BoxCollider2D>()->Size().x / 2;
    budget.laneToCleaner = point->GetTransform().Position().x - front;
    budget.speed = player->playerSpeed;
    budget.partStarts = {BossController::startLevelSeconds, 0, 0};
    budget.partStarts[1] = budget.partStarts[0] + BossController::secondPartStartSeconds;
    budget.partStarts[2] = budget.partStarts[1] + BossController::thirdPartStartSeconds;
    budget.parts[1] = SecondPart();
    budget.parts[2] = ThirdPart();
  }

  // A row boss's lane gets a whole row, or the repeat of the other lane's row, which continues
  // past the row's end and so lives longer.
  template <class Boss>
  PoolBudget RowBudget(PartSchedule first) {
    PoolBudget budget;
    Measure(budget, "TopLane");
    budget.parts[0] = std::move(first);
    const Boss& boss = *world->FindObjectOfType<Boss>();
    const float spacing = boss.distanceToSpwanNextBossSkill;
    const float placed = boss.spawnAfterEffectsDelay.seconds;
    for (size_t p = 0; p < 3; ++p) {
      const int n = boss.trapsByPartOfLevel[p].maxValue;
      std::vector<Trap> row;
      std::vector<Trap> repeat;
      for (int i = 0; i < n; ++i) {
        row.push_back({placed, placed, static_cast<float>(i) * spacing});
        repeat.push_back({placed + boss.spawnRepeatTrapDelay.seconds, placed, static_cast<float>(n + i) * spacing});
      }
      budget.attacks[p] = {row};
      if (boss.repeatProbabilityByPartOfLevel[p] > 0) budget.attacks[p].push_back(repeat);
    }
    return budget;
  }

  // A spike boss puts at most one spike into a lane an attack, at the lane's start.
  template <class Boss>
  PoolBudget SpikeBudget(PartSchedule first, float placed) {
    PoolBudget budget;
    Measure(budget, "TopLane");
    budget.parts[0] = std::move(first);
    for (size_t p = 0; p < 3; ++p) budget.attacks[p] = {{{placed, placed, 0}}};
    return budget;
  }

  std::unique_ptr<engine::Engine> world;
};

TEST_F(BossPoolBudgetTest, NoBossNeedsMoreTrapsAliveInAPoolThanThePoolHolds) {
  struct Case {
    const char* scene;
    int chapter;
    std::function<PoolBudget(BossPoolBudgetTest&)> budget;
    int poolSize;
  };
  const std::vector<Case> cases = {
      {"Orangutan", 0,
       [](BossPoolBudgetTest& t) { return t.RowBudget<OrangutanController>(FirstPart(4, 7, 9, true)); },
       OrangutanController::poolSizePerLane},
      {"Automata", 1,
       [](BossPoolBudgetTest& t) { return t.RowBudget<AutomataController>(FirstPart(4, 6, 8, true)); },
       AutomataController::poolSizePerLane},
      {"AnnabelLee", 2,
       [](BossPoolBudgetTest& t) {
         const auto& boss = *t.world->FindObjectOfType<AnnabelController>();
         return t.SpikeBudget<AnnabelController>(FirstPart(4, 7, 9, false), boss.spawnAfterEffectsDelay.seconds);
       },
       AnnabelController::poolSizePerLane},
      {"Templario", 4,
       [](BossPoolBudgetTest& t) {
         const auto& boss = *t.world->FindObjectOfType<TemplarioController>();
         PartSchedule first{4, 7,
                            [](float r) { return std::pair{std::min(4.5f, 9 - r), std::max(4.5f, 9 - r)}; },
                            [](float, float u) { return std::vector<float>{u - 1}; }};
         // With the ray, the spikes come after it; the later of the two is the longer-lived.
         const float placed = std::max(boss.spawnAfterEffectsDelay.seconds, boss.rayoActivateDelay.seconds);
         return t.SpikeBudget<TemplarioController>(std::move(first), placed);
       },
       TemplarioController::poolSizePerLane},
      {"Bestia", 3,
       [](BossPoolBudgetTest& t) {
         // One pool for all six stain points; the three further ones live longest.
         PoolBudget budget;
         t.Measure(budget, "StainTop");
         budget.parts[0] = FirstPart(3, 5, 9, true);
         const auto& boss = *t.world->FindObjectOfType<BestiaController>();
         const float far = t.world->FindObject("StainTop2")->GetTransform().Position().x -
                           t.world->FindObject("StainTop")->GetTransform().Position().x;
         const float placed = boss.spawnAfterEffectsDelay.seconds;
         for (size_t p = 0; p < 3; ++p) {
           const int n = std::min(boss.trapsByPartOfLevel[p].maxValue, 6);
           std::vector<Trap> stains;
           for (int i = 0; i < n; ++i) stains.push_back({placed, placed, i < 3 ? far : 0.0f});
           budget.attacks[p] = {stains};
         }
         return budget;
       },
       BestiaController::poolSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Open(c.scene, c.chapter);
    const PoolBudget budget = c.budget(*this);
    ASSERT_GT(budget.speed, 0);
    ASSERT_GT(budget.laneToCleaner, 0);
    const int most = budget.Most();
    EXPECT_LE(most, c.poolSize) << c.scene << " can need " << most << " traps alive in a pool of " << c.poolSize;
  }
}

// The fights in which cogs once vanished in front of the player, flown through by the autopilot:
// no trap is taken back from its pool while it is still in play.
TEST_F(BossPoolBudgetTest, AutomataFightsTakeNoCogBackWhileItIsInPlay) {
  for (unsigned seed : {32u, 144u}) {
    SCOPED_TRACE(seed);
    engine::Trace::ClearEvents();
    engine::Random::Seed(seed);
    Open("Automata", 1);
    engine::HeadlessBackend backend(*world);
    Autopilot pilot(*world);
    backend.SetBeforeFrame([&] { pilot.BeforeFrame(); });
    backend.Step(60 * 30);  // past the third part's last row
    const auto& events = engine::Trace::Events();
    int rows = 0;
    for (const auto& e : events) {
      if (e["event"] == "boss_traps") ++rows;
      EXPECT_NE(e["event"], "pool_taken_back") << e.dump();
    }
    EXPECT_GE(rows, 4) << "the fight did not run its attacks";
  }
}

}  // namespace
