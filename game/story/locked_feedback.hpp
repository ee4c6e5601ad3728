#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class UiText;
}

// Answers a tap on something still locked (a chapter, a level) so the tap is not lost: the lock
// shakes, a short refusal sounds and a line says what opens it, for a few seconds.
class LockedFeedback : public engine::Component {
 public:
  // The line that says what opens the lock; hidden until a lock is tapped. May be unset.
  engine::UiText* hintText = nullptr;
  Sound lockedSound;
  float hintSeconds = 3;
  float shakeSeconds = 0.35f;
  // How far the lock swings to each side, reference pixels.
  float shakePixels = 8;

  // `lock` shakes about where it rests; the hint shows `hintKey`'s text.
  void Refuse(engine::Object& lock, const std::string& hintKey);
  // The lock shaking now, or null.
  engine::Object* Shaking() const { return shaking_; }

 private:
  engine::Coroutine ShakeCoroutine();
  engine::Coroutine HideHintCoroutine();
  void StopShaking();

  engine::Object* shaking_ = nullptr;
  engine::Vec3 rest_{};
  engine::SequenceId shake_{};
  engine::SequenceId hide_{};
};
