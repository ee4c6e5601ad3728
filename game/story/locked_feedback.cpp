/*
 * Runs two independent coroutines for a refused tap, one shaking the lock and one hiding the hint
 * later. Each keeps its id so that a new tap can stop it and start over.
 */
#include "game/story/locked_feedback.hpp"

#include <cmath>

#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/sound_manager.hpp"

void LockedFeedback::Refuse(engine::Object& lock, const std::string& hintKey) {
  // Puts the previous lock back before rest_ is read. Without this, tapping the same lock in
  // mid-swing would record the displaced position as its resting place.
  StopShaking();
  shaking_ = &lock;
  rest_ = lock.GetTransform().LocalPosition();
  shake_ = StartCoroutine(ShakeCoroutine());
  if (SoundManager* sound = SoundManager::Instance(); sound != nullptr && lockedSound.clip) {
    sound->PlayFxSound(lockedSound);
  }
  if (hintText != nullptr) {
    hintText->SetKey(hintKey);
    hintText->GetObject().SetActive(true);
    // Restarts the wait, so a hint shown again gets its full hintSeconds.
    if (hide_) StopCoroutine(hide_);
    hide_ = StartCoroutine(HideHintCoroutine());
  }
  if (engine::Trace::Enabled()) engine::Trace::Event("locked_tapped", {{"lock", lock.Name()}, {"hint", hintKey}});
}

void LockedFeedback::StopShaking() {
  if (shake_) StopCoroutine(shake_);
  shake_ = {};
  if (shaking_ != nullptr) shaking_->GetTransform().SetLocalPosition(rest_);
  shaking_ = nullptr;
}

engine::Coroutine LockedFeedback::ShakeCoroutine() {
  // A few swings that die away, as a locked door rattles.
  constexpr float kSwingsPerSecond = 14;
  float t = 0;
  while (t < shakeSeconds && shaking_ != nullptr) {
    // Falls from 1 to 0 over the shake: with the default 0.35 seconds and 8 pixels, at 0.175
    // seconds the swing reaches at most 4.
    const float fade = 1 - t / shakeSeconds;
    const float dx = shakePixels * fade * std::sin(t * kSwingsPerSecond * 2 * 3.14159265f);
    shaking_->GetTransform().SetLocalPosition({rest_.x + dx, rest_.y, rest_.z});
    co_await engine::NextFrame{};
    t += engine::Time::DeltaTime();
  }
  // The last frame drawn may have left the lock off centre.
  if (shaking_ != nullptr) shaking_->GetTransform().SetLocalPosition(rest_);
  shaking_ = nullptr;
  shake_ = {};
}

engine::Coroutine LockedFeedback::HideHintCoroutine() {
  co_await engine::WaitForSeconds(hintSeconds);
  if (hintText != nullptr) hintText->GetObject().SetActive(false);
  hide_ = {};
}
