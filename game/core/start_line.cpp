#include "game/core/start_line.hpp"

#include "engine/object.hpp"
#include "engine/time.hpp"
#include "game/core/crash_feedback.hpp"
#include "game/core/game_manager.hpp"

void StartLine::Start() {
  wanted = Wanted(chapter, LastCrash::ForActiveScene() != nullptr);
  Update();
}

void StartLine::Update() {
  if (line == nullptr) return;
  // Under the count only: it goes as the flight starts, for good (the level stops being active
  // again at a crash, with the count long over), and while the pause panel is up.
  const GameManager* game = GameManager::Instance();
  if (game != nullptr && game->IsGameActive()) flown = true;
  const bool counting = game != nullptr && !game->IsGameActive() && !flown;
  const bool shown = wanted && counting && engine::Time::TimeScale() != 0;
  if (line->ActiveSelf() != shown) line->SetActive(shown);
}
