// The two spike bosses, Annabel and Templario: one attack of the first part, lane warnings, the
// second lane of a repeated attack, the gravity inversion and the ray; and the spike's own motion.
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/rigid_body_2d.hpp"
#include "engine/random.hpp"
#include "game/bosses/annabel_controller.hpp"
#include "game/bosses/puas_annabel.hpp"
#include "game/bosses/templario_controller.hpp"
#include "tests/game/bosses/boss_test_scene.hpp"

namespace {

using boss_test::kTimeSlack;
using boss_test::MarkerTemplate;
using boss_test::ScriptedDraws;

const char* const kLaneTraps[3] = {"PuasTopTest", "PuasMiddleTest", "PuasBottomTest"};

template <class Boss>
class PuasBossFixture : public boss_test::BossSceneFixture {
 protected:
  ScriptedDraws draws;
  boss_test::Scripted<Boss>* boss = nullptr;
  engine::Object* warnings[3] = {};
  engine::Object* ray = nullptr;
  engine::Object* rayWarning = nullptr;
  std::array<std::int32_t, 3> repeats{0, 0, 0};
  std::array<std::int32_t, 3> seconds{0, 0, 0};

  void LoadFight() {
    Load("PuasBossTestScene", [this] {
      BuildSurroundings();
      boss = &AddBoss<Boss>(&draws);
      boss->puasTopPrefab = &MarkerTemplate(kLaneTraps[0]);
      boss->puasMiddlePrefab = &MarkerTemplate(kLaneTraps[1]);
      boss->puasBottomPrefab = &MarkerTemplate(kLaneTraps[2]);
      boss->puasTopPosition = &Point("TopLane", {20, 3, 0});
      boss->puasMiddlePosition = &Point("MiddleLane", {20, 0, 0});
      boss->puasBottomPosition = &Point("BottomLane", {20, -3, 0});
      for (int i = 0; i < 3; ++i) {
        warnings[i] = &engine::Object::Create("Warning" + std::to_string(i));
        warnings[i]->SetActive(false);
      }
      boss->puasTopScreenEfect = warnings[0];
      boss->puasMiddleScreenEfect = warnings[1];
      boss->puasBottomScreenEfect = warnings[2];
      boss->repeatProbabilityByPartOfLevel = repeats;
      boss->secondSkillProbabilityByPartOfLevel = seconds;
      if constexpr (std::is_same_v<Boss, TemplarioController>) {
        ray = &engine::Object::Create("Rayo");
        ray->SetActive(false);
        boss->rayoCollider = ray;
        rayWarning = &engine::Object::Create("RayoWarning");
        rayWarning->SetActive(false);
        boss->rayoWarning = rayWarning;
      }
    });
  }
  int Spikes(int lane) const { return static_cast<int>(ActivePositions(kLaneTraps[lane]).size()); }
  int AllSpikes() const { return Spikes(0) + Spikes(1) + Spikes(2); }
  int WarningsShown() const {
    return static_cast<int>(warnings[0]->ActiveSelf()) + warnings[1]->ActiveSelf() + warnings[2]->ActiveSelf();
  }
  bool Inverted() const { return player->GetComponent<OmbrelController>()->IsInvertedSpeedActive(); }
};

using AnnabelScriptTest = PuasBossFixture<AnnabelController>;
using TemplarioScriptTest = PuasBossFixture<TemplarioController>;

TEST_F(AnnabelScriptTest, TheFirstPartHasOneAttackThatSendsNoSpikeIntoItsLaneAndShowsNoWarning) {
  draws.reals = {4, 5};  // u up to 9 - r: the attack 4 s into the part
  draws.wholes = {99, 99, 1, 0};  // no second skill, no repeat, the middle lane, its other lane
  LoadFight();
  RunUntil(10.9);
  const auto times = Times("boss_attack");
  ASSERT_EQ(times.size(), 1u);
  EXPECT_NEAR(times[0], 6, kTimeSlack);
  EXPECT_EQ(AllSpikes(), 0);
  EXPECT_EQ(WarningsShown(), 0);
  EXPECT_FALSE(Inverted());
}

TEST_F(AnnabelScriptTest, InTheFirstPartARepeatedAttackStillSendsItsSecondLaneSpikeAndASecondSkillStillInverts) {
  repeats = {100, 0, 0};
  seconds = {100, 0, 0};
  draws.reals = {7, 2};  // the attack 1 s into the part, 3 s after the first frame
  draws.wholes = {0, 0, 0, 2};  // second skill, repeated, the top lane, then the bottom one
  LoadFight();
  RunUntil(3 + kTimeSlack);
  EXPECT_TRUE(bossAnimator->GetBool("SecondarySkill"));
  EXPECT_EQ(WarningsShown(), 0);
  RunUntil(4 + kTimeSlack);
  EXPECT_EQ(Spikes(0), 0);
  EXPECT_EQ(Spikes(2), 1);
  EXPECT_TRUE(Inverted());
  RunUntil(3 + 2.4 + kTimeSlack);
  EXPECT_FALSE(bossAnimator->GetBool("SecondarySkill"));
  EXPECT_FALSE(redEffect->ActiveSelf());
}

TEST_F(AnnabelScriptTest, ARepeatedAttackOfTheSecondPartWarnsOfTwoLanesAndSendsTwoSpikesTogether) {
  repeats = {0, 100, 100};
  draws.reals = {4, 2, 5, 1};  // the second part's first attack at 11 s
  draws.wholes = {99, 99, 1, 0};  // the first part's attack: nothing comes of it
  LoadFight();
  RunUntil(10.9);
  draws.wholes = {99, 0, 1, 1};  // no second skill, repeated, the middle lane, then the bottom one
  RunUntil(11 + kTimeSlack);
  EXPECT_TRUE(warnings[1]->ActiveSelf());
  EXPECT_TRUE(warnings[2]->ActiveSelf());
  EXPECT_FALSE(warnings[0]->ActiveSelf());
  EXPECT_EQ(AllSpikes(), 0);
  RunUntil(12 + kTimeSlack);
  EXPECT_EQ(Spikes(1), 1);
  EXPECT_EQ(Spikes(2), 1);
  EXPECT_EQ(ActivePositions(kLaneTraps[2])[0].y, -3);
}

TEST_F(AnnabelScriptTest, TheSecondLaneIsNeverTheDrawnOneAndEachOtherLaneComesUpAboutHalfTheTime) {
  AnnabelController boss;
  engine::Random::Seed(11);
  for (int lane = 0; lane < 3; ++lane) {
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[boss.GetRandomPositionToRepeat(lane)];
    EXPECT_EQ(seen.count(lane), 0u) << lane;
    ASSERT_EQ(seen.size(), 2u) << lane;
    for (const auto& [other, n] : seen) {
      EXPECT_GT(n, 850) << lane << " -> " << other;
      EXPECT_LT(n, 1150) << lane << " -> " << other;
    }
  }
}

TEST_F(TemplarioScriptTest, TheFirstPartsSingleAttackIsDrawnBetweenFourAndAHalfAndNineLessR) {
  struct Case {
    float r;
    float low, high;
  };
  for (const Case c : {Case{4, 4.5f, 5}, Case{7, 2, 4.5f}}) {
    SCOPED_TRACE(c.r);
    engine::Trace::ClearEvents();
    draws.asked.clear();
    draws.reals = {c.r};  // u falls back to its lowest
    LoadFight();
    RunUntil(10.9);
    ASSERT_GE(draws.asked.size(), 2u);
    EXPECT_FLOAT_EQ(draws.asked[1].first, c.low);
    EXPECT_FLOAT_EQ(draws.asked[1].second, c.high);
    const auto times = Times("boss_attack");
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 2 + c.low - 1, kTimeSlack);
  }
}

