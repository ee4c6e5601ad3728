// The boss fight's script on the Orangutan: the three parts, one attack from announcement to the
// end of its effects, the rows and their repetition, chances and counts, and the end object.
#include <gtest/gtest.h>

#include <vector>

#include "engine/random.hpp"
#include "game/bosses/orangutan_controller.hpp"
#include "tests/game/bosses/boss_test_scene.hpp"

namespace {

using boss_test::kTimeSlack;
using boss_test::MarkerTemplate;
using boss_test::ScriptedDraws;
using engine::Vec3;

using ScriptedOrangutan = boss_test::Scripted<OrangutanController>;

constexpr float kSpacing = 2.75f;

class OrangutanScriptTest : public boss_test::BossSceneFixture {
 protected:
  ScriptedDraws draws;
  ScriptedOrangutan* boss = nullptr;
  engine::Object* topPoint = nullptr;
  engine::Object* bottomPoint = nullptr;
  bool scripted = true;
  bool withPlayer = true;
  std::array<OrangutanController::MinMaxValues, 3> counts{{{1, 1}, {2, 2}, {3, 3}}};
  std::array<std::int32_t, 3> repeats{0, 0, 0};
  int soundCount = 3;

  void LoadFight() {
    Load("OrangutanTestScene", [this] {
      BuildSurroundings(withPlayer);
      topPoint = &Point("TopLane", {20, 3, 0});
      bottomPoint = &Point("BottomLane", {20, -3, 0});
      boss = &AddBoss<OrangutanController>(scripted ? &draws : nullptr);
      boss->mainSkillPrefabTop = &MarkerTemplate("TopTrap");
      boss->mainSkillPrefabBottom = &MarkerTemplate("BottomTrap");
      boss->mainSkillTopPosition = topPoint;
      boss->mainSkillBottomPosition = bottomPoint;
      boss->trapsByPartOfLevel = counts;
      boss->repeatProbabilityByPartOfLevel = repeats;
      boss->trapsSounds.resize(static_cast<size_t>(soundCount));
    });
  }
  bool EffectsOn() const { return redEffect->ActiveSelf() && bossAnimator->GetBool("PrimarySkill"); }
  bool EffectsOff() const { return !redEffect->ActiveSelf() && !bossAnimator->GetBool("PrimarySkill"); }
};

void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], kTimeSlack) << what << " #" << i;
}

struct ScheduleCase {
  const char* name;
  std::vector<float> draws;  // r and u of the first, second and third parts
  std::vector<double> attacks;
};

TEST_F(OrangutanScriptTest, AttacksFallAtTheirTimesInTheThreePartsAndTheEndObjectAt34Seconds) {
  const ScheduleCase cases[] = {
      // First part at its widest (1 s and 8 s in); 2r + u = 13 < 13.5 gives a third attack in the
      // second part; r + u = 6.5 < 6.55 a second one in the third.
      {"widest", {7, 2, 5, 3, 2, 4.5f}, {3, 10, 13, 18, 23, 28, 30}},
      // 2r + u = 13.5 and r + u = 6.55 exactly: no extra attack in either part.
      {"borders", {4, 2, 5, 3.5f, 2.5f, 4.05f}, {3, 7, 13.5, 18.5, 27.55}},
  };
  for (const ScheduleCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Trace::ClearEvents();
    draws.reals.assign(c.draws.begin(), c.draws.end());
    LoadFight();
    RunUntil(34.2);
    ExpectTimes(Times("boss_attack"), c.attacks, "attacks");
    ExpectTimes(Times("boss_part"), {2, 11, 24.5}, "parts");
    const auto parts = Events("boss_part");
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]["part"], static_cast<int>(i));
    // Each attack takes the part it fires in.
    for (const auto& attack : Events("boss_attack")) {
      const double at = attack["at"].get<double>();
      EXPECT_EQ(attack["part"], at < 11 ? 0 : (at < 24.5 ? 1 : 2)) << at;
    }
    ExpectTimes(Times("boss_end_wall"), {34}, "end object");
    const auto ends = ActivePositions("TestEndObject");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FLOAT_EQ(ends[0].x, 10 + 7.5f);
    EXPECT_FLOAT_EQ(ends[0].y, 0);
  }
}

TEST_F(OrangutanScriptTest, AnAttackWarnsThenPlacesARowAndItsRepetitionFromPositionsFixedWithTheFirstRow) {
  counts = {{{2, 2}, {2, 2}, {2, 2}}};
  repeats = {100, 100, 100};
  draws.reals = {7, 2};  // the first attack 3 s after the first frame
  draws.wholes = {2, 0, 0};  // two traps, the repeat chance, the top lane
  LoadFight();
  RunUntil(2.9);
  EXPECT_TRUE(EffectsOff());
  RunUntil(3 + kTimeSlack);
  EXPECT_TRUE(EffectsOn());
  EXPECT_TRUE(ActivePositions("TopTrap").empty());

  RunUntil(3 + 1.25 + kTimeSlack);
  const auto row = ActivePositions("TopTrap");
  ASSERT_EQ(row.size(), 2u);
  EXPECT_FLOAT_EQ(row[0].x, 20);
  EXPECT_FLOAT_EQ(row[1].x, 20 + kSpacing);
  EXPECT_FLOAT_EQ(row[1].y, 3);
  EXPECT_TRUE(ActivePositions("BottomTrap").empty());

  // The other lane moves on; its row still continues where the first one ends.
  bottomPoint->GetTransform().SetPosition({50, -3, 0});
  RunUntil(3 + 2.25 - kTimeSlack);
  EXPECT_TRUE(ActivePositions("BottomTrap").empty());
  RunUntil(3 + 2.25 + kTimeSlack);
  const auto repeated = ActivePositions("BottomTrap");
  ASSERT_EQ(repeated.size(), 2u);
  EXPECT_FLOAT_EQ(repeated[0].x, 20 + 2 * kSpacing);
  EXPECT_FLOAT_EQ(repeated[1].x, 20 + 3 * kSpacing);
  EXPECT_FLOAT_EQ(repeated[0].y, -3);
  ExpectTimes(Times("boss_repeat"), {3 + 2.25}, "repeated row's sound");
  EXPECT_TRUE(EffectsOn());

  RunUntil(3 + 2.45 + kTimeSlack);
  EXPECT_TRUE(EffectsOff());
}

