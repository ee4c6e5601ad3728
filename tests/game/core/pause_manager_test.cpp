// The pause menu of a level scene: the control, the panel and the manager behind them.
#include "game/core/pause_manager.hpp"

#include <gtest/gtest.h>

#include "content/scenes/boss_scenes.hpp"
#include "content/scenes/level_scene.hpp"
#include "content/scenes/menu_scenes.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/find.hpp"
#include "engine/input.hpp"
#include "engine/prefs.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/menus_music_manager.hpp"
#include "game/audio/saved_sound_setting.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/save_files.hpp"
#include "tests/game/support/game_data_fixture.hpp"

namespace {

using engine::Object;

// Loads a real level scene and works its pause menu mostly through the named buttons, as a player
// would. What is shown is read by looking objects up by name.
class PauseMenuTest : public GameDataFixture {
 protected:
  // Belongs to the scene loaded in SetUp; a test that loads a scene again has to look the manager
  // up anew.
  PauseManager* pause = nullptr;

  void SetUp() override {
    GameDataFixture::SetUp();
    RegisterLevelScenes();
    // 1.3 is the play speed. It is set before the scene loads, and resuming or leaving the menu
    // must bring it back.
    engine::Time::SetTimeScale(1.3f);
    ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
    // One frame lets the scene's objects start before a test uses them.
    backend->Step();
    pause = world->FindObjectOfType<PauseManager>();
    ASSERT_NE(pause, nullptr);
  }

