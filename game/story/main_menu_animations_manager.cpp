/*
 * Moves between the menu's views by showing the view to come and firing triggers on the animators
 * found in Start. A view being left is switched off by a coroutine after hideDelay, which leaves
 * its closing animation half a second. Options and learning each keep the id of their own pending
 * hide, so reopening one does not disturb the other. The main view is never switched off here.
 */
#include "game/story/main_menu_animations_manager.hpp"

#include "engine/anim/animator.hpp"
#include "game/audio/menus_music_manager.hpp"
#include "game/audio/sound_manager.hpp"

namespace {
engine::Animator* AnimatorOf(engine::Object* view) {
  // A view that is not set gives a null animator, which Trigger ignores.
  return view == nullptr ? nullptr : view->GetComponent<engine::Animator>();
}
void Trigger(engine::Animator* animator, const char* trigger) {
  if (animator != nullptr) animator->SetTrigger(trigger);
}
void Show(engine::Object* view) {
  if (view != nullptr) view->SetActive(true);
}
}  // namespace

void MainMenuAnimationsManager::Start() {
  MenusMusicManager* music = MenusMusicManager::Instance();
  SoundManager* sound = SoundManager::Instance();
  if (music != nullptr && (sound == nullptr || !sound->isGlobalSoundDisabled)) music->PlayMusic();
  mainMenuAnimator = AnimatorOf(mainMenu);
  optionsMenuAnimator = AnimatorOf(optionsMenu);
  learningMenuAnimator = AnimatorOf(learningMenu);
}

void MainMenuAnimationsManager::CancelPendingHide(engine::SequenceId& pending) {
  if (pending) StopCoroutine(pending);
  pending = {};
}

void MainMenuAnimationsManager::ShowMenuOptions() {
  // Options closed and reopened 0.3 seconds later would otherwise vanish 0.2 seconds after that.
  CancelPendingHide(pendingOptionsHide);
  // The options view gets no trigger on opening, unlike the learning view.
  Show(optionsMenu);
  Trigger(mainMenuAnimator, "MenuOut");
}

void MainMenuAnimationsManager::HideMenuOptions() {
  Show(mainMenu);
  Trigger(mainMenuAnimator, "MenuIn");
  Trigger(optionsMenuAnimator, "MenuOut");
  // Closing twice in a row leaves one hide, timed from the second call.
  CancelPendingHide(pendingOptionsHide);
  pendingOptionsHide = StartCoroutine(DisableGameObjectCoroutine(optionsMenu, hideDelay));
}

void MainMenuAnimationsManager::ShowLearningMenu() {
  CancelPendingHide(pendingLearningHide);
  Trigger(mainMenuAnimator, "LearningIn");
  Show(learningMenu);
  Trigger(learningMenuAnimator, "LearningIn");
}

void MainMenuAnimationsManager::HideLearningMenu() {
  Show(mainMenu);
  Trigger(mainMenuAnimator, "LearningOut");
  Trigger(learningMenuAnimator, "LearningOut");
  CancelPendingHide(pendingLearningHide);
  pendingLearningHide = StartCoroutine(DisableGameObjectCoroutine(learningMenu, hideDelay));
}

// Does not clear the stored id when done; CancelPendingHide resets it the next time the view is
// shown or hidden.
engine::Coroutine MainMenuAnimationsManager::DisableGameObjectCoroutine(engine::Object* go, float waitTime) {
  co_await engine::WaitForSeconds(waitTime);
  if (go != nullptr) go->SetActive(false);
}
