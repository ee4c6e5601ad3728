/*
 * Passes scene changes to the engine's scene manager and page openings to the platform layer. The
 * immediate loads all run through LoadScene, which sets the play time scale first; the delayed
 * load goes to the engine directly and keeps the scale it finds. The instance pointer follows the
 * manager that awoke last.
 */
#include "game/scenes/game_scene_manager.hpp"

#include "engine/localization.hpp"
#include "engine/platform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "game/audio/menus_music_manager.hpp"

namespace {
GameSceneManager* instance = nullptr;
}

GameSceneManager* GameSceneManager::Instance() { return instance; }

void GameSceneManager::Awake() { instance = this; }

void GameSceneManager::OnDestroy() {
  // Cleared only while it still points here, so a manager that awoke later stays registered when
  // this one goes.
  if (instance == this) instance = nullptr;
}

void GameSceneManager::LoadScene(const std::string& sceneToLoad) {
  engine::Time::SetTimeScale(playTimeScale);
  engine::SceneManager::LoadScene(sceneToLoad);
}

void GameSceneManager::LoadSceneWithSound(const std::string& sceneToLoad, const Sound& sound) {
  if (MenusMusicManager* music = MenusMusicManager::Instance()) music->PlayButtonSound(sound);
  LoadScene(sceneToLoad);
}

void GameSceneManager::LoadLevelSceneAsync(const Sound& sound) { LoadSceneWithSound("Loading", sound); }

void GameSceneManager::LoadSceneAfterTime(const std::string& sceneToLoad, float timeToWait) {
  StartCoroutine(LoadSceneCoroutine(sceneToLoad, timeToWait));
}

// The name is taken by value: the coroutine outlives the call that started it, and a reference
// could dangle once the wait is over.
engine::Coroutine GameSceneManager::LoadSceneCoroutine(std::string sceneToLoad, float timeToWait) {
  co_await engine::WaitForSeconds(timeToWait);
  engine::SceneManager::LoadScene(sceneToLoad);
}

void GameSceneManager::OpenURL(const std::string& url) { engine::Platform::OpenURL(url); }

void GameSceneManager::OpenLearningURL() {
  const bool spanish = engine::Localization::CurrentLanguage() == "Spanish";
  const std::string& first = spanish ? makerWebsiteURL : otherGameURL;
  const std::string& second = spanish ? otherGameURL : makerWebsiteURL;
  if (!first.empty()) {
    OpenURL(first);
  } else if (!second.empty()) {
    OpenURL(second);
  }
}