TEST_F(TemplarioScriptTest, AFirstPartAttackWarnsAndSendsItsSpikes) {
  draws.reals = {7, 2};
  draws.wholes = {99, 99, 2, 0};  // no ray, no repeat, the bottom lane
  LoadFight();
  RunUntil(3 + kTimeSlack);
  EXPECT_TRUE(warnings[2]->ActiveSelf());
  EXPECT_EQ(WarningsShown(), 1);
  RunUntil(3 + 2.25 - kTimeSlack);
  EXPECT_EQ(AllSpikes(), 0);
  RunUntil(3 + 2.25 + kTimeSlack);
  EXPECT_EQ(Spikes(2), 1);
  RunUntil(3 + 2.55 + kTimeSlack);
  EXPECT_FALSE(redEffect->ActiveSelf());
  EXPECT_FALSE(bossAnimator->GetBool("PrimarySkill"));
}

TEST_F(TemplarioScriptTest, TheRayComesOnWithTheSpikesForOneAndAQuarterSecondsAndNeverInvertsGravity) {
  seconds = {100, 100, 100};
  draws.reals = {7, 2};
  draws.wholes = {0, 99, 0, 1};  // the ray, no repeat, the top lane
  LoadFight();
  RunUntil(3 + kTimeSlack);
  EXPECT_TRUE(bossAnimator->GetBool("SecondarySkill"));
  RunUntil(3 + 1.45 - kTimeSlack);
  EXPECT_FALSE(ray->ActiveSelf());
  EXPECT_EQ(AllSpikes(), 0);
  // 0.8 s sooner than an ordinary attack's spikes.
  RunUntil(3 + 1.45 + kTimeSlack);
  EXPECT_TRUE(ray->ActiveSelf());
  EXPECT_EQ(Spikes(0), 1);
  RunUntil(3 + 2.7 - kTimeSlack);
  EXPECT_TRUE(ray->ActiveSelf());
  RunUntil(3 + 2.7 + kTimeSlack);
  EXPECT_FALSE(ray->ActiveSelf());
  RunUntil(34.2);
  EXPECT_FALSE(Inverted());
  EXPECT_EQ(Events("boss_ray").size(), 2 * Events("boss_attack").size());
}

