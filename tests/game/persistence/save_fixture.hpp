/*
 * Gives persistence tests an isolated store: SetUp redirects the data folder to a temporary one,
 * resets the process-wide engine state and singletons, then builds the engine, and TearDown undoes
 * this. The helpers reach the same files without going through the store, as raw bytes or
 * encrypted text, so a test can plant or inspect them.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/prefs.hpp"
#include "game/persistence/aes_encryption.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "tests/support/temp_dir.hpp"

// A fresh data folder, a fresh engine and fresh singletons for each case.
class SaveFixture : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<engine::Engine> world;

  void SetUp() override {
    engine::Files::SetDataFolder(dir.Path());
    engine::Prefs::Reload();
    Singleton<DataManager>::ResetForTests();
    Singleton<PlayerStatsManager>::ResetForTests();
    engine::Localization::Clear();
    engine::Localization::SetText("English", "Probe", "probe");
    engine::Localization::SetText("Spanish", "Probe", "sonda");
    engine::Platform::SetDeviceLanguage("English");
    world = std::make_unique<engine::Engine>();
    // Cleared last, so messages logged during set-up cannot satisfy a test's log check.
    engine::Log::Clear();
  }
  void TearDown() override {
    world.reset();
    Singleton<DataManager>::ResetForTests();
    Singleton<PlayerStatsManager>::ResetForTests();
    engine::Platform::SetDeviceLanguage("");
    engine::Localization::Clear();
    engine::Files::ResetDataFolder();
    engine::Prefs::Reload();
  }

  DataManager& Store() { return *DataManager::Instance(); }
  // Joined as text because names such as "/Comics.json" start with a slash, which the path
  // operator would take as absolute, dropping the folder.
  std::filesystem::path File(const std::string& fileName) const { return dir.Path().string() + fileName; }
  std::string Raw(const std::string& fileName) const {
    return engine::Files::ReadAll(File(fileName)).value_or("<missing>");
  }
  void WriteRaw(const std::string& fileName, const std::string& bytes) const {
    // A returned value means failure. ASSERT leaves only this helper, so the calling test runs on.
    ASSERT_FALSE(engine::Files::WriteAtomic(File(fileName), bytes).has_value());
  }
  // A file holding `json` exactly as the store would write it.
  void WriteEncrypted(const std::string& fileName, const std::string& json) const {
    AESEncryption aes;
    WriteRaw(fileName, aes.EncryptToString(json));
  }
  bool Exists(const std::string& fileName) const { return std::filesystem::exists(File(fileName)); }
};
