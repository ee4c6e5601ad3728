#pragma once

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

// Backs the continue control at the end of a tutorial: reports the start of the first real level
// and goes through the loading scene, which now chooses the chapter's level.
class TutorialManager : public engine::Component {
 public:
  // The continue control's sound.
  Sound buttonSound;

  // Sends "LevelStarted" with "CurrentLevel" = 0, then loads "Loading" with the button sound.
  void LoadLevelForCurrentChapter();
};
