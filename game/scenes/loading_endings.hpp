#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"

// The component of the loading scene of the story endings ("LoadingStory"): on its first frame it
// waits a moment, then loads the closing comic after the last chapter, else the dialogues, in the
// background.
class LoadingEndings : public engine::Component {
 public:
  static constexpr float waitBeforeLoading = 1.5f;

  // "ComicTheEnd" for chapter 4, "Dialogues" for any other.
  static std::string GetEndingSceneName(int currentChapter);

  void Start() override;

 private:
  engine::Coroutine LoadEndingSceneCoroutine();
};
