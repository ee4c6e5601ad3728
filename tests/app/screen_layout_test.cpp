// Every screen of the game, in each language, measured in the real font: texts fit, nothing
// overlaps, every key has its text; at the reference size and as windows of other sizes draw them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/screen_tour.hpp"
#include "content/scenes/scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/engine.hpp"
#include "engine/localization.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_check.hpp"
#include "tests/game/support/fresh_data_folder.hpp"
#include "tests/support/real_font_measurer.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

class ScreenLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Localization::Clear();
    engine::Localization::Load(OMBREL_SOURCE_CONTENT_DIR "/lang");
    RegisterScenes();
    RegisterGameSounds();
    ASSERT_TRUE(measurer.Open());
  }
  void TearDown() override {
    LeaveDataFolder();
    engine::Localization::Clear();
  }

  TempDir dir;
  RealFontMeasurer measurer;
};

TEST_F(ScreenLayoutTest, EveryScreenIsFinishedInBothLanguages) {
  const std::vector<std::string> languages = {"English", "Spanish"};
  int looked = 0;
  for (const ScreenVisit& visit : ScreenTour()) {
    for (const std::string& language : languages) {
      engine::Engine world;
      std::string error;
      const auto folder = dir.Path() / (visit.name + "_" + language);
      std::filesystem::create_directories(folder);
      ASSERT_TRUE(StageScreen(visit, world, folder, language, /*flying=*/false, &error)) << visit.name << ": " << error;
      ASSERT_EQ(engine::Localization::CurrentLanguage(), language) << visit.name;
      for (const std::string& fault : engine::CheckLayout(world, measurer.Texts(), languages)) {
        ADD_FAILURE() << visit.name << " (scene " << visit.scene << ") in " << language << ": " << fault;
      }
      ++looked;
    }
  }
  EXPECT_EQ(looked, static_cast<int>(ScreenTour().size() * languages.size()));
}

// Texts measured as a window of another size draws them: the font is hinted at the window's own
// pixel size, so a text that just fits at 1280x720 can come out a little wider on a phone.
class WindowMeasurer : public engine::TextMeasurer {
 public:
  WindowMeasurer(const engine::TextMeasurer& real, float scale) : real_(real), scale_(scale) {}
  engine::Vec2 Measure(const std::string& text, float fontSize, float wrapWidth) const override {
    const float wrap = wrapWidth > 0 ? std::max(1.0f, std::floor(wrapWidth * scale_)) : 0;
    const engine::Vec2 px = real_.Measure(text, fontSize * scale_, wrap);
    return {px.x / scale_, px.y / scale_};
  }
  float LineWidth(const std::string& text, float fontSize) const override {
    return real_.LineWidth(text, fontSize * scale_) / scale_;
  }

 private:
  const engine::TextMeasurer& real_;
  float scale_;
};

TEST_F(ScreenLayoutTest, EveryScreenIsFinishedInWindowsOfOtherSizes) {
  const std::vector<std::string> languages = {"English", "Spanish"};
  // A phone held sideways, 4:3 windows and a wide monitor.
  const std::vector<std::pair<int, int>> windows = {{844, 390}, {800, 600}, {1024, 768}, {2560, 1080}};
  for (const ScreenVisit& visit : ScreenTour()) {
    for (const std::string& language : languages) {
      engine::Engine world;
      std::string error;
      const auto folder = dir.Path() / (visit.name + "_" + language + "_windows");
      std::filesystem::create_directories(folder);
      ASSERT_TRUE(StageScreen(visit, world, folder, language, /*flying=*/false, &error)) << visit.name << ": " << error;
      for (const auto& [w, h] : windows) {
        const WindowMeasurer window(measurer.Texts(), engine::Letterbox::Fit(w, h).scale);
        for (const std::string& fault : engine::CheckLayout(world, window, languages)) {
          ADD_FAILURE() << visit.name << " in " << language << " at " << w << "x" << h << ": " << fault;
        }
      }
    }
  }
}

}  // namespace
