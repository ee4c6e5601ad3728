#include "engine/touches.hpp"

#include <algorithm>

namespace engine {

namespace {
template <class Fingers>
auto FindFinger(Fingers& down, std::int64_t finger) {
  return std::find_if(down.begin(), down.end(), [finger](const auto& f) { return f.id == finger; });
}
}  // namespace

void Touches::Down(std::int64_t finger, Vec2 at) {
  auto it = FindFinger(down_, finger);
  // A repeated down (a lost up) keeps the finger's place in the order and where it began.
  if (it != down_.end()) {
    it->at = at;
  } else {
    down_.push_back({finger, at, at, down_.empty()});
  }
  last_ = down_.front().at;
}

void Touches::Move(std::int64_t finger, Vec2 at) {
  auto it = FindFinger(down_, finger);
  if (it == down_.end()) return;  // a finger that came down before we listened
  it->at = at;
  last_ = down_.front().at;
}

Touches::Lift Touches::Up(std::int64_t finger) {
  auto it = FindFinger(down_, finger);
  return it == down_.end() ? Lift{} : Up(finger, it->at);
}

Touches::Lift Touches::Up(std::int64_t finger, Vec2 at) {
  auto it = FindFinger(down_, finger);
  if (it == down_.end()) return {};
  it->at = at;
  const bool othersStay = down_.size() > 1;
  Lift lift;
  lift.tap = !it->pressedPointer || othersStay;
  lift.endsPointerPress = it->pressedPointer && othersStay;
  lift.downAt = it->downAt;
  lift.upAt = at;
  if (down_.size() == 1) last_ = at;
  down_.erase(it);
  if (!down_.empty()) last_ = down_.front().at;
  return lift;
}

void Touches::Clear() { down_.clear(); }

}  // namespace engine
