#pragma once

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/scene_manager.hpp"
#include "engine/trace.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "tests/game/support/fresh_data_folder.hpp"
#include "tests/support/temp_dir.hpp"

// A fresh engine over a fresh data folder holding the default saves, with the game's texts.
class GameDataFixture : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<engine::Engine> world;
  std::unique_ptr<engine::HeadlessBackend> backend;

  void SetUp() override {
    EnterDataFolder(dir.Path());
    engine::Localization::Clear();
    engine::Localization::Load(OMBREL_SOURCE_CONTENT_DIR "/lang");
    engine::Localization::SetCurrentLanguage("English");
    world = std::make_unique<engine::Engine>();
    backend = std::make_unique<engine::HeadlessBackend>(*world);
    DefaultDataGenerator::WriteAllDefaults(*DataManager::Instance());
    Stats().InitializeData();
    engine::Log::Clear();
  }

  void TearDown() override {
    backend.reset();
    world.reset();
    LeaveDataFolder();
    engine::Localization::Clear();
  }

  PlayerStatsManager& Stats() { return *PlayerStatsManager::Instance(); }
  DataManager& Store() { return *DataManager::Instance(); }

  // Registers `name` with `build` and loads it now.
  void Load(const std::string& name, std::function<void()> build) {
    engine::SceneManager::Register(name, std::move(build));
    ASSERT_TRUE(world->LoadSceneNow(name));
  }
};

// The same, with the trace kept in memory from an empty start, for tests that read what was traced.
class TracedGameDataFixture : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    engine::Trace::KeepInMemory(true);
    engine::Trace::ClearEvents();
  }
  void TearDown() override {
    engine::Trace::KeepInMemory(false);
    engine::Trace::ClearEvents();
    GameDataFixture::TearDown();
  }
};
