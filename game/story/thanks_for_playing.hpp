#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"
#include "game/audio/sound.hpp"
#include "game/scenes/web_addresses.hpp"

// The screen that ends the game: awards the last achievement on the first visit, and on later
// visits asks the player to rate the game.
class ThanksForPlaying : public engine::Component {
 public:
  static constexpr float reviewPromptDelay = 0.55f;

  Sound buttonSound;
  // Where the prompt's rate button leads (a build setting); without one nobody is asked.
  std::string rateURL = WebAddresses::Current().rate;

  void Start() override;

  // Bound to the rate button of the screen.
  void ShowReviewPrompt();
  engine::Coroutine ShowReviewPromptCoroutine(float timeToWait);
  void LoadMainMenu();
};
