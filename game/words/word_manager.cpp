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
  // The word starts over whole: a second call leaves what a first one does, never letters
  // counted or positions marked filled from before with every blank open again.
  lettersList.clear();
  wordToCompleteList.clear();
  positionsFilledList.clear();
  correctWordsCounter = 0;
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  std::string picked;
  for (char32_t c : ToCodePoints(word)) {
    lettersList.push_back(ToUtf8(c));
    wordToCompleteList.push_back(kOpenPosition);
    picked += kOpenPosition;
  }
  // A filled position is never longer than its blank plus a letter's four bytes, so these never
  // grow during play.
  positionsFilledList.reserve(lettersList.size());
  wordToCompleteText.reserve(picked.size() + 4 * lettersList.size());
  shownText.reserve(picked.size() + 6 * lettersList.size());
  // Without a word (no statistics to ask) the display keeps what it had.
  if (!lettersList.empty()) ShowWord();
  if (stats != nullptr) stats->SetWordPickedUpByPlayer(picked);
  if (textPhrase != nullptr && stats != nullptr && !lettersList.empty()) {
    const auto [before, after] =
        SplitPhrase(engine::Localization::Get(PhraseKey(stats->CurrentChapter(), stats->IndexOfCurrentPhrase())));
    std::string blanks;
    WriteShownText(wordToCompleteList, blanks);
    textPhrase->SetText(PhraseWithWord(before, blanks, after));
  }
  SetNextTextsAhead();
}

void WordManager::SetNextTextsAhead() {
  if (textWordToComplete == nullptr) return;
  // What the display shows after the pick-up of each letter still missing (a letter twice in the
  // word fills its first open place), so the window has them rendered before that pick-up.
  std::vector<std::string> next;
  for (std::size_t i = 0; i < lettersList.size(); ++i) {
    const std::string& letter = lettersList[i];
    if (letter == kTaken || std::find(lettersList.begin(), lettersList.begin() + static_cast<std::ptrdiff_t>(i), letter) !=
                                lettersList.begin() + static_cast<std::ptrdiff_t>(i)) {
      continue;
    }
    std::vector<std::string> after = wordToCompleteList;
    if (i < after.size()) after[i] = letter;
    WriteShownText(after, next.emplace_back());
  }
  textWordToComplete->SetTextsAhead(std::move(next));
}

void WordManager::ShowWord() {
  if (textWordToComplete == nullptr) return;
  // Letters and blanks evenly apart, the same as the score screen shows a lost word.
  WriteShownText(wordToCompleteList, shownText);
  textWordToComplete->SetText(shownText);
}

void WordManager::WriteShownText(const std::vector<std::string>& entries, std::string& text) {
  text.clear();
  for (const std::string& entry : entries) {
    if (!text.empty()) text += "\u00A0";
    text += entry == kOpenPosition ? std::string_view("_") : std::string_view(entry);
  }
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
  ShowWord();
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->SetWordPickedUpByPlayer(wordToCompleteText);
  SetNextTextsAhead();
}

void WordManager::CheckIfPlayerHasCompletedLevelWord() {
  if (correctWordsCounter != static_cast<int>(lettersList.size())) return;
  if (LevelItemsGenerator* generator = LevelItemsGenerator::Instance()) generator->SpawnEndLevelWallByWinning();
}

engine::Color WordManager::GetLetterColor(const std::string& letter) const {
  return std::find(lettersList.begin(), lettersList.end(), letter) != lettersList.end() ? neededLetterColor
                                                                                        : otherLetterColor;
}
