#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/log.hpp"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioMixer;
using engine::AudioSource;

AudioClipPtr ConstantClip(float seconds, float value) {
  const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
  return std::make_shared<AudioClip>("constant", std::vector<float>(frames * 2, value));
}

class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    mixer.Reset();
    mixer.SetDeviceAttached(false);
  }
  void TearDown() override {
    mixer.Reset();
    mixer.SetDeviceAttached(false);
  }

  AudioSource& Playing(float value, float volume = 1, float seconds = 5, bool loop = false) {
    auto& source = engine::Object::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(ConstantClip(seconds, value));
    source.SetVolume(volume);
    source.SetLoop(loop);
    source.Play();
    return source;
  }

  // Mixes `frames` and returns the last left sample.
  float MixLast(std::size_t frames) {
    buffer.assign(frames * 2, 99.0f);
    mixer.Mix(buffer.data(), frames);
    return buffer[(frames - 1) * 2];
  }

  AudioMixer& mixer = AudioMixer::Global();
  engine::Engine world;
  engine::HeadlessBackend backend{world};
  std::vector<float> buffer;
};

TEST_F(AudioMixerTest, MixesSourcesAtTheirVolumesAfterAShortRampIn) {
  Playing(0.5f, 0.5f);
  Playing(0.2f, 1.0f);
  buffer.assign(512 * 2, 0.0f);
  mixer.Mix(buffer.data(), 512);
  EXPECT_NEAR(buffer[0], 0.0f, 1e-3f);  // starts from silence, no click
  EXPECT_NEAR(MixLast(512), 0.45f, 1e-5f);
  EXPECT_FLOAT_EQ(buffer[1], buffer[0]);
}

TEST_F(AudioMixerTest, OutputNeverLeavesFullScale) {
  for (int i = 0; i < 4; ++i) Playing(0.9f);
  MixLast(256);
  const float peak = MixLast(256);
  // Turned down to the limiter's ceiling, not clipped at full scale and not silenced.
  EXPECT_NEAR(peak, AudioMixer::kLimiterCeiling, 1e-4f);
  for (float s : buffer) EXPECT_LE(std::abs(s), AudioMixer::kLimiterCeiling + 1e-6f);
}

TEST_F(AudioMixerTest, TheLimiterKeepsTheShapeOfALoudMixAndLetsGoSlowly) {
  // Two loud sines in phase: 1.6 at their crest, so a clamp would cut their tops flat.
  const auto frames = static_cast<std::size_t>(AudioClip::kSampleRate);
  std::vector<float> sine(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) sine[2 * i] = sine[2 * i + 1] = 0.8f * static_cast<float>(std::sin(2 * 3.14159265 * 220.0 * static_cast<double>(i) / AudioClip::kSampleRate));
  std::vector<AudioSource*> loud;
  for (int k = 0; k < 2; ++k) {
    loud.push_back(&engine::Object::Create("loud").AddComponent<AudioSource>());
    loud.back()->SetClip(std::make_shared<AudioClip>("sine", sine));
    loud.back()->Play();
  }
  MixLast(4800);  // past the ramp-in; the limiter has met the crests
  MixLast(4800);
  int atCeiling = 0;
  for (std::size_t i = 0; i < 4800; ++i) {
    EXPECT_LE(std::abs(buffer[2 * i]), AudioMixer::kLimiterCeiling + 1e-6f) << i;
    if (std::abs(buffer[2 * i]) > AudioMixer::kLimiterCeiling - 1e-4f) ++atCeiling;
  }
  // A clamp would hold about a fifth of every cycle at the ceiling; the limited sine touches it
  // only at its crests.
  EXPECT_LT(atCeiling, 4800 / 50);
  EXPECT_LT(mixer.LimiterGain(), 0.6f);

  // Once the loud sources stop, the gain comes back over the release, not at once.
  for (AudioSource* source : loud) source->Stop();
  MixLast(480);
  EXPECT_LT(mixer.LimiterGain(), 0.8f);
  MixLast(static_cast<std::size_t>(AudioClip::kSampleRate));
  EXPECT_GT(mixer.LimiterGain(), 0.99f);
}

