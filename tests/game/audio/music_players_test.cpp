/*
 * Tests the components that sit on top of the sound manager: SoundPlayer, which plays an object's
 * own sound, MenusMusicManager, which lives on across scene loads, and GameplayMusicPlayer, which
 * draws a background track. Each test builds a small scene, steps frames of 1/60 s and compares
 * source positions with the number of frames stepped. Expected times therefore depend on the exact
 * count of steps, including the one that each scene load helper runs.
 */
#include <gtest/gtest.h>

#include "audio_fixture.hpp"
#include "engine/find.hpp"
#include "engine/time.hpp"
#include "game/audio/gameplay_music_player.hpp"
#include "game/audio/menus_music_manager.hpp"
#include "game/audio/sound_player.hpp"

namespace {

using SoundPlayerTest = AudioFixture;

// The first try is at 0 s and the retries fall at 0.25 s and 0.5 s. The manager appears after 20
// frames (0.33 s), so frame 21 (0.35 s) must still show no source, and the sound starts with the
// retry at 0.5 s.
TEST_F(SoundPlayerTest, RetriesEveryQuarterSecondUntilAManagerExists) {
  engine::SceneManager::Register("NoManager", [] {});
  ASSERT_TRUE(world->LoadSceneNow("NoManager"));
  auto& player = engine::Object::Create("Pickup").AddComponent<SoundPlayer>();
  player.sound = MakeTestSound(Clip(2, "pickup"));
  player.PlayFxSound(player.sound);  // as OnEnable did
  backend->Step(20);                 // 0.33 s: one retry has found nothing
  auto& manager = engine::Object::Create("SoundManager").AddComponent<SoundManager>();
  backend->Step();
  EXPECT_TRUE(manager.fxAudioSources.empty());
  // Due at 0.5 s, counting from when the object was enabled.
  ASSERT_TRUE(backend->StepUntil([&] { return !manager.fxAudioSources.empty(); }, 30));
  EXPECT_NEAR(engine::Time::GameTime(), 0.5, 0.02);
  EXPECT_TRUE(manager.fxAudioSources[0]->IsPlaying());
  EXPECT_EQ(manager.fxAudioSources[0]->Clip(), player.sound.clip);
}

TEST_F(SoundPlayerTest, WaitsForAClipAndPlaysEachTimeItsObjectIsEnabled) {
  SoundManager& manager = LoadManagerScene();
  auto& object = engine::Object::Create("Effect");
  // The object is inactive while the player is added, so the SetActive(true) below is what enables
  // it for the first time.
  object.SetActive(false);
  auto& player = object.AddComponent<SoundPlayer>();
  object.SetActive(true);  // no clip yet: keeps retrying
  backend->Step(20);
  EXPECT_TRUE(manager.fxAudioSources.empty());
  // The clip arrives 20 frames after enabling, between the retries at 0.25 s and 0.5 s. After 15
  // more frames (0.58 s) the later retry has started it, and the half-second clip is still
  // running.
  player.sound.clip = Clip(0.5f, "pop");
  backend->Step(15);
  ASSERT_EQ(manager.fxAudioSources.size(), 1u);
  EXPECT_TRUE(manager.fxAudioSources[0]->IsPlaying());

  backend->Step(40);  // over
  EXPECT_FALSE(manager.fxAudioSources[0]->IsPlaying());
  object.SetActive(false);
  // No frame is stepped after this, so enabling must play at once when the clip and the manager
  // are both there. The finished source is taken again, which keeps the count at one.
  object.SetActive(true);  // back from a pool
  EXPECT_TRUE(manager.fxAudioSources[0]->IsPlaying());
  EXPECT_EQ(manager.fxAudioSources.size(), 1u);
}

// The type decides the route even through PlayFxSound: a Music sound gets a music source and
// leaves the effect list empty. The stored 1.5 s lies inside the 3 s clip, so it is used as the
// start.
TEST_F(SoundPlayerTest, MusicTypeStartsAtTheStoredMusicTime) {
  engine::Prefs::SetFloat("MusicTime", 1.5f);
  SoundManager& manager = LoadManagerScene();
  auto& player = engine::Object::Create("Jingle").AddComponent<SoundPlayer>();
  player.typeOfSound = TypeOfSound::Music;
  player.sound = MakeTestSound(Clip(3, "jingle"));
  player.PlayFxSound(player.sound);
  ASSERT_NE(manager.GetMusicAudioSource(), nullptr);
  EXPECT_NEAR(manager.GetMusicAudioSource()->Time(), 1.5f, 1e-4f);
  EXPECT_TRUE(manager.fxAudioSources.empty());
}

// Three cases must leave the source alone: there is none, global sound is disabled, or it is
// already playing. After 30 frames the position is 0.5 s; a restart would have put it back to 0.
TEST_F(SoundPlayerTest, AnimatorEventPlaysTheObjectsOwnSourceOnlyWhenItShould) {
  SoundManager& manager = LoadManagerScene();
  auto& object = engine::Object::Create("Boss");
  auto& player = object.AddComponent<SoundPlayer>();
  player.PlayFxSoundFromAnimator();  // no source: nothing
  auto& source = object.AddComponent<engine::AudioSource>();
  source.SetClip(Clip(2, "roar"));
  manager.DisableGlobalSound();
  player.PlayFxSoundFromAnimator();
  EXPECT_FALSE(source.IsPlaying());
  manager.EnableGlobalSound();
  player.PlayFxSoundFromAnimator();
  EXPECT_TRUE(source.IsPlaying());
  backend->Step(30);
  player.PlayFxSoundFromAnimator();  // already playing: not restarted
  EXPECT_NEAR(source.Time(), 0.5f, 1e-3f);
}

class MenusMusicTest : public AudioFixture {
 protected:
  // A menu scene as content builds it: the music manager with its two sources.
  void RegisterMenu(const std::string& name, bool playOnAwake = true) {
    // The builder runs again on each load of this name, so loading a menu twice really creates a
    // second manager and a second music source. It reads `theme` through `this`, so the fixture
    // must outlive the registered scene's use.
    engine::SceneManager::Register(name, [this, playOnAwake] {
      engine::Object::Create("SoundManager").AddComponent<SoundManager>();
      auto& holder = engine::Object::Create("MenusMusicManager");
      auto& music = holder.AddComponent<engine::AudioSource>();
      music.SetClip(theme);
      music.SetLoop(true);
      auto& buttons = holder.AddComponent<engine::AudioSource>();
      auto& manager = holder.AddComponent<MenusMusicManager>();
      manager.menusMusicAudioSource = &music;
      manager.menusButtonsAudioSource = &buttons;
      manager.playOnAwake = playOnAwake;
    });
  }
  void Load(const std::string& name) {
    ASSERT_TRUE(world->LoadSceneNow(name));
    backend->Step();
  }