  Object* Named(const char* name) { return engine::Find::ByName(name); }
  // The lookup by name does not find hidden objects, so null means hidden as well as absent.
  bool Shown(const char* name) { return Named(name) != nullptr; }
  // Use it only for a control that is shown: a hidden one is not found, and the result is
  // dereferenced at once.
  engine::UiButton& Button(const char* name) { return *Named(name)->GetComponent<engine::UiButton>(); }
  bool Active() { return GameManager::Instance()->IsGameActive(); }
  // Steps until the countdown is over and play has begun.
  void PlayUntilActive() { ASSERT_TRUE(backend->StepUntil([&] { return Active(); }, 400)); }
  // Steps until `scene` has been loaded anew (a reload of the same scene counts).
  bool StepUntilLoaded(const std::string& scene, int maxFrames) {
    // Loads are recognised by their trace event. The trace is emptied first, so an earlier load of
    // the same scene does not count.
    engine::Trace::KeepInMemory(true);
    engine::Trace::ClearEvents();
    const bool loaded = backend->StepUntil(
        [&] {
          for (const auto& e : engine::Trace::Events()) {
            if (e["event"] == "scene_loaded" && e["name"] == scene) return true;
          }
          return false;
        },
        maxFrames);
    // Recording is switched off and the events are dropped, so a test that collects its own events
    // cannot call this in between.
    engine::Trace::KeepInMemory(false);
    engine::Trace::ClearEvents();
    return loaded;
  }
  std::string Snapshot() { return engine::AudioMixer::Global().CurrentSnapshot(); }
  // Writes the whole settings record but leaves the running sound alone; call it before whatever
  // is to read the choice, such as a scene load or the opening of the panel.
  void SaveSound(bool on) {
    _PlayerSettings settings{"English", on};
    ASSERT_TRUE(Store().SaveJSON(SaveFiles::PlayerSettings, ToJsonText(settings)));
  }
};

TEST_F(PauseMenuTest, ThePauseControlOpensThePanelAndResumeClosesIt) {
  ASSERT_TRUE(Shown("Pause"));
  EXPECT_FALSE(Shown("PausePanel"));
  ASSERT_TRUE(Button("Pause").Click());
  // No frame has run since the click, so freezing the game and swapping the control for the panel
  // are part of the click itself.
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_TRUE(pause->IsPaused());
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_FALSE(Shown("Pause"));
  backend->Step(3);  // UI clicks still work while the game is frozen
  ASSERT_TRUE(Button("ResumeButton").Click());
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
  EXPECT_FALSE(pause->IsPaused());
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_TRUE(Shown("Pause"));
}

TEST_F(PauseMenuTest, APauseDuringTheCountdownHidesItAndTheCountdownGoesOnFromWhereItStood) {
  engine::Trace::KeepInMemory(true);
  engine::Trace::ClearEvents();
  backend->Step(30);  // well into the first second
  // Game time is noted just before the pause; it must be exactly the same after 300 frozen frames.
  const double before = engine::Time::GameTime();
  ASSERT_TRUE(Shown("Countdown"));
  Button("Pause").Click();
  EXPECT_FALSE(Shown("Countdown"));
  backend->Step(300);
  EXPECT_FALSE(Active());
  EXPECT_DOUBLE_EQ(engine::Time::GameTime(), before);
  EXPECT_EQ(Named("Countdown"), nullptr);
  Button("ResumeButton").Click();
  EXPECT_TRUE(Shown("Countdown"));
  // The word belongs to play and must not appear while the countdown is still to finish.
  EXPECT_FALSE(Shown("WordToComplete"));
  PlayUntilActive();
  // Three seconds of game time from the first frame, the frozen stretch not counted.
  ASSERT_FALSE(engine::Trace::Events().empty());
  // Stays at -1 if the level never became active, which the check for 3.0 then reports.
  double activeAt = -1;
  for (const auto& e : engine::Trace::Events()) {
    if (e["event"] == "game_active") activeAt = e["t"].get<double>();
  }
  EXPECT_NEAR(activeAt, 3.0, 0.1);
  EXPECT_FALSE(Shown("Countdown"));
  engine::Trace::KeepInMemory(false);
}

// The counterpart to the countdown test: what a resume brings back depends on how far the level
// had come, the countdown before play and the word after it.
TEST_F(PauseMenuTest, APauseInPlayHidesTheWordAndRestoresItWithThePlaySpeed) {
  PlayUntilActive();
  ASSERT_TRUE(Shown("WordToComplete"));
  Button("Pause").Click();
  EXPECT_FALSE(Shown("WordToComplete"));
  EXPECT_TRUE(Active()) << "a pause leaves the level running";
  Button("ResumeButton").Click();
  EXPECT_TRUE(Shown("WordToComplete"));
  EXPECT_FALSE(Shown("Countdown"));
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
}

TEST_F(PauseMenuTest, APauseSilencesTheGameplaySoundsAndTheRiseAndResumeBringsTheSoundsBack) {
  PlayUntilActive();
  engine::AudioSource* music = SoundManager::Instance()->GetMusicAudioSource();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->IsPlaying());
  auto* ombrel = world->FindObjectOfType<OmbrelController>();
  ASSERT_NE(ombrel, nullptr);
  // The pause manager has to hold the player's own audio source, or a pause could not silence the
  // rise.
  EXPECT_EQ(pause->ombrelAudioSource, ombrel->ombrelAudioSource);
  backend->SetPointerHeld(true);
  backend->Step(2);
  ASSERT_TRUE(ombrel->ombrelAudioSource->IsPlaying());
  // The pointer is released before the pause so that no held input can start the rise sound again.
  backend->SetPointerHeld(false);

  pause->PauseGame();
  EXPECT_FALSE(ombrel->ombrelAudioSource->IsPlaying());
  EXPECT_FALSE(music->IsPlaying());
  // The position must stand still while the game is paused: the music is held, not merely made
  // silent.
  const float musicAt = music->Time();
  backend->Step(20);
  EXPECT_FLOAT_EQ(music->Time(), musicAt);
  pause->ResumeGame();
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(PauseMenuTest, ResumeRestoresTheScaleInForceAtThePauseAndWithoutAPausePlaySpeed) {
  // A scale other than the play speed shows that resume puts back what it found and not a fixed
  // value.
  engine::Time::SetTimeScale(0.7f);
  pause->PauseGame();
  pause->ResumeGame();
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.7f);