TEST_F(TemplarioScriptTest, TheRaysBandIsShownFromTheAnnouncementUntilTheRayComesOnAndNotForAnOrdinaryAttack) {
  seconds = {100, 0, 0};
  draws.reals = {7, 2};
  draws.wholes = {0, 99, 1, 0};  // the ray, no repeat, the middle lane
  LoadFight();
  RunUntil(3 - kTimeSlack);
  EXPECT_FALSE(rayWarning->ActiveSelf());
  RunUntil(3 + kTimeSlack);
  EXPECT_TRUE(rayWarning->ActiveSelf()) << "the band shows with the announcement";
  RunUntil(3 + 1.45 - kTimeSlack);
  EXPECT_TRUE(rayWarning->ActiveSelf());
  EXPECT_FALSE(ray->ActiveSelf());
  RunUntil(3 + 1.45 + kTimeSlack);
  EXPECT_FALSE(rayWarning->ActiveSelf()) << "the ray itself takes the warning's place";
  EXPECT_TRUE(ray->ActiveSelf());
  // The second part's attacks have no ray: their announcements show no band.
  RunUntil(20);
  ASSERT_GE(Events("boss_attack").size(), 2u);
  EXPECT_EQ(Events("boss_ray").size(), 2u);
  EXPECT_FALSE(rayWarning->ActiveSelf());
}

class PuasMotionTest : public GameDataFixture {};

TEST_F(PuasMotionTest, ASpikeMovesFourUnitsRightPerSecondAtAnyFrameRate) {
  for (const double frame : {1.0 / 60, 1.0 / 30, 1.0 / 144}) {
    SCOPED_TRACE(frame);
    engine::Object* spike = nullptr;
    Load("PuasMotionScene", [&] {
      spike = &engine::Object::Create("Spike");
      spike->GetTransform().SetPosition({2, 1, 0});
      auto& body = spike->AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
      body.SetGravityScale(0);
      spike->AddComponent<PuasAnnabel>();
    });
    const double start = world->GameTime();
    while (world->GameTime() < start + 2 - 1e-6) world->Frame(frame);
    const double elapsed = world->GameTime() - start;
    // Whole physics steps only, each move taking effect in the step after it: the spike trails
    // the clock by less than two steps.
    EXPECT_NEAR(spike->GetTransform().Position().x, 2 + 4 * elapsed, 4 * 0.041);
    EXPECT_FLOAT_EQ(spike->GetTransform().Position().y, 1);
  }
}

}  // namespace