  engine::AudioClipPtr theme = Clip(6, "menu_theme");
  Sound button = MakeTestSound(Clip(0.2f, "button"), 0.6f);
};

// The first manager survives the second load, and the copy built by that load has to remove itself
// without being heard. The mixer's count of playing sources catches a stray second track that the
// surviving manager would not reveal.
TEST_F(MenusMusicTest, SecondMenuMusicManagerDestroysItselfAndNoSecondMusicStarts) {
  RegisterMenu("MainMenu");
  Load("MainMenu");
  MenusMusicManager* first = MenusMusicManager::Instance();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->menusMusicAudioSource->IsPlaying());
  backend->Step(60);
  Load("MainMenu");
  EXPECT_EQ(MenusMusicManager::Instance(), first);
  EXPECT_EQ(engine::Find::ObjectsOfType<MenusMusicManager>().size(), 1u);
  EXPECT_TRUE(first->menusMusicAudioSource->IsPlaying());
  // One frame from the first Load, 60 stepped and one from the second Load make 62.
  EXPECT_NEAR(first->menusMusicAudioSource->Time(), 62.0f / 60.0f, 1e-3f);  // not restarted
  EXPECT_EQ(engine::AudioMixer::Global().PlayingSources(), 1);
}

TEST_F(MenusMusicTest, FirstFrameFollowsTheSavedSoundSetting) {
  struct Case {
    const char* what;
    int saved;  // -1: no settings file
    bool playOnAwake;
    bool plays;
    const char* snapshot;
  };
  const Case cases[] = {{"sound on", 1, true, true, "normal"},
                        {"sound on, no autoplay", 1, false, false, "normal"},
                        {"sound off", 0, true, false, "muted"},
                        {"no settings", -1, true, true, "normal"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A menu manager survives scene loads, so a new engine is needed for each case; otherwise the
    // first case's manager would answer for the later ones.
    TearDown();
    SetUp();
    // `dir` stays the same across the cases, so the file saved by the case before is still there.
    // Left in place, the "no settings" case would read "sound off".
    std::filesystem::remove(dir.Path() / "PlayerSettings.json");
    if (c.saved >= 0) SaveSoundSetting(c.saved == 1);
    RegisterMenu("Menu", c.playOnAwake);
    Load("Menu");
    EXPECT_EQ(MenusMusicManager::Instance()->menusMusicAudioSource->IsPlaying(), c.plays);
    EXPECT_EQ(engine::AudioMixer::Global().CurrentSnapshot(), c.snapshot);
  }
}

TEST_F(MenusMusicTest, ButtonSoundRespectsTheSettingAndPersistentSoundIgnoresIt) {
  RegisterMenu("Menu");
  SaveSoundSetting(false);
  Load("Menu");
  MenusMusicManager& manager = *MenusMusicManager::Instance();
  engine::AudioSource& source = *manager.menusButtonsAudioSource;
  // The mixer is muted in this scene, but IsPlaying reports the source and not what can be heard,
  // so it still tells a refused sound from one that was started.
  manager.PlayButtonSound(button);
  EXPECT_FALSE(source.IsPlaying());
  manager.PlayPersistentSound(button);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Volume(), 0.6f);

  // The scene is not reloaded, so the button sound must look up the setting when it is asked to
  // play. Six frames are 0.1 s, which leaves the 0.2 s button sound still running when the new one
  // replaces it.
  SaveSoundSetting(true);
  backend->Step(6);
  const Sound other = MakeTestSound(Clip(0.3f, "raven"), 0.4f);
  manager.PlayButtonSound(other);  // restarts the button source with the new sound
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.Clip(), other.clip);
  EXPECT_FLOAT_EQ(source.Time(), 0.0f);
  EXPECT_FLOAT_EQ(source.Volume(), 0.4f);
}

