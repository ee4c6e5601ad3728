#pragma once

#include <array>
#include <vector>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class UiText;
}

// The score screen after an ordinary level: decides the win, shows the phrase completed (or as
// gathered) and the fish found, advances the chapter after a win of its furthest level, frees the
// phrase after a loss, and queues the achievements and reports the result earns.
class ScoreLevelManager : public engine::Component {
 public:
  engine::UiText* chapterTitleText = nullptr;
  engine::UiText* chapterNumberText = nullptr;
  engine::UiText* phraseText = nullptr;
  engine::Object* normalLevelContainer = nullptr;
  std::array<engine::Object*, 5> chapterImages{};
  engine::Object* winContainer = nullptr;
  engine::Object* loseContainer = nullptr;
  std::vector<engine::Object*> fishesOn;
  std::vector<engine::Object*> fishesOff;
  Sound buttonRavenSound;
  Sound buttonMenuSound;

  int currentChapter = 0;
  int currentLevelOfChapter = 0;
  int indexOfCurrentPhrase = 0;
  bool levelWin = false;

  // Continue: to the next level's introduction screen.
  void LoadMainMenuWithSound();
  // To the reports gallery.
  void LoadDupinWithSound();

  void Start() override;
  bool CheckIfWin() const;
};
