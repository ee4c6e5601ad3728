/*
 * Two groups of tests drive the award pop-ups, first in a small scene holding little else, then in
 * the real score screen. A won achievement is queued by number, and CheckForWonAchievements shows
 * the first one. Closing it plays an animation and brings up the next, and once that queue is
 * empty the won report gets its turn. Showing an achievement also saves it and sends an analytics
 * event, so the tests compare the screen with the saved file and the recorded events. Animations
 * need frames to run, which is why nearly every action is followed by stepping the backend.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/award_popups.hpp"
#include "content/scenes/scenes.hpp"
#include "engine/anim/animator.hpp"
#include "engine/input.hpp"
#include "engine/platform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/analytics/analytics_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/persistence/records.hpp"
#include "game/persistence/save_files.hpp"
#include "game/story/achievements_winner.hpp"
#include "game/story/dupin_winner.hpp"
#include "tests/game/support/analytics_recorder.hpp"
#include "tests/game/support/game_data_fixture.hpp"

using engine::Object;

namespace {

// The award pop-ups as the screens build them, in a scene of their own.
class AwardPopUpsTest : public GameDataFixture {
 protected:
  AwardPopUps awards;
  std::vector<SentAnalyticsEvent> events;

  // Recording starts before the scene loads, so an event sent while the scene is being built would
  // be caught too. TearDown stops it while the events vector still exists.
  void SetUp() override {
    GameDataFixture::SetUp();
    RecordAnalyticsInto(events);
    Load("Test.AwardPopUps", [this] {
      Object::Create("Services").AddComponent<SoundManager>();
      awards = BuildAwardPopUps();
    });
    backend->Step(1);
  }
  void TearDown() override {
    StopRecordingAnalytics();
    GameDataFixture::TearDown();
  }

  AchievementsWinner& Winner() { return *awards.achievements; }
  DupinWinner& Reports() { return *awards.reports; }
  Object& PopUp() { return *Winner().achievementPopOut; }
  Object& ReportPopUp() { return *Reports().dupinPopOut; }
  // The index of the one achievement picture shown, or -1.
  int ShownPicture() {
    int shown = -1;
    for (size_t i = 0; i < Winner().achievementImages.size(); ++i) {
      if (Winner().achievementImages[i]->ActiveSelf()) {
        // Two pictures active at once give -2, which matches neither a real index nor the -1 for
        // none, so a picture left on from the previous award fails the comparison.
        if (shown != -1) return -2;
        shown = static_cast<int>(i);
      }
    }
    return shown;
  }
  // Taps the pop-up's close control and lets its closing animation play out.
  void Close() {
    PopUp().GetTransform().Find("AchievementClose")->GetObject().GetComponent<engine::UiButton>()->Click();
    // Forty frames cover the closing animation and the change to whatever waits next. On return
    // the next picture is up or, with the queue empty, the report.
    backend->Step(40);
  }
  // Statistics as saved on disk, not as held in memory.
  _PlayerStats Saved() {
    _PlayerStats saved;
    // A failed parse is recorded but does not stop the test, so the checks that follow then
    // compare against a default record.
    EXPECT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PlayerStats), saved));
    return saved;
  }
};

TEST_F(AwardPopUpsTest, PopUpsStartHidden) {
  EXPECT_FALSE(PopUp().ActiveSelf());
  EXPECT_FALSE(Winner().achievementBackground->ActiveSelf());
  EXPECT_FALSE(ReportPopUp().ActiveSelf());
  EXPECT_FALSE(Reports().dupinBackground->ActiveSelf());
  EXPECT_NE(Winner().popOutAnimator, nullptr);
  EXPECT_NE(Reports().dupinAnimator, nullptr);
  EXPECT_NE(Winner().analyticsManager, nullptr);
}

// The report is queued before the first achievement is shown, yet it has to wait until the last
// achievement has been closed.
TEST_F(AwardPopUpsTest, QueuedAchievementsShowOneByOneEachSavedWhenShownThenTheReport) {
  Winner().WinAchievement(0);
  Winner().WinAchievement(3);
  Winner().WinAchievement(4);
  Winner().dupinWinnerList.push_back(2);
  Winner().CheckForWonAchievements();

  const int expected[] = {0, 3, 4};
  for (size_t step = 0; step < 3; ++step) {
    const int n = expected[step];
    SCOPED_TRACE(n);
    backend->Step(1);
    EXPECT_TRUE(PopUp().ActiveSelf());
    EXPECT_TRUE(Winner().achievementBackground->ActiveSelf());
    EXPECT_EQ(ShownPicture(), n);
    EXPECT_EQ(Winner().textAchievementTitle->Text(), engine::Localization::Get("Title_achievement" + std::to_string(n)));
    EXPECT_EQ(Winner().textAchievementDescription->Text(), engine::Localization::Get("Text_achievement" + std::to_string(n)));
    const _PlayerStats saved = Saved();
    // Saving happens at showing, not at queueing: while 0 is up, 3 and 4 must still be false on
    // disk. In the last step nothing comes later and the loop body does not run.
    for (size_t later = step + 1; later < 3; ++later) EXPECT_FALSE(saved.achievemenents[static_cast<size_t>(expected[later])]);
    EXPECT_TRUE(saved.achievemenents[static_cast<size_t>(n)]);
    EXPECT_FALSE(ReportPopUp().ActiveSelf());
    // The count proves one event per shown pop-up: at step 1, with achievement 3 up, there are
    // exactly two. It is an ASSERT because back() on an empty vector is undefined.
    ASSERT_EQ(events.size(), step + 1);
    EXPECT_EQ(events.back().name, "AchievementWin");
    EXPECT_EQ(events.back().parameters.at("Name"), AnalyticsManager::GetAchievementName(n));
    Close();
  }
  EXPECT_FALSE(PopUp().ActiveSelf());
  EXPECT_FALSE(Winner().achievementBackground->ActiveSelf());
  EXPECT_TRUE(ReportPopUp().ActiveSelf());
  EXPECT_TRUE(Reports().dupinImages[2]->ActiveSelf());
  EXPECT_FALSE(Reports().dupinImages[0]->ActiveSelf());
  EXPECT_EQ(Reports().textDupinTitle->Text(), engine::Localization::Get("Dupin_Title_london"));
  EXPECT_TRUE(Saved().dupinReports[2]);
}

TEST_F(AwardPopUpsTest, ThePopUpStaysForItsClosingAnimation) {
  Winner().WinAchievement(5);
  Winner().CheckForWonAchievements();
  backend->Step(20);  // the pop-in has played
  // The length is read before the close call, so the expected wait is that of the state the
  // animator is in at this moment.
  const float closing = Winner().popOutAnimator->CurrentStateLength();
  // With a length near zero, a pop-up that vanished at once would also pass the bounds below.
  ASSERT_GT(closing, 0.1f);
  Winner().CheckFromCloseButton();
  const double closedAt = world->GameTime();
  ASSERT_TRUE(backend->StepUntil([&] { return !PopUp().ActiveSelf(); }, 120));
  // Time is measured on the game clock. The lower bound allows a millisecond for rounding, the
  // upper one 0.05 s because hiding can happen only on a frame.
  EXPECT_GE(world->GameTime() - closedAt, closing - 1e-3);
  EXPECT_LE(world->GameTime() - closedAt, closing + 0.05);
}

// The second call arrives while 7 is still closing. If it counted as a close of its own, 8 would
// be dismissed or passed over.
TEST_F(AwardPopUpsTest, ASecondTapWhileClosingDoesNotSkipTheNextPopUp) {
  Winner().WinAchievement(7);
  Winner().WinAchievement(8);
  Winner().CheckForWonAchievements();
  backend->Step(20);
  Winner().CheckFromCloseButton();
  Winner().CheckFromCloseButton();
  backend->Step(40);
  EXPECT_TRUE(PopUp().ActiveSelf());
  EXPECT_EQ(ShownPicture(), 8);
  // The queue is already empty while 8 is still on screen, so an entry leaves it by the time it is
  // shown, not when it is closed.
  EXPECT_TRUE(Winner().achievementsWon.empty());
}

TEST_F(AwardPopUpsTest, NothingQueuedGoesStraightToTheReportCheck) {
  Winner().CheckForWonAchievements();
  backend->Step(2);
  EXPECT_FALSE(PopUp().ActiveSelf());
  EXPECT_FALSE(ReportPopUp().ActiveSelf());

  Winner().dupinWinnerList.push_back(6);
  Winner().CheckForWonAchievements();
  backend->Step(2);
  EXPECT_FALSE(PopUp().ActiveSelf());
  EXPECT_TRUE(ReportPopUp().ActiveSelf());
  EXPECT_TRUE(Stats().playerStats.dupinReports[6]);
  // A report sends no analytics event here, unlike an achievement.
  EXPECT_TRUE(events.empty());
}

TEST_F(AwardPopUpsTest, TheReportPopUpClosesAfterItsAnimation) {
  Reports().WinDupin(4);
  backend->Step(20);
  Reports().HideDupinPanel();
  backend->Step(2);
  EXPECT_TRUE(ReportPopUp().ActiveSelf());  // still playing "Out"
  backend->Step(40);
  EXPECT_FALSE(ReportPopUp().ActiveSelf());
  EXPECT_FALSE(Reports().dupinBackground->ActiveSelf());
}

// A rejected number must not leave an entry behind either, or CheckForWonAchievements would open a
// pop-up without a picture. For report names 8 is the last index accepted, with -1 and 9 just
// outside.
TEST_F(AwardPopUpsTest, NumbersOutsideTheTablesAreIgnored) {
  Winner().WinAchievement(12);
  Winner().WinAchievement(-1);
  Winner().CheckForWonAchievements();
  Reports().WinDupin(9);
  backend->Step(2);
  EXPECT_FALSE(PopUp().ActiveSelf());
  EXPECT_FALSE(ReportPopUp().ActiveSelf());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(DupinWinner::GetDupinName(9), "");
  EXPECT_EQ(DupinWinner::GetDupinName(-1), "");
  EXPECT_EQ(DupinWinner::GetDupinName(8), "feather");
}

}  // namespace

namespace {

// The score screen as the game builds it, after a won level.
class ScoreScreenAwardsTest : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    RegisterScenes();
  }
  // London's third level won with much laudanum: three achievements and a report wait their turn.
  void OpenAfterALaudanumWin() {
    Stats().SetCurrentChapter(1);
    Stats().SetCurrentLevelOfChapter(2);
    Stats().SetIndexOfCurrentPhrase(4);
    // The key is built from chapter 1 and phrase 4 set above. The word has to belong to that
    // phrase for the level to count as won, so change these together.
    Stats().SetWordPickedUpByPlayer(engine::Localization::Get("Word_1_4"));
    Stats().playerStats.laudanoCounter = 40;
    ASSERT_TRUE(world->LoadSceneNow("ScoreLevel"));
    backend->Step(2);
    // Fetched after loading, because the instance belongs to the scene just opened. An ASSERT in
    // this helper leaves only the helper, hence the ASSERT_NO_FATAL_FAILURE around its calls.
    winner = AchievementsWinner::Instance();
    ASSERT_NE(winner, nullptr);
  }
  // The achievement the pop-up shows, -1 when it is closed.
  int Shown() const {
    // The pop-up is checked first because a picture's ActiveSelf tells of its own flag alone and
    // can stay true under a closed pop-up.
    if (!winner->achievementPopOut->ActiveSelf()) return -1;
    for (size_t i = 0; i < winner->achievementImages.size(); ++i) {
      if (winner->achievementImages[i]->ActiveSelf()) return static_cast<int>(i);
    }
    return -1;
  }
  AchievementsWinner* winner = nullptr;
};

TEST_F(ScoreScreenAwardsTest, AWinWithMuchLaudanoShowsItsThreeAchievementsThenTheLevelsReport) {
  ASSERT_NO_FATAL_FAILURE(OpenAfterALaudanumWin());
  Object& popUp = *winner->achievementPopOut;
  for (int n : {0, 3, 4}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(popUp.ActiveSelf());
    EXPECT_EQ(Shown(), n);
    EXPECT_TRUE(Stats().playerStats.achievemenents[static_cast<size_t>(n)]);
    EXPECT_FALSE(DupinWinner::Instance()->dupinPopOut->ActiveSelf());
    ASSERT_TRUE(popUp.GetTransform().Find("AchievementClose")->GetObject().GetComponent<engine::UiButton>()->Click());
    backend->Step(40);
  }
  EXPECT_FALSE(popUp.ActiveSelf());
  EXPECT_TRUE(DupinWinner::Instance()->dupinPopOut->ActiveSelf());
  EXPECT_TRUE(Stats().playerStats.dupinReports[2]);
  EXPECT_FALSE(Stats().playerStats.achievemenents[5]);
}

// Escape and Enter close the pop-up on top, one at a time; the score screen under them stays up.
TEST_F(ScoreScreenAwardsTest, EscapeAndEnterCloseThePopUpsAndLeaveTheScoreScreenUp) {
  ASSERT_NO_FATAL_FAILURE(OpenAfterALaudanumWin());
  ASSERT_EQ(Shown(), 0);
  const std::function<void()> presses[] = {engine::Input::PressBack, engine::Input::PressConfirm, engine::Input::PressBack};
  // What is up after press i: closing 0 brings 3, closing 3 brings 4, and closing 4 leaves -1 with
  // the report open. A press that closed two pop-ups would break this sequence.
  const int next[] = {3, 4, -1};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    presses[i]();
    backend->Step(40);
    EXPECT_EQ(world->ActiveSceneName(), "ScoreLevel");
    EXPECT_EQ(Shown(), next[i]);
  }
  ASSERT_TRUE(DupinWinner::Instance()->dupinPopOut->ActiveSelf());
  engine::Input::PressBack();
  backend->Step(40);
  EXPECT_FALSE(DupinWinner::Instance()->dupinPopOut->ActiveSelf());
  EXPECT_EQ(world->ActiveSceneName(), "ScoreLevel");
}

}  // namespace
