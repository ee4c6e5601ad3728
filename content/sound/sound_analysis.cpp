/*
 * Measures interleaved stereo clips and limits their peaks. The measuring functions only read
 * their input, while LimitClip rewrites it in place. Loudness and the share above 300 Hz run the
 * samples through Biquad sections with fresh filter state for each channel; the loop measure
 * compares short RMS windows around the join with the median of the whole clip. No state survives
 * a call, so the functions can be used in any order.
 */
#include "content/sound/sound_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "engine/audio/audio_clip.hpp"

namespace sound_analysis {

namespace {

constexpr double kRate = engine::AudioClip::kSampleRate;

// A second-order filter whose coefficients are already divided by a0. The last two inputs and
// outputs carry over from Step to Step, so one instance serves one channel, fed in time order.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values move first; setting x1 before x2 would lose the previous input.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

Biquad HighPass(double freq, double q) {
  const double w = 2 * std::numbers::pi * freq / kRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  const double a0 = 1 + alpha;
  // The three b terms sum to zero, so a constant offset in the signal is filtered out.
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// The two stages of the K-weighting at 48 kHz: a shelf for the head's effect, then a high-pass.
Biquad KShelf() { return {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585}; }
Biquad KHighPass() { return {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621}; }

// Zero power has no logarithm, so -120 stands for silence.
double LufsOf(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -120.0; }

std::size_t Frames(const std::vector<float>& stereo) { return stereo.size() / 2; }

}  // namespace

float Peak(const std::vector<float>& stereo) {
  float peak = 0;
  for (float s : stereo) peak = std::max(peak, std::abs(s));
  return peak;
}

double IntegratedLoudness(const std::vector<float>& stereo) {
  const std::size_t frames = Frames(stereo);
  if (frames == 0) return -120.0;
  // Per-frame K-weighted power, both channels summed (each with weight 1).
  std::vector<double> power(frames);
  Biquad shelf[2] = {KShelf(), KShelf()};
  Biquad high[2] = {KHighPass(), KHighPass()};
  for (std::size_t i = 0; i < frames; ++i) {
    double p = 0;
    for (int c = 0; c < 2; ++c) {
      const double y = high[c].Step(shelf[c].Step(stereo[2 * i + static_cast<std::size_t>(c)]));
      p += y * y;
    }
    power[i] = p;
  }
  // At 48 kHz a block is 19200 frames and a hop 4800.
  const auto block = static_cast<std::size_t>(0.4 * kRate);
  const auto hop = static_cast<std::size_t>(0.1 * kRate);
  std::vector<double> blocks;
  if (frames <= block) {
    double sum = 0;
    for (double p : power) sum += p;
    blocks.push_back(sum / static_cast<double>(frames));
  } else {
    // With running totals each overlapping block costs one subtraction. A clip of 48000 frames
    // gives 7 blocks, starting at 0 to 28800; a tail too short for a whole block is left out.
    std::vector<double> prefix(frames + 1, 0.0);
    for (std::size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + power[i];
    for (std::size_t start = 0; start + block <= frames; start += hop) {
      blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));
    }
  }
  // Averages the power of the blocks above the gate, not their decibels, and gives 0 when none
  // passes.
  auto gatedMean = [&](double gateLufs) {
    double sum = 0;
    std::size_t n = 0;
    for (double z : blocks) {
      if (LufsOf(z) > gateLufs) {
        sum += z;
        ++n;
      }
    }
    return n > 0 ? sum / static_cast<double>(n) : 0.0;
  };
  const double ungated = gatedMean(-70.0);
  if (ungated <= 0) return -120.0;
  // The second gate hangs on the first result: an ungated mean of -20 LUFS drops blocks at or
  // under -30, so pauses do not pull the loudness down.
  return LufsOf(gatedMean(LufsOf(ungated) - 10.0));
}

double ShareAbove300Hz(const std::vector<float>& stereo) {
  double total = 0;
  double high = 0;
  for (int c = 0; c < 2; ++c) {
    // A fourth-order Butterworth high-pass: two sections.
    Biquad a = HighPass(300, 0.54119610);
    Biquad b = HighPass(300, 1.30656296);
    for (std::size_t i = 0; i < Frames(stereo); ++i) {
      const double x = stereo[2 * i + static_cast<std::size_t>(c)];
      const double y = b.Step(a.Step(x));
      total += x * x;
      high += y * y;
    }
  }
  // Silence and an empty clip give 0, and the cap keeps rounding from pushing the share over 1.
  return total > 0 ? std::min(1.0, high / total) : 0.0;
}

LoopJoin MeasureLoopJoin(const std::vector<float>& stereo) {
  LoopJoin join;
  const std::size_t frames = Frames(stereo);
  const auto window = static_cast<std::size_t>(0.010 * kRate);
  const auto hop = static_cast<std::size_t>(0.005 * kRate);
  // Under 1920 frames (40 ms) there is too little to compare, and the zeros of a new LoopJoin are
  // returned.
  if (frames < 4 * window) return join;
  const std::size_t count = frames / hop;
  std::vector<double> level(count);
  for (std::size_t w = 0; w < count; ++w) {
    // Centred on w * hop, wrapping around the loop.
    double sum = 0;
    for (std::size_t k = 0; k < window; ++k) {
      // Adding `frames` before subtracting keeps the unsigned index from wrapping below zero. With
      // 48000 frames, window 0 starts at 47760 and reaches frame 0 at k = 240.
      const std::size_t i = (w * hop + frames - window / 2 + k) % frames;
      sum += 0.5 * (static_cast<double>(stereo[2 * i]) * stereo[2 * i] + static_cast<double>(stereo[2 * i + 1]) * stereo[2 * i + 1]);
    }
    const double rms = std::sqrt(sum / static_cast<double>(window));
    level[w] = rms > 1e-6 ? 20 * std::log10(rms) : -120.0;
  }
  std::vector<double> sorted = level;
  // Works on a copy, since `level` must stay in time order for the walk around the join.
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count / 2), sorted.end());
  const double median = sorted[count / 2];

  const auto nearWindows = static_cast<std::size_t>(0.25 * kRate) / hop;
  // 250 ms is 50 windows, counted from either end of the clip; in a loop shorter than about half a
  // second every window is near the join.
  auto near = [&](std::size_t w) { return w <= nearWindows || w + nearWindows >= count; };
  // Starting from the median keeps dipDb from going negative.
  double lowest = median;
  for (std::size_t w = 0; w < count; ++w) {
    if (near(w)) lowest = std::min(lowest, level[w]);
  }
  join.dipDb = median - lowest;

  // Runs more than 6 dB under the median that touch the join's neighbourhood, read around the loop.
  std::vector<bool> under(count);
  for (std::size_t w = 0; w < count; ++w) under[w] = level[w] < median - 6.0;
  std::size_t longest = 0;
  if (std::all_of(under.begin(), under.end(), [](bool u) { return u; })) {
    longest = count;
  } else {
    // Start at a window above the line so that no run is split by the walk's start.
    std::size_t start = 0;
    while (under[start]) ++start;
    std::size_t run = 0;
    bool touches = false;
    // Ends on `start` itself, which is not under the line, so the last run is closed too. Three
    // low windows at the end and two at the beginning count as one run of 5, or 25 ms.
    for (std::size_t k = 1; k <= count; ++k) {
      const std::size_t w = (start + k) % count;
      if (under[w]) {
        ++run;
        touches = touches || near(w);
      } else {
        // A run counts in full as soon as one of its windows is near the join, even where it
        // extends beyond that neighbourhood.
        if (touches) longest = std::max(longest, run);
        run = 0;
        touches = false;
      }
    }
  }
  join.dipMs = static_cast<double>(longest) * 1000.0 * static_cast<double>(hop) / kRate;

  float largestStep = 0;
  for (std::size_t i = 0; i + 1 < frames; ++i) {
    for (std::size_t c = 0; c < 2; ++c) largestStep = std::max(largestStep, std::abs(stereo[2 * (i + 1) + c] - stereo[2 * i + c]));
  }
  float joinStep = 0;
  for (std::size_t c = 0; c < 2; ++c) joinStep = std::max(joinStep, std::abs(stereo[c] - stereo[2 * (frames - 1) + c]));
  // A join step of 0.2 against a largest inner step of 0.1 gives 2.
  join.stepRatio = largestStep > 0 ? joinStep / largestStep : (joinStep > 0 ? 1e9 : 0.0);
  return join;
}

