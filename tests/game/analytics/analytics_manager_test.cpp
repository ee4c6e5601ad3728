/*
 * Checks which custom events AnalyticsManager hands to the platform and what parameters they
 * carry. SetUp points the recorder at `sent` before the manager is created, so each test calls the
 * manager and then reads the captured events in sending order. The last test takes the sink away
 * and looks for the same event in the engine log instead.
 */
#include "game/analytics/analytics_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "tests/game/support/analytics_recorder.hpp"

namespace {

class AnalyticsManagerTest : public ::testing::Test {
 protected:
  engine::Engine world;
  std::vector<SentAnalyticsEvent> sent;
  AnalyticsManager* manager = nullptr;

  void SetUp() override {
    RecordAnalyticsInto(sent);
    manager = &world.CreateObject("Analytics").AddComponent<AnalyticsManager>();
  }
  // Recording ends before `sent` is destroyed, since the recorder was given that vector to fill.
  void TearDown() override { StopRecordingAnalytics(); }
};

// Numbers 0 to 9 have a name; 10, -1 and 1000 show that both sides of the range give an empty
// string.
TEST_F(AnalyticsManagerTest, AchievementNumbersMapToTheirEventNamesAndOthersToNothing) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "A_Lomos"},       {1, "Avido_Lector"},  {2, "Rata_Biblioteca"}, {3, "Adicto_Laudano"},
      {4, "Laudanomaniac"}, {5, "Voy_Pesca"},     {6, "Big_Fish"},        {7, "On_Fire"},
      {8, "Mas_Rapido"},    {9, "Leyenda"},       {10, ""},               {-1, ""},
      {1000, ""},
  };
  for (const auto& [number, name] : cases) EXPECT_EQ(AnalyticsManager::GetAchievementName(number), name) << number;
}

TEST_F(AnalyticsManagerTest, AWonAchievementSendsItsNameOnce) {
  manager->SendAchievementCustomEvent(8);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "AchievementWin");
  EXPECT_EQ(sent[0].parameters, (engine::Platform::AnalyticsParameters{{"Name", "Mas_Rapido"}}));
}

TEST_F(AnalyticsManagerTest, AnUnknownAchievementStillSendsWithAnEmptyName) {
  manager->SendAchievementCustomEvent(-3);
  ASSERT_EQ(sent.size(), 1u);
  // `at` throws when the key is missing, so the event must carry "Name" even though its value is
  // empty.
  EXPECT_EQ(sent[0].parameters.at("Name"), "");
}

TEST_F(AnalyticsManagerTest, AChapterEndSendsTheChapterAsCurrentLevel) {
  manager->SendFinalLevelCustomEvent(4);
  manager->SendFinalLevelCustomEvent(0);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].name, "LevelPassed");
  EXPECT_EQ(sent[0].parameters, (engine::Platform::AnalyticsParameters{{"CurrentLevel", "4"}}));
  // Chapter 0 is sent as the text "0", not dropped as if it were unset.
  EXPECT_EQ(sent[1].parameters.at("CurrentLevel"), "0");
}

TEST_F(AnalyticsManagerTest, WithoutASinkTheEventIsLogged) {
  engine::Platform::SetAnalyticsSink(nullptr);
  engine::Log::Clear();
  manager->SendFinalLevelCustomEvent(2);
  EXPECT_TRUE(engine::Log::Contains("Analytics event LevelPassed CurrentLevel=2"));
}

}  // namespace
