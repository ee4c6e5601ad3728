#pragma once

#include <string>
#include <vector>

#include "engine/scene_build.hpp"
#include "game/level/level.hpp"

namespace engine {
class Object;
class UiText;
}  // namespace engine
class GameManager;
class GameplayMusicPlayer;
class PauseManager;

// What every playable scene of a chapter holds, ordinary level or boss: the services (sound,
// scenes, music), the pool manager, the camera with its trailers and background, the canvas
// with the word display, countdown and "Pause", the "BlackFadeOut" and "WhiteFadeOut" fades, the
// player and the game manager. Built into the scene being built; the caller adds the rest
// (the pool set-up, generators or the boss). Awaited by the scene's builder (`co_await`).
struct LevelStage {
  engine::Object* services = nullptr;
  GameplayMusicPlayer* music = nullptr;
  engine::Object* pools = nullptr;
  engine::Object* camera = nullptr;
  engine::Object* canvas = nullptr;
  engine::UiText* wordDisplay = nullptr;
  // The phrase the word completes, under the word display (levels only).
  engine::UiText* phraseDisplay = nullptr;
  engine::Object* pause = nullptr;
  PauseManager* pauseManager = nullptr;
  engine::Object* player = nullptr;
  GameManager* gameManager = nullptr;
};
engine::SceneBuild BuildLevelStage(LevelStage& stage, Level chapter, bool bossLevel);
// The effects BuildLevelStage makes sounds of (its music is the loading screen's to fetch).
std::vector<std::string> LevelStageClips();

// The five level scenes ("LevelParis" .. "LevelCastle"): one builder, chapter settings apart.
void RegisterLevelScenes();

// The scene name of a chapter's ordinary levels (from the chapter table).
const std::string& LevelSceneName(Level chapter);
