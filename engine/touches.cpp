#include "engine/touches.hpp"

#include <algorithm>

namespace engine {

namespace {
auto FindFinger(std::vector<std::pair<std::int64_t, Vec2>>& down, std::int64_t finger) {
  return std::find_if(down.begin(), down.end(), [finger](const auto& f) { return f.first == finger; });
}
}  // namespace

void Touches::Down(std::int64_t finger, Vec2 at) {
  auto it = FindFinger(down_, finger);
  // A repeated down (a lost up) keeps the finger's place in the order.
  if (it != down_.end()) {
    it->second = at;
  } else {
    down_.emplace_back(finger, at);
  }
  last_ = down_.front().second;
}

void Touches::Move(std::int64_t finger, Vec2 at) {
  auto it = FindFinger(down_, finger);
  if (it == down_.end()) return;  // a finger that came down before we listened
  it->second = at;
  last_ = down_.front().second;
}

void Touches::Up(std::int64_t finger) {
  auto it = FindFinger(down_, finger);
  if (it == down_.end()) return;
  down_.erase(it);
  if (!down_.empty()) last_ = down_.front().second;
}

void Touches::Clear() { down_.clear(); }

}  // namespace engine