// A missing settings file counts as sound on, the same as at scene start.
TEST_F(MenusMusicTest, ButtonSoundPlaysWhenTheSettingsFileIsMissing) {
  RegisterMenu("Menu");
  Load("Menu");
  MenusMusicManager::Instance()->PlayButtonSound(button);
  EXPECT_TRUE(MenusMusicManager::Instance()->menusButtonsAudioSource->IsPlaying());
}

// The "Score" scene has no menu manager of its own, so the sound can go on only if the old manager
// and its source are carried over. 30 frames plus the one run by Load give 31/60 s, well inside
// the 2 s clip.
TEST_F(MenusMusicTest, PersistentSoundGoesOnAcrossASceneLoad) {
  RegisterMenu("Menu");
  engine::SceneManager::Register("Score", [] { engine::Object::Create("SoundManager").AddComponent<SoundManager>(); });
  Load("Menu");
  MenusMusicManager& manager = *MenusMusicManager::Instance();
  manager.StopMusic();
  const Sound victory = MakeTestSound(Clip(2, "victory"));
  manager.PlayPersistentSound(victory);
  backend->Step(30);
  Load("Score");
  EXPECT_TRUE(manager.menusButtonsAudioSource->IsPlaying());
  EXPECT_NEAR(manager.menusButtonsAudioSource->Time(), 31.0f / 60.0f, 1e-3f);
}

