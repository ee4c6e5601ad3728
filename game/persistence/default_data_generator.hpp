#pragma once

#include <string>

#include "engine/component.hpp"
#include "game/persistence/records.hpp"

class DataManager;

// Makes sure the five save files exist, writes their defaults on a first run and after
// delete-all, and frees the phrases of a chapter once all have been used.
class DefaultDataGenerator : public engine::Component {
 public:
  // The first-run check.
  void Start() override;

  // Clears the stored preferences, writes every default, reloads the statistics and goes to
  // "MainMenu" at time scale 1.3.
  void DeleteAllDataAndCreateDefault();
  // Marks every phrase of one chapter free again; an index outside 0..4 changes nothing.
  void ResetDefaultPhrasesForChapter(int currentChapter);

  // Applies the stored language (or writes the default settings), and writes the default of each
  // other file that is missing and cannot be restored from its .bak. Existing files stay.
  static void FirstRunCheck(DataManager& store);
  // The five defaults, in the order settings, statistics, phrases, fishes, comics.
  static void WriteAllDefaults(DataManager& store);

  // The default records. The settings follow the device language.
  static _PlayerSettings DefaultPlayerSettings();
  static _PlayerStats DefaultPlayerStats();
  static ChapterPhrases DefaultPhrasesByChapters() { return {}; }
  static ChapterFishes DefaultFishesInLevels() { return {}; }
  static _Comics DefaultComics() { return {}; }
  // The default JSON text of a save file by name; "" for a name that is not one of the five.
  static std::string DefaultJsonFor(const std::string& fileName);

 private:
  static void CreateDefaultDataForPlayerSettings(DataManager& store);
  static void CreateDefaultDataForPlayerStats(DataManager& store);
  static void CreateDefaultDataForPhrasesByChapters(DataManager& store);
  static void CreateDefaultDataForFishesInLevels(DataManager& store);
  static void CreateDefaultDataForComics(DataManager& store);
};
