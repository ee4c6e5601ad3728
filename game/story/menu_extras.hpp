#pragma once

#include <string>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

// Buttons that open another scene by name, with a button sound.
class MenuExtras : public engine::Component {
 public:
  Sound buttonSound;

  void LoadExtraScene(const std::string& sceneName);
};
