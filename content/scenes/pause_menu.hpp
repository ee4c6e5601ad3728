#pragma once

namespace engine {
class Object;
}
class PauseManager;

// The pause control of a playable scene and the panel it opens.
struct PauseMenu {
  engine::Object* pause = nullptr;  // the control, named "Pause" (game over hides it)
  engine::Object* panel = nullptr;  // "PausePanel": dimmed screen, parchment, the panel's controls
  PauseManager* manager = nullptr;
};

// The sort order of the panel's own canvas: over the level's HUD (10), its fades (20) and what a
// crash shows (25), so nothing of the level covers an open panel.
inline constexpr int kPauseCanvasOrder = 30;

// Builds, on `canvas`, the "Pause" control, and on a canvas of its own (kPauseCanvasOrder) the
// hidden "PausePanel" with its "ResumeButton"
// (both back controls: Escape presses them), "RestartButton", "LevelsButton" and the sound switch
// "SoundButton", and the PauseManager they are bound to. The pause
// control hides the word display while the panel shows; either display may be null.
PauseMenu BuildPauseMenu(engine::Object& canvas, engine::Object* wordDisplay, engine::Object* countdown);
