#include "game/persistence/prepare_saves.hpp"

#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/save_files.hpp"

void PrepareSavesAtStartup() {
  DataManager* store = DataManager::Instance();
  if (store == nullptr) return;
  DefaultDataGenerator::FirstRunCheck(*store);
  // The statistics manager loads its three files as it is created; the phrases are read here so
  // that a damaged one is found now rather than at the first level. The settings were read above.
  PlayerStatsManager::Instance();
  store->LoadRecord(SaveFiles::PhrasesByChapters, DefaultDataGenerator::DefaultPhrasesByChapters());
}
