#pragma once

#include <array>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"
#include "engine/template.hpp"

// Offers a boss level's missing fish at fixed windows of the fight, at this object's place: the
// first missing one in the first part, the next in the second, the last around the third.
class FishGeneratorForBosses : public engine::Component {
 public:
  const engine::Template* fishPrefab = nullptr;
  // Slot i is offered in this run.
  std::array<bool, 3> fishSlots{};

  // The windows, in seconds from the first frame.
  static constexpr float windows[3][2] = {{3, 9}, {12, 22}, {24, 30}};
  // The boss level's index within its chapter.
  static constexpr int bossLevelIndex = 4;

  void Start() override;

  engine::Coroutine SpawnFishCoroutine(float waitTime);

 protected:
  // A real number in [min, max]; virtual so that a test can script it.
  virtual float RandomRange(float min, float max);
};
