#pragma once

#include <string>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"
#include "game/scenes/web_addresses.hpp"

// The per-scene service that changes scenes (at once, with a button sound, or after a delay) and
// opens web pages. Every scene that leads somewhere carries one.
class GameSceneManager : public engine::Component {
 public:
  static GameSceneManager* Instance();

  // The maker's website (shown to Spanish players) and the page of the maker's other game.
  // Build settings (WebAddresses); empty when the build has none.
  std::string makerWebsiteURL = WebAddresses::Current().makerWebsite;
  std::string otherGameURL = WebAddresses::Current().otherGame;

  // Sets the time scale of play (1.3), then replaces the scene at the end of the frame.
  void LoadScene(const std::string& sceneToLoad);
  // With the menu music player present, plays `sound` as a button sound first.
  void LoadSceneWithSound(const std::string& sceneToLoad, const Sound& sound);
  // Opens the loading scene, which picks the tutorial, the level or the boss and loads it.
  void LoadLevelSceneAsync(const Sound& sound);
  // Loads after `timeToWait` seconds of game time; the time scale is left as it is.
  void LoadSceneAfterTime(const std::string& sceneToLoad, float timeToWait);
  void OpenURL(const std::string& url);
  // The page of the player's language; the other one when the build has only that; nothing
  // when it has neither.
  void OpenLearningURL();
  bool HasLearningURL() const { return !makerWebsiteURL.empty() || !otherGameURL.empty(); }

  void Awake() override;
  void OnDestroy() override;

  static constexpr float playTimeScale = 1.3f;

 private:
  engine::Coroutine LoadSceneCoroutine(std::string sceneToLoad, float timeToWait);
};
