#pragma once

// The tags by which components recognise each other on contact.
struct GameTags {
  static constexpr const char* GameplayEffectOn = "GameplayEffectOn";
  static constexpr const char* GameplayEffectOff = "GameplayEffectOff";
  static constexpr const char* Building = "Building";
  static constexpr const char* RedDead = "RedDead";
  static constexpr const char* Cleaner = "Cleaner";
  static constexpr const char* Player = "Player";
  static constexpr const char* Letter = "Letter";
};
