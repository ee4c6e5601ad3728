#include "game/persistence/player_stats_manager.hpp"

#include <limits>
#include <stdexcept>

#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/save_files.hpp"

namespace {
// The lifetime counters have no cap, but a hand-edited save may hold the largest value: they stop there.
void AddOneSaturating(std::int32_t& counter) {
  if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}
}  // namespace

void PlayerStatsManager::Awake() { InitializeData(); }

void PlayerStatsManager::SetCurrentChapter(int value) {
  if (value < 0 || value > 4) {
    throw std::out_of_range("Chapter level must be a value between 0 and 4 (Parameter 'CurrentChapter')");
  }
  currentChapter = value;
}

void PlayerStatsManager::InitializeData() {
  DataManager& store = *DataManager::Instance();
  // Each file recovers on its own, so one damaged file never keeps the others from loading.
  playerStats = store.LoadRecord(SaveFiles::PlayerStats, DefaultDataGenerator::DefaultPlayerStats());
  isTutorial1Completed = playerStats.tutorial1Completed;
  isTutorial2Completed = playerStats.tutorial2Completed;
  fishesInLevel = store.LoadRecord(SaveFiles::FishesInLevels, DefaultDataGenerator::DefaultFishesInLevels());
  comics = store.LoadRecord(SaveFiles::Comics, DefaultDataGenerator::DefaultComics());
  wordPickedUpByPlayer.clear();
}

void PlayerStatsManager::SavePlayerData() { DataManager::Instance()->SaveRecord(SaveFiles::PlayerStats, playerStats); }

void PlayerStatsManager::SaveComicsData() { DataManager::Instance()->SaveRecord(SaveFiles::Comics, comics); }

void PlayerStatsManager::SaveFishesInLevelData() {
  DataManager::Instance()->SaveRecord(SaveFiles::FishesInLevels, fishesInLevel);
}

int PlayerStatsManager::GetProgressInCurrentChapter() {
  const std::int32_t* progress = playerStats.ProgressOfChapter(currentChapter);
  return progress == nullptr ? 0 : *progress;
}

int PlayerStatsManager::GetFishesInCurrentChapter() {
  const std::int32_t* fishes = playerStats.FishesOfChapter(currentChapter);
  return fishes == nullptr ? 0 : *fishes;
}

void PlayerStatsManager::CollectFishInCurrentChapter() {
  if (std::int32_t* fishes = playerStats.FishesOfChapter(currentChapter); fishes != nullptr && *fishes <= 14) {
    ++*fishes;
  }
  AddOneSaturating(playerStats.fishesCounter);
  // A level outside the chapter's five has no count to raise.
  if (currentChapter < 0 || currentChapter > 4 || currentLevelOfChapter < 0 || currentLevelOfChapter > 4) return;
  std::int32_t& inLevel = fishesInLevel[static_cast<std::size_t>(currentChapter)]
                              .fishesInLevel[static_cast<std::size_t>(currentLevelOfChapter)];
  if (inLevel > 2) return;
  ++inLevel;
  // Picked up in flight: the write goes to the store's writer thread so the frame does not wait
  // on the disk's flush.
  if (DataManager* store = DataManager::Instance()) store->SaveRecordInBackground(SaveFiles::FishesInLevels, fishesInLevel);
}

void PlayerStatsManager::CollectLaudano() { AddOneSaturating(playerStats.laudanoCounter); }

void PlayerStatsManager::CollectInk() { AddOneSaturating(playerStats.inkCounter); }

void PlayerStatsManager::SetTutorial1Completed() {
  isTutorial1Completed = true;
  playerStats.tutorial1Completed = true;
  SavePlayerData();
}

void PlayerStatsManager::SetTutorial2Completed() {
  isTutorial2Completed = true;
  playerStats.tutorial2Completed = true;
  SavePlayerData();
}

void PlayerStatsManager::AddProgressToCurrentChapter() {
  if (std::int32_t* progress = playerStats.ProgressOfChapter(currentChapter); progress != nullptr) {
    if (*progress <= 3) {
      ++*progress;
    } else if (currentChapter < 4 && playerStats.unlockedChapters <= currentChapter) {
      playerStats.unlockedChapters = currentChapter + 1;
    }
  }
  SavePlayerData();
}
