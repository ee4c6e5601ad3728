#pragma once

#include <string>

#include "content/scenes/scenes.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

// The game's scenes registered over a fresh data folder with the default saves, the mixer as a
// fresh process has it: for tests that build the game's own scenes.
class GameScenesFixture : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    engine::AudioMixer::Global().Reset();
    RegisterScenes();
  }
  void TearDown() override {
    GameDataFixture::TearDown();
    engine::AudioMixer::Global().Reset();
  }

  // Loads `scene` and runs its first frame.
  void Open(const std::string& scene) {
    ASSERT_TRUE(world->LoadSceneNow(scene)) << scene;
    backend->Step();
  }
  // Frames until `seconds` of game time have passed.
  void RunSeconds(double seconds) {
    const double until = world->GameTime() + seconds;
    while (world->GameTime() < until) backend->Step();
  }

  // Loads each registered scene in turn, from one seed, and a few frames in (the pools have
  // cloned their templates by then) calls `look(scene)` on it.
  template <class Look>
  void TourEveryScene(Look&& look) {
    const auto scenes = engine::SceneManager::RegisteredNames();
    ASSERT_FALSE(scenes.empty());
    engine::Random::Seed(3);
    for (const std::string& scene : scenes) {
      ASSERT_TRUE(world->LoadSceneNow(scene)) << scene;
      for (int frame = 0; frame < 5; ++frame) backend->Step();
      look(scene);
    }
  }
};