  // The scale is moved away from 1.3 so that the last check cannot pass just because nothing
  // happened.
  engine::Time::SetTimeScale(1);
  Object& holder = Object::Create("OtherPause");
  // This manager has never paused and so has no scale to restore; its resume falls back on the
  // play speed.
  PauseManager& unpaused = holder.AddComponent<PauseManager>();
  unpaused.ResumeGame();
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
}

// At the second call the scale is already 0 and the countdown already hidden. Were these
// remembered in place of the first values, resume would leave the game frozen and the countdown
// gone.
TEST_F(PauseMenuTest, ASecondPauseForgetsNeitherTheScaleNorTheCountdown) {
  ASSERT_TRUE(Shown("Countdown"));
  pause->PauseGame();
  pause->PauseGame();
  pause->ResumeGame();
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
  EXPECT_TRUE(Shown("Countdown"));
}

TEST_F(PauseMenuTest, PausesAndResumesAreTraced) {
  engine::Trace::KeepInMemory(true);
  engine::Trace::ClearEvents();
  Button("Pause").Click();
  Button("ResumeButton").Click();
  std::vector<std::string> names;
  for (const auto& e : engine::Trace::Events()) names.push_back(e["event"].get<std::string>());
  // This is a copy, since the trace is emptied two lines further on and the events are still
  // needed after that.
  const auto events = engine::Trace::Events();
  engine::Trace::KeepInMemory(false);
  engine::Trace::ClearEvents();
  // The pause writes what the level gave so far (its "save"), then the resume restores the speed.
  EXPECT_EQ(names, (std::vector<std::string>{"pause", "save", "resume"}));
  ASSERT_EQ(events.size(), 3u);
  // The scale is a float, and 1.3f differs from the double 1.3 by about 5e-8, hence the tolerance.
  EXPECT_NEAR(events[2]["timeScale"].get<double>(), 1.3, 1e-6);
}

// An ended level is not active, just like one still counting down. Resume must tell the two apart
// and show neither the countdown nor the word.
TEST_F(PauseMenuTest, AfterTheLevelsEndResumeDoesNotBringTheCountdownBack) {
  PlayUntilActive();
  GameManager::Instance()->EndLevel();
  Button("Pause").Click();
  Button("ResumeButton").Click();
  EXPECT_FALSE(Shown("Countdown"));
  EXPECT_FALSE(Shown("WordToComplete"));
}

TEST_F(PauseMenuTest, EscapeOpensThePanelAndEscapeAgainResumes) {
  engine::Input::PressBack();
  // Unlike a button click, which acts at once, the back key is only noticed when a frame runs.
  backend->Step();
  EXPECT_TRUE(pause->IsPaused());
  EXPECT_TRUE(Shown("PausePanel"));
  engine::Input::PressBack();
  backend->Step();
  EXPECT_FALSE(pause->IsPaused());
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_TRUE(Shown("Pause"));
}

// A restart has to undo the pause as well as load the scene: the time scale, the mixer and the
// panel all return to their state in play, while the music keeps its place.
TEST_F(PauseMenuTest, RestartStartsTheLevelAgainAtPlaySpeedWithItsSoundsAndTheMusicGoingOn) {
  PlayUntilActive();
  // Lets the music run on, so that its position can be told from that of a track started again.
  backend->Step(40);
  const float musicAt = SoundManager::Instance()->GetMusicAudioSource()->Time();
  ASSERT_GT(musicAt, 0);
  Button("Pause").Click();
  ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 0);
  ASSERT_TRUE(Button("RestartButton").Click());
  // The scene keeps its name through a restart, so the load event is what proves that it happened.
  ASSERT_TRUE(StepUntilLoaded("LevelParis", 5));
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
  // The new scene's objects need a frame to start before their state is checked.
  backend->Step();
  // A fresh level: its countdown, the pause control, no panel.
  EXPECT_FALSE(Active());
  EXPECT_TRUE(Shown("Countdown"));
  EXPECT_TRUE(Shown("Pause"));
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_FALSE(world->FindObjectOfType<PauseManager>()->IsPaused());
  EXPECT_EQ(Snapshot(), "normal");
  engine::AudioSource* music = SoundManager::Instance()->GetMusicAudioSource();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsPlaying());
  // A track begun anew would stand near 0, while this one must be within 0.1 of where the restart
  // found it.
  EXPECT_NEAR(music->Time(), musicAt, 0.1f) << "the music goes on from where the restart left it";
  // The game runs and the rising sound comes with the pointer again.
  PlayUntilActive();
  auto* ombrel = world->FindObjectOfType<OmbrelController>();
  // A rise in the new level shows that neither the frozen time nor the silenced sound outlived the
  // restart.
  backend->SetPointerHeld(true);
  backend->Step(2);
  EXPECT_TRUE(ombrel->ombrelAudioSource->IsPlaying());
  backend->SetPointerHeld(false);
}

