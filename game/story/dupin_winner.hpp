#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class UiText;
}

// The pop-up that announces a newly unlocked report, and records it.
class DupinWinner : public engine::Component {
 public:
  static DupinWinner* Instance();

  engine::Object* dupinBackground = nullptr;
  engine::Object* dupinPopOut = nullptr;
  std::vector<engine::Object*> dupinImages;
  engine::UiText* textDupinTitle = nullptr;
  Sound dupinWinSound;

  void WinDupin(int dupinNumber);
  void OffPopOut();
  // The report's name, which forms its localization keys; "" for an index outside 0..8.
  static std::string GetDupinName(int dupinIndex);

  void Awake() override;
  void OnDestroy() override;
};
