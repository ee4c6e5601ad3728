/*
 * Prepares a level's introduction: Start reads the chapter and level, loads the phrases record,
 * draws a phrase and only then fills the texts that depend on it. The drawn index goes into
 * PlayerStatsManager, where the level's WordManager and the score screen read it back to find the
 * same word. Playing leaves the phrase's flag to the score screen, while going back frees the
 * phrase at once.
 */
#include "game/words/phrases_manager.hpp"

#include <vector>

#include "engine/find.hpp"
#include "engine/localization.hpp"
#include "engine/random.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/ui_panels.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/save_files.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/words/phrase_text.hpp"
#include "game/words/phrase_usage.hpp"

namespace {
// Stands for "no phrase left"; it lies above the indexes 0 to 14 that phrase_usage.cpp accepts, so
// it cannot be mistaken for a drawn phrase.
constexpr int kAllPhrasesUsed = 100;
}

void PhrasesManager::Start() {
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  currentChapter = stats->CurrentChapter();
  currentLevelOfChapter = stats->CurrentLevelOfChapter();
  const bool boss = currentLevelOfChapter == 4;
  if (finalBossContainer != nullptr) finalBossContainer->SetActive(boss);
  if (normalLevelContainer != nullptr) normalLevelContainer->SetActive(!boss);

  // Has to be loaded before InitializaPhrase, which draws from this copy and may save it back.
  phrasesByChapter = DataManager::Instance()->LoadRecord(SaveFiles::PhrasesByChapters,
                                                         DefaultDataGenerator::DefaultPhrasesByChapters());

  if (fishesByLevelText != nullptr) {
    int found = 0;
    // Outside five chapters of five levels the count stays 0 and the text still reads "0/3".
    if (currentChapter >= 0 && currentChapter < 5 && currentLevelOfChapter >= 0 && currentLevelOfChapter < 5) {
      found = stats->fishesInLevel[static_cast<size_t>(currentChapter)]
                  .fishesInLevel[static_cast<size_t>(currentLevelOfChapter)];
    }
    std::string shown = std::to_string(found) + "/3";
    if (!fishesByLevelLabelKey.empty()) shown = engine::Localization::Get(fishesByLevelLabelKey) + " " + shown;
    fishesByLevelText->SetText(shown);
  }

  indexOfCurrentPhrase = InitializaPhrase();
  stats->SetIndexOfCurrentPhrase(indexOfCurrentPhrase);
  currentWord = engine::Localization::Get(WordKey(currentChapter, indexOfCurrentPhrase));
  SetTitleDescriptionAndImageForCurrentChapter();
}

int PhrasesManager::InitializaPhrase() {
  // The very first level gets phrase 0 with no draw and no save.
  if (currentChapter == 0 && currentLevelOfChapter == 0) return 0;
  if (currentChapter < 0 || currentChapter >= static_cast<int>(phrasesByChapter.size())) return 0;

  auto& locked = phrasesByChapter[static_cast<size_t>(currentChapter)].lockedPhrasesInChapters;
  // Phrase 0 belongs to the game's very first level.
  const bool zeroWasFree = !locked[0];
  // Locked before the free phrases are collected, so the draw below cannot return 0.
  locked[0] = true;
  std::vector<int> free;
  for (int i = 0; i < static_cast<int>(locked.size()); ++i) {
    if (!locked[static_cast<size_t>(i)]) free.push_back(i);
  }
  // The random number is a position in the list, not a phrase: with 2, 5 and 9 free, position 1
  // draws phrase 5.
  const int drawn = free.empty() ? kAllPhrasesUsed : free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];

  // With none left, the chapter's phrases are reset if a DefaultDataGenerator is found, and this
  // visit gets phrase 0. Returning here also passes by the save below.
  if (drawn == kAllPhrasesUsed) {
    if (DefaultDataGenerator* defaults = engine::Find::ObjectOfType<DefaultDataGenerator>()) {
      defaults->ResetDefaultPhrasesForChapter(currentChapter);
    }
    return 0;
  }
  // The drawn phrase is not marked used here: only a won level marks it (MarkPhraseUsed), so a
  // level that ends any other way, a closed window or a killed game included, leaves it free.
  if (zeroWasFree) DataManager::Instance()->SaveRecord(SaveFiles::PhrasesByChapters, phrasesByChapter);
  return drawn;
}

void PhrasesManager::SetTitleDescriptionAndImageForCurrentChapter() {
  ShowOnly(chapterImages, currentChapter);
  const std::string chapter = std::to_string(currentChapter);
  if (chapterTitleText != nullptr) chapterTitleText->SetText(engine::Localization::Get("Chapter_title0" + chapter));
  if (chapterNumberText != nullptr) chapterNumberText->SetText(GetLevelNumber(currentLevelOfChapter));
  if (chapterWordText != nullptr) chapterWordText->SetText(engine::Localization::Get("Chapter_text_word0" + chapter));
  if (phraseText != nullptr) {
    // The blank is six underscores whatever the length of the word, unlike the score screen's one
    // per letter.
    const auto [before, after] = SplitPhrase(engine::Localization::Get(PhraseKey(currentChapter, indexOfCurrentPhrase)));
    phraseText->SetText(PhraseWithWord(before, "______", after));
  }
}

void PhrasesManager::LoadLevelForCurrentChapter() {
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadLevelSceneAsync(buttonSound);
}

void PhrasesManager::GoBackToLevelsMenu() {
  // If the phrase was 0, this clears its flag too, and the next draw in the chapter sets it again.
  FreePhrase(currentChapter, indexOfCurrentPhrase);
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneWithSound("LevelsMenu", buttonSound);
}
