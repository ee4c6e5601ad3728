#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/ui/layout_check.hpp"

namespace engine {

struct SdlOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  // Frames per second when the display gives no vsync.
  int frameCap = 60;
  bool audio = true;
  // No window on screen and no input: SDL's offscreen video driver (screenshots, tests).
  bool offscreen = false;
  // SDL's software renderer even when a GPU one exists (the benchmark, the offscreen driver).
  bool softwareRenderer = false;
  // Under the software renderer, translucent fills and faded or tinted pictures are blended by the
  // game's own loops, which give SDL's pixels in a fraction of its time; false leaves all of it to
  // SDL (for comparing the two).
  bool ownBlends = true;
  // Refuse SDL's quiet fall-back to its offscreen driver when no display answers: Open fails
  // and NoDisplay() says why. A driver named by SDL_VIDEODRIVER is taken as asked for.
  bool requireDisplay = false;
  // Each frame advances the engine by this many seconds instead of the real time (0: real
  // time). Makes `--frames N --screenshot` runs show the same moment on any machine.
  double fixedFrameSeconds = 0;
  std::string title = "Ombrel";
  // Where the art lives (<folder>/<art>.svg); empty: Files::ContentFolder() / "art".
  std::filesystem::path artFolder;
  // Art the first screen shows on its canvases, by name and size on the 1280x720 reference
  // screen: rasterised on a thread while SDL connects to the display and opens the window, so
  // the first frame only copies it. Art drawn at another size is rasterised when drawn, as ever.
  std::vector<std::pair<std::string, Vec2>> firstScreenArt;
  std::filesystem::path regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
  std::filesystem::path boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
};

// SDL's game controller button (an SDL_GameControllerButton) by its place on the pad.
ControllerButton ControllerButtonOf(int sdlButton);

// The game in a window: SDL2 video, input and audio around an Engine. Mouse, touch, the space
// bar and hot-plugged game controllers feed the engine's input. A frame polls the events,
// runs engine.Frame(real seconds), draws the world through the main camera and the canvases on
// top, and presents.
class SdlBackend {
 public:
  explicit SdlBackend(Engine& engine);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Whether Open draws with SDL's software renderer: when asked to (the options, or
  // SDL_RENDER_DRIVER=software), or when SDL_RENDER_DRIVER names no renderer and the machine has
  // no GPU (GL would be emulated on the processor, at several times the cost of a frame).
  static bool DrawsInSoftware(const SdlOptions& options);
  // Whether the system shows a GPU that GL could use (on Linux: a DRM render node).
  static bool GpuFound();

  // Opens the window and renderer and installs the platform services (URL opening, device
  // language); the audio device (optional) and the window's icon follow once the first frame is
  // presented, so they never hold it up. False with `error` set when it cannot.
  bool Open(const SdlOptions& options, std::string* error = nullptr);
  bool IsOpen() const;
  // After a failed Open: true when it failed because no display answered (SDL's reason in
  // Open's `error`), as opposed to a display that would not give a window or renderer.
  bool NoDisplay() const { return noDisplay_; }

  // Called after the events are read and before each engine frame (the autopilot steers here).
  void SetBeforeFrame(std::function<void()> fn) { beforeFrame_ = std::move(fn); }
  // Called once, right after the first frame is presented (and the icon, controllers and sound
  // device are set up): for work the first picture does without.
  void SetAfterFirstFrame(std::function<void()> fn) { afterFirstFrame_ = std::move(fn); }

  // One frame; false once the window was closed.
  bool Frame();
  // Frames until the window is closed, or `frames` of them when it is not negative. In the
  // browser build the page's animation frames drive them and this never returns.
  void Run(long long frames = -1);

  // Draws the engine's current state without advancing it (no present).
  void Draw();
  // Writes the last frame as a PNG; false (and a log line) when it cannot.
  bool SaveScreenshot(const std::filesystem::path& path);

  void ToggleFullscreen();
  bool QuitRequested() const { return quit_; }
  // Pixel size of what is drawn into.
  void OutputSize(int& width, int& height) const;
  // Sizes of texts in the fonts this backend draws with, in reference pixels (the canvas at
  // 1280x720), as it lays them out: what the layout check measures with. Needs Open().
  const TextMeasurer& Texts() const;
  // Size of the window in the units of its pointer events (smaller than OutputSize on a
  // high-density screen).
  void WindowSize(int& width, int& height) const;
  // Texture caches, for tests and the benchmark.
  std::size_t CachedArtTextures() const;
  std::size_t CachedTextTextures() const;
  // Art rasterised when first drawn instead of with its scene's art: each one a slow frame.
  std::size_t ArtRasterisedOnDraw() const;
  // Texts rendered when first drawn instead of with their scene or ahead of being shown.
  std::size_t TextsRenderedOnDraw() const;

 private:
  struct Impl;
  void FinishOpening();
  void PollEvents();
  void WaitForFrameCap(std::uint64_t frameStart);
  // Readies the art of a scene loaded since the last call: at once, or over the next frames
  // while the leaving scene's loading cover is drawn (the scene held until then). `readyMore`:
  // also go on with a scene held for its art (once a frame).
  void PrepareNewScene(bool readyMore);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  std::function<void()> beforeFrame_;
  std::function<void()> afterFirstFrame_;
  bool quit_ = false;
  bool noDisplay_ = false;
#ifdef __EMSCRIPTEN__
  long long framesLeft_ = -1;  // the browser's loop: frames still to run, negative for no limit
#endif
};

}  // namespace engine
