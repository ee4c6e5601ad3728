#pragma once

#include <array>
#include <string>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"
#include "game/persistence/records.hpp"

namespace engine {
class UiText;
}

// The level introduction screen: draws the level's phrase among those no won level has used
// (the win marks it), stores it as the
// current phrase, and shows the chapter, the level number, the phrase with a blank and the fish
// found so far.
class PhrasesManager : public engine::Component {
 public:
  engine::UiText* chapterTitleText = nullptr;
  engine::UiText* chapterNumberText = nullptr;
  engine::UiText* chapterWordText = nullptr;
  engine::UiText* phraseText = nullptr;
  engine::UiText* fishesByLevelText = nullptr;
  // When set, the fish text reads this key's words, one space, then the count ("Fish found 0/3"):
  // one line, so the words and the count stay one space apart and centred together.
  std::string fishesByLevelLabelKey;
  std::array<engine::Object*, 5> chapterImages{};
  engine::Object* normalLevelContainer = nullptr;
  engine::Object* finalBossContainer = nullptr;
  Sound buttonSound;

  std::string currentWord;
  ChapterPhrases phrasesByChapter{};
  int currentChapter = 0;
  int currentLevelOfChapter = 0;
  int indexOfCurrentPhrase = 0;

  // Bound to the play control.
  void LoadLevelForCurrentChapter();
  // Bound to the back control: to the chapter's levels without playing, the phrase drawn for
  // this visit free again.
  void GoBackToLevelsMenu();

  void Start() override;

  // Chooses the phrase of the current chapter and level among the free ones; returns it. Keeps
  // phrase 0 (the first level's) marked used, saving when that changed.
  int InitializaPhrase();
  void SetTitleDescriptionAndImageForCurrentChapter();
};
