#pragma once

#include <filesystem>

#include "engine/files.hpp"
#include "engine/prefs.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"

// The save singletons are dropped on both sides of a test, so none carries another test's data
// or folder.
inline void ResetSaveSingletons() {
  Singleton<DataManager>::ResetForTests();
  Singleton<PlayerStatsManager>::ResetForTests();
}

// Points saves and prefs at `folder` (a test's own, empty), with no save singleton alive yet.
inline void EnterDataFolder(const std::filesystem::path& folder) {
  ResetSaveSingletons();
  engine::Files::SetDataFolder(folder);
  engine::Prefs::Reload();
}

// Drops what the test saved from memory and puts the data folder and prefs back.
inline void LeaveDataFolder() {
  ResetSaveSingletons();
  engine::Files::ResetDataFolder();
  engine::Prefs::Reload();
}
