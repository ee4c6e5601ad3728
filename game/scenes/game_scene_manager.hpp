#pragma once

#include <string>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

// The per-scene service that changes scenes (at once, with a button sound, or after a delay) and
// opens web pages. Every scene that leads somewhere carries one.
class GameSceneManager : public engine::Component {
 public:
  static GameSceneManager* Instance();

  // The maker's website (shown to Spanish players) and the page of the maker's other game.
  std::string makerWebsiteURL = "https://example.org/ombrel/maker";
  std::string otherGameURL = "https://example.org/ombrel/other-game";

  // Sets the time scale of play (1.3), then replaces the scene at the end of the frame.
  void LoadScene(const std::string& sceneToLoad);
  // With the menu music player present, plays `sound` as a button sound first.
  void LoadSceneWithSound(const std::string& sceneToLoad, const Sound& sound);
  // Opens the loading scene, which picks the tutorial, the level or the boss and loads it.
  void LoadLevelSceneAsync(const Sound& sound);
  // Loads after `timeToWait` seconds of game time; the time scale is left as it is.
  void LoadSceneAfterTime(const std::string& sceneToLoad, float timeToWait);
  void OpenURL(const std::string& url);
  void OpenLearningURL();

  void Awake() override;
  void OnDestroy() override;

  static constexpr float playTimeScale = 1.3f;

 private:
  engine::Coroutine LoadSceneCoroutine(std::string sceneToLoad, float timeToWait);
};
