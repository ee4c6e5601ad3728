/*
 * Gathers timings and counts for the running frame in one shared state and turns them into a
 * single trace event when the frame ends. Add, Count, Call and Drawn feed the state between two
 * FrameBoundary calls; the boundary reports it, clears it and keeps the readings from which the
 * next frame is measured. No lock guards the state, so the calls belong on one thread.
 */
#include "engine/frame_profile.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/trace.hpp"

namespace engine {

namespace {

// Indexed by the enum's value, so the names must keep the order of FrameProfile::Part. A part
// added without a name leaves a null pointer at the end of the array.
constexpr std::array<const char*, static_cast<int>(FrameProfile::Part::kCount)> kPartNames{
    "events", "before_frame", "readying", "starts", "steps", "updates", "sequences",
    "late_systems", "scene_load", "draw_world", "draw_canvas", "present", "build"};
constexpr std::array<const char*, static_cast<int>(FrameProfile::Made::kCount)> kMadeNames{
    "textures", "texts", "rasters", "own_blends"};

struct SlowCall {
  const char* type = nullptr;
  const char* moment = nullptr;
  double seconds = 0;
};
constexpr int kSlowCalls = 4;

// The pictures a frame drew, by art: how many times and how long in all.
struct ArtDraws {
  std::string art;
  int w = 0;
  int h = 0;
  const char* how = "";
  int count = 0;
  double seconds = 0;
};
constexpr int kSlowDraws = 5;

struct State {
  std::array<double, static_cast<int>(FrameProfile::Part::kCount)> parts{};
  std::array<int, static_cast<int>(FrameProfile::Made::kCount)> made{};
  // Longest first; entries not yet filled have a null type and 0 seconds, and so stand last.
  std::array<SlowCall, kSlowCalls> slowest{};
  std::vector<ArtDraws> draws;  // a few dozen arts a frame: a search is quicker than a map
  int drawCount = 0;
  // Negative until the first boundary after a reset, which has no start to measure from and
  // reports nothing.
  double wallStart = -1;
  long faultsStart = 0;
  long switchesStart = 0;
};
State state;

// To milliseconds with two decimals: 0.0123456 s gives 1234.56, rounded to 1235, so 12.35 ms.
double Ms(double seconds) { return std::round(seconds * 1e5) / 100; }

// Both numbers are running totals of the calling thread, so a frame's share is the difference
// between two readings taken on the same thread.
void ReadUsage(long& faults, long& switches) {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  faults = usage.ru_minflt + usage.ru_majflt;
  switches = usage.ru_nivcsw;
}

}  // namespace

void FrameProfile::Enable(bool on) {
  enabled_ = on;
  Reset();
}

void FrameProfile::Reset() { state = State{}; }

void FrameProfile::Add(Part part, double seconds) {
  if (!enabled_) return;
  state.parts[static_cast<int>(part)] += seconds;
}

void FrameProfile::Count(Made what, int n) {
  if (!enabled_) return;
  state.made[static_cast<int>(what)] += n;
}

void FrameProfile::Call(const char* type, const char* moment, double seconds) {
  if (!enabled_) return;
  auto& slow = state.slowest;
  // The last entry is the shortest one kept. With 4, 3, 2 and 1 ms held, a call of 2.5 ms replaces
  // the 1 and the sort leaves 4, 3, 2.5, 2.
  if (seconds <= slow.back().seconds) return;
  // Only the pointers are stored, so both strings must live until the frame's boundary has
  // reported them.
  slow.back() = {type, moment, seconds};
  std::sort(slow.begin(), slow.end(), [](const SlowCall& a, const SlowCall& b) { return a.seconds > b.seconds; });
}

void FrameProfile::Drawn(const std::string& art, int w, int h, const char* how, double seconds) {
  if (!enabled_) return;
  ++state.drawCount;
  for (ArtDraws& d : state.draws) {
    // The way of drawing is not compared: the same art at the same size stays one entry, under the
    // way it was first drawn.
    if (d.art == art && d.w == w && d.h == h) {
      ++d.count;
      d.seconds += seconds;
      return;
    }
  }
  state.draws.push_back({art, w, h, how, 1, seconds});
}

void FrameProfile::FrameBoundary(std::uint64_t frame, double cpuSeconds, const char* scene) {
  if (!enabled_) return;
  const double now = Now();
  long faults = 0;
  long switches = 0;
  ReadUsage(faults, switches);
  if (state.wallStart >= 0 && cpuSeconds >= 0 && Trace::Enabled()) {
    nlohmann::ordered_json parts = nlohmann::ordered_json::object();
    for (size_t i = 0; i < kPartNames.size(); ++i) {
      // 5 µs is about the least that rounds up to 0.01 ms, so shorter parts would only be listed
      // as 0.
      if (state.parts[i] >= 5e-6) parts[kPartNames[i]] = Ms(state.parts[i]);
    }
    nlohmann::ordered_json made = nlohmann::ordered_json::object();
    for (size_t i = 0; i < kMadeNames.size(); ++i) {
      if (state.made[i] > 0) made[kMadeNames[i]] = state.made[i];
    }
    nlohmann::ordered_json calls = nlohmann::ordered_json::array();
    for (const SlowCall& c : state.slowest) {
      if (c.type == nullptr || c.seconds < 20e-6) continue;
      calls.push_back({{"call", Component::Demangle(c.type) + "." + c.moment}, {"ms", Ms(c.seconds)}});
    }
    // Ranked by total time: ten draws of 0.1 ms come before a single one of 0.5 ms.
    std::sort(state.draws.begin(), state.draws.end(),
              [](const ArtDraws& a, const ArtDraws& b) { return a.seconds > b.seconds; });
    nlohmann::ordered_json draws = nlohmann::ordered_json::array();
    for (size_t i = 0; i < state.draws.size() && i < kSlowDraws; ++i) {
      const ArtDraws& d = state.draws[i];
      if (d.seconds < 20e-6) continue;
      draws.push_back({{"art", d.art}, {"w", d.w}, {"h", d.h}, {"how", d.how}, {"count", d.count}, {"ms", Ms(d.seconds)}});
    }
    Trace::Event("frame_cpu", {{"number", frame},
                               {"scene", scene},
                               {"cpu_ms", Ms(cpuSeconds)},
                               {"wall_ms", Ms(now - state.wallStart)},
                               {"parts", parts},
                               {"slowest", calls},
                               {"draws", state.drawCount},
                               {"slowest_draws", draws},
                               {"made", made},
                               {"faults", faults - state.faultsStart},
                               {"switches", switches - state.switchesStart}});
  }
  // Clearing comes first, since it would wipe the start values set below. Those were read on
  // entry, so the time spent building the event counts towards the next frame.
  state = State{};
  state.wallStart = now;
  state.faultsStart = faults;
  state.switchesStart = switches;
}

}  // namespace engine
