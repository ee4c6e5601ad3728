/*
 * Tests SoundManager directly: how it hands out and reuses sources, fades effects in and out,
 * switches sound off and on, and pauses gameplay audio. Most tests load a scene through the
 * fixture, start sounds, step frames of 1/60 s and inspect the manager's source lists by index, so
 * the order of the play calls matters. Global muting shows up in the mixer's snapshot and gain,
 * while a source's own state is checked separately. The last tests cover the saved setting, start
 * order and the instance's lifetime.
 */
#include <gtest/gtest.h>

#include <array>

#include "audio_fixture.hpp"
#include "engine/time.hpp"

namespace {

using SoundManagerTest = AudioFixture;

// A new source is made when none is free, and a finished one is taken before the list grows.
// Twenty frames (0.33 s) outlast both the 0.2 s and the 0.3 s clip, so the search finds index 0
// first.
TEST_F(SoundManagerTest, TwoEffectsAtOnceMakeTwoSourcesAndAThirdReusesTheFirst) {
  SoundManager& manager = LoadManagerScene();
  const Sound a = MakeTestSound(Clip(0.2f, "a"));
  const Sound b = MakeTestSound(Clip(0.3f, "b"));
  manager.PlayFxSound(a);
  manager.PlayFxSound(b);
  ASSERT_EQ(manager.fxAudioSources.size(), 2u);
  EXPECT_TRUE(manager.fxAudioSources[0]->IsPlaying());
  EXPECT_TRUE(manager.fxAudioSources[1]->IsPlaying());
  backend->Step(20);  // both over
  const Sound c = MakeTestSound(Clip(0.2f, "c"), 0.5f);
  manager.PlayFxSound(c);
  ASSERT_EQ(manager.fxAudioSources.size(), 2u);
  EXPECT_EQ(manager.fxAudioSources[0]->Clip(), c.clip);
  EXPECT_TRUE(manager.fxAudioSources[0]->IsPlaying());
  EXPECT_FLOAT_EQ(manager.fxAudioSources[0]->Volume(), 0.5f);
  EXPECT_EQ(manager.fxAudioSources[0]->GetObject().Name(), "SoundManager");
}

TEST_F(SoundManagerTest, MusicStartsAtTheGivenPositionOnlyInsideTheClip) {
  struct Case {
    float start;
    float expected;
  };
  // The clip is 4 s long. A start equal to the length already counts as outside, like 9 and -2,
  // and falls back to 0.
  const Case cases[] = {{1.5f, 1.5f}, {0.0f, 0.0f}, {4.0f, 0.0f}, {9.0f, 0.0f}, {-2.0f, 0.0f}};
  SoundManager& manager = LoadManagerScene();
  const Sound track = MakeTestSound(Clip(4.0f, "track"), 0.8f, 0, 0, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    manager.PlayMusic(track, c.start);
    engine::AudioSource* source = manager.GetMusicAudioSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->Loop());
    EXPECT_NEAR(source->Time(), c.expected, 1e-4f);
    // Stopping frees the source for the next case, which is why five plays end with a single music
    // source.
    source->Stop();
  }
  EXPECT_EQ(manager.musicAudioSources.size(), 1u);
}

TEST_F(SoundManagerTest, MusicSourceIsNoneBeforeAnyMusic) {
  SoundManager& manager = LoadManagerScene();
  EXPECT_EQ(manager.GetMusicAudioSource(), nullptr);
}

// With fadeIn at 1 the volume climbs by 0.5 per second, so reaching 1.0 takes two seconds and not
// the one second that the value suggests.
TEST_F(SoundManagerTest, FadeInToOneOverOneSecondLastsAboutTwoSeconds) {
  SoundManager& manager = LoadManagerScene();
  Sound sound = MakeTestSound(Clip(5, "hum"), 1.0f, 1.0f, 0, true);
  manager.PlayFxSound(sound);
  engine::AudioSource* source = manager.fxAudioSources.at(0);
  EXPECT_TRUE(source->IsPlaying());
  // The flag appears on the caller's own Sound, which is also where StopFxSound clears it to end
  // the fade.
  EXPECT_TRUE(sound.isFadingIn);
  const double begin = engine::Time::GameTime();
  ASSERT_TRUE(backend->StepUntil([&] { return source->Volume() >= 1.0f; }, 400));
  EXPECT_NEAR(engine::Time::GameTime() - begin, 2.0, 0.05);
}

