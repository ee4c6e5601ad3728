#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"

namespace engine {
class Object;
}

// Shows one of the level's background animations, picked at random, every few seconds while the
// level runs. The items start hidden and hide themselves again (an AutoOffItem on each, usually).
class RandomAnimationsManager : public engine::Component {
 public:
  std::vector<engine::Object*> animationItems;
  float minTimeToAppear = 2;
  float maxTimeToAppear = 4;

  void Start() override;

  void StarToShowAnimationItem();
  engine::Coroutine ShowAnimationItemCoroutine(float timeToAppear);
};
