#pragma once

#include "engine/component.hpp"
#include "engine/coroutine.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class Animator;
class Collider2D;
}  // namespace engine

// The end object of a boss level: touching it beats the boss, fades to white and opens the
// dialogues (or, after the last chapter's boss, the closing comic).
class EndLevelBoss : public engine::Component {
 public:
  Sound endLevelDeathSound;
  Sound endLevelWin;
  engine::Animator* bossHeartAnimator = nullptr;
  engine::Animator* bossAnimator = nullptr;
  engine::Animator* whiteFadeOutAnimator = nullptr;
  engine::WaitForSeconds endLevelDelay{0.25f};

  // Seconds between the level's end and the next scene's load.
  static constexpr float nextSceneDelay = 2.5f;

  void Start() override;
  void OnTriggerEnter(engine::Collider2D& other) override;

 private:
  void StartEndLevelEffects();
  engine::Coroutine EndLevelCoroutine();
};