// The same climb of 0.5 per second reaches a target of 0.5 after one second, so a lower target
// shortens the fade instead of slowing it.
TEST_F(SoundManagerTest, FadeInRateIgnoresTheTargetAndDoesNotClampAtIt) {
  SoundManager& manager = LoadManagerScene();
  Sound sound = MakeTestSound(Clip(5, "hum"), 0.5f, 1.0f, 0, true);
  manager.PlayFxSound(sound);
  engine::AudioSource* source = manager.fxAudioSources.at(0);
  const double begin = engine::Time::GameTime();
  ASSERT_TRUE(backend->StepUntil([&] { return source->Volume() >= 0.5f; }, 400));
  EXPECT_NEAR(engine::Time::GameTime() - begin, 1.0, 0.05);
  backend->Step(30);
  const float settled = source->Volume();
  EXPECT_GE(settled, 0.5f);
  // The last step may pass the target by less than one frame's rise, 0.5 / 60 or about 0.008, and
  // the volume then stays there.
  EXPECT_LT(settled, 0.5f + 0.5f / 60.0f + 1e-4f);
}

TEST_F(SoundManagerTest, FadeOutStopsOnceTheVolumeIsAtOrBelowATenth) {
  SoundManager& manager = LoadManagerScene();
  Sound sound = MakeTestSound(Clip(5, "hum"), 1.0f, 0, 1.0f, true);
  manager.PlayFxSound(sound);
  engine::AudioSource* source = manager.fxAudioSources.at(0);
  manager.StopFxSound(sound);
  int frames = 0;
  float lastHeard = 1;
  while (source->IsPlaying() && frames < 200) {
    // Read before the step, so when the loop ends this holds the volume at which the fade gave up,
    // not the 0 that is set on stopping.
    lastHeard = source->Volume();
    backend->Step();
    ++frames;
  }
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_LE(lastHeard, 0.1f + 1e-5f);
  // One frame lowers the volume by 1/60, so the first value at or below 0.1 cannot be further
  // under it than that.
  EXPECT_GT(lastHeard, 0.1f - 1.0f / 60.0f - 1e-5f);
  // From 1.0 down to 0.1 takes 54 steps, and about one more frame passes before the source is
  // stopped.
  EXPECT_NEAR(frames, 55, 1);  // 0.9 of the volume at 1/60 per frame, not the whole second
  EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
  EXPECT_EQ(source->Clip(), nullptr);
}

// A fade-in left running would push the volume up against the fade-out. StopFxSound clears the
// flag at once, but the fade-in's sequence ends on the next frame.
TEST_F(SoundManagerTest, FadeOutEndsARunningFadeInOfTheSameSoundOnItsNextFrame) {
  SoundManager& manager = LoadManagerScene();
  Sound sound = MakeTestSound(Clip(5, "presence"), 1.0f, 2.0f, 1.0f, true);
  manager.PlayFxSound(sound);
  backend->Step(30);
  engine::AudioSource* source = manager.fxAudioSources.at(0);
  ASSERT_TRUE(sound.isFadingIn);
  const int sequencesBefore = world->RunningSequences();
  manager.StopFxSound(sound);
  EXPECT_FALSE(sound.isFadingIn);
  float previous = source->Volume();
  backend->Step();
  // The count was taken with the fade-in running. The fade-out adds one and the ended fade-in
  // removes one, so an equal number means the swap is complete.
  EXPECT_EQ(world->RunningSequences(), sequencesBefore);  // the fade-in gone, the fade-out on
  for (int i = 0; i < 60 && source->IsPlaying(); ++i) {
    // The volume may never rise from here on; a rise would mean the fade-in is still writing to
    // the source.
    EXPECT_LE(source->Volume(), previous);
    previous = source->Volume();
    backend->Step();
  }
  EXPECT_FALSE(source->IsPlaying());
}

// An effect asked for while sound is off still gets a source and keeps its clip, at volume 0 and
// not playing. Enabling sound starts it, so the request is delayed and not lost.
TEST_F(SoundManagerTest, WithSoundOffAnEffectWaitsSilentUntilSoundIsEnabled) {
  SoundManager& manager = LoadManagerScene();
  manager.DisableGlobalSound();
  EXPECT_EQ(engine::AudioMixer::Global().CurrentSnapshot(), "muted");
  manager.PlayFxSound(MakeTestSound(Clip(2, "pickup"), 0.7f));
  engine::AudioSource* source = manager.fxAudioSources.at(0);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
  EXPECT_NE(source->Clip(), nullptr);

  manager.EnableGlobalSound();
  EXPECT_EQ(engine::AudioMixer::Global().CurrentSnapshot(), "normal");
  EXPECT_FLOAT_EQ(engine::AudioMixer::Global().MasterGain(), 1.0f);
  EXPECT_TRUE(source->IsPlaying());
}

