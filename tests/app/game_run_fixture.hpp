#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/scenes/scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/game/support/fresh_data_folder.hpp"
#include "tests/support/temp_dir.hpp"

// The game's scenes, sounds and texts over a data folder of the test's own, with the trace kept in
// memory: what a whole run played headless needs before its engine is made.
class GameRunFixture : public ::testing::Test {
 protected:
  TempDir dir;
  // The shuffles (letters, items, sounds) draw strong random bytes, not the seeded generator: a
  // run is repeatable only with these seeded too, as `ombrel --seed` does.
  engine::SeededBytes strongBytes{1};

  void SetUp() override {
    engine::StrongRandom::SetSource(&strongBytes);
    EnterDataFolder(dir.Path());
    engine::Localization::Clear();
    engine::Localization::Load(OMBREL_SOURCE_CONTENT_DIR "/lang");
    engine::Trace::KeepInMemory(true);
    engine::Trace::ClearEvents();
    RegisterScenes();
    RegisterGameSounds();
  }
  void TearDown() override {
    engine::StrongRandom::SetSource(nullptr);
    engine::Trace::KeepInMemory(false);
    engine::Trace::ClearEvents();
    LeaveDataFolder();
  }

  // The first traced event called `name`, or null.
  static const nlohmann::ordered_json* First(const std::vector<nlohmann::ordered_json>& events, const char* name) {
    for (const auto& e : events) {
      if (e["event"] == name) return &e;
    }
    return nullptr;
  }
};

// A headless engine over fresh saves at play's time scale, for tests that load a level scene and
// step it themselves.
class LevelRunFixture : public GameRunFixture {
 protected:
  void SetUp() override {
    GameRunFixture::SetUp();
    engine::Random::Seed(5);
    ResetSaveSingletons();
    world = std::make_unique<engine::Engine>();
    PrepareSavesAtStartup();
    engine::Time::SetTimeScale(1.3f);
    backend = std::make_unique<engine::HeadlessBackend>(*world);
  }
  void TearDown() override {
    backend.reset();
    world.reset();
    GameRunFixture::TearDown();
  }

  // How many traced events are called `name`.
  static int Count(const char* name) {
    int n = 0;
    for (const auto& e : engine::Trace::Events()) n += e["event"] == name ? 1 : 0;
    return n;
  }

  std::unique_ptr<engine::Engine> world;
  std::unique_ptr<engine::HeadlessBackend> backend;
};