TEST_F(AudioMixerTest, MutedIsExactSilenceWhileTimeGoesOn) {
  AudioSource& source = Playing(0.5f);
  MixLast(480);
  ASSERT_TRUE(mixer.TransitionTo("muted", 0));
  MixLast(4800);
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](float s) { return s == 0.0f; }));
  EXPECT_NEAR(source.Time(), 0.11f, 1e-4f);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioMixerTest, SnapshotTransitionTakesTheTimeItIsGiven) {
  // Through the headless clock, in real seconds.
  Playing(0.5f);
  ASSERT_TRUE(mixer.TransitionTo("muted", 0.5f));
  EXPECT_EQ(mixer.CurrentSnapshot(), "muted");
  backend.Step(15);
  EXPECT_NEAR(mixer.MasterGain(), 0.5f, 0.01f);
  EXPECT_TRUE(mixer.IsTransitioning());
  backend.Step(14);
  EXPECT_GT(mixer.MasterGain(), 0.0f);
  backend.Step(2);
  EXPECT_FLOAT_EQ(mixer.MasterGain(), 0.0f);
  EXPECT_FALSE(mixer.IsTransitioning());

  // Through a device, in mixed frames: 0.25 s = 12000 frames.
  ASSERT_TRUE(mixer.TransitionTo("normal", 0.25f));
  for (int i = 0; i < 23; ++i) MixLast(500);
  EXPECT_NEAR(mixer.MasterGain(), 23.0f / 24.0f, 1e-4f);
  EXPECT_NEAR(MixLast(500), 0.5f, 1e-4f);
  EXPECT_FALSE(mixer.IsTransitioning());
}

TEST_F(AudioMixerTest, TransitionRunsWithTheGameAtTimeScaleZero) {
  world.SetTimeScale(0);
  ASSERT_TRUE(mixer.TransitionTo("muted", 0.5f));
  backend.Step(31);
  EXPECT_FLOAT_EQ(mixer.MasterGain(), 0.0f);
}

TEST_F(AudioMixerTest, UnknownSnapshotIsLoggedAndChangesNothing) {
  EXPECT_FALSE(mixer.TransitionTo("underwater", 1));
  EXPECT_TRUE(engine::Log::Contains("no snapshot 'underwater'"));
  EXPECT_EQ(mixer.CurrentSnapshot(), "normal");
  EXPECT_FLOAT_EQ(mixer.MasterGain(), 1.0f);

  mixer.AddSnapshot("underwater", 0.25f);
  EXPECT_TRUE(mixer.TransitionTo("underwater", 0));
  EXPECT_FLOAT_EQ(mixer.MasterGain(), 0.25f);
}

TEST_F(AudioMixerTest, PausedAndStoppedSourcesAddNothing) {
  AudioSource& paused = Playing(0.5f);
  AudioSource& stopped = Playing(0.25f);
  paused.Pause();
  stopped.Stop();
  EXPECT_FLOAT_EQ(MixLast(256), 0.0f);
  EXPECT_EQ(mixer.PlayingSources(), 0);
}

TEST_F(AudioMixerTest, ClipEndingInsideAMixLeavesSilenceAfterIt) {
  AudioSource& source = Playing(0.5f, 1, 0.01f);  // 480 frames
  MixLast(1000);
  EXPECT_NE(buffer[479 * 2], 0.0f);
  EXPECT_FLOAT_EQ(buffer[480 * 2], 0.0f);
  EXPECT_FALSE(source.IsPlaying());
}

