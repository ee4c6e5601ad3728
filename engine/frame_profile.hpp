#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

// Where the main thread's time went in each frame, for finding what makes one frame slower than
// the others. Off unless turned on (`--trace-frames`); then the engine traces every frame as a
// "frame_cpu" event: its CPU time, its wall time, the time of each part of the frame, the
// slowest component calls, what it made (textures, texts, rasterised art) and the page faults
// and involuntary switches it met. Parts are timed on the steady clock, which is cheap; the
// frame itself on the thread's CPU clock, as the "frames" event counts it.
class FrameProfile {
 public:
  enum class Part : int {
    kEvents,      // the window's events
    kBeforeFrame, // the pilot, or whatever the program runs before a frame
    kReadying,    // a new scene's art made into textures
    kStarts,
    kSteps,       // fixed steps: FixedUpdates and the systems' steps (physics)
    kUpdates,
    kSequences,   // timed sequences and delayed calls
    kLateSystems,
    kSceneLoad,   // a scene replaced at the frame's end
    kDrawWorld,
    kDrawCanvas,
    kPresent,
    kBuild,       // a step of a scene built behind a loading cover, or its waking
    kCount
  };
  enum class Made : int { kTextures, kTexts, kRasters, kOwnBlends, kCount };

  static void Enable(bool on);
  static bool Enabled() { return enabled_; }
  static void Add(Part part, double seconds);
  static void Count(Made what, int n = 1);
  // One call that took `seconds` (`type` as typeid names it: a component's, a system's); the
  // frame keeps the slowest few.
  static void Call(const char* type, const char* moment, double seconds);
  // One picture drawn in `seconds`, `how` says the way it took; the frame keeps the arts that
  // took longest in all.
  static void Drawn(const std::string& art, int w, int h, const char* how, double seconds);
  // The frame that began at the previous call ends: it goes into the trace (when one is open)
  // under the engine's frame number `frame`, and the next one starts. `cpuSeconds` < 0: no
  // frame was timed before this one.
  static void FrameBoundary(std::uint64_t frame, double cpuSeconds, const char* scene);
  static void Reset();

  static double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }

 private:
  static inline bool enabled_ = false;
};

// Times its scope into a part of the frame, when the profile is on.
class ProfilePart {
 public:
  explicit ProfilePart(FrameProfile::Part part)
      : part_(part), start_(FrameProfile::Enabled() ? FrameProfile::Now() : -1) {}
  ~ProfilePart() {
    if (start_ >= 0) FrameProfile::Add(part_, FrameProfile::Now() - start_);
  }
  ProfilePart(const ProfilePart&) = delete;
  ProfilePart& operator=(const ProfilePart&) = delete;

 private:
  FrameProfile::Part part_;
  double start_;
};

}  // namespace engine
