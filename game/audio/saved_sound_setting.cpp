/*
 * Reads and writes one switch in the stored player settings, going to the data manager on each
 * call and keeping no copy here. Without a data manager a read gives nullopt and a write does
 * nothing.
 */
#include "game/audio/saved_sound_setting.hpp"

#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/records.hpp"
#include "game/persistence/save_files.hpp"

std::optional<bool> ReadSavedSystemSound() {
  DataManager* store = DataManager::Instance();
  if (store == nullptr) return std::nullopt;
  const std::string text = store->LoadJSON(SaveFiles::PlayerSettings);
  if (text.empty()) return std::nullopt;
  _PlayerSettings settings{};
  // A record without the member leaves sound on, as a missing file does.
  settings.systemSound = true;
  if (!FromJsonText(text, settings)) return std::nullopt;
  return settings.systemSound;
}

void SaveSystemSound(bool on) {
  DataManager* store = DataManager::Instance();
  if (store == nullptr) return;
  // The whole record is loaded first because SaveRecord is handed a whole record, not just the
  // switch.
  _PlayerSettings settings =
      store->LoadRecord(SaveFiles::PlayerSettings, DefaultDataGenerator::DefaultPlayerSettings());
  settings.systemSound = on;
  store->SaveRecord(SaveFiles::PlayerSettings, settings);
}