TEST_F(PauseMenuTest, TheWaysOutOfABossFightAreTheSame) {
  // The fixture registers the level scenes only; the boss scene and the menu it can lead to have
  // to be added here.
  RegisterBossScenes();
  RegisterMenuScenes();
  for (const char* control : {"RestartButton", "LevelsButton"}) {
    SCOPED_TRACE(control);
    // Restart must load the same boss scene again, and Levels must go to the menu.
    const std::string expected = std::string(control) == "RestartButton" ? "Orangutan" : "LevelsMenu";
    Stats().SetCurrentLevelOfChapter(4);
    ASSERT_TRUE(world->LoadSceneNow("Orangutan"));
    PlayUntilActive();
    backend->Step(30);
    Button("Pause").Click();
    ASSERT_TRUE(Button(control).Click());
    ASSERT_TRUE(StepUntilLoaded(expected, 5));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
    backend->Step();
    EXPECT_EQ(Snapshot(), "normal");
  }
}

TEST_F(PauseMenuTest, LevelsLeadsToTheChaptersLevelsAtPlaySpeedWithTheSoundAsThePlayerSetIt) {
  RegisterMenuScenes();
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    // The choice is saved before the level loads, so that the scene starts with it.
    SaveSound(soundOn);
    ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
    PlayUntilActive();
    Stats().playerStats.inkCounter = 4;
    Button("Pause").Click();
    ASSERT_TRUE(Button("LevelsButton").Click());
    ASSERT_TRUE(StepUntilLoaded("LevelsMenu", 5));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
    backend->Step(2);
    // Leaving ends the pause but must not override the player's choice: with the sound off the
    // mixer stays muted and the menu music does not start.
    EXPECT_EQ(Snapshot(), soundOn ? "normal" : "muted");
    MenusMusicManager* menuMusic = MenusMusicManager::Instance();
    ASSERT_NE(menuMusic, nullptr);
    EXPECT_EQ(menuMusic->menusMusicAudioSource->IsPlaying(), soundOn);
    // What was gathered before leaving is kept, as a crash keeps it.
    Stats().InitializeData();
    EXPECT_EQ(Stats().playerStats.inkCounter, 4);
    // Stops the music of the first round, so that it cannot still be playing when the second, with
    // the sound off, expects silence.
    menuMusic->StopMusic();
  }
}

// With no sound device the panel says that nothing is heard; the switch still shows and changes
// the saved choice, which applies once a device is there.
TEST_F(PauseMenuTest, WithoutASoundDeviceThePanelSaysSoAndTheSwitchKeepsTheChoice) {
  PlayUntilActive();
  for (const bool device : {false, true}) {
    SCOPED_TRACE(device ? "a device" : "no device");
    engine::AudioMixer::Global().SetDeviceAttached(device);
    // Both rounds start from a saved "on", so the first click must turn the sound off and the
    // second turn it on again.
    SaveSound(true);
    ASSERT_TRUE(Button("Pause").Click());
    EXPECT_EQ(Shown("NoSoundDevice"), !device);
    EXPECT_TRUE(Shown("SoundOn"));
    ASSERT_TRUE(Button("SoundButton").Click());
    // The optional tells a saved "off" from no saved choice at all.
    EXPECT_EQ(ReadSavedSystemSound(), std::optional<bool>(false));
    EXPECT_TRUE(Shown("SoundOff"));
    ASSERT_TRUE(Button("SoundButton").Click());
    EXPECT_EQ(ReadSavedSystemSound(), std::optional<bool>(true));
    ASSERT_TRUE(Button("ResumeButton").Click());
    EXPECT_FALSE(Shown("NoSoundDevice"));
  }
  // The mixer is shared by the whole program, so the device is detached again before other tests
  // use it.
  engine::AudioMixer::Global().SetDeviceAttached(false);
}

