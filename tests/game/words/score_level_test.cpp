/*
 * Checks what the score screen makes of a finished level: win or loss, the phrase shown, and what
 * goes into the player statistics and the saved phrase records. A test first sets up any special
 * statistics or records, then calls Arrive, which fills in the level's outcome, builds a small
 * screen and runs one frame; the checks read the result after that. Passing the chapter's own word
 * as the picked one makes a win, and blanks, a partly found word or an empty text make a loss.
 */
#include <gtest/gtest.h>

#include "engine/prefs.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/persistence/save_files.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/story/achievements_winner.hpp"
#include "game/story/dupin_winner.hpp"
#include "game/words/score_level_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

using engine::Object;

namespace {

class ScoreLevelTest : public GameDataFixture {
 protected:
  // These four pointers are null until the first Arrive and are replaced by each later one, so a
  // test that arrives twice must read them afresh.
  ScoreLevelManager* score = nullptr;
  engine::UiText* phrase = nullptr;
  Object* win = nullptr;
  Object* lose = nullptr;

  // Arrives at the score screen after level `level` of `chapter`, phrase 3, with `picked`.
  void Arrive(int chapter, int level, const std::string& picked, bool withDupin = true) {
    // The statistics are filled in before the scene is built, so its components find the level's
    // outcome whenever they first look.
    Stats().SetCurrentChapter(chapter);
    Stats().SetCurrentLevelOfChapter(level);
    Stats().SetIndexOfCurrentPhrase(3);
    Stats().SetWordPickedUpByPlayer(picked);
    // The builder uses only fixture members and its own copy of withDupin, so it doesn't depend on
    // Arrive's other arguments still being alive when it runs.
    Load("Test.ScoreLevel", [&, withDupin] {
      score = &Object::Create("Score").AddComponent<ScoreLevelManager>();
      phrase = &Object::Create("Phrase").AddComponent<engine::UiText>();
      win = &Object::Create("Win");
      lose = &Object::Create("Lose");
      score->phraseText = phrase;
      score->winContainer = win;
      score->loseContainer = lose;
      // The same index in both lists is one slot: On1 and Off1 are the two faces of slot 1.
      for (int i = 0; i < 3; ++i) {
        score->fishesOn.push_back(&Object::Create("On" + std::to_string(i)));
        score->fishesOff.push_back(&Object::Create("Off" + std::to_string(i)));
      }
      Object& awards = Object::Create("Awards");
      awards.AddComponent<AchievementsWinner>();
      if (withDupin) awards.AddComponent<DupinWinner>();
    });
    backend->Step(1);
  }
  // The 3 matches the phrase index Arrive sets, so chapter 2 asks for "Word_2_3".
  std::string Word(int chapter) { return engine::Localization::Get("Word_" + std::to_string(chapter) + "_3"); }
  // Reads the record back through the store, so the tests see what was saved rather than a copy in
  // memory. A text that doesn't parse is reported, but the test goes on.
  ChapterPhrases Phrases() {
    ChapterPhrases p{};
    EXPECT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PhrasesByChapters), p));
    return p;
  }
};

TEST_F(ScoreLevelTest, AWinShowsThePhraseCompletedAndRecordsTheFirstAchievement) {
  // A value other than zero, so the check at the end can see it being reset.
  engine::Prefs::SetFloat("MusicTime", 12.5f);
  Arrive(0, 0, Word(0));
  EXPECT_TRUE(score->levelWin);
  EXPECT_TRUE(win->ActiveSelf());
  EXPECT_FALSE(lose->ActiveSelf());
  EXPECT_EQ(phrase->Text(), "A good detective sees\u00A0CLUES where others see nothing.");
  EXPECT_TRUE(Stats().playerStats.achievemenents[0]);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(engine::Prefs::GetFloat("MusicTime", -1), 0.0f);
}

TEST_F(ScoreLevelTest, ProgressAdvancesOnlyWhenTheFurthestLevelIsWon) {
  // With progress at 1, winning level 1 moves it to 2; replaying level 0 then leaves it at 2.
  Stats().playerStats.progressChapter0 = 1;
  Arrive(0, 1, Word(0));
  EXPECT_EQ(Stats().playerStats.progressChapter0, 2);
  Arrive(0, 0, Word(0));
  EXPECT_EQ(Stats().playerStats.progressChapter0, 2);
}

// A won level is what marks its phrase used; the chapter's other marks stay as they were.
TEST_F(ScoreLevelTest, AWinMarksThePhraseUsed) {
  ChapterPhrases before{};
  // Marks 0 and 7 are there to be kept; the level plays phrase 3, which starts free.
  before[2].lockedPhrasesInChapters[0] = true;
  before[2].lockedPhrasesInChapters[7] = true;
  Store().SaveRecord(SaveFiles::PhrasesByChapters, before);
  Arrive(2, 1, Word(2));
  ASSERT_TRUE(score->levelWin);
  ChapterPhrases expected = before;
  expected[2].lockedPhrasesInChapters[3] = true;
  // Comparing the whole record as text also catches a stray change in another chapter.
  EXPECT_EQ(ToJsonText(Phrases()), ToJsonText(expected));
}

TEST_F(ScoreLevelTest, ALossFreesThePhraseAndShowsTheBlanks) {
  ChapterPhrases used{};
  // The mark is set beforehand, so the test proves that the loss removes it.
  used[2].lockedPhrasesInChapters[3] = true;
  Store().SaveRecord(SaveFiles::PhrasesByChapters, used);
  Arrive(2, 1, "_ _ _ _ ");
  EXPECT_FALSE(score->levelWin);
  EXPECT_TRUE(lose->ActiveSelf());
  EXPECT_FALSE(Phrases()[2].lockedPhrasesInChapters[3]);
  EXPECT_EQ(phrase->Text(), "The waves break in white\u00A0_\u00A0_\u00A0_\u00A0_.");
  EXPECT_FALSE(Stats().playerStats.achievemenents[0]);
}

