#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
class PlayerStatsManager;

// Every screen of the game as a player meets it: the scene, the chapter and level it is opened
// for, what the player has done before (the saves), and the buttons pressed on it. The layout
// check looks at each of them in each language, and `make screenshots` photographs them.
struct ScreenVisit {
  std::string name;   // also the picture's file name
  std::string scene;
  int chapter = 0;
  int level = 0;
  // Frames before looking: the screen's entry animations have ended.
  int frames = 45;
  // Buttons (object names) pressed in turn, each followed by `frames` frames.
  std::vector<std::string> presses;
  // A level or a fight in play: the autopilot flies it for `playFrames` frames before the
  // picture (the layout check looks at it after `frames`, without flying).
  bool inPlay = false;
  int playFrames = 0;
  // What the saves hold before the scene opens (unlocked chapters, awards, fish).
  std::function<void(PlayerStatsManager&)> saves;
};

const std::vector<ScreenVisit>& ScreenTour();

// Opens `visit` in `world` (a new engine), over saves made fresh in `dataFolder`, in `language`,
// and plays it up to the moment to look at; `flying` plays the in-play visits for their
// `playFrames` with the autopilot. Returns false, with `error`, when the scene cannot be
// reached as described (a missing button).
bool StageScreen(const ScreenVisit& visit, engine::Engine& world, const std::filesystem::path& dataFolder,
                 const std::string& language, bool flying, std::string* error = nullptr);
