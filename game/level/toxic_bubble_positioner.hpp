#pragma once

#include "engine/component.hpp"

class OmbrelController;

namespace engine {
class Animator;
class Object;
}  // namespace engine

// On a child of the toxic bubble's root: shows the smoke (and starts the trigger's animation)
// when the player comes within 5 units horizontally, and retires the bubble once the player is
// more than 3 units past it.
class ToxicBubblePositioner : public engine::Component {
 public:
  static constexpr float distanceToShow = 5;
  static constexpr float distanceToRetire = 3;

  engine::Object* smoke = nullptr;
  engine::Animator* colliderAnimator = nullptr;
  OmbrelController* ombrelController = nullptr;
  bool isVisible = false;

  void OnEnable() override;
  void Start() override;
  void Update() override;
};