// Music differs from effects here: its source runs while sound is off, and the silence comes from
// the mixer.
TEST_F(SoundManagerTest, MusicStartsWhileSoundIsOffAndTheMixStaysSilent) {
  SoundManager& manager = LoadManagerScene();
  manager.DisableGlobalSound();
  manager.PlayMusic(MakeTestSound(Clip(3, "theme")), 0);
  EXPECT_TRUE(manager.GetMusicAudioSource()->IsPlaying());
  // Filled with ones so that the zeros checked below must have been written by Mix. The size is
  // 512 frames of two channels.
  std::vector<float> out(512 * 2, 1.0f);
  engine::AudioMixer::Global().Mix(out.data(), 512);
  for (float s : out) ASSERT_EQ(s, 0.0f);
}

TEST_F(SoundManagerTest, StopFxSoundStopsEverySourceHoldingTheClip) {
  // Runs both ways of stopping, at once and through a fade. The 60 frames below are a full second,
  // enough for the 0.5 s fade to finish.
  for (float fadeOut : {0.0f, 0.5f}) {
    SCOPED_TRACE(fadeOut);
    SoundManager& manager = LoadManagerScene();
    const Sound mine = MakeTestSound(Clip(5, "mine"), 1, 0, fadeOut, true);
    const Sound other = MakeTestSound(Clip(5, "other"), 1, 0, 0, true);
    manager.PlayFxSound(mine);
    manager.PlayFxSound(other);
    // The first source is still busy, so the same clip now sits in sources 0 and 2 with the other
    // sound between them. All three loop, so none can fall silent by simply ending.
    manager.PlayFxSound(mine);
    manager.StopFxSound(mine);
    backend->Step(60);
    ASSERT_EQ(manager.fxAudioSources.size(), 3u);
    EXPECT_FALSE(manager.fxAudioSources[0]->IsPlaying());
    EXPECT_TRUE(manager.fxAudioSources[1]->IsPlaying());
    EXPECT_FALSE(manager.fxAudioSources[2]->IsPlaying());
    EXPECT_EQ(manager.fxAudioSources[0]->Clip(), nullptr);
    EXPECT_EQ(manager.fxAudioSources[2]->Clip(), nullptr);
  }
}

TEST_F(SoundManagerTest, RandomEffectPicksEachOfTwoAboutHalfTheTime) {
  SoundManager& manager = LoadManagerScene();
  const std::array<Sound, 2> screams = {MakeTestSound(Clip(0.1f, "scream1")), MakeTestSound(Clip(0.1f, "scream2"))};
  int first = 0;
  const int trials = 2000;
  for (int i = 0; i < trials; ++i) {
    manager.PlayRandomFxSound(screams);
    engine::AudioSource* used = manager.fxAudioSources.at(0);
    if (used->Clip() == screams[0].clip) ++first;
    // Freeing the source keeps each trial on index 0, which is the one read above.
    used->Stop();
  }
  EXPECT_EQ(manager.fxAudioSources.size(), 1u);
  EXPECT_NEAR(first, trials / 2, 100);  // about 4.5 standard deviations
  // An empty list must be accepted and play nothing; the source was stopped by the last trial and
  // has to stay that way.
  manager.PlayRandomFxSound({});
  EXPECT_FALSE(manager.fxAudioSources[0]->IsPlaying());
}

// Stopping gameplay sound lowers the master gain and leaves the sources running, and it does not
// set the global disabled flag. Fifteen frames are 0.25 s, half of the fade, so the gain is near
// 0.5; 31 frames pass its end in either direction.
TEST_F(SoundManagerTest, GameplaySoundStopsOverHalfASecondAndComesBack) {
  SoundManager& manager = LoadManagerScene();
  manager.PlayMusic(MakeTestSound(Clip(5, "track"), 1, 0, 0, true), 0);
  manager.StopGameplaySound();
  EXPECT_FALSE(manager.isGlobalSoundDisabled);
  EXPECT_TRUE(manager.GetMusicAudioSource()->IsPlaying());
  backend->Step(15);
  EXPECT_NEAR(engine::AudioMixer::Global().MasterGain(), 0.5f, 0.02f);
  backend->Step(16);
  EXPECT_FLOAT_EQ(engine::AudioMixer::Global().MasterGain(), 0.0f);
  manager.PlayGameplaySound();
  backend->Step(31);
  EXPECT_FLOAT_EQ(engine::AudioMixer::Global().MasterGain(), 1.0f);
}

