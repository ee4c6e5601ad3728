#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class Transform;
class UiImage;
class UiText;
}  // namespace engine

// The levels of the chosen chapter: its title, description and picture, which levels are open,
// the chapter's fish, and the opening comic, which plays before the first level the first time.
class LevelsManager : public engine::Component {
 public:
  // One picture (an art name) per chapter.
  std::array<std::string, 5> chaptersImages{};
  // The open and the locked looks of the buttons of levels 1 to 4 (level 4 is the boss).
  std::array<engine::Object*, 4> levelsOn{};
  std::array<engine::Object*, 4> levelsOff{};
  engine::UiText* chapterTitleText = nullptr;
  engine::UiText* chapterDescriptionText = nullptr;
  engine::UiImage* chapterImage = nullptr;
  engine::UiText* fishCollectedText = nullptr;
  // Scaled horizontally by the fish found: 0.53 a fish, 7.95 for all fifteen.
  engine::Transform* fishProgressBar = nullptr;
  // Watches the opening comic again; shown only once it has been seen.
  engine::Object* comicsButton = nullptr;
  // Plays the chapter's tutorial again (Paris and London have one).
  engine::Object* tutorialButton = nullptr;
  Sound buttonSound;

  std::vector<std::string> textChaptersTitles;
  std::vector<std::string> textChaptersDescriptions;
  int currentChapter = 0;
  int progressOfCurrentChapter = 0;
  int progressOfFishInCurrentChapter = 0;

  static constexpr float fishBarScalePerFish = 0.53f;

  void Start() override;

  void SetTitleDescriptionAndImageForCurrentChapter(int currentChapter);
  void ShowOrHideLevelsOfChapters(int progressOfCurrentChapter);
  void SetFishInCurrentChapter(int fishInCurrentChapter);
  // Bound to the level buttons (0..4).
  void SetCurrentLevelOfChapter(int currentLevel);
  // Bound to the comic button.
  void LoadComic();
  // Bound to the tutorial button: the chapter's tutorial through the loading scene, and back here.
  void ReplayTutorial();
  // The opening comic scene of a chapter; "" for a number outside 0..4.
  static std::string GetComicSceneName(int currentLevel);

 private:
  bool ComicSeen() const;
};
