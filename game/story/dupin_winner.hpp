#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class Animator;
class UiText;
}  // namespace engine

// The pop-up that announces a newly unlocked report, and records it.
class DupinWinner : public engine::Component {
 public:
  static DupinWinner* Instance();

  engine::Object* dupinBackground = nullptr;
  // Has an animator with the bool "Out".
  engine::Object* dupinPopOut = nullptr;
  // One picture per report, by index.
  std::vector<engine::Object*> dupinImages;
  engine::UiText* textDupinTitle = nullptr;
  Sound dupinWinSound;

  // Run time: the pop-up's animator, taken on the first frame.
  engine::Animator* dupinAnimator = nullptr;

  // Records report `dupinNumber` and shows its pop-up; a number outside 0..8 is ignored.
  void WinDupin(int dupinNumber);
  // The pop-up's close control: plays "Out", then hides the pop-up.
  void HideDupinPanel();
  void OffPopOut();
  // The report's name, which forms its localization keys; "" for an index outside 0..8.
  static std::string GetDupinName(int dupinIndex);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool closing_ = false;
};
