#pragma once

#include "engine/component.hpp"

// A development run's F5: rebuilds the current scene from the files on disk (its tuning files
// and the chapter table are read again as it is built), so a change to a data file shows
// without a rebuild or a restart. Lives on a persistent object, so it outlasts every load.
class DevSceneReloader : public engine::Component {
 public:
  // Puts one on a persistent object of the current engine.
  static DevSceneReloader& Install();

  void Update() override;
};
