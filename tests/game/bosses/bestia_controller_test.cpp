// The Bestia: its first part, stains on distinct points, the stain sound by count, the screams,
// and an attack asking for more stains than there are points.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/random.hpp"
#include "game/bosses/bestia_controller.hpp"
#include "tests/game/bosses/boss_test_scene.hpp"

namespace {

using boss_test::kTimeSlack;
using boss_test::MarkerTemplate;
using boss_test::ScriptedDraws;

// Plays the Bestia's fight over six stain points and checks when and where stains appear and which
// sound goes with them. Timing tests script the draws, while the others clear `scripted` before
// LoadFight() so that the controller uses the engine's random source. Stains are found as active
// clones of the marker template.
class BestiaScriptTest : public boss_test::BossSceneFixture {
 protected:
  ScriptedDraws draws;
  bool scripted = true;
  boss_test::Scripted<BestiaController>* boss = nullptr;
  std::array<BestiaController::MinMaxValues, 3> counts{{{6, 6}, {1, 1}, {4, 4}}};

  void LoadFight() {
    Load("BestiaTestScene", [this] {
      BuildSurroundings();
      boss = &AddBoss<BestiaController>(scripted ? &draws : nullptr);
      boss->manchasPrefab = &MarkerTemplate("TestStain");
      boss->manchasTopPosition = &Point("P0", {20, 3, 0});
      boss->manchasTop2Position = &Point("P1", {23, 3, 0});
      boss->manchasMiddlePosition = &Point("P2", {20, 0, 0});
      boss->manchasMiddle2Position = &Point("P3", {23, 0, 0});
      boss->manchasBottomPosition = &Point("P4", {20, -3, 0});
      boss->manchasBottom2Position = &Point("P5", {23, -3, 0});
      boss->trapsByPartOfLevel = counts;
    });
  }
  // A set merges stains that share a point, so comparing its size or contents with the plain list
  // of active stains reveals duplicates.
  std::set<std::pair<float, float>> StainPlaces() const {
    std::set<std::pair<float, float>> out;
    for (const auto& p : ActivePositions("TestStain")) out.emplace(p.x, p.y);
    return out;
  }
};

TEST_F(BestiaScriptTest, SixStainsCoverTheSixPointsOnceTwoSecondsAfterTheAnnouncementBeforeTheOverlayGoes) {
  scripted = false;
  // A fixed seed makes the unscripted run repeatable. The attack's moment is still not known
  // beforehand, so later checks are measured from the announcement found in the trace.
  engine::Random::Seed(5);
  LoadFight();
  // Waits for the first announcement.
  backend->StepUntil([&] { return !Events("boss_attack").empty(); }, 2000);
  const double announced = Events("boss_attack")[0]["at"].get<double>();
  EXPECT_GE(announced, 3 - kTimeSlack);
  EXPECT_LE(announced, 8 + kTimeSlack);
  RunUntil(announced + 2 - kTimeSlack);
  EXPECT_TRUE(StainPlaces().empty());
  // The slack puts this check at 2.07 s, between the stains at 2 s and the end of the effects at
  // 2.1 s. A slack of 0.1 or more would miss the overlay still being on.
  RunUntil(announced + 2 + kTimeSlack);
  const std::set<std::pair<float, float>> all{{20, 3}, {23, 3}, {20, 0}, {23, 0}, {20, -3}, {23, -3}};
  EXPECT_EQ(ActivePositions("TestStain").size(), 6u);
  EXPECT_EQ(StainPlaces(), all);
  EXPECT_TRUE(redEffect->ActiveSelf());
  RunUntil(announced + 2.1 + kTimeSlack);
  EXPECT_FALSE(redEffect->ActiveSelf());
  EXPECT_FALSE(bossAnimator->GetBool("PrimarySkill"));
}

TEST_F(BestiaScriptTest, TheFirstPartsTwoAttacksAreRSecondsApart) {
  draws.reals = {5, 4};  // u up to 9 - r
  LoadFight();
  RunUntil(10.9);
  const auto times = Times("boss_attack");
  ASSERT_EQ(times.size(), 2u);
  // The first attack comes at 2 + u - 1 = 2 + 4 - 1 = 5 s, and the second r = 5 s later, at 10.
  EXPECT_NEAR(times[0], 5, kTimeSlack);
  EXPECT_NEAR(times[1], 10, kTimeSlack);
  EXPECT_FLOAT_EQ(draws.asked[1].second, 4);
}

TEST_F(BestiaScriptTest, TheStainSoundFollowsTheCountAndTooManyStainsStopAtOnePerPoint) {
  struct Case {
    int count;
    int placed;
    int sound;
  };
  scripted = false;
  // The sound index is the count less one, held at 2: one stain gives 0, two give 1, three or more
  // give 2. Asking for 8 places 6, one for each point.
  for (const Case c : {Case{1, 1, 0}, Case{2, 2, 1}, Case{3, 3, 2}, Case{4, 4, 2}, Case{6, 6, 2}, Case{8, 6, 2}}) {
    SCOPED_TRACE(c.count);
    engine::Trace::ClearEvents();
    counts = {{{c.count, c.count}, {c.count, c.count}, {c.count, c.count}}};
    LoadFight();
    // The first announcement comes by about 8 s and its stains 2 s later, so 11 s is enough for
    // the first "boss_traps" event, the one read below.
    RunUntil(11);
    const auto placed = Events("boss_traps");
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0]["count"].get<int>(), c.placed);
    EXPECT_EQ(placed[0]["sound"].get<int>(), c.sound);
  }
}

TEST_F(BestiaScriptTest, BothScreamsArePlayedAboutHalfTheTime) {
  BestiaController boss;
  engine::Random::Seed(3);
  int first = 0;
  // Comparing addresses tells which entry was returned even when both sounds hold equal values.
  for (int i = 0; i < 1000; ++i) first += &boss.GetSkillSound() == &boss.soundsScream[0] ? 1 : 0;
  // An even draw gives about 500 of 1000 with a standard deviation near 16, so these bounds lie
  // about five deviations away.
  EXPECT_GT(first, 420);
  EXPECT_LT(first, 580);
}

}  // namespace