TEST_F(OrangutanScriptTest, TheFirstAttacksStopSwitchesOffTheEffectsOfOneAnnouncedASecondLater) {
  // The first part's second attack at 10 s, the second part's first at 11 s.
  draws.reals = {7, 2, 5, 1};
  LoadFight();
  RunUntil(11.2);
  EXPECT_TRUE(EffectsOn());
  RunUntil(10 + 2.45 + kTimeSlack);
  EXPECT_TRUE(EffectsOff());
  RunUntil(11 + 2.45 + kTimeSlack);
  EXPECT_TRUE(EffectsOff());
}

struct ChanceCase {
  const char* name;
  std::array<std::int32_t, 3> repeats;
  std::array<OrangutanController::MinMaxValues, 3> counts;
  bool repeated;
};

TEST_F(OrangutanScriptTest, RepeatChancesOfZeroAndHundredAndFixedCountsHoldForEveryAttack) {
  scripted = false;
  const ChanceCase cases[] = {
      {"never", {0, 0, 0}, {{{1, 1}, {2, 2}, {3, 3}}}, false},
      {"always", {100, 100, 100}, {{{2, 2}, {1, 1}, {2, 2}}}, true},
  };
  for (const ChanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (unsigned seed : {1u, 2u, 3u}) {
      engine::Random::Seed(seed);
      engine::Trace::ClearEvents();
      repeats = c.repeats;
      counts = c.counts;
      LoadFight();
      RunUntil(34.2);
      const auto attacks = Events("boss_attack");
      ASSERT_GE(attacks.size(), 5u);
      for (const auto& attack : attacks) {
        EXPECT_EQ(attack["repeat"].get<bool>(), c.repeated);
        const auto& range = c.counts[attack["part"].get<size_t>()];
        EXPECT_EQ(attack["count"].get<int>(), range.minValue);
      }
      EXPECT_EQ(Events("boss_repeat").size(), c.repeated ? attacks.size() : 0u);
      // Every attack placed its row; the first row's lane is a fair draw.
      EXPECT_EQ(Events("boss_traps").size(), attacks.size());
    }
  }
}

TEST_F(OrangutanScriptTest, RowsAreShownEvenWhenACountHasNoSound) {
  soundCount = 0;
  draws.reals = {7, 2};
  LoadFight();
  RunUntil(3 + 1.25 + kTimeSlack);
  EXPECT_EQ(ActivePositions("BottomTrap").size(), 1u);
}

TEST_F(OrangutanScriptTest, WithoutAPlayerTheControllerIsDisabledButTheFightStillRuns) {
  withPlayer = false;
  LoadFight();
  backend->Step();
  EXPECT_FALSE(boss->Enabled());
  RunUntil(34.2);
  // The earliest draws: two attacks in the first part, three in the second, two in the third.
  EXPECT_EQ(Events("boss_attack").size(), 7u);
  EXPECT_EQ(Events("boss_end_wall").size(), 1u);
}

TEST_F(OrangutanScriptTest, ThePlayersDeathDoesNotStopTheScript) {
  draws.reals = {7, 2, 5, 3, 2, 4.5f};  // attacks at 3, 10, 13, 18, 23, 28 and 30 s
  LoadFight();
  RunUntil(20);
  player->GetTransform().SetPosition({40, 0, 0});
  player->SetActive(false);
  game->SetIsGameActive(false);
  RunUntil(34.2);
  EXPECT_EQ(Times("boss_attack").size(), 7u);
  EXPECT_EQ(Times("boss_traps").size(), 7u);
  // The end object still comes, ahead of where the player fell.
  const auto ends = ActivePositions("TestEndObject");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FLOAT_EQ(ends[0].x, 40 + 7.5f);
}

TEST_F(OrangutanScriptTest, EachLaneHasAPoolOfSixTraps) {
  LoadFight();
  backend->Step(2);
  PoolManager* pools = PoolManager::Instance();
  ASSERT_NE(pools, nullptr);
  for (const char* name : {"TopTrap", "BottomTrap"}) {
    const auto it = pools->poolDictionary.find(MarkerTemplate(name).Id());
    ASSERT_NE(it, pools->poolDictionary.end()) << name;
    EXPECT_EQ(it->second.Size(), 6u) << name;
  }
}

}  // namespace
