#pragma once

#include <vector>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

// Starts a level's background music through the sound manager, continuing from where the last
// attempt at the level stopped (the stored "MusicTime").
class GameplayMusicPlayer : public engine::Component {
 public:
  static GameplayMusicPlayer* Instance();

  // The candidate tracks of this scene.
  std::vector<Sound> bossesSounds;

  void PlayBackgroundMusic();

  void Awake() override;
  void OnDestroy() override;
};
