#pragma once

#include <string>

#include "engine/component.hpp"

// How far the player got in a tutorial: the hint reached and whether the continue control has
// come. It rides on a persistent object so that a crash, which reloads the tutorial scene, does
// not send the player back to the first hint; as soon as any other scene is active it lets go,
// and the next visit to the tutorial starts from the beginning.
class TutorialProgress : public engine::Component {
 public:
  std::string scene;
  int hint = 0;
  bool continueShown = false;
  // The attempts begun at this tutorial in a row: from the second on, the crash's advice comes first.
  int attempts = 0;

  // The progress of the active tutorial scene, made (and made persistent) on the first call.
  static TutorialProgress& ForActiveScene();

  void Update() override;
};
