#pragma once

#include <array>
#include <string_view>

// Every tag a scene object of the game carries, and by which components recognise each other on
// contact. A tag is compared exactly, so code names them only through these constants: a
// mistyped constant fails to compile where a mistyped string would silently miss its contact.
struct GameTags {
  static constexpr const char* GameplayEffectOn = "GameplayEffectOn";
  static constexpr const char* GameplayEffectOff = "GameplayEffectOff";
  static constexpr const char* Building = "Building";
  static constexpr const char* RedDead = "RedDead";
  static constexpr const char* Cleaner = "Cleaner";
  static constexpr const char* Player = "Player";
  static constexpr const char* Letter = "Letter";

  // Pickups, hazards and boss traps: the player reacts to each.
  static constexpr const char* Laudano = "Laudano";
  static constexpr const char* InkBottle = "InkBottle";
  static constexpr const char* ToxicBubble = "ToxicBubble";
  static constexpr const char* SpeedReducer = "SpeedReducer";
  static constexpr const char* Fish = "Fish";
  static constexpr const char* Mine = "Mine";
  static constexpr const char* BossTrap = "BossTrap";
  // The boss's animated object, which the boss level end finds.
  static constexpr const char* BossAnimator = "BossAnimator";
  // Marks on comic panels: play a sound, start the panel's animation.
  static constexpr const char* Sound = "Sound";
  static constexpr const char* AnimOn = "AnimOn";
  // The camera the world is drawn through (the engine's own name for it).
  static constexpr const char* MainCamera = "MainCamera";
  // What an object carries until it is given a tag.
  static constexpr const char* Untagged = "Untagged";

  // The whole vocabulary, for checks that every tag in use is one of these.
  static constexpr std::array<std::string_view, 19> All = {
      GameplayEffectOn, GameplayEffectOff, Building, RedDead, Cleaner, Player, Letter,
      Laudano, InkBottle, ToxicBubble, SpeedReducer, Fish, Mine, BossTrap, BossAnimator,
      Sound, AnimOn, MainCamera, Untagged};

  static constexpr bool IsDeclared(std::string_view tag) {
    for (std::string_view t : All) {
      if (t == tag) return true;
    }
    return false;
  }
};
