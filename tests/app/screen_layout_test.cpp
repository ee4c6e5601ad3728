// Every screen of the game, in each language, measured in the real font: texts fit, nothing
// overlaps, every key has its text.
#include <gtest/gtest.h>

#include <string>

#include "app/lib/screen_tour.hpp"
#include "content/scenes/scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/engine.hpp"
#include "engine/localization.hpp"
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

}  // namespace
