/*
 * Checks how audio sources keep their position, start and stop, and how the clip store makes,
 * caches and releases clips. The source tests build a source on a fresh object, drive it with
 * headless steps, then compare its position with the elapsed time; 60 steps count as one second.
 * With no device attached those steps are the clock, while with one attached only mixing moves the
 * position. The mixer and the clip store are reached through global access, so tests reset them
 * around their work. The clip tests manage without the fixture and clear the store themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/log.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioMixer;
using engine::AudioSource;

// A clip whose every sample is `value`, so mixed output is easy to predict.
AudioClipPtr ConstantClip(float seconds, float value = 0.5f, const char* name = "constant") {
  // Samples are interleaved stereo, so the vector holds two floats per frame. At 48000 frames a
  // second, 0.5 s gives 24000 frames and 48000 floats; a fraction of a frame is cut off.
  const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
  return std::make_shared<AudioClip>(name, std::vector<float>(frames * 2, value));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // The mixer outlives each test, so sources or an attached device left by an earlier one would
  // disturb positions and counts. Clearing the log keeps a message from an earlier test from
  // satisfying a later Contains check.
  void SetUp() override {
    engine::Log::Clear();
    AudioMixer::Global().Reset();
    AudioMixer::Global().SetDeviceAttached(false);
  }
  void TearDown() override { AudioMixer::Global().Reset(); }

  // Leaves the source stopped, so each test picks the moment it starts. The reference is to a
  // component on an object in the world and must not be used once that object is destroyed.
  AudioSource& NewSource(AudioClipPtr clip, bool loop = false) {
    auto& source = engine::Object::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(std::move(clip));
    source.SetLoop(loop);
    return source;
  }

  engine::Engine world;
  // Declared after the world it refers to, so it is constructed second and destroyed first.
  engine::HeadlessBackend backend{world};
};

TEST_F(AudioSourceTest, PositionAdvancesInRealTimeWhateverTheTimeScale) {
  for (float scale : {0.0f, 1.0f, 1.3f}) {
    SCOPED_TRACE(scale);
    // A position driven by game time would stay at 0 for scale 0 and reach 1.3 s for scale 1.3;
    // the same 1.0 s is expected in all three passes.
    engine::Time::SetTimeScale(scale);
    AudioSource& source = NewSource(ConstantClip(5));
    source.Play();
    backend.Step(60);
    EXPECT_NEAR(source.Time(), 1.0f, 1e-3f);
    EXPECT_TRUE(source.IsPlaying());
  }
}

TEST_F(AudioSourceTest, NonLoopingClipStopsAtItsEndAndLoopingOneWraps) {
  AudioSource& once = NewSource(ConstantClip(0.5f));
  AudioSource& looping = NewSource(ConstantClip(0.5f), true);
  once.Play();
  looping.Play();
  backend.Step(29);  // 0.483 s
  EXPECT_TRUE(once.IsPlaying());
  backend.Step(2);  // 0.517 s
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_FLOAT_EQ(once.Time(), 0.0f);
  EXPECT_TRUE(looping.IsPlaying());
  // The overshoot is carried over the wrap: 31 steps are 0.517 s, so the looping source stands at
  // about 0.017 s, not at zero.
  EXPECT_NEAR(looping.Time(), 31.0f / 60.0f - 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, PausedSourceIsNotPlayingAndContinuesWhereItPaused) {
  AudioSource& source = NewSource(ConstantClip(5));
  source.Play();
  backend.Step(30);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  backend.Step(30);
  // The 30 steps spent paused add nothing, so the total after resuming is 1.0 s and not 1.5 s.
  EXPECT_NEAR(source.Time(), 0.5f, 1e-3f);
  source.Play();
  backend.Step(30);
  EXPECT_NEAR(source.Time(), 1.0f, 1e-3f);
}

TEST_F(AudioSourceTest, PositionSetBeforePlayIsKeptAndStopGoesBackToZero) {
  AudioSource& source = NewSource(ConstantClip(5));
  source.SetTime(1.25f);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_NEAR(source.Time(), 1.25f, 1e-4f);
  backend.Step(60);
  EXPECT_NEAR(source.Time(), 2.25f, 1e-3f);
  source.Stop();
  EXPECT_FLOAT_EQ(source.Time(), 0.0f);
  source.Play();
  backend.Step(6);
  // Six steps from zero give 0.1 s. Had Stop kept the earlier start position of 1.25 s, this would
  // read 1.35 s.
  EXPECT_NEAR(source.Time(), 0.1f, 1e-3f);
}

TEST_F(AudioSourceTest, PlayOnAPlayingSourceDoesNotRestartIt) {
  AudioSource& source = NewSource(ConstantClip(5));
  source.Play();
  backend.Step(30);
  source.Play();
  EXPECT_NEAR(source.Time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, RefusesPositionsOutsideTheClip) {
  AudioSource& source = NewSource(ConstantClip(2));
  source.SetTime(0.5f);
  // The valid range includes zero but not the clip's length, so 2.0 on a two-second clip is
  // refused as well. A refused value leaves the earlier 0.5 s in place instead of being clamped.
  for (float bad : {-0.1f, 2.0f, 7.0f, std::nanf("")}) {
    source.SetTime(bad);
    EXPECT_NEAR(source.Time(), 0.5f, 1e-4f) << bad;
  }
  EXPECT_TRUE(engine::Log::Contains("outside its clip"));
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndRewinds) {
  AudioSource& source = NewSource(ConstantClip(5));
  source.Play();
  backend.Step(30);
  source.SetClip(ConstantClip(5, 0.25f, "other"));
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, WithoutAClipOrWhileInactiveNothingPlays) {
  AudioSource& empty = NewSource(nullptr);
  empty.Play();
  EXPECT_FALSE(empty.IsPlaying());

  AudioSource& source = NewSource(ConstantClip(5));
  source.Play();
  source.GetObject().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  // Play on an inactive object has no effect; the source needs a new Play after reactivation,
  // which the lines below give it.
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  source.GetObject().SetActive(true);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
  auto& object = engine::Object::Create("ambience");
  // Deactivated before the component is added, so the clip and the flag are both set by the time
  // the source first becomes enabled. Activation then starts it without a call to Play.
  object.SetActive(false);
  auto& source = object.AddComponent<AudioSource>();
  source.SetClip(ConstantClip(5));
  source.SetPlayOnAwake(true);
  EXPECT_FALSE(source.IsPlaying());
  object.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PersistentSourceKeepsPlayingAcrossASceneLoad) {
  engine::SceneManager::Register("AudioTestScene", [] {});
  AudioSource& kept = NewSource(ConstantClip(5));
  kept.GetObject().MarkPersistent();
  AudioSource& dropped = NewSource(ConstantClip(5));
  kept.Play();
  dropped.Play();
  EXPECT_EQ(AudioMixer::Global().PlayingSources(), 2);
  ASSERT_TRUE(world.LoadSceneNow("AudioTestScene"));
  backend.Step(60);
  EXPECT_TRUE(kept.IsPlaying());
  EXPECT_NEAR(kept.Time(), 1.0f, 1e-3f);
  // The count stands in for asking the dropped source, whose object goes with the old scene and
  // whose reference is no longer usable.
  EXPECT_EQ(AudioMixer::Global().PlayingSources(), 1);
}

TEST_F(AudioSourceTest, AttachedDeviceIsTheOnlyClock) {
  AudioSource& source = NewSource(ConstantClip(5));
  source.Play();
  AudioMixer::Global().SetDeviceAttached(true);
  backend.Step(60);
  // A second of steps moves nothing while a device is attached; mixing 4800 frames at 48000 a
  // second then moves the source by exactly that 0.1 s.
  EXPECT_FLOAT_EQ(source.Time(), 0.0f);
  std::vector<float> out(4800 * 2);
  AudioMixer::Global().Mix(out.data(), 4800);
  EXPECT_NEAR(source.Time(), 0.1f, 1e-4f);
  // TearDown calls only Reset, so the test undoes its own attachment.
  AudioMixer::Global().SetDeviceAttached(false);
}

TEST(AudioClipsTest, ProviderMakesAClipOnceAndUnknownNamesGiveNull) {
  engine::AudioClips::Clear();
  int made = 0;
  engine::AudioClips::SetProvider([&made](const std::string& name) -> AudioClipPtr {
    if (name != "lazy") return nullptr;
    ++made;
    return ConstantClip(0.1f, 0.5f, "lazy");
  });
  // Has reports only clips already held; it does not ask the provider, and the count of one below
  // covers both Get calls.
  EXPECT_FALSE(engine::AudioClips::Has("lazy"));
  AudioClipPtr first = engine::AudioClips::Get("lazy");
  AudioClipPtr second = engine::AudioClips::Get("lazy");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(engine::AudioClips::Get("nothing"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Audio clip 'nothing' does not exist"));

  // Registering under a name already held replaces that clip, which the length shows: 0.2 s
  // instead of the provider's 0.1 s.
  engine::AudioClips::Register(ConstantClip(0.2f, 0.1f, "lazy"));
  EXPECT_FLOAT_EQ(engine::AudioClips::Get("lazy")->Length(), 0.2f);
  engine::AudioClips::Clear();
  EXPECT_TRUE(engine::AudioClips::Names().empty());
}

// A scene change lets go of the clips only the scenes left behind played, when the provider can
// make them again: what a live source holds stays, and so do the most recently asked for while
// they fit in the budget, registered clips and a provider's that cannot be remade.
TEST(AudioClipsTest, ClipsNoSceneHoldsAreLetGoAtASceneChange) {
  std::map<std::string, int> made;
  auto provider = [&made](const std::string& name) -> AudioClipPtr {
    ++made[name];
    return ConstantClip(1.0f, 0.5f, name.c_str());  // 384 000 bytes each
  };
  const std::size_t oneClip = 48000 * 2 * sizeof(float);
  for (bool remakes : {false, true}) {
    SCOPED_TRACE(remakes);
    engine::AudioClips::Clear();
    made.clear();
    // The second argument says whether the provider can make a clip again. When it is false,
    // nothing it made is dropped, whatever the budget.
    engine::AudioClips::SetProvider(provider, remakes);
    engine::AudioClips::Register(ConstantClip(1.0f, 0.1f, "registered"));
    {
      // The inner block ends the world, and with it the sources holding clips, before the scenes
      // are unregistered and the next pass starts.
      engine::Engine world;
      engine::SceneManager::Register("Old", [] {
        for (const char* name : {"theme", "steps", "bell"}) {
          engine::Object::Create(name).AddComponent<AudioSource>().SetClip(engine::AudioClips::Get(name));
        }
      });
      engine::SceneManager::Register("New", [] {
        engine::Object::Create("speaker").AddComponent<AudioSource>().SetClip(engine::AudioClips::Get("steps"));
      });
      world.LoadSceneNow("Old");
      engine::AudioClips::Get("bell");  // asked for last: kept first
      engine::AudioClips::DropUnused(oneClip);
      EXPECT_EQ(engine::AudioClips::Names().size(), 4u) << "all in use";
      world.LoadSceneNow("New");
      // Now theme and bell have no source. The one-clip budget covers such unheld clips only:
      // bell, asked for last, fills its 384000 bytes and theme is over it, while steps and the
      // registered clip stay without using any of it.
      engine::AudioClips::DropUnused(oneClip);
      EXPECT_TRUE(engine::AudioClips::Has("steps")) << "played by the new scene";
      EXPECT_TRUE(engine::AudioClips::Has("registered"));
      EXPECT_TRUE(engine::AudioClips::Has("bell")) << "within the budget";
      EXPECT_EQ(engine::AudioClips::Has("theme"), !remakes);
      engine::AudioClips::DropUnused(0);
      EXPECT_EQ(engine::AudioClips::Has("bell"), !remakes);
      ASSERT_NE(engine::AudioClips::Get("theme"), nullptr);
      EXPECT_EQ(made["theme"], remakes ? 2 : 1) << "made again when asked for again";
      EXPECT_EQ(made["steps"], 1);
      // With remaking on, steps, the registered clip and the remade theme are held, exactly three
      // clips; with it off, bell is there too, hence the lower bound.
      EXPECT_GE(engine::AudioClips::HeldBytes(), 3 * oneClip);
    }
    engine::SceneManager::ClearRegistered();
  }
  engine::AudioClips::Clear();
}

TEST(AudioClipTest, LengthFollowsTheFrames) {
  // The 96001 floats make 48000 whole frames; the unpaired last sample adds neither a frame nor
  // length.
  AudioClip clip("odd", std::vector<float>(48000 * 2 + 1, 0.0f));
  EXPECT_EQ(clip.Frames(), 48000u);
  EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
}

}  // namespace