// The lost word as the level left it; a screen reached with nothing picked at all (opened on its
// own, no level before it) shows every place open rather than no word.
TEST_F(ScoreLevelTest, ALostWordShowsItsFoundLettersAndOpenPlaces) {
  struct Case {
    const char* picked;
    const char* shown;
  };
  // A blank is stored as "_ " and a found letter alone, so "_ O_ M" is four places: open, O, open,
  // M. The empty text must give the same four places.
  const Case cases[] = {
      // Each found letter on the line of its place (U+0332), as the open places show theirs.
      {"_ O_ M", "The waves break in white\u00A0_\u00A0O\u0332\u00A0_\u00A0M\u0332."},
      {"", "The waves break in white\u00A0_\u00A0_\u00A0_\u00A0_."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("picked \"") + c.picked + "\"");
    Arrive(2, 1, c.picked);
    EXPECT_FALSE(score->levelWin);
    EXPECT_EQ(phrase->Text(), c.shown);
  }
}

TEST_F(ScoreLevelTest, AReportIsQueuedOnceForItsLevel) {
  Arrive(1, 2, Word(1));
  EXPECT_TRUE(Stats().playerStats.dupinReports[2]);
  // Clears the message of the first win, so the log holds only what the second arrival writes.
  engine::Log::Clear();
  Arrive(1, 2, Word(1));
  EXPECT_FALSE(engine::Log::Contains("Report unlocked"));
}

TEST_F(ScoreLevelTest, EachReportIsQueuedByItsOwnLevelAndTheLastWaitsForTheEnd) {
  struct Case {
    int chapter;
    int level;
    int report;  // -1: none
  };
  // The feather report (8) closes the case: no level of the Castle unlocks it.
  const Case cases[] = {{1, 2, 2}, {2, 1, 4}, {2, 3, 5}, {3, 1, 6}, {4, 2, -1}, {4, 3, -1}, {0, 2, -1}, {1, 1, -1}};
  for (const Case& c : cases) {
    // A report already recorded isn't queued again, so without this an earlier case could hide a
    // wrong unlock in a later one.
    Stats().playerStats.dupinReports.fill(false);
    Arrive(c.chapter, c.level, Word(c.chapter));
    ASSERT_TRUE(score->levelWin);
    // The whole list is compared, so a second, unexpected report fails as well as a missing one.
    const std::vector<int> expected = c.report < 0 ? std::vector<int>{} : std::vector<int>{c.report};
    EXPECT_EQ(AchievementsWinner::Instance()->dupinWinnerList, expected)
        << "chapter " << c.chapter << " level " << c.level;
  }
}

TEST_F(ScoreLevelTest, AReportWithoutItsPopUpStaysUnrecorded) {
  // The same win records report 2 when the DupinWinner is present; its absence is the only
  // difference.
  Arrive(1, 2, Word(1), /*withDupin=*/false);
  EXPECT_FALSE(Stats().playerStats.dupinReports[2]);
}

TEST_F(ScoreLevelTest, CountingAchievementsAreWonEvenOnALoss) {
  Stats().playerStats.laudanoCounter = 15;
  Stats().playerStats.inkCounter = 16;
  // The empty word loses the level, so entry 0, which a win gives, has to stay off while the
  // counters still earn theirs.
  Arrive(0, 2, "");
  const auto& a = Stats().playerStats.achievemenents;
  EXPECT_TRUE(a[3]);
  EXPECT_FALSE(a[4]);
  EXPECT_TRUE(a[7]);
  EXPECT_TRUE(a[8]);
  EXPECT_FALSE(a[0]);
}

TEST_F(ScoreLevelTest, FishSlotsShowWhatTheLevelFound) {
  // Two fishes in chapter 3, level 2: slots 0 and 1 show their On object, slot 2 its Off object,
  // and no slot shows both.
  Stats().fishesInLevel[3].fishesInLevel[2] = 2;
  Arrive(3, 2, "");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(score->fishesOn[static_cast<size_t>(i)]->ActiveSelf(), i < 2) << i;
    EXPECT_EQ(score->fishesOff[static_cast<size_t>(i)]->ActiveSelf(), i >= 2) << i;
  }
}

TEST_F(ScoreLevelTest, ContinueLeadsToTheNextIntroductionEvenWithoutMenuMusic) {
  // The real introduction screen is put back afterwards: the scene table is shared.
  const engine::SceneManager::Builder* real = engine::SceneManager::FindBuilder("PlayChapter");
  const engine::SceneManager::Builder saved = real != nullptr ? *real : engine::SceneManager::Builder{};
  engine::SceneManager::Register("PlayChapter", [] { Object::Create("Introduction"); });
  Arrive(0, 1, Word(0));
  Object::Create("Scenes").AddComponent<GameSceneManager>();
  score->LoadMainMenuWithSound();
  backend->Step(1);
  EXPECT_EQ(world->ActiveSceneName(), "PlayChapter");
  EXPECT_EQ(Stats().CurrentLevelOfChapter(), 2);
  EXPECT_FLOAT_EQ(world->TimeScale(), 1.3f);
  // The checks above are EXPECTs, so a failed one still reaches this line and the table is put
  // back.
  if (saved) engine::SceneManager::Register("PlayChapter", saved);
}

}  // namespace
