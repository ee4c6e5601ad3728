#pragma once

#include <memory>

#include "engine/audio/audio_clip.hpp"

// A run-time flag that every copy of one Sound shares, so a fade started from one copy is seen
// (and can be ended) through any other. Reads and writes like a bool.
class SharedFlag {
 public:
  SharedFlag() : value_(std::make_shared<bool>(false)) {}
  operator bool() const { return *value_; }  // NOLINT: reads as the flag
  SharedFlag& operator=(bool value) {
    *value_ = value;
    return *this;
  }

 private:
  std::shared_ptr<bool> value_;
};

// What to play and how: a clip with its volume, fades and looping. Components hold one per
// sound they make and hand it to the sound manager or the menu music player.
struct Sound {
  engine::AudioClipPtr clip;  // may be empty
  float volume = 1;           // target volume, 0..1
  float fadeIn = 0;           // seconds; 0 or less: no fade
  float fadeOut = 0;          // seconds; 0 or less: stop at once
  bool loop = false;
  // Set while a fade-in of this sound runs; cleared when a fade-out of it starts.
  SharedFlag isFadingIn;
};
