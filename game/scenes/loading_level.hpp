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

  // A tutorial asked for again from the menus ("Tutorial" or "Tutorial2"; any other name is
  // ignored): the next loading scene goes to it whatever the flags say, and its continue control
  // then leads back to the levels menu instead of on to a level. Progress is left as it is; a
  // tutorial not yet marked is marked, as on a first visit.
  static void RequestTutorialReplay(const std::string& tutorialScene);
  // Whether the tutorial now playing was asked for again (it stays so through its crashes and
  // restarts, until another scene goes through the loading scene).
  static bool IsReplayingTutorial();
  static void ForgetTutorialReplay();
  // The tutorial of a chapter, or "" for a chapter that has none.
  static std::string TutorialOfChapter(int chapter);

  // The scene being loaded (empty until the first frame).
  const std::string& SceneBeingLoaded() const { return sceneBeingLoaded; }

  void Start() override;

 private:
  engine::Coroutine LoadLevelSceneCoroutine();

  std::string sceneBeingLoaded;
};
