#pragma once

#include <vector>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

// The chapter choice: shows which chapters are still locked and, when one is picked, makes it
// the current chapter and opens "LevelsMenu".
class ChapterManager : public engine::Component {
 public:
  // Lock overlays of chapters 1 to 4, in order; entry i shows while i >= unlockedChapters.
  std::vector<engine::Object*> chaptersLocked;
  Sound buttonSound;

  void Start() override;
  // Bound to the chapter buttons (0..4). Another number is logged and nothing is loaded.
  void SetCurrentChapter(int currentChapter);
};
