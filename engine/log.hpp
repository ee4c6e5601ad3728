#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plain log lines, to stderr and to an in-memory sink that tests read.
class Log {
 public:
  enum class Level { Info, Warning, Error };

  struct Line {
    Level level;
    std::string text;
  };

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  // The sink keeps the most recent lines (bounded, so a long run cannot grow without limit).
  static const std::vector<Line>& Lines();
  static void Clear();
  // True when some line contains `fragment`.
  static bool Contains(std::string_view fragment);
  static int Count(std::string_view fragment);

  // Tests turn stderr echo off to keep their output readable.
  static void SetEcho(bool echo);
};

}  // namespace engine
