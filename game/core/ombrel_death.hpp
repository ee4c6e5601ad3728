#pragma once

#include "engine/component.hpp"

namespace engine {
class Animator;
}

// The death object that takes the player's place: once its animation has played it hands over
// to game over and retires itself to its pool.
class OmbrelDeath : public engine::Component {
 public:
  // The length of the death animation's state, measured when game over is scheduled.
  float timeToAutoOff = 0;
  engine::Animator* animator = nullptr;

  void Start() override;
  void OnEnable() override;
  void GameOverManagement();

 private:
  void ScheduleGameOver();
};
