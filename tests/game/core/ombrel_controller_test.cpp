/*
 * Runs a loaded level frame by frame and checks how the player character rises, falls, changes
 * speed, dies and sounds. A test sets the pointer, or hands a collider straight to the player's
 * touch handlers, then steps the world and reads the live components, the probe's step records or
 * the event trace. Play starts only after a countdown, so the tests of play step until the level
 * is active before they act. One frame can hold several physics steps, and input is read after
 * them, so a change of the pointer reaches the body no earlier than the next frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/collision_2d.hpp"
#include "engine/render/world_text.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/ombrel_death.hpp"
#include "game/words/word_manager.hpp"
#include "tests/game/core/level_core_fixture.hpp"

namespace {

using namespace level_core_test;

// Adds a filter over the probe's records to the level fixture, so that a test can count from the
// first active step and leave the countdown's steps out.
class OmbrelControllerTest : public LevelCoreTest {
 protected:
  // The records of the steps in which the level was active.
  std::vector<StepRecord> ActiveSteps() {
    // The records are copied, so steps taken later do not change a list a test already holds.
    std::vector<StepRecord> out;
    for (const StepRecord& r : Probe().steps) {
      if (r.active) out.push_back(r);
    }
    return out;
  }
};

TEST_F(OmbrelControllerTest, HangsStillDuringTheCountdownEvenWithThePointerHeld) {
  LoadLevel();
  engine::Input::SetPrimaryHeld(true);
  Step();
  // The reference positions are read after one frame, with the pointer already held, so whatever
  // start-up does to them is not mistaken for movement.
  const engine::Vec2 start = PlayerBody().Position();
  const engine::Vec3 cameraStart = Camera().GetTransform().Position();
  // The body hangs because its own gravity scale is 0; the normal scale of 1 is kept in the
  // controller, to be put back when play begins.
  EXPECT_EQ(PlayerBody().GravityScale(), 0.0f);
  EXPECT_FLOAT_EQ(Player().defaultGravityScale, 1.0f);
  while (!Manager().IsGameActive() && world->FrameCount() < 400) Step();
  // The loop above also gives up at frame 400, so this tells a finished countdown from one that
  // never ended.
  ASSERT_TRUE(Manager().IsGameActive());
  EXPECT_FALSE(Player().gravityStarted || Player().isMovingUp) << "input and steps wait for the level";
  EXPECT_EQ(PlayerBody().Position(), start);
  EXPECT_EQ(PlayerBody().Velocity(), (engine::Vec2{0, 0}));
  EXPECT_EQ(Camera().GetTransform().Position(), cameraStart);
  // With no records the loop below would check nothing and still pass.
  ASSERT_FALSE(Probe().steps.empty());
  for (const StepRecord& r : Probe().steps) {
    EXPECT_FALSE(r.active);
    EXPECT_EQ(r.cameraVelocity, (engine::Vec2{0, 0}));
  }
}

TEST_F(OmbrelControllerTest, GravityStartsInTheFirstActiveStepAndTheRiseOnTheNextOne) {
  LoadLevel();
  engine::Input::SetPrimaryHeld(true);
  ASSERT_TRUE(StepUntilActive());
  // One second gives the steps for both the switch to gravity and the rise after it.
  StepSeconds(1.0);
  const std::vector<StepRecord> steps = ActiveSteps();
  ASSERT_GT(steps.size(), 10u);
  // The first active step: gravity back on, not yet driven up (input is read after the steps).
  EXPECT_FLOAT_EQ(steps[0].gravityScale, 1.0f);
  EXPECT_FALSE(steps[0].movingUp);
  EXPECT_FLOAT_EQ(steps[0].velocity.x, 4.0f);
  // The step after the first active frame's input: driven up, gravity off, speed growing.
  size_t rise = 1;
  while (rise < steps.size() && steps[rise].frame == steps[0].frame) ++rise;
  // The loop above skips every record of the first active frame, however many steps it held. This
  // bound shows that a later frame was found and keeps the index rise + 1 used below inside the
  // list.
  ASSERT_LT(rise + 5, steps.size());
  EXPECT_EQ(steps[rise].frame, steps[0].frame + 1);
  // The steps of the first active frame all ran before its input was read, so none of them may be
  // driven up although the pointer was held throughout.
  for (size_t i = 0; i < rise; ++i) EXPECT_FALSE(steps[i].movingUp) << i;
  EXPECT_TRUE(steps[rise].movingUp);
  EXPECT_EQ(steps[rise].gravityScale, 0.0f);
  // Gravity is off here, so a growing speed can only come from the upward drive.
  EXPECT_GT(steps[rise + 1].velocity.y, steps[rise].velocity.y);
  EXPECT_GT(steps.back().position.y, steps[0].position.y);
}

// The vertical speed is held to the range -5 to 5, both ends included, while the horizontal speed
// stays constant. Each hold and each release lasts long enough to run into its bound.
TEST_F(OmbrelControllerTest, VerticalSpeedStaysWithinBoundsAndHorizontalSpeedIsThePlayerSpeed) {
  LoadLevel();
  ASSERT_TRUE(StepUntilActive());
  // Rise for a while, then fall for a while, twice.
  for (int round = 0; round < 2; ++round) {
    engine::Input::SetPrimaryHeld(true);
    StepSeconds(1.2);
    engine::Input::SetPrimaryHeld(false);
    StepSeconds(1.5);
  }
  const std::vector<StepRecord> steps = ActiveSteps();
  // Both extremes start at 0, so a body that hardly moved would pass the range checks in the loop
  // but fail the two equalities after it.
  float highest = 0;
  float lowest = 0;
  for (const StepRecord& r : steps) {
    EXPECT_LE(r.velocity.y, 5.0f);
    EXPECT_GE(r.velocity.y, -5.0f);
    // The current player speed can stand for every past step because nothing in this test speeds
    // the player up or slows it down.
    EXPECT_FLOAT_EQ(r.velocity.x, Player().playerSpeed);
    highest = std::max(highest, r.velocity.y);
    lowest = std::min(lowest, r.velocity.y);
  }
  EXPECT_FLOAT_EQ(highest, 5.0f) << "the rise reaches the upper bound";
  EXPECT_FLOAT_EQ(lowest, -5.0f) << "the fall reaches the lower bound";
}

// While the effect lasts, holding and releasing the pointer change places: released, gravity of -1
// lifts the player; held, normal gravity pulls it down. The test passes through both states and
// then past the end of the effect.
TEST_F(OmbrelControllerTest, InvertedGravitySwapsRisingAndFallingForItsLength) {
  LoadLevel();
  ASSERT_TRUE(StepUntilActive());
  engine::Object* dizzy = Player().dizzyHead;
  ASSERT_NE(dizzy, nullptr);
  EXPECT_FALSE(dizzy->ActiveSelf());
  Player().OnTriggerEnter(Touchable("ToxicBubble"));
  EXPECT_TRUE(Player().IsInvertedSpeedActive());
  EXPECT_TRUE(dizzy->ActiveSelf());
  // The sign flips inside the touch handler itself; no frame has run since the call.
  EXPECT_FLOAT_EQ(PlayerBody().GravityScale(), -1.0f);

  // Released: the character rises, and the figure shows the upward drive.
  StepSeconds(1.0);
  EXPECT_GT(PlayerBody().Velocity().y, 4.0f);
  EXPECT_TRUE(Player().ombrelAnimator->GetBool("Up"));
  EXPECT_TRUE(Player().ombrelContentAnimator->GetBool("Up"));
  EXPECT_FALSE(Player().featherSmoke->ActiveSelf());

  // Held: the two forces cancel and normal gravity pulls it down.
  engine::Input::SetPrimaryHeld(true);
  StepSeconds(1.5);
  EXPECT_LT(PlayerBody().Velocity().y, -4.0f);
  EXPECT_FLOAT_EQ(PlayerBody().GravityScale(), 1.0f);
  EXPECT_FALSE(Player().ombrelAnimator->GetBool("Up"));
  EXPECT_TRUE(Player().featherSmoke->ActiveSelf());

  // A second bubble does not extend the effect.
  Player().OnTriggerEnter(Touchable("ToxicBubble"));
  // 1.0 and 1.5 seconds have passed since the first bubble, so this wait of 2.6 ends at 5.1, just
  // past the effect's 5 seconds. Had the second bubble started the time again at 2.5, the effect
  // would last until 7.5 and the next check would fail.
  StepSeconds(5.0 - 2.5 + 0.1);
  EXPECT_FALSE(Player().IsInvertedSpeedActive());
  EXPECT_FALSE(dizzy->ActiveSelf());
  // The pointer is still held from the middle of the test, so the same hold that pulled the player
  // down now lifts it.
  StepSeconds(1.0);
  EXPECT_GT(PlayerBody().Velocity().y, 4.0f) << "holding rises again";
  EXPECT_TRUE(Player().ombrelAnimator->GetBool("Up"));
}

// What can happen to the player in a speed case. The first three go to the touch handlers;
// BoostEnds touches nothing and only lets enough time pass for the boost to run out.
enum class Act { EnterReducer, LeaveReducer, TakeInk, BoostEnds };

// One row of the table: a sequence of acts and the speeds it must leave behind. Player and camera
// have separate counts because ink taken inside a reducer gives them different speeds.
struct SpeedCase {
  const char* situation;
  std::vector<Act> acts;
  float playerSteps;  // the player's speed is d + this × p
  float cameraSteps;  // and the camera's
};

TEST_F(OmbrelControllerTest, SpeedEffectsCombineAsTheTableSays) {
  // The order of the acts matters. Ink taken inside a reducer lifts the player from -1 to 0 but
  // the camera to 1, and leaving the reducer then brings the player up to 1 as well. A reducer
  // entered during the boost changes nothing. When the boost ends inside a reducer both return to
  // 0, not to -1.
  const std::vector<SpeedCase> cases = {
      {"neither", {}, 0, 0},
      {"inside a reducer", {Act::EnterReducer}, -1, -1},
      {"boost running", {Act::TakeInk}, 1, 1},
      {"ink taken inside a reducer", {Act::EnterReducer, Act::TakeInk}, 0, 1},
      {"reducer left while the boost runs", {Act::EnterReducer, Act::TakeInk, Act::LeaveReducer}, 1, 1},
      {"boost ends while still inside a reducer", {Act::EnterReducer, Act::TakeInk, Act::BoostEnds}, 0, 0},
      {"reducer entered during the boost", {Act::TakeInk, Act::EnterReducer}, 1, 1},
      {"reducer entered and left during the boost", {Act::TakeInk, Act::EnterReducer, Act::LeaveReducer}, 1, 1},
      {"boost over", {Act::TakeInk, Act::BoostEnds}, 0, 0},
      {"reducer left", {Act::EnterReducer, Act::LeaveReducer}, 0, 0},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.situation);
    // Each case loads the level again, so no speed effect is carried over from the case before.
    LoadLevel();
    ASSERT_TRUE(StepUntilActive());
    engine::Collider2D& reducer = Touchable("SpeedReducer");
    engine::Collider2D& ink = Touchable("InkBottle");
    for (Act act : c.acts) {
      switch (act) {
        case Act::EnterReducer: Player().OnTriggerEnter(reducer); break;
        case Act::LeaveReducer: Player().OnTriggerExit(reducer); break;
        case Act::TakeInk: Player().OnTriggerEnter(ink); break;
        // The boost is over within 3.1 seconds of the ink, the frame stepped after taking it
        // included.
        case Act::BoostEnds: StepSeconds(3.1); break;
      }
      // A frame runs after every act, so the next act meets the state the last one led to.
      Step();
    }
    const float d = 4.0f;
    const float p = 0.6f;
    // With d = 4 and p = 0.6, a reducer alone gives 3.4 and a boost alone 4.6; ink taken inside a
    // reducer gives 4.0 for the player and 4.6 for the camera.
    EXPECT_NEAR(Player().playerSpeed, d + c.playerSteps * p, 1e-4);
    EXPECT_NEAR(Player().cameraController->cameraSpeedVector.x, d + c.cameraSteps * p, 1e-4);
    // The checks above read the stored speeds. These extra frames let physics steps apply them, so
    // that the velocities really used can be compared too.
    Step(2);
    EXPECT_NEAR(PlayerBody().Velocity().x, d + c.playerSteps * p, 1e-4);
    EXPECT_NEAR(Probe().steps.back().cameraVelocity.x, d + c.cameraSteps * p, 1e-4);
    EXPECT_EQ(Player().ombrelAnimator->GetBool("LowSpeed"), Player().IsSpeedReduced());
  }
}

// The effect lasts ten seconds from the first bottle. A second bottle raises the counter but
// leaves the end where it was, and the letters' colours follow the effect, not the counter.
TEST_F(OmbrelControllerTest, ASecondLaudanoIsCountedButDoesNotExtendTheEffect) {
  LoadLevel();
  engine::Object::Create("Words").AddComponent<WordManager>();
  // One letter the word ("SECRET") needs and one it does not.
  std::vector<engine::WorldText*> letters;
  for (const char* shown : {"S", "Z"}) {
    engine::Object& letter = engine::Object::Create(std::string("Letter.") + shown);
    letter.SetTag("Letter");
    // The letters hang far out of reach: at no more than 5 units a second the player cannot climb
    // to 800 during this test.
    letter.GetTransform().SetPosition({0, 800, 0});
    // The tag sits on the letter and the text on its child, so the colouring has to get from the
    // one to the other.
    engine::Object& text = engine::Object::Create("Text", &letter.GetTransform());
    letters.push_back(&text.AddComponent<engine::WorldText>(shown));
  }
  ASSERT_TRUE(StepUntilActive());
  // The counter is compared with its value before the touches, so the test does not depend on it
  // starting at zero.
  const int before = Stats().playerStats.laudanoCounter;
  Player().OnTriggerEnter(Touchable("Laudano"));
  EXPECT_TRUE(Manager().IsLaudanoActive());
  EXPECT_TRUE(Player().greenLaudano->ActiveSelf());
  EXPECT_EQ(letters[0]->GetColor(), WordManager::neededLetterColor);
  EXPECT_EQ(letters[1]->GetColor(), WordManager::otherLetterColor);
  StepSeconds(6);
  Player().OnTriggerEnter(Touchable("Laudano"));
  EXPECT_EQ(Stats().playerStats.laudanoCounter, before + 2);
  // 6 and 4.1 seconds make 10.1 since the first bottle but only 4.1 since the second; an extended
  // effect would still be running.
  StepSeconds(4.1);
  EXPECT_FALSE(Manager().IsLaudanoActive()) << "ten seconds from the first bottle";
  EXPECT_FALSE(Player().greenLaudano->ActiveSelf());
  EXPECT_EQ(letters[0]->GetColor(), WordManager::otherLetterColor);
}

TEST_F(OmbrelControllerTest, InkAndFishAreCounted) {
  LoadLevel();
  ASSERT_TRUE(StepUntilActive());
  const int ink = Stats().playerStats.inkCounter;
  const int fishes = Stats().playerStats.fishesCounter;
  Player().OnTriggerEnter(Touchable("InkBottle"));
  Player().OnTriggerEnter(Touchable("Fish"));
  EXPECT_EQ(Stats().playerStats.inkCounter, ink + 1);
  EXPECT_EQ(Stats().playerStats.fishesCounter, fishes + 1);
  // The same touch that counts the ink also starts the boost.
  EXPECT_TRUE(Player().IsSpeedIncresead());
}

// An obstacle to put in the player's way and the tag the death event must then carry.
struct DeathCase {
  const char* name;
  Obstacle obstacle;
  const char* tag;
};

// Follows a death through its whole course: the player is switched off, its remains play their
// animation, game over comes when that ends, and at last the scene is loaded again.
TEST_F(OmbrelControllerTest, DiesOnABuildingOrAMineAndTheLevelStartsOver) {
  for (const DeathCase& c : {DeathCase{"building", Obstacle::Building, "Building"}, DeathCase{"mine", Obstacle::Mine, "Mine"}}) {
    SCOPED_TRACE(c.name);
    // Events of the first case would otherwise be found in the second, where the game over count
    // must begin at 0.
    engine::Trace::ClearEvents();
    LevelCoreOptions options;
    options.obstacle = c.obstacle;
    LoadLevel(options);
    ASSERT_TRUE(StepUntilActive());
    // These references can tell whether their object still exists, which the test needs because
    // the restart at the end replaces the whole scene.
    engine::Ref<> player(&Player().GetObject());
    engine::Ref<GameManager> manager(&Manager());
    ASSERT_TRUE(backend->StepUntil([&] { return !player->ActiveSelf(); }, 120)) << "flies into it within two seconds";
    EXPECT_FALSE(Manager().IsGameActive());
    const nlohmann::ordered_json* death = FindEvent("death");
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->value("tag", ""), c.tag);

    engine::Object* remains = engine::Find::ByName("OmbrelDeath");
    ASSERT_NE(remains, nullptr);
    // The remains must appear where the player died; the player object is switched off but still
    // holds its position.
    EXPECT_LT(engine::Distance(remains->GetTransform().Position(), player->GetTransform().Position()), 0.05f);
    EXPECT_EQ(CountEvents("game_over"), 0) << "game over waits for the death animation";
    const double diedAt = world->GameTime();

    ASSERT_TRUE(backend->StepUntil([] { return CountEvents("game_over") > 0; }, 200));
    EXPECT_NEAR(world->GameTime() - diedAt, kDeathAnimationLength, 0.1);
    EXPECT_EQ(engine::Find::ByName("OmbrelDeath"), nullptr) << "the remains go back to the pool";
    // The new scene has the same name as the old one, so only the end of the old manager shows
    // that the reload took place.
    ASSERT_TRUE(backend->StepUntil([&] { return !manager.Exists(); }, 120));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), kScene);
    // The player is looked up anew because this must be the one of the reloaded scene.
    EXPECT_TRUE(engine::Find::ByName("Ombrel")->ActiveSelf());
  }
}

TEST_F(OmbrelControllerTest, TouchingAMineDuringTheCountdownOrAfterTheEndDoesNotKill) {
  LevelCoreOptions options;
  options.obstacle = Obstacle::Mine;
  options.obstacleAt = {0, 0};  // on the player from the start
  LoadLevel(options);
  ASSERT_TRUE(StepUntilActive());
  // The mine overlapped the player when play began, so this also shows that a contact made during
  // the countdown does not kill once the level is active.
  StepSeconds(0.5);
  EXPECT_TRUE(Player().GetObject().ActiveSelf());
  EXPECT_EQ(FindEvent("death"), nullptr);

  // After the end the handlers are called directly, so the result does not depend on the player
  // really flying into something.
  Manager().EndLevel();
  Player().OnTriggerEnter(Touchable("Mine"));
  Player().OnTriggerEnter(Touchable("RedDead"));
  // A building arrives through the collision handler, not the trigger, so it needs a collision
  // record; only its collider is filled in.
  engine::Collision2D hit;
  hit.collider = &Touchable("Building");
  Player().OnCollisionEnter(hit);
  EXPECT_TRUE(Player().GetObject().ActiveSelf());
  EXPECT_EQ(FindEvent("death"), nullptr);
}

TEST_F(OmbrelControllerTest, TheUpSoundWaitsForTheSlowDownToEndAndIsNotRestarted) {
  LoadLevel();
  // Silent samples are enough, since the test reads only whether the voice plays and how far it
  // has come.
  Player().ombrelUpSound = std::make_shared<engine::AudioClip>("up", std::vector<float>(48000 * 2, 0.0f));
  engine::AudioSource* voice = Player().ombrelAudioSource;
  ASSERT_NE(voice, nullptr);
  ASSERT_TRUE(StepUntilActive());
  Player().OnTriggerEnter(Touchable("SpeedReducer"));
  engine::Input::SetPrimaryHeld(true);
  Step(5);
  EXPECT_FALSE(voice->IsPlaying()) << "slowed down";
  Player().OnTriggerExit(Touchable("SpeedReducer"));
  // The pointer was never let go: the hold that was silent in the reducer starts the sound in the
  // first frame after it.
  Step();
  ASSERT_TRUE(voice->IsPlaying());
  Step(12);
  // The position has to be clearly above 0 first; a restart in the next frame would then show as a
  // smaller time.
  const float played = voice->Time();
  EXPECT_GT(played, 0.1f);
  Step();
  EXPECT_GT(voice->Time(), played) << "held on: the sound goes on, it does not start over";
}

TEST_F(OmbrelControllerTest, TheUpSoundPlaysAtItsVolumeOnceAHoldAndNotOnEveryTap) {
  LoadLevel();
  // A short clip, so that a replay would show as a new start.
  Player().ombrelUpSound = std::make_shared<engine::AudioClip>("up", std::vector<float>(4800 * 2, 0.0f));
  Player().ombrelUpVolume = 0.6f;
  engine::AudioSource* voice = Player().ombrelAudioSource;
  ASSERT_NE(voice, nullptr);
  ASSERT_TRUE(StepUntilActive());
  int starts = 0;
  bool was = false;
  // Counts the changes from silent to playing, looking once a frame. The last state is kept
  // between calls, so a clip that plays on from one call into the next is not counted twice.
  auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      const bool playing = voice->IsPlaying();
      if (playing && !was) ++starts;
      was = playing;
    }
  };
  // Quick taps for about half a second: one rise.
  for (int tap = 0; tap < 5; ++tap) {
    engine::Input::SetPrimaryHeld(true);
    // Five taps of three frames held and three released make 30 frames, all within the shortest
    // gap between two rise sounds.
    watch(3);
    engine::Input::SetPrimaryHeld(false);
    watch(3);
  }
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(voice->Volume(), 0.6f);
  // A long hold after the pause: one more, not one each time the clip ends.
  watch(40);
  engine::Input::SetPrimaryHeld(true);
  // The hold outlasts the short clip, so a replay at its end would raise the count above 2.
  watch(90);
  EXPECT_EQ(starts, 2);
  engine::Input::SetPrimaryHeld(false);
}

// The rise is heard about once a second: one clip over and over grates, so each rise is the next
// take, never the one just heard.
TEST_F(OmbrelControllerTest, EachRiseIsAnotherTakeNeverTheOneJustHeard) {
  // Each call makes a clip of its own. Takes are told apart by pointer, so it does not matter that
  // they share a name and the same silence.
  auto clip = [](const char* name) { return std::make_shared<engine::AudioClip>(name, std::vector<float>(4800 * 2, 0.0f)); };
  // The main sound is one of the takes, so these make four and two in all. With two, never
  // repeating means strict alternation.
  for (std::size_t others : {3u, 1u}) {
    SCOPED_TRACE(others);
    LoadLevel();
    Player().ombrelUpSound = clip("up");
    Player().ombrelUpSoundTakes.clear();
    for (std::size_t i = 0; i < others; ++i) Player().ombrelUpSoundTakes.push_back(clip("take"));
    engine::AudioSource* voice = Player().ombrelAudioSource;
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(StepUntilActive());
    std::vector<engine::AudioClipPtr> heard;
    for (int hold = 0; hold < 12; ++hold) {
      engine::Input::SetPrimaryHeld(true);
      Step(4);
      engine::Input::SetPrimaryHeld(false);
      // The clip is read right after the short hold, while the sound of this rise is still
      // playing.
      if (voice->IsPlaying()) heard.push_back(voice->Clip());
      Step(50);  // past the shortest gap between two rises
    }
    // A silent hold would leave a gap in the list, and the loop below would compare rises that did
    // not follow each other.
    ASSERT_EQ(heard.size(), 12u) << "every hold rose with a sound";
    for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_NE(heard[i], heard[i - 1]) << "rise " << i;
    std::vector<engine::AudioClipPtr> all = Player().ombrelUpSoundTakes;
    all.push_back(Player().ombrelUpSound);
    for (const auto& take : all) EXPECT_NE(std::find(heard.begin(), heard.end(), take), heard.end()) << "every take is heard";
  }
}

TEST_F(OmbrelControllerTest, TheDeathObjectSchedulesGameOverAgainWhenTakenFromThePoolAgain) {
  LoadLevel();
  ASSERT_TRUE(StepUntilActive());
  Manager().gameOverDelay = engine::WaitForSeconds(100);  // keep this scene for the second round
  PoolManager* pools = PoolManager::Instance();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // The remains are taken from the pool directly, without a death, so that game over can only
    // come from the object's own timer.
    engine::Object* remains = pools->GetObjectFromPool(DeathOmbrelPrefab(), {0, 0, 0});
    ASSERT_NE(remains, nullptr);
    EXPECT_EQ(remains->Name(), "OmbrelDeath");
    const double takenAt = world->GameTime();
    ASSERT_TRUE(backend->StepUntil([&] { return !remains->ActiveSelf(); }, 200));
    // The trace is not cleared between the rounds, so the count must be 1 and then 2.
    EXPECT_EQ(CountEvents("game_over"), round);
    EXPECT_NEAR(world->GameTime() - takenAt, kDeathAnimationLength, 0.1);
    // The set length must survive a use unchanged, or the next one from the pool would end at the
    // wrong time.
    EXPECT_FLOAT_EQ(remains->GetComponent<OmbrelDeath>()->timeToAutoOff, kDeathAnimationLength);
  }
}

}  // namespace
