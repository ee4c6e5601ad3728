#include "game/persistence/player_settings_manager.hpp"

#include "engine/audio/audio_mixer.hpp"
#include "engine/find.hpp"
#include "engine/localization.hpp"
#include "engine/platform.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/menus_music_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/save_files.hpp"

void PlayerSettingsManager::OnEnable() {
  LoadPlayerSettings();
  SetUIData();
}

// The device can go away (or none be found) while the screen is open.
void PlayerSettingsManager::Update() { ShowSoundDevice(); }

void PlayerSettingsManager::ShowSoundDevice() {
  if (noSoundDeviceNote == nullptr) return;
  const bool none = !engine::AudioMixer::Global().DeviceHeard();
  if (noSoundDeviceNote->ActiveSelf() != none) noSoundDeviceNote->SetActive(none);
}

void PlayerSettingsManager::LoadPlayerSettings() {
  _playerSettings = _PlayerSettings{};
  // A missing or damaged file is recovered to the defaults: reading it as a blank record would
  // show sound off and save that back on the player's next change.
  if (DataManager* store = DataManager::Instance()) {
    _playerSettings = store->LoadRecord(SaveFiles::PlayerSettings, DefaultDataGenerator::DefaultPlayerSettings());
  }
}

void PlayerSettingsManager::ChangeLanguage(const std::string& language) {
  _playerSettings.systemLanguage = language;
  SetUIData();
  SavePlayerSettings();
  // The player's own choice ends a language asked for on the command line.
  engine::Localization::SetRunLanguage("");
  engine::Localization::SetCurrentLanguage(language);
}

void PlayerSettingsManager::ChangeSound(bool soundEnable) {
  MenusMusicManager* music = MenusMusicManager::Instance();
  SoundManager* sound = SoundManager::Instance();
  if (soundEnable) {
    if (music != nullptr) music->PlayMusic();
    if (sound != nullptr) sound->EnableGlobalSound();
  } else {
    if (music != nullptr) music->PauseMusic();
    if (sound != nullptr) sound->DisableGlobalSound();
  }
  _playerSettings.systemSound = soundEnable;
  SetUIData();
  SavePlayerSettings();
}

void PlayerSettingsManager::DeleteAllPlayerData() {
  if (auto* defaults = engine::Find::ObjectOfType<DefaultDataGenerator>()) defaults->DeleteAllDataAndCreateDefault();
  // The labels show what is stored now, the defaults, not the choices just deleted.
  LoadPlayerSettings();
  SetUIData();
}

void PlayerSettingsManager::SavePlayerSettings() {
  if (DataManager* store = DataManager::Instance()) store->SaveRecord(SaveFiles::PlayerSettings, _playerSettings);
}

void PlayerSettingsManager::SetUIData() {
  if (gameVersionText != nullptr) {
    // Appended rather than "v" + Version(): g++ 12 warns falsely (-Wrestrict) on that form at -O2.
    std::string version = "v";
    version += engine::Platform::Version();
    gameVersionText->SetText(version);
  }
  ShowSoundDevice();
  const auto paint = [this](engine::UiText* chosen, engine::UiText* other) {
    if (chosen != nullptr) chosen->SetColor(selectedColor);
    if (other != nullptr) other->SetColor(unselectedColor);
  };
  if (_playerSettings.systemSound) {
    paint(textSoundOn, textSoundOff);
  } else {
    paint(textSoundOff, textSoundOn);
  }
  // The language on screen is marked: a run's own language (not saved) shows as chosen.
  const std::string& run = engine::Localization::RunLanguage();
  if ((run.empty() ? _playerSettings.systemLanguage : run) == "Spanish") {
    paint(textSpanish, textEnglish);
  } else {
    paint(textEnglish, textSpanish);
  }
}
