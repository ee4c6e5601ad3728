#include "game/persistence/prepare_saves.hpp"

#include "engine/files.hpp"

#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/save_files.hpp"

void PrepareSavesAtStartup(bool holdDefaults) {
  DataManager* store = DataManager::Instance();
  if (store == nullptr) return;
  if (holdDefaults) store->HoldDefaults();
  // Temporary files of writes cut short by a kill; the files they were meant for are whole.
  for (const char* name : SaveFiles::All) {
    auto file = store->FullPath(name);
    engine::Files::RemoveStaleTemporary(file);
    file += ".bak";
    engine::Files::RemoveStaleTemporary(file);
  }
  engine::Files::RemoveStaleTemporary(engine::Files::DataFolder() / "prefs.json");
  DefaultDataGenerator::FirstRunCheck(*store);
  // The statistics manager loads its three files as it is created; the phrases are read here so
  // that a damaged one is found now rather than at the first level. The settings were read above.
  PlayerStatsManager::Instance();
  store->LoadRecord(SaveFiles::PhrasesByChapters, DefaultDataGenerator::DefaultPhrasesByChapters());
}

bool WriteHeldSaves() {
  DataManager* store = DataManager::Instance();
  return store == nullptr || store->WriteHeldDefaults();
}
