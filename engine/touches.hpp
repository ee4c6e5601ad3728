#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math.hpp"

namespace engine {

// The fingers on a touch screen, seen as the game's one primary pointer: held while any finger
// is down, and at the first finger that came down, so a second finger (a palm, a thumb at the
// edge) neither moves the pointer nor presses a button. When the first finger lifts while others
// stay, the earliest of them takes over.
class Touches {
 public:
  void Down(std::int64_t finger, Vec2 at);
  void Move(std::int64_t finger, Vec2 at);
  void Up(std::int64_t finger);
  void Clear();

  bool Held() const { return !down_.empty(); }
  // The primary finger's position; once all are up, where the last primary one lifted.
  Vec2 Position() const { return down_.empty() ? last_ : down_.front().second; }
  bool IsPrimary(std::int64_t finger) const { return !down_.empty() && down_.front().first == finger; }

 private:
  std::vector<std::pair<std::int64_t, Vec2>> down_;  // in the order they came down
  Vec2 last_{};
};

}  // namespace engine
