#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"

// The component of the loading scene "Loading": on its first frame it chooses the tutorial, the
// chapter's level scene or the chapter's boss scene and loads it in the background. A tutorial is
// marked completed the moment it is chosen, so each is shown once.
class LoadingLevel : public engine::Component {
 public:
  // The scene the loading scene goes to now, from the current chapter, level and tutorial flags;
  // marks the chosen tutorial completed (and saves).
  static std::string ChooseSceneToLoad();
  // The chapter's boss scene for level 4, else its level scene; a chapter outside 0..4 gives
  // "LevelParis".
  static std::string GetLevelNameToLoad(int currentChapter, int currentLevelOfChapter);
  // The same, at the current level of the chapter.
  static std::string GetLevelNameToLoad(int currentChapter);

  // The music the chosen scene plays from its start: its chapter's level or boss track (a
  // tutorial plays the current chapter's).
  static std::string MusicOfScene(const std::string& scene);

  // The scene being loaded (empty until the first frame).
  const std::string& SceneBeingLoaded() const { return sceneBeingLoaded; }

  void Start() override;

 private:
  engine::Coroutine LoadLevelSceneCoroutine();

  std::string sceneBeingLoaded;
};
