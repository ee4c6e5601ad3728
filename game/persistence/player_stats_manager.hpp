#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/singleton.hpp"
#include "game/persistence/records.hpp"

// The player's progress and counters while the game runs, and the play state (chapter, level,
// phrase, the letters picked up) that the level scenes read. Exists once and survives scene loads.
class PlayerStatsManager : public Singleton<PlayerStatsManager> {
 public:
  // Loads the statistics, fish and comics files at creation.
  void Awake() override;

  _PlayerStats playerStats;
  ChapterFishes fishesInLevel{};
  _Comics comics;

  // 0..4; any other value throws std::out_of_range and keeps the current chapter.
  int CurrentChapter() const { return currentChapter; }
  void SetCurrentChapter(int value);
  // 0..3 ordinary levels, 4 the chapter's boss level.
  int CurrentLevelOfChapter() const { return currentLevelOfChapter; }
  void SetCurrentLevelOfChapter(int value) { currentLevelOfChapter = value; }
  int IndexOfCurrentPhrase() const { return indexOfCurrentPhrase; }
  void SetIndexOfCurrentPhrase(int value) { indexOfCurrentPhrase = value; }
  const std::string& WordPickedUpByPlayer() const { return wordPickedUpByPlayer; }
  // Assigned into the held string: a word filled in during play keeps its buffer.
  void SetWordPickedUpByPlayer(std::string_view value) { wordPickedUpByPlayer.assign(value); }
  bool IsTutorial1Completed() const { return isTutorial1Completed; }
  void SetIsTutorial1Completed(bool value) { isTutorial1Completed = value; }
  bool IsTutorial2Completed() const { return isTutorial2Completed; }
  void SetIsTutorial2Completed(bool value) { isTutorial2Completed = value; }

  // Reads "/PlayerStats.json", "/FishesInLevels.json" and "/Comics.json" again; a damaged or
  // missing file is recovered (DataManager::LoadRecord) and the others still load.
  void InitializeData();
  void SavePlayerData();
  void SaveComicsData();
  void SaveFishesInLevelData();

  // progressChapterN / fishesChapterN of the current chapter; 0 outside 0..4.
  int GetProgressInCurrentChapter();
  int GetFishesInCurrentChapter();
  // Chapter count (up to 15) and total rise; the level's count rises up to 3 and is saved.
  void CollectFishInCurrentChapter();
  void CollectLaudano();
  void CollectInk();
  void SetTutorial1Completed();
  void SetTutorial2Completed();
  // Unlocks the next level of the chapter, or after its boss the next chapter; always saves.
  void AddProgressToCurrentChapter();

 private:
  std::int32_t currentChapter = 0;
  std::int32_t currentLevelOfChapter = 0;
  std::int32_t indexOfCurrentPhrase = 0;
  bool isTutorial1Completed = false;
  bool isTutorial2Completed = false;
  std::string wordPickedUpByPlayer;
};
