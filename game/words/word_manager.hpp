#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class UiText;
}

// The level's word: checks each letter the player touches, shows the word with its blanks, and
// asks for the end wall once every letter has been collected.
class WordManager : public engine::Component {
 public:
  static WordManager* Instance();

  // The colour of a letter the word still needs (while laudano shows them), and of one it does
  // not: ink on the parchment disc, and a deep green that keeps 4:1 against the parchment.
  static constexpr engine::Color neededLetterColor{0x1e / 255.0f, 0x7a / 255.0f, 0x34 / 255.0f, 1};
  static constexpr engine::Color otherLetterColor{0x1a / 255.0f, 0x14 / 255.0f, 0x10 / 255.0f, 1};

  engine::UiText* textWordToComplete = nullptr;
  // The phrase with the word's blanks in its place, set at the start, so the player sees in play
  // which word the letters make. May be unset.
  engine::UiText* textPhrase = nullptr;
  // One character (UTF-8) per entry; a collected letter's entry becomes "-".
  std::vector<std::string> lettersList;
  std::vector<int> positionsFilledList;
  // "_ " for an open position, the letter for a filled one: the word as the player has it, which
  // the statistics keep for the end wall and the score screen.
  std::vector<std::string> wordToCompleteList;
  int correctWordsCounter = 0;
  std::string word;

  const std::string& Word() const { return word; }
  // True when the word still needs `letter` (one character); it is then recorded as collected.
  bool CheckLetter(const std::string& letter);
  engine::Color GetLetterColor(const std::string& letter) const;
  // Every letter of the word collected.
  bool IsComplete() const { return !lettersList.empty() && correctWordsCounter == static_cast<int>(lettersList.size()); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Sets the word up from the start: every position open, nothing collected. Calling it again
  // gives the same state as calling it once.
  void CheckLettersOfWord();
  void AddLetterToWordToComplete(int position, const std::string& letter);
  void CheckIfPlayerHasCompletedLevelWord();
  // Tells the word display what it shows after the pick-up of each letter still missing.
  void SetNextTextsAhead();

 private:
  // The shown word, rebuilt into the same buffer at each letter so a pick-up allocates nothing.
  std::string wordToCompleteText;
  // The same as the display shows it: "_" or the letter, a non-breaking space between positions.
  std::string shownText;
  void ShowWord();
  // What the display shows for these positions into `text` (its buffer kept): letters and "_", a
  // no-break space apart.
  static void WriteShownText(const std::vector<std::string>& entries, std::string& text);
};
