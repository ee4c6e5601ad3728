#pragma once

#include "engine/component.hpp"

namespace engine {
class Animator;
}

// The comic viewer. Its object carries the viewing window, a trigger the strip's panels pass
// through: "AnimOn" panels start their animator as they enter, "Sound" panels switch their
// sound player by their CollisionType. It also opens and closes the stories panel, and at the
// end of the comic goes on to the chapter's first level (the first time) or back to the menu.
class ComicsManager : public engine::Component {
 public:
  engine::Object* mainPanel = nullptr;
  // Has an animator with the trigger "HidePanel".
  engine::Object* panelStories = nullptr;

  // Run time.
  engine::Animator* panelStoriesAnimator = nullptr;
  // Vertical position of the last sound panel to enter and to leave the window, and the
  // distance of its trigger's centre from y = 0 at those moments; one set for the whole comic.
  float enterCollisionPosition = 0;
  float exitCollisionPosition = 0;
  float enterValueOfCenter = 0;
  float exitValueOfCenter = 0;

  void ShowStoriesPanel();
  void HideStoriesPanel();
  void LoadLevelOrGoBackToMenu();

  void Start() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
  void OnTriggerExit(engine::Collider2D& other) override;

 private:
  engine::Coroutine DisableGameObjectCoroutine(engine::Object* target, float seconds);
  bool leaving_ = false;
};
