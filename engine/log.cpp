/*
 * Writes each line to stderr with a prefix for its level and stores the bare text in one
 * process-wide list, which the query functions scan from start to end.
 */
#include "engine/log.hpp"

#include <cstdio>

namespace engine {

namespace {
constexpr size_t kMaxLines = 4096;

struct LogState {
  std::vector<Log::Line> lines;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(Log::Level level, std::string_view text) {
  LogState& s = State();
  if (s.echo) {
    const char* prefix = level == Log::Level::Error ? "error: " : level == Log::Level::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  // At 4096 lines the oldest 2048 go in one erase, so the shifting is paid once per 2048 new lines
  // and not on each.
  if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
  s.lines.push_back({level, std::string(text)});
}
}  // namespace

void Log::Info(std::string_view text) { Write(Level::Info, text); }
void Log::Warning(std::string_view text) { Write(Level::Warning, text); }
void Log::Error(std::string_view text) { Write(Level::Error, text); }

const std::vector<Log::Line>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }

bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

int Log::Count(std::string_view fragment) {
  int n = 0;
  for (const Line& l : State().lines) {
    if (l.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace engine
