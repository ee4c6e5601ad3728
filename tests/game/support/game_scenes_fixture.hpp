#pragma once

#include <string>

#include "content/scenes/scenes.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

// Every scene of the game registered over a fresh data folder, for tests that look at each of them.
class SceneTourFixture : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    engine::AudioMixer::Global().Reset();
    engine::Random::Seed(3);
    RegisterScenes();
  }
  void TearDown() override {
    GameDataFixture::TearDown();
    engine::AudioMixer::Global().Reset();
  }

  // Loads each registered scene in turn and, a few frames in (the pools have cloned their
  // templates by then), calls `look(scene)` on it.
  template <class Look>
  void TourEveryScene(Look&& look) {
    const auto scenes = engine::SceneManager::RegisteredNames();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
      ASSERT_TRUE(world->LoadSceneNow(scene)) << scene;
      for (int frame = 0; frame < 5; ++frame) backend->Step();
      look(scene);
    }
  }
};
