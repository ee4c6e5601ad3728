#pragma once

#include <cstdint>

namespace engine {

// The clock of the current engine. Frame time is the capped real frame time times the time
// scale; inside FixedUpdate, DeltaTime is the physics step.
class Time {
 public:
  static float DeltaTime();
  static float FixedDeltaTime();
  static double GameTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float UnscaledDeltaTime();
  static double RealTime();
  static std::uint64_t FrameCount();
};

}  // namespace engine
