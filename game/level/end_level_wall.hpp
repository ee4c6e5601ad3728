#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class Animator;
class Collider2D;
}  // namespace engine

// The wall at the end of an ordinary level: touching it ends the level, fades to white and
// opens the score screen, which judges the word.
class EndLevelWall : public engine::Component {
 public:
  Sound victorySound;
  engine::Animator* whiteFadeOutAnimator = nullptr;
  std::string currentLevelWord;
  engine::WaitForSeconds endLevelDelay{0.25f};

  // Seconds between the level's end and the score screen's load.
  static constexpr float scoreSceneDelay = 1.3f;

  void Start() override;
  void OnTriggerEnter(engine::Collider2D& other) override;

 private:
  void StartEndLevelEffects();
  void CheckIfPlayerWins();
  engine::Coroutine EndLevelCoroutine();
};
