#pragma once

#include <array>
#include <vector>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class UiText;
}

// The end of a chapter's story, after the dialogue that follows its boss: records the chapter
// as finished (which unlocks the next one), shows the boss level's fish, and awards the story's
// achievements and reports.
class StoryEndManager : public engine::Component {
 public:
  engine::UiText* chapterTitleText = nullptr;
  engine::UiText* storyNextText = nullptr;
  // The found and the not-found look of each fish a level can hold; same length.
  std::vector<engine::Object*> fishesOn;
  std::vector<engine::Object*> fishesOff;
  std::array<engine::Object*, 5> chapterImages{};
  Sound buttonRavenSound;
  Sound buttonMenuSound;

  int currentChapter = 0;
  int currentLevelOfChapter = 0;

  void Start() override;

  void SetTitleDescriptionAndImageForCurrentChapter();
  void LoadMainMenuWithSound();
  void LoadDupinWithSound();
};
