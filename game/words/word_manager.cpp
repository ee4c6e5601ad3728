#include "game/words/word_manager.hpp"

#include <algorithm>

#include "engine/localization.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/text_utils.hpp"
#include "game/level/level_items_generator.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/words/phrase_text.hpp"

namespace {
WordManager* instance = nullptr;
const std::string kOpenPosition = "_ ";
const std::string kTaken = "-";
}  // namespace

WordManager* WordManager::Instance() { return instance; }

void WordManager::Awake() {
  instance = this;
  // Without the statistics (the game is closing) there is no phrase to ask for.
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  if (stats == nullptr) return;
  word = engine::Localization::Get(WordKey(stats->CurrentChapter(), stats->IndexOfCurrentPhrase()));
}

void WordManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void WordManager::Start() { CheckLettersOfWord(); }

void WordManager::CheckLettersOfWord() {
  lettersList.clear();
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  std::string picked;
  std::string shown = textWordToComplete != nullptr ? textWordToComplete->Text() : std::string();
  for (char32_t c : ToCodePoints(word)) {
    lettersList.push_back(ToUtf8(c));
    wordToCompleteList.push_back(kOpenPosition);
    shown += kOpenPosition;
    picked += kOpenPosition;
  }
  // A filled position is never longer than its blank, so these never grow during play.
  positionsFilledList.reserve(lettersList.size());
  wordToCompleteText.reserve(picked.size() + shown.size());
  if (textWordToComplete != nullptr) textWordToComplete->SetText(shown);
  if (stats != nullptr) stats->SetWordPickedUpByPlayer(picked);
}

bool WordManager::CheckLetter(const std::string& letter) {
  auto it = std::find(lettersList.begin(), lettersList.end(), letter);
  if (it == lettersList.end()) return false;
  const int position = static_cast<int>(it - lettersList.begin());
  ++correctWordsCounter;
  *it = kTaken;
  AddLetterToWordToComplete(position, letter);
  CheckIfPlayerHasCompletedLevelWord();
  return true;
}

void WordManager::AddLetterToWordToComplete(int position, const std::string& letter) {
  if (std::find(positionsFilledList.begin(), positionsFilledList.end(), position) == positionsFilledList.end()) {
    positionsFilledList.push_back(position);
    if (position >= 0 && position < static_cast<int>(wordToCompleteList.size())) {
      wordToCompleteList[static_cast<size_t>(position)] = letter;
    }
  }
  wordToCompleteText.clear();
  for (const std::string& entry : wordToCompleteList) wordToCompleteText += entry;
  if (textWordToComplete != nullptr) textWordToComplete->SetText(wordToCompleteText);
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->SetWordPickedUpByPlayer(wordToCompleteText);
}

void WordManager::CheckIfPlayerHasCompletedLevelWord() {
  if (correctWordsCounter != static_cast<int>(lettersList.size())) return;
  if (LevelItemsGenerator* generator = LevelItemsGenerator::Instance()) generator->SpawnEndLevelWallByWinning();
}

engine::Color WordManager::GetLetterColor(const std::string& letter) const {
  return std::find(lettersList.begin(), lettersList.end(), letter) != lettersList.end() ? neededLetterColor
                                                                                        : otherLetterColor;
}
