#pragma once

#include <cstddef>
#include <vector>

// Measures of a rendered clip (interleaved stereo at 48 kHz), used to set levels when a clip is
// synthesised, by `make sounds`' table and by the sound tests.
namespace sound_analysis {

// Largest absolute sample.
float Peak(const std::vector<float>& stereo);

// Integrated loudness in LUFS: K-weighted, 400 ms blocks every 100 ms, gated at -70 LUFS and
// 10 LU under the ungated mean. A clip shorter than one block is measured as a single block of
// its own length, which is the loudness while it sounds. Silence gives -120.
double IntegratedLoudness(const std::vector<float>& stereo);

// Share (0..1) of the clip's energy above 300 Hz: what a phone's small speaker can still play.
double ShareAbove300Hz(const std::vector<float>& stereo);

// How a loop joins its end to its start. The level is the RMS of 10 ms windows every 5 ms, read
// around the loop (the end runs into the start); `dipDb` is the lowest level within 250 ms of
// the join under the median level of the whole loop, `dipMs` the longest stretch near the join
// that stays more than 6 dB under the median, and `stepRatio` the jump from the last sample to
// the first over the largest jump between neighbours elsewhere in the clip (above 1 is a click).
struct LoopJoin {
  double dipDb = 0;
  double dipMs = 0;
  double stepRatio = 0;
};
LoopJoin MeasureLoopJoin(const std::vector<float>& stereo);

// A slow, stereo-linked limiter for one clip: scales the clip so that no sample exceeds
// `ceiling`, easing into and out of each reduction over a few milliseconds so that nothing
// clicks. `circular` treats the clip as a loop, so a reduction near the end reaches the start.
void LimitClip(std::vector<float>& stereo, float ceiling, bool circular);

}  // namespace sound_analysis