// However a sounding source is cut off, what is heard fades out over a few milliseconds instead
// of dropping to silence in one sample (a click on every pause, stop and scene change).
TEST_F(AudioMixerTest, ACutOffSourceFadesOutInsteadOfClicking) {
  struct Case {
    const char* how;
    std::function<void(AudioSource&)> cut;
    bool destroys = false;
  };
  const Case cases[] = {
      {"paused", [](AudioSource& s) { s.Pause(); }},
      {"stopped", [](AudioSource& s) { s.Stop(); }},
      {"silenced and stopped in one go", [](AudioSource& s) { s.SetVolume(0); s.Stop(); }},
      {"given another clip", [](AudioSource& s) { s.SetClip(ConstantClip(1, 0.25f)); }},
      {"disabled", [](AudioSource& s) { s.SetEnabled(false); }},
      {"destroyed with its object", [this](AudioSource& s) { engine::Object::Destroy(s.GetObject()); backend.Step(); }, true},
  };
  mixer.SetDeviceAttached(true, false);  // the mix is the clock, as with a sound card
  const auto fade = static_cast<std::size_t>(AudioMixer::kCutFadeSeconds * AudioMixer::kSampleRate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    AudioSource& source = Playing(0.5f, 1, 5, /*loop=*/true);
    MixLast(256);
    ASSERT_NEAR(MixLast(256), 0.5f, 1e-6f);
    c.cut(source);
    MixLast(512);
    EXPECT_NEAR(buffer[0], 0.5f, 0.5f / static_cast<float>(fade) + 1e-4f) << "no step at the cut";
    for (std::size_t i = 1; i < 512; ++i) {
      ASSERT_LE(buffer[2 * i], buffer[2 * (i - 1)] + 1e-6f) << "the fade only falls, frame " << i;
    }
    EXPECT_FLOAT_EQ(buffer[2 * fade], 0.0f) << "and is over after " << fade << " frames";
    EXPECT_EQ(mixer.CutTails(), 0u);
    if (!c.destroys) engine::Object::Destroy(source.GetObject());
    backend.Step();
    MixLast(64);
  }
  // A source that was not heard (never mixed since it started, or at volume 0) leaves nothing.
  AudioSource& unheard = Playing(0.5f);
  unheard.Stop();
  EXPECT_FLOAT_EQ(MixLast(64), 0.0f);
  EXPECT_EQ(mixer.CutTails(), 0u);
}

// A device thread mixes while the main thread starts, stops and destroys sources.
TEST_F(AudioMixerTest, MixingThreadAndMainThreadShareSourcesSafely) {
  std::atomic<bool> done{false};
  std::atomic<int> mixes{0};
  std::thread device([&] {
    std::vector<float> out(256 * 2);
    while (!done.load()) {
      AudioMixer::Global().Mix(out.data(), 256);
      mixes.fetch_add(1);
      // A device asks again only once its buffer has drained.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int round = 0; round < 100; ++round) {
    AudioSource& a = Playing(0.1f, 0.5f, 0.05f, round % 2 == 0);
    AudioSource& b = Playing(0.2f);
    a.SetVolume(0.3f);
    b.Pause();
    b.Play();
    engine::Object::Destroy(a.GetObject());
    if (round % 4 == 3) engine::Object::Destroy(b.GetObject());
    backend.Step();
  }
  while (mixes.load() < 10) std::this_thread::yield();
  done = true;
  device.join();
  EXPECT_GE(mixes.load(), 10);
}

// Only a device someone hears counts for the "no sound device" note.
TEST_F(AudioMixerTest, ADeviceCountsAsHeardOnlyWhenAttachedToADriverThatPlays) {
  const std::pair<const char*, bool> drivers[] = {
      {"pulseaudio", true}, {"pipewire", true}, {"alsa", true}, {"emscripten", true}, {"dummy", false}, {"disk", false},
  };
  for (const auto& [driver, heard] : drivers) EXPECT_EQ(AudioMixer::DriverIsHeard(driver), heard) << driver;
  mixer.SetDeviceAttached(true, false);
  EXPECT_TRUE(mixer.DeviceAttached());
  EXPECT_FALSE(mixer.DeviceHeard());
  mixer.SetDeviceAttached(true);
  EXPECT_TRUE(mixer.DeviceHeard());
  mixer.SetDeviceAttached(false);
  EXPECT_FALSE(mixer.DeviceHeard());
}

}  // namespace
