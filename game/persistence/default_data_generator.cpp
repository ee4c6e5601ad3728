/*
 * Builds the default records and decides when they reach the DataManager. On start, a save that is
 * missing is first restored from its backup and only then given its default, while existing files
 * are kept. Delete-all takes the opposite path: it overwrites the saves, removes their older
 * copies, then refreshes the statistics and loads the menu. Both paths use the same Default...
 * functions, so a first run and a reset produce the same records.
 */
#include "game/persistence/default_data_generator.hpp"

#include <system_error>

#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/save_files.hpp"

namespace {
// Turns a record type into the untyped check that the store's recovery takes. The parsed probe is
// discarded; only success counts.
template <class R>
DataManager::JsonCheck ParsesAs() {
  return [](const std::string& text) {
    R probe{};
    return FromJsonText(text, probe);
  };
}

// A file the first-run check may leave alone: present, or put back from its backup.
template <class R>
bool PresentOrRestored(DataManager& store, const char* fileName) {
  // The order matters: a restore is tried only when no live file exists. Presence is all that is
  // tested, so a damaged file also passes and is left for LoadRecord to repair.
  return store.CheckIfJsonExists(fileName) || store.RestoreFromBackup(fileName, ParsesAs<R>());
}
}  // namespace

void DefaultDataGenerator::Start() {
  if (DataManager* store = DataManager::Instance()) FirstRunCheck(*store);
}

_PlayerSettings DefaultDataGenerator::DefaultPlayerSettings() {
  _PlayerSettings settings;
  settings.systemSound = true;
  // Any device language other than "Spanish" falls back to English, so "French" gives "English".
  settings.systemLanguage = engine::Platform::DeviceLanguage() == "Spanish" ? "Spanish" : "English";
  return settings;
}

_PlayerStats DefaultDataGenerator::DefaultPlayerStats() {
  _PlayerStats stats;
  // Only the first report starts as true; the other fields keep the values _PlayerStats gives
  // itself.
  stats.dupinReports[0] = true;
  return stats;
}

std::string DefaultDataGenerator::DefaultJsonFor(const std::string& fileName) {
  if (fileName == SaveFiles::PlayerSettings) return ToJsonText(DefaultPlayerSettings());
  if (fileName == SaveFiles::PlayerStats) return ToJsonText(DefaultPlayerStats());
  if (fileName == SaveFiles::PhrasesByChapters) return ToJsonText(DefaultPhrasesByChapters());
  if (fileName == SaveFiles::FishesInLevels) return ToJsonText(DefaultFishesInLevels());
  if (fileName == SaveFiles::Comics) return ToJsonText(DefaultComics());
  return "";
}

void DefaultDataGenerator::FirstRunCheck(DataManager& store) {
  if (PresentOrRestored<_PlayerSettings>(store, SaveFiles::PlayerSettings)) {
    // Settings are the one record read here, because the language is needed at once. LoadRecord
    // also repairs a settings file that is present but damaged.
    const _PlayerSettings settings = store.LoadRecord(SaveFiles::PlayerSettings, DefaultPlayerSettings());
    engine::Localization::ApplySavedLanguage(settings.systemLanguage);
  } else {
    const _PlayerSettings settings = DefaultPlayerSettings();
    engine::Localization::ApplySavedLanguage(settings.systemLanguage);
    // The store may only hold this default in memory for now, which is why the language is applied
    // from the local record and not read back.
    store.SaveDefaultRecord(SaveFiles::PlayerSettings, settings);
  }
  if (!PresentOrRestored<_PlayerStats>(store, SaveFiles::PlayerStats)) {
    store.SaveDefaultRecord(SaveFiles::PlayerStats, DefaultPlayerStats());
  }
  if (!PresentOrRestored<ChapterPhrases>(store, SaveFiles::PhrasesByChapters)) {
    store.SaveDefaultRecord(SaveFiles::PhrasesByChapters, DefaultPhrasesByChapters());
  }
  if (!PresentOrRestored<ChapterFishes>(store, SaveFiles::FishesInLevels)) {
    store.SaveDefaultRecord(SaveFiles::FishesInLevels, DefaultFishesInLevels());
  }
  if (!PresentOrRestored<_Comics>(store, SaveFiles::Comics)) store.SaveDefaultRecord(SaveFiles::Comics, DefaultComics());
}

// These use SaveRecord, not SaveDefaultRecord, so they replace existing files and go to disk even
// while the store is holding defaults.
void DefaultDataGenerator::WriteAllDefaults(DataManager& store) {
  CreateDefaultDataForPlayerSettings(store);
  CreateDefaultDataForPlayerStats(store);
  CreateDefaultDataForPhrasesByChapters(store);
  CreateDefaultDataForFishesInLevels(store);
  CreateDefaultDataForComics(store);
}

// The order matters. The defaults are written before the older copies are deleted, because each
// save keeps the previous content as a backup and would bring the player's old data back.
// InitializeData runs after the files are reset, so it does not start from the old statistics.
void DefaultDataGenerator::DeleteAllDataAndCreateDefault() {
  engine::Prefs::DeleteAll();
  DataManager* store = DataManager::Instance();
  if (store != nullptr) {
    WriteAllDefaults(*store);
    // The player asked for everything to go: older copies kept beside the saves go too.
    for (const char* fileName : SaveFiles::All) {
      for (const char* suffix : {SaveFiles::BackupSuffix, SaveFiles::DamagedSuffix}) {
        std::error_code ec;
        // The error code overload does not throw, and a copy that was never made is not an error.
        std::filesystem::remove(store->path + fileName + suffix, ec);
      }
    }
  }
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->InitializeData();
  engine::Time::SetTimeScale(1.3f);
  engine::SceneManager::LoadScene("MainMenu");
}

// Loads the whole record, clears one chapter and saves it all back, so the other chapters keep
// their state: index 2 resets only phrases[2].
void DefaultDataGenerator::ResetDefaultPhrasesForChapter(int currentChapter) {
  DataManager* store = DataManager::Instance();
  if (store == nullptr) return;
  ChapterPhrases phrases = store->LoadRecord(SaveFiles::PhrasesByChapters, DefaultPhrasesByChapters());
  // The range is tested before the cast, since -1 would turn into a huge unsigned index. With -1
  // or 5 the phrases stay as loaded, but the record is still saved.
  if (currentChapter >= 0 && currentChapter <= 4) phrases[static_cast<std::size_t>(currentChapter)] = {};
  store->SaveRecord(SaveFiles::PhrasesByChapters, phrases);
}

void DefaultDataGenerator::CreateDefaultDataForPlayerSettings(DataManager& store) {
  const _PlayerSettings settings = DefaultPlayerSettings();
  // Applied as well as saved, so the running game follows the reset language without a restart.
  engine::Localization::ApplySavedLanguage(settings.systemLanguage);
  store.SaveRecord(SaveFiles::PlayerSettings, settings);
}

void DefaultDataGenerator::CreateDefaultDataForPlayerStats(DataManager& store) {
  store.SaveRecord(SaveFiles::PlayerStats, DefaultPlayerStats());
}

void DefaultDataGenerator::CreateDefaultDataForPhrasesByChapters(DataManager& store) {
  store.SaveRecord(SaveFiles::PhrasesByChapters, DefaultPhrasesByChapters());
}

void DefaultDataGenerator::CreateDefaultDataForFishesInLevels(DataManager& store) {
  store.SaveRecord(SaveFiles::FishesInLevels, DefaultFishesInLevels());
}

void DefaultDataGenerator::CreateDefaultDataForComics(DataManager& store) {
  store.SaveRecord(SaveFiles::Comics, DefaultComics());
}
