#pragma once

#include <string>
#include <vector>

#include "engine/platform.hpp"

struct SentAnalyticsEvent {
  std::string name;
  engine::Platform::AnalyticsParameters parameters;
};

// From now on what the game sends to analytics lands in `sent`, until StopRecordingAnalytics.
inline void RecordAnalyticsInto(std::vector<SentAnalyticsEvent>& sent) {
  engine::Platform::SetAnalyticsSink(
      [&sent](const std::string& name, const engine::Platform::AnalyticsParameters& p) { sent.push_back({name, p}); });
}

inline void StopRecordingAnalytics() { engine::Platform::SetAnalyticsSink(nullptr); }
