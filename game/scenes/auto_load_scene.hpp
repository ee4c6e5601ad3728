#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"

// Loads a fixed scene a fixed time after its first frame (splash and interlude scenes). The time
// scale is left as it is.
class AutoLoadScene : public engine::Component {
 public:
  // Seconds of game time before the load.
  float timeToLoadScene = 3;
  // Set per scene; an empty name is logged and nothing is loaded.
  std::string sceneToLoad;
  engine::WaitForSeconds timeToLoad;

  void Start() override;

 private:
  engine::Coroutine LoadSceneCoroutine();
};
