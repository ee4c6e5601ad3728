/*
 * Plays a small level frame by frame and checks the manager's states: counting down, active,
 * paused, ended and game over. LoadLevel builds the scene but runs no frame; the first Step shows
 * the first digit, and StepUntilActive carries the level into play. Time is measured on the game
 * clock, which runs 1.3 times as fast as the frames. Game over links several parts: it stores the
 * music position and the statistics, fades out, and reloads the scene, which must start with fresh
 * flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_manager.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/save_files.hpp"
#include "tests/game/core/level_core_fixture.hpp"

namespace {

using namespace level_core_test;

// Makes a track of zero samples, frames times channels long, so that a playing position can be
// tested without an audio file. A fraction of a frame is cut off.
engine::AudioClipPtr SilentClip(float seconds) {
  const auto frames = static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate);
  return std::make_shared<engine::AudioClip>("test_track", std::vector<float>(frames * engine::AudioClip::kChannels, 0.0f));
}

class GameManagerTest : public LevelCoreTest {};

TEST_F(GameManagerTest, CountdownShowsThreeTwoOneAndActivatesThreeSecondsAfterTheFirstFrame) {
  LoadLevel();
  auto* countdown = engine::Find::ByName("Countdown")->GetComponent<engine::UiText>();
  std::vector<std::string> shown;
  Step();
  // Taken after the first step, because the countdown begins in that frame and not at loading.
  const double firstFrame = world->GameTime();
  // The frame limit ends the loop if the countdown hangs; the assertion after it then reports the
  // failure.
  while (!Manager().IsGameActive() && world->FrameCount() < 400) {
    // Records a digit only when the text changes, so the many frames that show "3" leave one
    // entry.
    if (shown.empty() || shown.back() != countdown->Text()) shown.push_back(countdown->Text());
    EXPECT_EQ(engine::Find::ByName("WordToComplete"), nullptr) << "the word stays hidden while counting down";
    Step();
  }
  ASSERT_TRUE(Manager().IsGameActive());
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  const double frame = engine::HeadlessBackend::kFrameSeconds * 1.3;
  // Each second is waited from the frame that ended the last one, so up to a frame each late.
  EXPECT_GE(world->GameTime() - firstFrame, 3.0 - 1e-6);
  // Three waits may each end up to a frame late. At 60 frames a second a frame is about 0.0217 s
  // of game time, so the upper bound is about 3.065 s.
  EXPECT_LE(world->GameTime() - firstFrame, 3.0 + 3 * frame + 1e-6);
  EXPECT_EQ(engine::Find::ByName("Countdown"), nullptr) << "the digits are hidden once play starts";
  // ByName passes over inactive objects. The word exists from the start but is switched off, so
  // finding it means that it is now shown.
  EXPECT_NE(engine::Find::ByName("WordToComplete"), nullptr);
  EXPECT_EQ(CountEvents("game_active"), 1);
  EXPECT_FALSE(Manager().IsLevelGenerationEnded());
  EXPECT_FALSE(Manager().IsLaudanoActive());
}

TEST_F(GameManagerTest, ACountdownOfZeroOrLessActivatesOnTheFirstFrame) {
  for (int countdown : {0, -2}) {
    SCOPED_TRACE(countdown);
    // CountEvents goes through the whole trace, so the first round's "game_active" would be
    // counted again in the second.
    engine::Trace::ClearEvents();
    LevelCoreOptions options;
    options.countdown = countdown;
    LoadLevel(options);
    EXPECT_FALSE(Manager().IsGameActive()) << "nothing runs before the first frame";
    Step();
    EXPECT_TRUE(Manager().IsGameActive());
    EXPECT_EQ(engine::Find::ByName("Countdown"), nullptr);
    EXPECT_EQ(CountEvents("game_active"), 1);
  }
}

TEST_F(GameManagerTest, TheCountdownFreezesWhileTheGameIsPaused) {
  LoadLevel();
  Step();
  Manager().PauseGame();
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  Step(600);  // ten real seconds
  EXPECT_FALSE(Manager().IsGameActive());
  // Only the time scale is put back; the countdown has to go on from that alone. At this scale 200
  // frames give about 4.3 s, enough for the full three seconds.
  world->SetTimeScale(1.3f);
  EXPECT_TRUE(StepUntilActive(200));
}

TEST_F(GameManagerTest, EndLevelStopsPlayAndTheCameraAtOnce) {
  LoadLevel();
  ASSERT_TRUE(StepUntilActive());
  StepSeconds(0.5);
  auto* cameraBody = Camera().GetComponent<engine::RigidBody2D>();
  ASSERT_NEAR(cameraBody->Velocity().x, 4.0f, 1e-4);
  const engine::Vec2 playerVelocity = PlayerBody().Velocity();
  Manager().EndLevel();
  EXPECT_FALSE(Manager().IsGameActive());
  EXPECT_EQ(cameraBody->Velocity(), (engine::Vec2{0, 0}));
  // Ten more frames show that the camera controller doesn't set its speed again after the stop.
  Step(10);
  EXPECT_EQ(cameraBody->Velocity(), (engine::Vec2{0, 0}));
  // No longer driven: the player keeps its run to the right and falls freely.
  EXPECT_NEAR(PlayerBody().Velocity().x, playerVelocity.x, 1e-4);
  EXPECT_LT(PlayerBody().Velocity().y, playerVelocity.y);
}

TEST_F(GameManagerTest, GameOverKeepsTheMusicAndTheStatisticsHidesThePauseFadesAndReloadsWithFreshFlags) {
  LevelCoreOptions options;
  // Long enough to hold the position of 37.5 s used below.
  options.music = SilentClip(38);
  LoadLevel(options);
  ASSERT_TRUE(StepUntilActive());
  // Both flags are raised so that finding them false after the reload proves that they were reset,
  // not merely never set.
  Manager().SetIsLaudanoActive(true);
  Manager().SetIsLevelGenerationEnded(true);
  engine::AudioSource* music = SoundManager::Instance()->GetMusicAudioSource();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->IsPlaying());
  music->SetTime(37.5f);
  Stats().CollectLaudano();
  Stats().CollectInk();
  const int laudano = Stats().playerStats.laudanoCounter;
  const int ink = Stats().playerStats.inkCounter;

  // Watches the present manager. Once it no longer exists, the old scene has been torn down, which
  // marks the moment of the reload.
  engine::Ref<GameManager> before(&Manager());
  auto* fade = engine::Find::ByName("BlackFadeOut")->GetComponent<engine::Animator>();
  ASSERT_FALSE(fade->Enabled());
  Manager().SetIsGameActive(false);
  Manager().GameOver();
  const double gameOverAt = world->GameTime();

  EXPECT_NEAR(engine::Prefs::GetFloat("MusicTime", -1), 37.5f, 1e-3);
  EXPECT_EQ(engine::Find::ByName("Pause"), nullptr);
  EXPECT_EQ(engine::Find::ByName("WordToComplete"), nullptr);
  EXPECT_TRUE(fade->Enabled());
  EXPECT_EQ(CountEvents("game_over"), 1);
  // The counters of the failed attempt are on disk: a fresh read finds them.
  Stats().playerStats.laudanoCounter = 0;
  Stats().playerStats.inkCounter = 0;
  // Reads the statistics back from disk; the counters were zeroed in memory just before, so
  // nothing else can restore them.
  Stats().InitializeData();
  EXPECT_EQ(Stats().playerStats.laudanoCounter, laudano);
  EXPECT_EQ(Stats().playerStats.inkCounter, ink);

  ASSERT_TRUE(backend->StepUntil([&] { return !before.Exists(); }, 200));
  const double frame = engine::HeadlessBackend::kFrameSeconds * 1.3;
  // The reload waits 0.75 s of game time after GameOver, and again a few frames of delay are
  // allowed.
  EXPECT_GE(world->GameTime() - gameOverAt, 0.75 - 1e-6);
  EXPECT_LE(world->GameTime() - gameOverAt, 0.75 + 3 * frame);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), kScene);

  // The manager is looked up anew from here on, since the one used before the reload is destroyed.
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_FALSE(Manager().IsGameActive());
  EXPECT_FALSE(Manager().IsLevelGenerationEnded());
  EXPECT_FALSE(Manager().IsLaudanoActive());
  EXPECT_NE(engine::Find::ByName("Pause"), nullptr);
  EXPECT_FALSE(engine::Find::ByName("BlackFadeOut")->GetComponent<engine::Animator>()->Enabled());

  // The level starts over from its countdown, and its music from where the last attempt stopped.
  Step();
  EXPECT_EQ(engine::Find::ByName("Countdown")->GetComponent<engine::UiText>()->Text(), "3");
  engine::AudioSource* restarted = SoundManager::Instance()->GetMusicAudioSource();
  ASSERT_NE(restarted, nullptr);
  // The track has already run for a frame, so the position may lie slightly past 37.5; the
  // tolerance covers that and stays short of the clip's end at 38 s.
  EXPECT_NEAR(restarted->Time(), 37.5f, 0.1f);
  EXPECT_TRUE(StepUntilActive());
}

TEST_F(GameManagerTest, GameOverWithoutMusicLeavesTheStoredPositionAlone) {
  // Stored before the level loads. Without a music source GameOver has no position to save and
  // must not overwrite this one, even with zero.
  engine::Prefs::SetFloat("MusicTime", 12.0f);
  LoadLevel();
  ASSERT_TRUE(StepUntilActive());
  ASSERT_EQ(SoundManager::Instance()->GetMusicAudioSource(), nullptr);
  Manager().GameOver();
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("MusicTime", -1), 12.0f);
  EXPECT_EQ(engine::Find::ByName("Pause"), nullptr);
}

}  // namespace
