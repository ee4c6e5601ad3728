// The Automata: its own first part and delays, the wide rows with a silent repetition, and the
// second skill that turns the player's gravity upside down.
#include <gtest/gtest.h>

#include "game/bosses/automata_controller.hpp"
#include "tests/game/bosses/boss_test_scene.hpp"

namespace {

using boss_test::kTimeSlack;
using boss_test::MarkerTemplate;
using boss_test::ScriptedDraws;

// Runs the Automata's fight in a small scene with scripted random draws and checks when attacks,
// rows and gravity changes occur. A test sets the draws and chances first, because LoadFight()
// copies the chances into the controller while the scene is built. RunUntil() then advances to a
// moment counted from the boss's first frame, and the trace, the active markers and the animator
// flags show what happened.
class AutomataScriptTest : public boss_test::BossSceneFixture {
 protected:
  ScriptedDraws draws;
  boss_test::Scripted<AutomataController>* boss = nullptr;
  engine::Object* bottomPoint = nullptr;
  // Equal bounds pin each row to three traps, so a scripted draw for the count must be 3 or
  // Whole() reports it as out of range.
  std::array<AutomataController::MinMaxValues, 3> counts{{{3, 3}, {3, 3}, {3, 3}}};
  std::array<std::int32_t, 3> repeats{0, 0, 0};
  std::array<std::int32_t, 3> seconds{0, 0, 0};

  void LoadFight() {
    Load("AutomataTestScene", [this] {
      BuildSurroundings();
      bottomPoint = &Point("BottomLane", {20, -3, 0});
      boss = &AddBoss<AutomataController>(&draws);
      boss->mainSkillPrefabTop = &MarkerTemplate("AutomataTop");
      boss->mainSkillPrefabBottom = &MarkerTemplate("AutomataBottom");
      boss->mainSkillTopPosition = &Point("TopLane", {20, 3, 0});
      boss->mainSkillBottomPosition = bottomPoint;
      boss->trapsByPartOfLevel = counts;
      boss->repeatProbabilityByPartOfLevel = repeats;
      boss->secondSkillProbabilityByPartOfLevel = seconds;
      boss->trapsSounds.resize(3);
    });
  }
  bool Inverted() const { return player->GetComponent<OmbrelController>()->IsInvertedSpeedActive(); }
};

TEST_F(AutomataScriptTest, TheFirstPartsAttacksComeOneAndSevenSecondsInAtTheWidestDraw) {
  draws.reals = {6, 2};
  LoadFight();
  RunUntil(10.5);
  const auto times = Times("boss_attack");
  ASSERT_EQ(times.size(), 2u);
  // The first part starts at 2 s and the attack falls u - 1 later: 2 + 2 - 1 = 3. The second
  // follows r = 6 s after it, at 9.
  EXPECT_NEAR(times[0], 3, kTimeSlack);
  EXPECT_NEAR(times[1], 9, kTimeSlack);
  // u is drawn up to 8 - r.
  ASSERT_GE(draws.asked.size(), 2u);
  EXPECT_FLOAT_EQ(draws.asked[0].first, 4);
  EXPECT_FLOAT_EQ(draws.asked[0].second, 6);
  // With r = 6 the upper bound is 8 - 6 = 2, so the scripted u of 2 is the largest allowed.
  EXPECT_FLOAT_EQ(draws.asked[1].second, 2);
}

TEST_F(AutomataScriptTest, ARowOfThreeSpansTenUnitsAndItsSilentRepetitionStartsFifteenUnitsOnHalfASecondLater) {
  repeats = {100, 100, 100};
  draws.reals = {6, 2};
  draws.wholes = {0, 3, 0, 0};  // no second skill, three traps, repeated, the top lane
  LoadFight();
  RunUntil(3 + 1 + kTimeSlack);
  const auto row = ActivePositions("AutomataTop");
  ASSERT_EQ(row.size(), 3u);
  // Three traps 5 units apart put 10 units between the first and the last. The repetition goes on
  // at the next step, 3 * 5 = 15 units from the lane's point.
  EXPECT_FLOAT_EQ(row[2].x - row[0].x, 10);
  EXPECT_TRUE(ActivePositions("AutomataBottom").empty());
  // The repetition is due 1.5 s after the announcement, so the other lane is checked just before
  // and just after that moment.
  RunUntil(3 + 1.5 - kTimeSlack);
  EXPECT_TRUE(ActivePositions("AutomataBottom").empty());
  RunUntil(3 + 1.5 + kTimeSlack);
  const auto repeated = ActivePositions("AutomataBottom");
  ASSERT_EQ(repeated.size(), 3u);
  EXPECT_FLOAT_EQ(repeated[0].x, 20 + 15);
  EXPECT_FLOAT_EQ(repeated[2].x, 20 + 25);
  EXPECT_TRUE(bossAnimator->GetBool("PrimarySkill"));
  RunUntil(3 + 2.5 + kTimeSlack);
  EXPECT_FALSE(bossAnimator->GetBool("PrimarySkill"));
  EXPECT_FALSE(redEffect->ActiveSelf());
}

struct SecondSkillCase {
  int chance;
  bool used;
};

TEST_F(AutomataScriptTest, ASecondSkillChanceOfHundredInvertsGravityASecondAfterEveryAttackAndZeroNever) {
  for (const SecondSkillCase c : {SecondSkillCase{100, true}, SecondSkillCase{0, false}}) {
    SCOPED_TRACE(c.chance);
    // The fixture takes its clock from the first "boss_start" in the trace, so one left from the
    // previous case would shift each time measured here.
    engine::Trace::ClearEvents();
    seconds = {c.chance, c.chance, c.chance};
    draws.reals = {6, 2};
    // These four draws serve the first attack only. Later attacks find the queue empty and get the
    // top of each range, which passes a chance of 100 and fails a chance of 0, so the case holds
    // for the whole fight.
    draws.wholes = {c.used ? 0 : 99, 3, 99, 0};  // second skill, three traps, no repeat, top lane
    LoadFight();
    RunUntil(3 + kTimeSlack);
    EXPECT_EQ(bossAnimator->GetBool("SecondarySkill"), c.used);
    EXPECT_EQ(bossAnimator->GetBool("PrimarySkill"), !c.used);
    EXPECT_FALSE(Inverted());
    RunUntil(3 + 1 + kTimeSlack);
    EXPECT_EQ(Inverted(), c.used);
    RunUntil(3 + 2.5 + kTimeSlack);
    EXPECT_FALSE(bossAnimator->GetBool("SecondarySkill"));
    EXPECT_FALSE(bossAnimator->GetBool("PrimarySkill"));
    RunUntil(34.2);
    for (const auto& attack : Events("boss_attack")) EXPECT_EQ(attack["second"].get<bool>(), c.used);
    EXPECT_EQ(Events("boss_second_skill").size(), c.used ? Events("boss_attack").size() : 0u);
    EXPECT_EQ(Events("boss_end_wall").size(), 1u);
  }
}

}  // namespace
