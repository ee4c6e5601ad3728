/*
 * Common ground for the audio tests: it builds an engine with a headless backend for each test and
 * supplies helpers that save the sound setting, load a scene with a sound manager and make clips
 * of a chosen length. Tests advance time by stepping `backend`, then read the sources and the
 * global mixer. The mixer, the random seed and the log outlive an engine, so SetUp puts them back
 * to a known state.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "game/audio/sound.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/records.hpp"
#include "game/persistence/save_files.hpp"
#include "tests/game/support/fresh_data_folder.hpp"
#include "tests/support/temp_dir.hpp"

// A fresh engine over a fresh data folder (no saves unless a test writes them), the mixer back
// at "normal", time scale 1.
class AudioFixture : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<engine::Engine> world;
  std::unique_ptr<engine::HeadlessBackend> backend;

  void SetUp() override {
    EnterDataFolder(dir.Path());
    engine::AudioMixer::Global().Reset();
    engine::AudioMixer::Global().SetDeviceAttached(false);
    // A fixed seed makes the tests that count random draws give the same result on each run.
    engine::Random::Seed(7);
    world = std::make_unique<engine::Engine>();
    backend = std::make_unique<engine::HeadlessBackend>(*world);
    engine::Log::Clear();
  }

  void TearDown() override {
    // The backend was built on `*world`, so it has to go before the engine does.
    backend.reset();
    world.reset();
    LeaveDataFolder();
    engine::AudioMixer::Global().Reset();
  }

  // Call this before loading a scene whose start should follow the setting. A failed ASSERT leaves
  // just this helper, not the calling test.
  void SaveSoundSetting(bool on) {
    _PlayerSettings settings{"English", on};
    ASSERT_TRUE(DataManager::Instance()->SaveJSON(SaveFiles::PlayerSettings, ToJsonText(settings)));
  }

  // Loads a scene holding a sound manager (and whatever `more` adds) and runs its first frame.
  SoundManager& LoadManagerScene(const std::function<void()>& more = {}) {
    // `more` is captured by value because the scene keeps the builder after this call returns. The
    // returned manager belongs to this scene, so the reference must not be used after another
    // load.
    engine::SceneManager::Register("AudioTest", [more] {
      engine::Object::Create("SoundManager").AddComponent<SoundManager>();
      if (more) more();
    });
    EXPECT_TRUE(world->LoadSceneNow("AudioTest"));
    backend->Step();
    return *SoundManager::Instance();
  }

  static engine::AudioClipPtr Clip(float seconds, const char* name = "clip") {
    const auto frames = static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate);
    // Two samples per frame, so half a second holds kSampleRate floats. They are non-zero, so
    // silence in a mix cannot come from the clip itself.
    return std::make_shared<engine::AudioClip>(name, std::vector<float>(frames * 2, 0.1f));
  }
  static Sound MakeTestSound(engine::AudioClipPtr clip, float volume = 1, float fadeIn = 0, float fadeOut = 0,
                             bool loop = false) {
    Sound s;
    s.clip = std::move(clip);
    s.volume = volume;
    s.fadeIn = fadeIn;
    s.fadeOut = fadeOut;
    s.loop = loop;
    return s;
  }
};
