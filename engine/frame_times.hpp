#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Frame times of one run of a scene, for the trace's `frames` event: how many, the median, the
// 99th percentile and the longest. Kept as a histogram of 10 µs steps (up to 250 ms; longer
// frames count in the last step), so a scene played for an hour takes no more room than one
// played for a second; the longest is exact.
class FrameTimes {
 public:
  static constexpr double kStepSeconds = 10e-6;
  static constexpr int kSteps = 25000;

  void Add(double seconds);
  void Reset();

  std::uint64_t Count() const { return count_; }
  double Longest() const { return longest_; }
  // The smallest time that at least `share` (0..1] of the frames took no longer than: the
  // middle of its 10 µs step, never above the longest. 0 with no frames.
  double Percentile(double share) const;
  double Median() const { return Percentile(0.5); }

 private:
  std::vector<std::uint32_t> steps_;  // made on the first Add
  std::uint64_t count_ = 0;
  double longest_ = 0;
};

}  // namespace engine
