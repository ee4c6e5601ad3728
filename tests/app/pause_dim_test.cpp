// The pause panel's dim lies over everything of the level: each bright pixel of a level in play
// (letters, fish, bottles, lit windows) is dimmed once the panel opens over that same moment.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/screen_tour.hpp"
#include "content/scenes/scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/engine.hpp"
#include "engine/localization.hpp"
#include "engine/sdl/sdl_backend.hpp"
#include "tests/game/support/fresh_data_folder.hpp"
#include "tests/support/png_image.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

class PauseDimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Localization::Clear();
    engine::Localization::Load(OMBREL_SOURCE_CONTENT_DIR "/lang");
    RegisterScenes();
    RegisterGameSounds();
  }
  void TearDown() override {
    LeaveDataFolder();
    engine::Localization::Clear();
  }

  // Paris flown by the autopilot to a moment with letters and items in view, then photographed.
  PngImage Shoot(const std::string& name, std::vector<std::string> presses) {
    ScreenVisit visit;
    visit.name = name;
    visit.scene = "LevelParis";
    visit.frames = 30;
    visit.inPlay = true;
    visit.playFrames = 300;
    visit.presses = std::move(presses);
    engine::Engine world;
    std::string error;
    const auto folder = dir.Path() / name;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(StageScreen(visit, world, folder, "English", /*flying=*/true, &error)) << error;
    engine::SdlOptions video;
    video.offscreen = true;
    video.audio = false;
    engine::SdlBackend window(world);
    EXPECT_TRUE(window.Open(video, &error)) << error;
    const auto png = dir.Path() / (name + ".png");
    EXPECT_TRUE(window.SaveScreenshot(png));
    return ReadPng(png);
  }

  TempDir dir;
};

TEST_F(PauseDimTest, EverythingOfTheLevelLiesUnderTheDim) {
  const PngImage play = Shoot("play", {});
  const PngImage paused = Shoot("paused", {"Pause"});
  ASSERT_EQ(play.w, 1280);
  ASSERT_EQ(paused.w, 1280);
  // What the panel puts on the dim itself: the parchment card (640 x 480 at the centre), and the
  // line under it; the word display and the pause control, which the pause hides.
  const auto panelOwn = [](int x, int y) {
    return (x >= 310 && x < 970 && y >= 110 && y < 610) || (y >= 610 && y < 672 && x >= 180 && x < 1100) ||
           (x >= 370 && x < 910 && y < 110) || (x >= 1170 && y < 110);
  };
  int bright = 0;
  int stayedBright = 0;
  for (int y = 0; y < play.h; ++y) {
    for (int x = 0; x < play.w; ++x) {
      if (panelOwn(x, y) || play.Luma(x, y) < 150) continue;
      ++bright;
      // A 0.6 black dim leaves 40 % of the light; well over half of it is something drawn over
      // the dim (a pickup's own glow may move a little while the game stands still).
      if (paused.Luma(x, y) * 10 > play.Luma(x, y) * 6 && ++stayedBright <= 5) {
        ADD_FAILURE() << "bright over the dim at " << x << "," << y << ": " << play.Luma(x, y) << " in play, "
                      << paused.Luma(x, y) << " paused";
      }
    }
  }
  EXPECT_GT(bright, 2000) << "the moment looked at has letters, items and windows in view";
  EXPECT_EQ(stayedBright, 0) << "of " << bright << " bright pixels of the level";
}

}  // namespace
