#pragma once

#include <cstdint>
#include <functional>

#include "engine/engine.hpp"

namespace engine {

// Runs the engine with no window and no sound device, as fast as the machine goes, with a fixed
// real frame time of 1/60 s. The primary pointer is scripted.
class HeadlessBackend {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  explicit HeadlessBackend(Engine& engine) : engine_(engine) {}

  void SetPointerHeld(bool held) { Input::SetPrimaryHeld(held); }
  // Called before each frame (the autopilot and scripted tests steer here).
  void SetBeforeFrame(std::function<void()> fn) { beforeFrame_ = std::move(fn); }

  // 64-bit, so a long run's frame count is never cut short.
  void Step(std::int64_t frames = 1) {
    for (std::int64_t i = 0; i < frames; ++i) {
      if (beforeFrame_) beforeFrame_();
      engine_.Frame(kFrameSeconds);
    }
  }
  // Steps until `done` holds or `maxFrames` have run; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

 private:
  Engine& engine_;
  std::function<void()> beforeFrame_;
};

}  // namespace engine