// Load's frame and 59 more put the track at 1.0 s. The 30 paused frames add nothing, so playing
// again continues from there, while a stop brings the position back to 0.
TEST_F(MenusMusicTest, PauseContinuesAndStopRestarts) {
  RegisterMenu("Menu");
  Load("Menu");
  MenusMusicManager& manager = *MenusMusicManager::Instance();
  backend->Step(59);
  manager.PauseMusic();
  EXPECT_FALSE(manager.menusMusicAudioSource->IsPlaying());
  backend->Step(30);
  manager.PlayMusic();
  EXPECT_NEAR(manager.menusMusicAudioSource->Time(), 1.0f, 1e-3f);
  manager.StopMusic();
  manager.PlayMusic();
  EXPECT_FLOAT_EQ(manager.menusMusicAudioSource->Time(), 0.0f);
}

using GameplayMusicTest = AudioFixture;

TEST_F(GameplayMusicTest, BackgroundMusicStartsAtTheStoredMusicTime) {
  engine::Prefs::SetFloat("MusicTime", 37.5f);
  LoadManagerScene([] {
    auto& player = engine::Object::Create("GameplayMusic").AddComponent<GameplayMusicPlayer>();
    // A list of one track makes the draw certain, and 40 s is long enough to hold the stored 37.5
    // s.
    player.bossesSounds = {MakeTestSound(Clip(40, "waltz"), 0.9f, 0, 0, true)};
  });
  GameplayMusicPlayer::Instance()->PlayBackgroundMusic();
  engine::AudioSource* music = SoundManager::Instance()->GetMusicAudioSource();
  ASSERT_NE(music, nullptr);
  EXPECT_NEAR(music->Time(), 37.5f, 1e-3f);
  EXPECT_TRUE(music->IsPlaying());
}

// An empty list must return without making a music source. The 20 s track then ends before the
// stored 37.5 s, so it starts from the beginning.
TEST_F(GameplayMusicTest, ShorterTrackDrawnPastItsEndStartsAtZeroAndNoTrackIsNoError) {
  engine::Prefs::SetFloat("MusicTime", 37.5f);
  LoadManagerScene([] { engine::Object::Create("GameplayMusic").AddComponent<GameplayMusicPlayer>(); });
  GameplayMusicPlayer& player = *GameplayMusicPlayer::Instance();
  player.PlayBackgroundMusic();
  EXPECT_EQ(SoundManager::Instance()->GetMusicAudioSource(), nullptr);
  player.bossesSounds = {MakeTestSound(Clip(20, "short"))};
  player.PlayBackgroundMusic();
  EXPECT_FLOAT_EQ(SoundManager::Instance()->GetMusicAudioSource()->Time(), 0.0f);
}

TEST_F(GameplayMusicTest, TrackIsDrawnUniformly) {
  LoadManagerScene([] {
    auto& player = engine::Object::Create("GameplayMusic").AddComponent<GameplayMusicPlayer>();
    player.bossesSounds = {MakeTestSound(Clip(1, "one")), MakeTestSound(Clip(1, "two")),
                           MakeTestSound(Clip(1, "three"))};
  });
  GameplayMusicPlayer& player = *GameplayMusicPlayer::Instance();
  int counts[3] = {};
  for (int i = 0; i < 900; ++i) {
    player.PlayBackgroundMusic();
    engine::AudioSource* music = SoundManager::Instance()->GetMusicAudioSource();
    // Clips are compared by pointer, so one counter goes up for each draw.
    for (int k = 0; k < 3; ++k) counts[k] += music->Clip() == player.bossesSounds[static_cast<size_t>(k)].clip;
    music->Stop();
  }
  // Each track is expected 900 / 3 = 300 times with a standard deviation of about 14, so 60 allows
  // a little over four of them.
  for (int count : counts) EXPECT_NEAR(count, 300, 60);
}

}  // namespace
