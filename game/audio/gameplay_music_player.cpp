/*
 * Picks one of the scene's tracks at random and hands it to the sound manager with the stored
 * start time; the latest player to wake is the one Instance returns.
 */
#include "game/audio/gameplay_music_player.hpp"

#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "game/audio/sound_manager.hpp"

namespace {
GameplayMusicPlayer* instance = nullptr;
}

GameplayMusicPlayer* GameplayMusicPlayer::Instance() { return instance; }

void GameplayMusicPlayer::Awake() { instance = this; }

void GameplayMusicPlayer::OnDestroy() {
  // A player destroyed after a newer one has woken must not clear the newer one's registration.
  if (instance == this) instance = nullptr;
}

void GameplayMusicPlayer::PlayBackgroundMusic() {
  SoundManager* manager = SoundManager::Instance();
  if (bossesSounds.empty() || manager == nullptr) {
    engine::Log::Warning("GameplayMusicPlayer has no track or no sound manager to play it");
    return;
  }
  const int index = engine::Random::Range(0, static_cast<int>(bossesSounds.size()));
  manager->PlayMusic(bossesSounds[static_cast<std::size_t>(index)], engine::Prefs::GetFloat("MusicTime", 0));
}
