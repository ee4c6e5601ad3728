// The pause panel as a player sees it, measured in the game's real font by the layout check: its
// title, controls and both looks of the sound switch fit the parchment, apart from each other,
// in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/screen_tour.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/ui/layout_check.hpp"
#include "tests/app/game_run_fixture.hpp"
#include "tests/support/real_font_measurer.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

class PausePanelLayoutTest : public GameRunFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    GameRunFixture::SetUp();
    ASSERT_TRUE(measurer.Open());
  }

  RealFontMeasurer measurer;
};

TEST_P(PausePanelLayoutTest, TheOpenPanelHasNoLayoutFault) {
  const std::string language = GetParam();
  for (const bool switchedOff : {false, true}) {
    SCOPED_TRACE(switchedOff ? "sound switched off" : "sound on");
    ScreenVisit visit;
    visit.name = "level_paused";
    visit.scene = "LevelParis";
    visit.frames = 30;
    visit.presses = {"Pause"};
    if (switchedOff) visit.presses.push_back("SoundButton");
    TempDir data;
    engine::Engine world;
    std::string error;
    ASSERT_TRUE(StageScreen(visit, world, data.Path(), language, false, &error)) << error;
    ASSERT_NE(world.FindObject("PausePanel"), nullptr);
    ASSERT_NE(world.FindObject(switchedOff ? "SoundOff" : "SoundOn"), nullptr);
    for (const std::string& fault : engine::CheckLayout(world, measurer.Texts(), {"English", "Spanish"})) {
      ADD_FAILURE() << language << ": " << fault;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PausePanelLayoutTest, ::testing::Values("English", "Spanish"));

}  // namespace
