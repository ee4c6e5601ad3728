#pragma once

#include "engine/component.hpp"

namespace engine {
class Animator;
}

// Switches an effect object off (back to its pool) once the state its animator plays has run,
// after every activation.
class AutoOffItem : public engine::Component {
 public:
  // The length of the animator's state, read when the switch-off is scheduled.
  float timeToAutoOff = 0;
  // The object's own animator, or the first one among its children.
  engine::Animator* animator = nullptr;

  void Start() override;
  void OnEnable() override;

  void AutoOff();

 private:
  void ScheduleAutoOff();
};
