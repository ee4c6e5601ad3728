#pragma once

#include "engine/component.hpp"
#include "engine/coroutine.hpp"

namespace engine {
class Animator;
}

// The main menu: starts the menu music and moves between the main view, the options view and
// the learning view with their animations.
class MainMenuAnimationsManager : public engine::Component {
 public:
  static constexpr float hideDelay = 0.5f;

  // The main view's animator has the triggers "MenuIn", "MenuOut", "LearningIn", "LearningOut";
  // the options view's "MenuOut"; the learning view's "LearningIn", "LearningOut".
  engine::Object* mainMenu = nullptr;
  engine::Object* optionsMenu = nullptr;
  engine::Object* learningMenu = nullptr;

  engine::Animator* mainMenuAnimator = nullptr;
  engine::Animator* optionsMenuAnimator = nullptr;
  engine::Animator* learningMenuAnimator = nullptr;

  void Start() override;

  void ShowMenuOptions();
  void HideMenuOptions();
  void ShowLearningMenu();
  void HideLearningMenu();

  engine::Coroutine DisableGameObjectCoroutine(engine::Object* go, float waitTime);

 private:
  // A view shown again before its pending hide has run must stay shown.
  void CancelPendingHide(engine::SequenceId& pending);
  engine::SequenceId pendingOptionsHide;
  engine::SequenceId pendingLearningHide;
};
