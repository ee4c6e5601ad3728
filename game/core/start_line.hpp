#pragma once

#include "engine/component.hpp"

namespace engine {
class Object;
}  // namespace engine

// A line under the countdown of a first chapter's level: "Hold to rise as the count ends". The
// figure hangs still through the count and falls the moment it ends; a first-time player who
// waits to see what happens meets the first roofs within a second. Once a crash has been seen,
// the crash's own advice stands there instead, and later chapters go without it.
class StartLine : public engine::Component {
 public:
  static constexpr const char* kKey = "Countdown_HoldToRise";

  // The band with the line's text; may be null.
  engine::Object* line = nullptr;
  // The level's chapter, 0 (Paris) to 4.
  int chapter = 0;

  // Whether a level's countdown shows the line: only in the first chapter, and only when no
  // crash's advice stands under the count.
  static bool Wanted(int chapter, bool afterCrash) { return chapter == 0 && !afterCrash; }

  bool Shown() const { return wanted; }

  void Start() override;
  void Update() override;

 private:
  bool wanted = false;
  bool flown = false;
};