// The blip takes effect source 0 and the hum source 1. The blip lasts 6 frames, so it has ended
// long before the pause at frame 30, whereas the music and the hum are paused midway and must go
// on from where they were.
TEST_F(SoundManagerTest, PauseAndResumeGameplaySound) {
  SoundManager& manager = LoadManagerScene();
  manager.PlayMusic(MakeTestSound(Clip(5, "track"), 1, 0, 0, true), 0);
  manager.PlayFxSound(MakeTestSound(Clip(0.1f, "blip")));
  manager.PlayFxSound(MakeTestSound(Clip(5, "hum"), 1, 0, 0, true));
  backend->Step(30);  // the blip is over, still holding its clip
  manager.PauseGameplaySound();
  engine::AudioSource* music = manager.GetMusicAudioSource();
  EXPECT_FALSE(music->IsPlaying());
  const float pausedAt = music->Time();
  backend->Step(30);
  manager.ResumeGameplaySound();
  EXPECT_NEAR(music->Time(), pausedAt, 1e-4f);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(manager.fxAudioSources[1]->IsPlaying());
  // A one-shot that had ended before the pause stays silent: resuming is not replaying.
  EXPECT_FALSE(manager.fxAudioSources[0]->IsPlaying());
  EXPECT_FLOAT_EQ(manager.fxAudioSources[0]->Time(), 0.0f);
}

struct SavedSettingCase {
  const char* what;
  int saved;  // -1: no file
  bool disabled;
};

TEST_F(SoundManagerTest, SceneStartsInTheSavedSoundState) {
  const SavedSettingCase cases[] = {{"sound off", 0, true}, {"sound on", 1, false}, {"no settings file", -1, false}};
  for (const SavedSettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.Path() / "PlayerSettings.json");
    if (c.saved >= 0) SaveSoundSetting(c.saved == 1);
    // Clears the snapshot left by the case before, so the value checked below comes from this
    // load.
    engine::AudioMixer::Global().Reset();
    SoundManager& manager = LoadManagerScene();
    EXPECT_EQ(manager.isGlobalSoundDisabled, c.disabled);
    EXPECT_EQ(engine::AudioMixer::Global().CurrentSnapshot(), c.disabled ? "muted" : "normal");
  }
}

// A component of the same scene that plays on its own first frame.
class PlaysOnFirstFrame : public engine::Component {
 public:
  void Start() override { SoundManager::Instance()->PlayFxSound(sound); }
  Sound sound;
};

// The saved setting is off, so an effect played from another component's Start stays silent only
// if the manager has already read that setting. Were the manager to start second, the countdown
// would be playing.
TEST_F(SoundManagerTest, ManagerStartsBeforeTheOtherComponentsOfItsScene) {
  SaveSoundSetting(false);
  engine::SceneManager::Register("OrderTest", [] {
    // Created first, so only the execution order puts the manager ahead of it.
    auto& early = engine::Object::Create("GameManager").AddComponent<PlaysOnFirstFrame>();
    early.sound = MakeTestSound(Clip(1, "countdown"));
    engine::Object::Create("SoundManager").AddComponent<SoundManager>();
  });
  ASSERT_TRUE(world->LoadSceneNow("OrderTest"));
  backend->Step();
  SoundManager& manager = *SoundManager::Instance();
  ASSERT_EQ(manager.fxAudioSources.size(), 1u);
  EXPECT_FALSE(manager.fxAudioSources[0]->IsPlaying());
  EXPECT_FLOAT_EQ(manager.fxAudioSources[0]->Volume(), 0.0f);
}

// Unlike the menu music manager, this one goes away with its scene, so code running in a scene
// without one must expect a null instance.
TEST_F(SoundManagerTest, InstanceBelongsToTheCurrentScene) {
  LoadManagerScene();
  EXPECT_NE(SoundManager::Instance(), nullptr);
  engine::SceneManager::Register("Empty", [] {});
  ASSERT_TRUE(world->LoadSceneNow("Empty"));
  EXPECT_EQ(SoundManager::Instance(), nullptr);
}

}  // namespace
