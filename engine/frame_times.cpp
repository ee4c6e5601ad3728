#include "engine/frame_times.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameTimes::Add(double seconds) {
  if (!(seconds >= 0)) seconds = 0;  // NaN and clock steps backwards count as nothing
  if (steps_.empty()) steps_.assign(kSteps, 0);
  const double step = std::floor(seconds / kStepSeconds);
  const int i = step >= kSteps - 1 ? kSteps - 1 : static_cast<int>(step);
  ++steps_[static_cast<std::size_t>(i)];
  ++count_;
  longest_ = std::max(longest_, seconds);
}

void FrameTimes::Reset() {
  std::fill(steps_.begin(), steps_.end(), 0u);
  count_ = 0;
  longest_ = 0;
}

double FrameTimes::Percentile(double share) const {
  if (count_ == 0) return 0;
  share = std::clamp(share, 0.0, 1.0);
  // Nearest rank: the frame at position ceil(share × count), counted from the shortest.
  const auto rank = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(share * static_cast<double>(count_) - 1e-9)));
  std::uint64_t seen = 0;
  for (int i = 0; i < kSteps; ++i) {
    seen += steps_[static_cast<std::size_t>(i)];
    // The last step holds everything longer; only the longest is known there.
    if (seen >= rank) return i == kSteps - 1 ? longest_ : std::min(longest_, (i + 0.5) * kStepSeconds);
  }
  return longest_;
}

}  // namespace engine
