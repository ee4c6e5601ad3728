// The end of the game as a player meets it, in both languages: the last fight flown by the
// autopilot, the closing comic and its stories panel, the thanks screen with the Legend and the
// last report, and that report read in the gallery. The closing lines must be on screen at each
// step. With OMBREL_ENDING_SHOTS set to a folder, each step is also photographed there and the
// run's trace written beside the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/lib/autopilot.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/sdl/sdl_backend.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "game/story/comic_scroller.hpp"
#include "tests/app/game_run_fixture.hpp"

namespace {

class EndingRunTest : public GameRunFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    GameRunFixture::SetUp();
    if (const char* folder = std::getenv("OMBREL_ENDING_SHOTS")) shots = folder;
  }

  void Step(int frames) { backend->Step(frames); }

  bool Click(const std::string& name) {
    engine::Object* object = world.FindObject(name);
    engine::UiButton* button = object != nullptr ? object->GetComponent<engine::UiButton>() : nullptr;
    return button != nullptr && button->Click();
  }

  // The text shown now by the active text object `name`, or "(none)".
  std::string Shown(const std::string& name) {
    engine::Object* object = world.FindObject(name);
    engine::UiText* text = object != nullptr ? object->GetComponent<engine::UiText>() : nullptr;
    return text != nullptr ? text->Text() : "(none)";
  }

  void Photograph(const std::string& moment) {
    if (shots.empty()) return;
    engine::SdlOptions video;
    video.offscreen = true;
    video.audio = false;
    engine::SdlBackend camera(world);
    std::string error;
    ASSERT_TRUE(camera.Open(video, &error)) << error;
    EXPECT_TRUE(camera.SaveScreenshot(shots + "/ending_" + GetParam() + "_" + moment + ".png"));
  }

  std::string shots;
  engine::Engine world;
  std::unique_ptr<engine::HeadlessBackend> backend;
};

TEST_P(EndingRunTest, TheClosingLinesReachThePlayerFromTheLastFightToTheThanks) {
  const std::string language = GetParam();
  engine::Localization::SetRunLanguage(language);
  engine::Random::Seed(3);
  PrepareSavesAtStartup();
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  // A player who has come through the four chapters and the Castle's four levels.
  stats->playerStats.unlockedChapters = 4;
  for (int c = 0; c < 4; ++c) *stats->playerStats.ProgressOfChapter(c) = 5;
  *stats->playerStats.ProgressOfChapter(4) = 4;
  stats->SavePlayerData();
  stats->SetCurrentChapter(4);
  stats->SetCurrentLevelOfChapter(4);
  engine::Time::SetTimeScale(1.3f);
  ASSERT_TRUE(world.LoadSceneNow("Templario"));
  backend = std::make_unique<engine::HeadlessBackend>(world);

  // The last fight, flown until the gate behind the Templario leads on.
  Autopilot pilot(world);
  backend->SetBeforeFrame([&pilot] { pilot.BeforeFrame(); });
  Step(1500);
  Photograph("1_fight");
  for (int frame = 0; frame < 3000 && world.ActiveSceneName() == "Templario"; ++frame) Step(1);
  backend->SetBeforeFrame({});
  ASSERT_EQ(world.ActiveSceneName(), "ComicTheEnd");
  Step(60);
  Photograph("2_comic");

  // The stories panel tells who tore out the pages, and why.
  ASSERT_TRUE(Click("StoriesButton"));
  Step(40);
  EXPECT_EQ(Shown("StoriesText"), engine::Localization::Get("Comic_Stories_theend"));
  Photograph("3_stories");
  ASSERT_TRUE(Click("StoriesClose"));
  Step(40);
  engine::Find::ObjectOfType<ComicScroller>()->Scroll(100);
  Step(1);
  ASSERT_TRUE(Click("ContinueButton"));
  Step(1);
  ASSERT_EQ(world.ActiveSceneName(), "ThanksForPlaying");

  // The thanks screen says it again, under the Legend; the last report follows it.
  Step(60);
  EXPECT_EQ(Shown("ThanksText"), engine::Localization::Get("UI_Thanks_text"));
  EXPECT_TRUE(engine::Log::Contains("Achievement won: 9"));
  Photograph("4_thanks_legend");
  ASSERT_TRUE(Click("AchievementClose"));
  Step(90);
  EXPECT_TRUE(engine::Log::Contains("Report unlocked: 8"));
  EXPECT_EQ(Shown("DupinTitle"), engine::Localization::Get("Dupin_Title_feather"));
  Photograph("5_thanks_report");
  ASSERT_TRUE(Click("DupinClose"));
  Step(60);
  Photograph("6_thanks");

  // Read in the gallery, the last report closes the case.
  ASSERT_TRUE(Click("MainMenuButton"));
  Step(120);
  ASSERT_EQ(world.ActiveSceneName(), "MainMenu");
  ASSERT_TRUE(Click("ReportsButton"));
  Step(120);
  ASSERT_EQ(world.ActiveSceneName(), "Dupin");
  ASSERT_TRUE(Click("Report8"));
  Step(40);
  EXPECT_EQ(Shown("ReportText"), engine::Localization::Get("Dupin_Text_feather"));
  Photograph("7_feather_report");

  if (!shots.empty()) {
    std::ofstream trace(shots + "/ending_" + language + "_trace.jsonl");
    for (const auto& e : engine::Trace::Events()) trace << e.dump() << "\n";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EndingRunTest, ::testing::Values("English", "Spanish"));

}  // namespace