void LimitClip(std::vector<float>& stereo, float ceiling, bool circular) {
  const std::size_t frames = Frames(stereo);
  // Written as a negation so that a NaN ceiling returns here as well.
  if (frames == 0 || !(ceiling > 0)) return;
  std::vector<float> need(frames);
  bool any = false;
  for (std::size_t i = 0; i < frames; ++i) {
    const float a = std::max(std::abs(stereo[2 * i]), std::abs(stereo[2 * i + 1]));
    // The louder channel sets one gain for both, which keeps the stereo balance. A peak of 1.2
    // under a ceiling of 0.9 needs 0.75.
    need[i] = a > ceiling ? ceiling / a : 1.0f;
    any = any || need[i] < 1.0f;
  }
  if (!any) return;

  // The gain at a frame is the least that any frame within `reach` needs, averaged over the same
  // reach: never more than the frame itself needs, and free of steps.
  const auto reach = static_cast<std::size_t>(0.002 * kRate);
  const auto n = static_cast<std::ptrdiff_t>(frames);
  auto at = [&](std::ptrdiff_t i) {
    // % keeps the sign of a negative index, hence the second step: -1 becomes n - 1, the loop's
    // last frame.
    if (circular) return need[static_cast<std::size_t>(((i % n) + n) % n)];
    return need[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))];
  };
  const auto r = static_cast<std::ptrdiff_t>(reach);
  // Sliding minimum over [i - r, i + r], for every i the average below reads.
  const std::ptrdiff_t lowFirst = -r - 1;
  // One past the last index read: the averaging loop's final turn asks for lowAt(n + r).
  const std::ptrdiff_t lowLast = n + r + 1;
  std::vector<float> low;
  low.reserve(static_cast<std::size_t>(lowLast - lowFirst));
  // Holds frame indices whose needs rise from front to back, so the front is the window's minimum
  // and each index enters and leaves at most once.
  std::deque<std::ptrdiff_t> queue;
  for (std::ptrdiff_t j = lowFirst - r; j < lowLast + r; ++j) {
    while (!queue.empty() && at(queue.back()) >= at(j)) queue.pop_back();
    queue.push_back(j);
    // j runs r frames ahead of the window's centre, so the window is complete when its minimum is
    // stored.
    const std::ptrdiff_t centre = j - r;
    if (centre < lowFirst) continue;
    while (queue.front() < centre - r) queue.pop_front();
    low.push_back(at(queue.front()));
  }
  auto lowAt = [&](std::ptrdiff_t i) { return low[static_cast<std::size_t>(i - lowFirst)]; };
  std::vector<float> gain(frames);
  double sum = 0;
  for (std::ptrdiff_t k = -r; k <= r; ++k) sum += lowAt(k);
  const auto span = static_cast<double>(2 * r + 1);
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    // Each minimum averaged here has frame i within its reach, so the mean cannot exceed need[i]
    // except by rounding, which the min removes.
    gain[u] = std::min(need[u], static_cast<float>(sum / span));
    // Slides the sum on to frame i + 1: one minimum enters on the right and one leaves on the
    // left.
    sum += lowAt(i + r + 1) - lowAt(i - r);
  }
  // A slow recovery (about 60 ms) after each reduction, so the limiter does not pump.
  const float recover = 1.0f - std::exp(-1.0f / (0.06f * static_cast<float>(kRate)));
  float held = 1.0f;
  // A loop takes two laps: the first finds how much reduction is still held at the end, and the
  // second starts from it. Gains are stored on the last lap alone, as the first must leave them
  // unchanged for the second to read.
  for (int lap = 0; lap < (circular ? 2 : 1); ++lap) {
    for (std::size_t i = 0; i < frames; ++i) {
      // Drops at once to a lower gain but climbs back by a small fraction of the gap per frame:
      // from 0.5 it reaches about 0.82 after 60 ms. The result stays at or below gain[i], so the
      // ceiling still holds.
      held = std::min(gain[i], held + (1.0f - held) * recover);
      if (lap + 1 == (circular ? 2 : 1)) gain[i] = held;
    }
  }
  for (std::size_t i = 0; i < frames; ++i) {
    stereo[2 * i] *= gain[i];
    stereo[2 * i + 1] *= gain[i];
  }
}

}  // namespace sound_analysis
