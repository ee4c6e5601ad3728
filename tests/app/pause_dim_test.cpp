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
#include "tests/support/temp_dir.hpp"

namespace {

struct Picture {
  int w = 0;
  int h = 0;
  std::vector<int> luma;  // 0..255, row by row

  int At(int x, int y) const { return luma[static_cast<size_t>(y) * w + x]; }
};

Picture Read(const std::filesystem::path& path) {
  Picture picture;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return picture;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return picture;
  picture.w = rgba->w;
  picture.h = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      picture.luma.push_back((row[x * 4] * 3 + row[x * 4 + 1] * 6 + row[x * 4 + 2]) / 10);
    }
  }
  SDL_FreeSurface(rgba);
  return picture;
}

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
  Picture Shoot(const std::string& name, std::vector<std::string> presses) {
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
    return Read(png);
  }

  TempDir dir;
};

TEST_F(PauseDimTest, EverythingOfTheLevelLiesUnderTheDim) {
  const Picture play = Shoot("play", {});
  const Picture paused = Shoot("paused", {"Pause"});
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
      if (panelOwn(x, y) || play.At(x, y) < 150) continue;
      ++bright;
      // A 0.6 black dim leaves 40 % of the light; well over half of it is something drawn over
      // the dim (a pickup's own glow may move a little while the game stands still).
      if (paused.At(x, y) * 10 > play.At(x, y) * 6 && ++stayedBright <= 5) {
        ADD_FAILURE() << "bright over the dim at " << x << "," << y << ": " << play.At(x, y) << " in play, "
                      << paused.At(x, y) << " paused";
      }
    }
  }
  EXPECT_GT(bright, 2000) << "the moment looked at has letters, items and windows in view";
  EXPECT_EQ(stayedBright, 0) << "of " << bright << " bright pixels of the level";
}

}  // namespace
