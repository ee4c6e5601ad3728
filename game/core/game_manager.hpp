#pragma once

#include "engine/component.hpp"
#include "engine/coroutine.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class RigidBody2D;
class UiText;
}  // namespace engine

// The state of one playable level scene: the start countdown, the three flags every gameplay
// component consults, the stop at the level's end and game over (save, fade to black, reload).
// Each level scene holds one; a reload makes a fresh one with every flag false.
class GameManager : public engine::Component {
 public:
  static GameManager* Instance();

  // Whole seconds of the start countdown.
  int startGameCountdown = 3;
  // The word display: hidden during the countdown and after game over. May be unset.
  engine::Object* textWordToComplete = nullptr;
  // Shows the countdown digits. May be unset.
  engine::UiText* startCountdownText = nullptr;
  Sound countdownSound;
  bool isGameActive = false;
  bool isLevelGenerationEnded = false;
  bool isLaudanoActive = false;
  // The pause between the start of game over and the reload.
  engine::WaitForSeconds gameOverDelay;
  engine::RigidBody2D* mainCameraRigidbody = nullptr;

  bool IsGameActive() const { return isGameActive; }
  void SetIsGameActive(bool value) { isGameActive = value; }
  bool IsLevelGenerationEnded() const { return isLevelGenerationEnded; }
  void SetIsLevelGenerationEnded(bool value) { isLevelGenerationEnded = value; }
  bool IsLaudanoActive() const { return isLaudanoActive; }
  void SetIsLaudanoActive(bool value) { isLaudanoActive = value; }

  // Stops play and the camera at once.
  void EndLevel();
  // Keeps the music position and the statistics, hides the pause control, fades to black and
  // reloads this scene after gameOverDelay.
  void GameOver();
  void PauseGame();

  // The window closed (or the game quit) while a level was up: keeps what the player earned
  // there, the chapter's fish and the lifetime counters, as leaving through the pause panel does.
  // The level's own fish were saved as they were found. Nothing is written outside a level.
  static void KeepProgressOnClose();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Coroutine CountdownCoroutine(int countdownTime);
  engine::Coroutine ResetLevelCoroutine();
  engine::Coroutine LoadLevelSceneCoroutine();

  static inline GameManager* instance = nullptr;
};