// The switch and the pause are separate controls: the switch changes the saved choice and the
// mixer at once, while the music itself stays stopped until the resume.
TEST_F(PauseMenuTest, TheSoundSwitchSavesTheChoiceAndTheSoundsWaitForTheResume) {
  PlayUntilActive();
  engine::AudioSource* music = SoundManager::Instance()->GetMusicAudioSource();
  Button("Pause").Click();
  EXPECT_TRUE(Shown("SoundOn"));
  EXPECT_FALSE(Shown("SoundOff"));

  ASSERT_TRUE(Button("SoundButton").Click());
  EXPECT_EQ(ReadSavedSystemSound(), std::optional<bool>(false));
  EXPECT_EQ(Snapshot(), "muted");
  EXPECT_TRUE(Shown("SoundOff"));
  EXPECT_FALSE(Shown("SoundOn"));

  ASSERT_TRUE(Button("SoundButton").Click());
  EXPECT_EQ(ReadSavedSystemSound(), std::optional<bool>(true));
  EXPECT_EQ(Snapshot(), "normal");
  // The mixer is back to normal, but that alone must not start the music.
  EXPECT_FALSE(music->IsPlaying()) << "the game is still paused";
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
  Button("ResumeButton").Click();
  EXPECT_TRUE(music->IsPlaying());

  // Off, then on with the game: it goes on silent, and so does the next attempt.
  Button("Pause").Click();
  Button("SoundButton").Click();
  Button("ResumeButton").Click();
  EXPECT_EQ(Snapshot(), "muted");
  EXPECT_TRUE(SoundManager::Instance()->isGlobalSoundDisabled);
  // The switch rewrites the settings record, so the language is read back to show that only the
  // sound entry changed.
  const auto settings = Store().LoadRecord(SaveFiles::PlayerSettings, _PlayerSettings{});
  EXPECT_EQ(settings.systemLanguage, "English") << "the rest of the settings stays";
  // A fresh load has to take the muted state from the saved settings.
  ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
  backend->Step();
  EXPECT_EQ(Snapshot(), "muted");
  EXPECT_TRUE(SoundManager::Instance()->isGlobalSoundDisabled);
  // The panel shows the sound as it is when it opens.
  Button("Pause").Click();
  EXPECT_TRUE(Shown("SoundOff"));
  EXPECT_FALSE(Shown("SoundOn"));
}

// Uses the plain fixture, because a level scene would bring a player with it.
class PauseWithoutPlayerTest : public GameDataFixture {};

TEST_F(PauseWithoutPlayerTest, APauseManagerWithoutAPlayerDisablesItself) {
  Load("PauseWithoutPlayer", [] { Object::Create("PauseManager").AddComponent<PauseManager>(); });
  PauseManager* manager = nullptr;
  // The manager is fetched before the first frame, while it is still enabled, and the pointer is
  // kept to see what that frame does to it.
  for (const auto& o : world->Objects()) {
    if (auto* m = o->GetComponent<PauseManager>()) manager = m;
  }
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->Enabled());
  backend->Step();
  // The search for the player happens in the first frame; finding none, the manager switches
  // itself off and its audio source stays null.
  EXPECT_FALSE(manager->Enabled());
  EXPECT_EQ(manager->ombrelAudioSource, nullptr);
}

}  // namespace
