#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.hpp"

namespace engine {

// The fingers on a touch screen, seen as the game's one primary pointer: held while any finger
// is down, and at the first finger that came down, so a second finger (a palm, a thumb at the
// edge) neither moves the pointer nor takes over its press. When the first finger lifts while
// others stay, the earliest of them takes over. Each finger is also a tap of its own: one that
// came down beside another, or lifts while another stays, can press a button by itself (a thumb
// tapping pause while the other holds Ombrel up), which Up reports.
class Touches {
 public:
  // What lifting a finger meant.
  struct Lift {
    // The finger's own tap, from where it came down to where it lifted: it came down while
    // another was held, or lifts while another stays, so the pointer's release is not its own.
    bool tap = false;
    // It was the finger whose touch pressed the pointer, and it lifts while others stay: that
    // press is over without a release of the pointer.
    bool endsPointerPress = false;
    Vec2 downAt{};
    Vec2 upAt{};
  };

  void Down(std::int64_t finger, Vec2 at);
  void Move(std::int64_t finger, Vec2 at);
  // The lift at the finger's last known position, or at `at`.
  Lift Up(std::int64_t finger);
  Lift Up(std::int64_t finger, Vec2 at);
  void Clear();

  bool Held() const { return !down_.empty(); }
  // The primary finger's position; once all are up, where the last primary one lifted.
  Vec2 Position() const { return down_.empty() ? last_ : down_.front().at; }
  bool IsPrimary(std::int64_t finger) const { return !down_.empty() && down_.front().id == finger; }

 private:
  struct Finger {
    std::int64_t id;
    Vec2 at;
    Vec2 downAt;
    bool pressedPointer;  // it came down alone, so its touch was the pointer's press
  };
  std::vector<Finger> down_;  // in the order they came down
  Vec2 last_{};
};

}  // namespace engine
