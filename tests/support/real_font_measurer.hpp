#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/engine.hpp"
#include "engine/sdl/sdl_backend.hpp"
#include "engine/ui/layout_check.hpp"

// Texts measured in the game's real font, as the layout check needs them: an SDL backend on the
// offscreen driver, with no sound, over an engine of its own. Tests open it in their set-up.
class RealFontMeasurer {
 public:
  ::testing::AssertionResult Open() {
    // The process's first video start reads the driver from the environment.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::SdlOptions video;
    video.offscreen = true;
    video.audio = false;
    std::string error;
    if (backend_.Open(video, &error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the offscreen backend does not open: " << error;
  }

  const engine::TextMeasurer& Texts() const { return backend_.Texts(); }

 private:
  engine::Engine measuring_;
  engine::SdlBackend backend_{measuring_};
};
