#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace engine {
class UiText;
}

// The achievements gallery: which achievements are won, and the counters towards the counting
// ones, each capped at its target.
class AchievementsManager : public engine::Component {
 public:
  engine::UiText* textLaudanoCounter = nullptr;
  engine::UiText* textLaudanoCounter2 = nullptr;
  engine::UiText* textFishCounter = nullptr;
  engine::UiText* textFishCounter2 = nullptr;
  engine::UiText* textInkCounter = nullptr;
  engine::UiText* textInkCounter2 = nullptr;
  // The won and the locked look of each achievement, by index.
  std::vector<engine::Object*> achievementsIcons;
  std::vector<engine::Object*> lockedAchievementsIcons;

  // Copies of the statistics, taken on the first frame.
  std::array<bool, 10> achievements{};
  int laudanoCounter = 0;
  int fishCounter = 0;
  int inkCounter = 0;

  void SetUIElements();
  // "count/target", the count capped at the target.
  static std::string CounterText(int count, int target);

  void Start() override;
};
