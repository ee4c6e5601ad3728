#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "game/persistence/records.hpp"

namespace engine {
class UiText;
}

// The settings screen: shows the chosen language and sound, changes and saves them, and offers
// the deletion of every saved file.
class PlayerSettingsManager : public engine::Component {
 public:
  engine::UiText* textEnglish = nullptr;
  engine::UiText* textSpanish = nullptr;
  engine::UiText* textSoundOn = nullptr;
  engine::UiText* textSoundOff = nullptr;
  engine::Color selectedColor = engine::Color::Hex("#f2c14e");
  engine::Color unselectedColor = engine::Color::Hex("#8c8273");
  // Optional: shows "v" and the application's version.
  engine::UiText* gameVersionText = nullptr;
  // Optional: shown while no sound device plays the game (none was found, or it went away).
  // The sound labels go on showing the saved choice, which still applies once there is one.
  engine::Object* noSoundDeviceNote = nullptr;

  // The record as loaded when the screen was enabled, with the player's changes since.
  _PlayerSettings _playerSettings;

  // Bound to the language buttons ("English", "Spanish").
  void ChangeLanguage(const std::string& language);
  // Bound to the sound buttons.
  void ChangeSound(bool soundEnable);
  // Bound to the delete-all control: writes every default and goes back to the main menu.
  void DeleteAllPlayerData();

  void OnEnable() override;
  void Update() override;

 private:
  void LoadPlayerSettings();
  void SavePlayerSettings();
  void SetUIData();
  void ShowSoundDevice();
};
