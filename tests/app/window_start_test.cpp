#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/game_app.hpp"
#include "content/scenes/scenes.hpp"
#include "engine/engine.hpp"
#include "engine/prefs.hpp"
#include "engine/sdl/sdl_backend.hpp"
#include "tests/support/png_image.hpp"
#include "tests/game/support/fresh_data_folder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Sets environment variables for one test and puts back what was there.
class EnvironmentFor {
 public:
  ~EnvironmentFor() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    if (value != nullptr) {
      ::setenv(name.c_str(), value, 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(WindowStartTest, TheRendererIsTheOneAskedForElseSoftwareWithoutAGpu) {
  struct Case {
    const char* renderDriver;  // SDL_RENDER_DRIVER, or null for unset
    bool softwareOption;
    bool expected;
  };
  const bool noGpu = !engine::SdlBackend::GpuFound();
  const Case cases[] = {
      {nullptr, true, true},       // the option wins
      {"software", false, true},   // asked for through the environment
      {"SOFTWARE", false, true},   // in any case
      {"opengl", false, false},    // GL asked for by name is taken, GPU or not
      {nullptr, false, noGpu},     // nothing asked: by the machine
      {"", false, noGpu},          // set but empty: as unset
  };
  for (const Case& c : cases) {
    EnvironmentFor env;
    env.Set("SDL_RENDER_DRIVER", c.renderDriver);
    engine::SdlOptions options;
    options.softwareRenderer = c.softwareOption;
    EXPECT_EQ(engine::SdlBackend::DrawsInSoftware(options), c.expected)
        << (c.renderDriver != nullptr ? c.renderDriver : "(unset)") << " option " << c.softwareOption;
  }
  engine::SdlOptions offscreen;
  offscreen.offscreen = true;
  EXPECT_TRUE(engine::SdlBackend::DrawsInSoftware(offscreen));
}

// Without a display SDL would quietly open its offscreen driver: the game says there is none and
// leaves the data folder as it was (no saves, no clips made for nothing).
TEST(WindowStartTest, WithoutADisplayTheGameStopsAtOnceAndWritesNothing) {
  EnvironmentFor env;
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  env.Set("SDL_VIDEODRIVER", nullptr);
  TempDir dir;
  ResetSaveSingletons();
  std::vector<std::string> args = {"ombrel", "--data-dir", dir.Path().string(), "--frames", "1"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  engine::Prefs::Reload();
  testing::internal::CaptureStderr();
  const int code = RunOmbrel(static_cast<int>(argv.size()), argv.data());
  const std::string said = testing::internal::GetCapturedStderr();
  ResetSaveSingletons();
  LeaveDataFolder();
  EXPECT_EQ(code, 1);
  EXPECT_NE(said.find("no display found"), std::string::npos) << said;
  EXPECT_NE(said.find("--headless"), std::string::npos) << said;
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// The splash's art is made while the window opens: its first frame rasterises nothing and looks
// exactly as when the art is rasterised as it is drawn, at every window size (one the list was
// not made for too).
TEST(WindowStartTest, TheSplashsArtMadeWhileTheWindowOpensDrawsTheSameFirstFrame) {
  EnvironmentFor env;
  env.Set("SDL_VIDEODRIVER", "offscreen");
  TempDir dir;
  EnterDataFolder(dir.Path());
  RegisterScenes();
  struct Size {
    int w;
    int h;
  };
  for (const Size size : {Size{1280, 720}, Size{844, 390}, Size{1600, 1200}}) {
    std::vector<PngImage> shots;
    std::vector<std::size_t> rasterised;
    std::vector<std::size_t> cached;
    for (const bool ahead : {true, false}) {
      engine::Engine world;
      engine::SdlBackend window(world);
      engine::SdlOptions options;
      options.offscreen = true;
      options.audio = false;
      options.width = size.w;
      options.height = size.h;
      options.fixedFrameSeconds = 1.0 / 60.0;
      if (ahead) options.firstScreenArt = FirstScreenArt("Splash");
      std::string error;
      ASSERT_TRUE(window.Open(options, &error)) << error;
      ASSERT_TRUE(world.LoadSceneNow("Splash"));
      window.Run(1);
      rasterised.push_back(window.ArtRasterisedOnDraw());
      cached.push_back(window.CachedArtTextures());
      const auto png = dir.Path() / ("splash" + std::to_string(ahead) + ".png");
      ASSERT_TRUE(window.SaveScreenshot(png));
      shots.push_back(ReadPng(png));
    }
    const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
    // Made ahead or with the scene (a scene without a camera has its canvases' art made too).
    EXPECT_GT(cached[1], 0u) << at << ": the splash draws no art of its own any more";
    EXPECT_EQ(rasterised[1], 0u) << at << ": the splash's art is made with its scene, not when first drawn";
    if (size.w == 1280 && size.h == 720) {
      EXPECT_EQ(rasterised[0], 0u) << at;
    }
    ASSERT_EQ(shots[0].w, shots[1].w) << at;
    EXPECT_TRUE(shots[0].px == shots[1].px) << at << ": the first frame differs with its art made ahead";
  }
  LeaveDataFolder();
}

}  // namespace
