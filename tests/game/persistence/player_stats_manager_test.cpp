/*
 * Checks the player's progress record in memory and on disk: chapters, fish, laudano, ink,
 * tutorials and comics. PlayerStatsManager loads three save files when it is created and tests
 * then change it through its methods or fields. Some changes are saved at once, while others wait
 * in memory for the next save, so the tests compare the manager with records read back from the
 * store. Files that a test prepares must be written before the manager is first asked for, or be
 * loaded again with InitializeData.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/log.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/save_files.hpp"
#include "save_fixture.hpp"

namespace {

// Starts each test with a full set of default files. Stats() gives the record in memory, while
// StoredStats and StoredFishes parse the files, so a test can tell a change that was saved from
// one that was not.
class PlayerStatsTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    // The defaults come first so that the manager finds whole files, and so that a later save of a
    // record leaves these defaults as its backup.
    DefaultDataGenerator::WriteAllDefaults(Store());
  }
  // The first call creates the manager and loads the files, so a test that prepares its own
  // records must save them before calling this.
  PlayerStatsManager& Stats() { return *PlayerStatsManager::Instance(); }
  _PlayerStats StoredStats() {
    _PlayerStats s;
    EXPECT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PlayerStats), s));
    return s;
  }
  ChapterFishes StoredFishes() {
    ChapterFishes f{};
    EXPECT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::FishesInLevels), f));
    return f;
  }
};

TEST_F(PlayerStatsTest, CreationLoadsTheThreeFiles) {
  _PlayerStats stats = DefaultDataGenerator::DefaultPlayerStats();
  stats.unlockedChapters = 2;
  stats.tutorial1Completed = true;
  ChapterFishes fishes{};
  fishes[3].fishesInLevel[1] = 2;
  _Comics comics;
  comics.lockedComics[1] = true;
  // All three records are saved before the first call to Stats(), because creation is the moment
  // under test. Each holds a value that differs from its default.
  Store().SaveRecord(SaveFiles::PlayerStats, stats);
  Store().SaveRecord(SaveFiles::FishesInLevels, fishes);
  Store().SaveRecord(SaveFiles::Comics, comics);

  PlayerStatsManager& m = Stats();
  EXPECT_EQ(m.GetObject().Name(), "(singleton) PlayerStatsManager");
  EXPECT_EQ(m.playerStats.unlockedChapters, 2);
  EXPECT_TRUE(m.IsTutorial1Completed());
  EXPECT_FALSE(m.IsTutorial2Completed());
  EXPECT_EQ(m.fishesInLevel[3].fishesInLevel[1], 2);
  EXPECT_TRUE(m.comics.lockedComics[1]);
}

TEST_F(PlayerStatsTest, InitializeDataClearsThePickedUpWord) {
  Stats().SetWordPickedUpByPlayer("CORAZ");
  // The picked-up word belongs to the current play only, so loading the records again must empty
  // it.
  Stats().InitializeData();
  EXPECT_EQ(Stats().WordPickedUpByPlayer(), "");
}

TEST_F(PlayerStatsTest, CurrentChapterOutsideZeroToFourThrowsAndKeepsTheValue) {
  // Chapter 3 is set first, so that a refused value can be seen to leave it in place.
  Stats().SetCurrentChapter(3);
  for (int bad : {5, -1, 100}) {
    try {
      Stats().SetCurrentChapter(bad);
      // Reached only if the bad value did not throw; without this line an accepted value would
      // pass unnoticed until the check below.
      ADD_FAILURE() << bad << " was accepted";
    } catch (const std::out_of_range& e) {
      // The text is searched and not compared whole, because the message names the parameter as
      // well as the allowed range.
      EXPECT_NE(std::string(e.what()).find("Chapter level must be a value between 0 and 4"), std::string::npos);
      EXPECT_NE(std::string(e.what()).find("CurrentChapter"), std::string::npos);
    }
    EXPECT_EQ(Stats().CurrentChapter(), 3);
  }
  for (int good : {0, 4}) {
    Stats().SetCurrentChapter(good);
    EXPECT_EQ(Stats().CurrentChapter(), good);
  }
}

// Progress rises by one up to 4. At 4 a further win unlocks the next chapter instead, and chapter
// 4 has none after it.
TEST_F(PlayerStatsTest, ProgressAdvancesThenUnlocksTheNextChapterAndAlwaysSaves) {
  struct Case {
    int chapter, progress, unlocked;
    int wantProgress, wantUnlocked;
  };
  // Chapter 0 at progress 3 goes to 4 and unlocks nothing; at 4 it stays there and unlocks chapter
  // 1. With 3 already unlocked, replaying chapter 0 leaves the 3 alone. In chapter 4 the unlocked
  // count stays at 4.
  const Case cases[] = {
      {0, 0, 0, 1, 0}, {0, 3, 0, 4, 0}, {0, 4, 0, 4, 1}, {0, 4, 3, 4, 3}, {2, 4, 2, 4, 3},
      {3, 4, 3, 4, 4}, {4, 3, 4, 4, 4}, {4, 4, 4, 4, 4}, {1, 2, 4, 3, 4},
  };
  for (const Case& c : cases) {
    PlayerStatsManager& m = Stats();
    // One manager serves all the cases, so its record is reset to keep the progress of one case
    // out of the next.
    m.playerStats = DefaultDataGenerator::DefaultPlayerStats();
    m.SetCurrentChapter(c.chapter);
    *m.playerStats.ProgressOfChapter(c.chapter) = c.progress;
    m.playerStats.unlockedChapters = c.unlocked;
    m.playerStats.inkCounter = 40 + c.chapter;  // shows the record reached the file
    m.AddProgressToCurrentChapter();
    const std::string label = "chapter " + std::to_string(c.chapter) + " progress " + std::to_string(c.progress) +
                              " unlocked " + std::to_string(c.unlocked);
    EXPECT_EQ(m.GetProgressInCurrentChapter(), c.wantProgress) << label;
    EXPECT_EQ(m.playerStats.unlockedChapters, c.wantUnlocked) << label;
    const _PlayerStats stored = StoredStats();
    // Comparing the JSON text covers every stored field at once, not only the two that the case
    // names.
    EXPECT_EQ(ToJsonText(stored), ToJsonText(m.playerStats)) << label;
    for (int other = 0; other < 5; ++other) {
      // The other chapters must stay at 0, which catches progress being added to the wrong
      // chapter.
      if (other != c.chapter) {
        EXPECT_EQ(*m.playerStats.ProgressOfChapter(other), 0) << label;
      }
    }
  }
}

TEST_F(PlayerStatsTest, FiveWinsWalkAChapterToItsBossAndUnlockTheNext) {
  PlayerStatsManager& m = Stats();
  m.SetCurrentChapter(1);
  m.playerStats.unlockedChapters = 1;
  // The first four wins raise progress from 1 to 4 and leave the unlocked count at 1. Only the
  // fifth, made with progress already at 4, raises it to 2.
  for (int i = 1; i <= 4; ++i) {
    m.AddProgressToCurrentChapter();
    EXPECT_EQ(m.GetProgressInCurrentChapter(), i);
    EXPECT_EQ(m.playerStats.unlockedChapters, 1);
  }
  m.AddProgressToCurrentChapter();
  EXPECT_EQ(m.playerStats.unlockedChapters, 2);
  EXPECT_EQ(StoredStats().unlockedChapters, 2);
}

TEST_F(PlayerStatsTest, FishRaiseChapterTotalAndLevelCountsWithTheirCaps) {
  PlayerStatsManager& m = Stats();
  m.SetCurrentChapter(2);
  m.SetCurrentLevelOfChapter(1);
  // Each catch adds one to the level, the chapter and the total. Three catches bring level 1 of
  // chapter 2 to its cap of 3, and the level counts are saved as they change.
  for (int i = 0; i < 3; ++i) m.CollectFishInCurrentChapter();
  EXPECT_EQ(m.fishesInLevel[2].fishesInLevel[1], 3);
  EXPECT_EQ(StoredFishes()[2].fishesInLevel[1], 3);
  EXPECT_EQ(m.GetFishesInCurrentChapter(), 3);

  // A level already at 3: the chapter count and the total rise, the file is not written.
  const std::string before = Raw(SaveFiles::FishesInLevels);
  // A save would create the backup again, so its absence below shows that no write took place,
  // even one with the same contents.
  std::filesystem::remove(File(std::string(SaveFiles::FishesInLevels) + ".bak"));
  m.CollectFishInCurrentChapter();
  EXPECT_EQ(m.fishesInLevel[2].fishesInLevel[1], 3);
  EXPECT_EQ(m.GetFishesInCurrentChapter(), 4);
  EXPECT_EQ(m.playerStats.fishesCounter, 4);
  EXPECT_EQ(Raw(SaveFiles::FishesInLevels), before);
  EXPECT_FALSE(Exists(std::string(SaveFiles::FishesInLevels) + ".bak"));

  // The chapter count stops at 15; the total does not.
  m.playerStats.fishesChapter2 = 15;
  m.playerStats.fishesCounter = 99;
  m.CollectFishInCurrentChapter();
  EXPECT_EQ(m.GetFishesInCurrentChapter(), 15);
  EXPECT_EQ(m.playerStats.fishesCounter, 100);
  // The statistics reach their file only at the next SavePlayerData.
  EXPECT_EQ(StoredStats().fishesCounter, 0);
  m.SavePlayerData();
  EXPECT_EQ(StoredStats().fishesCounter, 100);
  EXPECT_EQ(StoredStats().fishesChapter2, 15);
}

TEST_F(PlayerStatsTest, AFishInALevelOutsideTheChapterCountsWithoutCrashing) {
  PlayerStatsManager& m = Stats();
  m.SetCurrentChapter(0);
  // A chapter's levels are numbered 0 to 4, so none of these has a count of its own. The three
  // fish still raise the chapter count and the total to 3, and the level table stays all zero.
  for (int level : {-1, 5, 9}) {
    m.SetCurrentLevelOfChapter(level);
    m.CollectFishInCurrentChapter();
  }
  EXPECT_EQ(m.playerStats.fishesCounter, 3);
  EXPECT_EQ(m.GetFishesInCurrentChapter(), 3);
  EXPECT_EQ(ToJsonText(m.fishesInLevel), ToJsonText(ChapterFishes{}));
}

TEST_F(PlayerStatsTest, LaudanoInkAndTutorials) {
  PlayerStatsManager& m = Stats();
  m.CollectLaudano();
  m.CollectLaudano();
  m.CollectInk();
  EXPECT_EQ(m.playerStats.laudanoCounter, 2);
  EXPECT_EQ(m.playerStats.inkCounter, 1);
  // Pick-ups stay in memory: the manager already holds 2 while the file still says 0.
  EXPECT_EQ(StoredStats().laudanoCounter, 0);
  m.SetTutorial2Completed();
  EXPECT_TRUE(m.IsTutorial2Completed());
  EXPECT_FALSE(m.IsTutorial1Completed());
  const _PlayerStats stored = StoredStats();
  EXPECT_TRUE(stored.tutorial2Completed);
  EXPECT_FALSE(stored.tutorial1Completed);
  // Completing a tutorial saves the whole record, so the two laudano collected earlier reach the
  // file along with the flag.
  EXPECT_EQ(stored.laudanoCounter, 2);
  m.SetTutorial1Completed();
  EXPECT_TRUE(StoredStats().tutorial1Completed);
}

// A hand-edited save may hold the largest count; the next pick-up must not wrap it round.
TEST_F(PlayerStatsTest, LifetimeCountersStopAtTheLargestValue) {
  constexpr std::int32_t kMax = INT32_MAX;
  // Pairs a counter with the method that raises it, through pointers to members, so that one loop
  // runs the same check for all three.
  struct Case {
    const char* what;
    std::int32_t _PlayerStats::*counter;
    void (PlayerStatsManager::*collect)();
  };
  const Case cases[] = {
      {"fish", &_PlayerStats::fishesCounter, &PlayerStatsManager::CollectFishInCurrentChapter},
      {"laudano", &_PlayerStats::laudanoCounter, &PlayerStatsManager::CollectLaudano},
      {"ink", &_PlayerStats::inkCounter, &PlayerStatsManager::CollectInk},
  };
  for (const Case& c : cases) {
    _PlayerStats edited = DefaultDataGenerator::DefaultPlayerStats();
    // Starting one below the limit, the first pick-up reaches it exactly and the next two must
    // leave it there. Adding one more to a signed integer at its maximum would be undefined
    // behaviour.
    edited.*c.counter = kMax - 1;
    ASSERT_TRUE(Store().SaveRecord(SaveFiles::PlayerStats, edited));
    // The manager may exist from the case before, so the edited file has to be loaded into it
    // explicitly.
    Stats().InitializeData();
    (Stats().*c.collect)();
    EXPECT_EQ(Stats().playerStats.*c.counter, kMax) << c.what;
    (Stats().*c.collect)();
    (Stats().*c.collect)();
    EXPECT_EQ(Stats().playerStats.*c.counter, kMax) << c.what;
    Stats().SavePlayerData();
    EXPECT_EQ(StoredStats().*c.counter, kMax) << c.what;
  }
}

TEST_F(PlayerStatsTest, ComicsAreSavedOnRequest) {
  // Setting the field changes only memory; the file follows when SaveComicsData is called.
  Stats().comics.lockedComics[4] = true;
  Stats().SaveComicsData();
  _Comics stored;
  ASSERT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::Comics), stored));
  EXPECT_TRUE(stored.lockedComics[4]);
}

TEST_F(PlayerStatsTest, OneDamagedFileIsRecoveredWhileTheOthersStillLoad) {
  ChapterFishes fishes{};
  fishes[0].fishesInLevel[0] = 1;
  _Comics comics;
  comics.lockedComics[3] = true;
  _PlayerStats stats = DefaultDataGenerator::DefaultPlayerStats();
  stats.unlockedChapters = 4;
  Store().SaveRecord(SaveFiles::PlayerStats, stats);
  Store().SaveRecord(SaveFiles::FishesInLevels, fishes);
  Store().SaveRecord(SaveFiles::Comics, comics);
  // The statistics are damaged and the backup holds the defaults written in SetUp.
  WriteRaw(SaveFiles::PlayerStats, "0042");

  PlayerStatsManager& m = Stats();
  // The 4 unlocked chapters were only in the damaged file, so the count falls back to the 0 in the
  // backup. The fish and comics files are whole and keep their saved values.
  EXPECT_EQ(m.playerStats.unlockedChapters, 0);
  EXPECT_TRUE(m.playerStats.dupinReports[0]);
  EXPECT_EQ(m.fishesInLevel[0].fishesInLevel[0], 1);
  EXPECT_TRUE(m.comics.lockedComics[3]);
  // The damaged text is set aside unchanged, and a valid file takes its place.
  EXPECT_EQ(Raw(std::string(SaveFiles::PlayerStats) + ".damaged"), "0042");
  EXPECT_TRUE(SaveFiles::IsValidJsonFor(SaveFiles::PlayerStats, Store().LoadJSON(SaveFiles::PlayerStats)));
}

TEST_F(PlayerStatsTest, AllFilesMissingStillGivesAWorkingRecord) {
  for (const char* name : SaveFiles::All) std::filesystem::remove(File(name));
  // With the backups gone as well, nothing can be restored and the manager has to start from the
  // defaults.
  for (const char* name : SaveFiles::All) std::filesystem::remove(File(std::string(name) + ".bak"));
  PlayerStatsManager& m = Stats();
  EXPECT_TRUE(m.playerStats.dupinReports[0]);
  // Creating the manager also writes the three files it loads, so the defaults are on disk without
  // a separate save.
  EXPECT_TRUE(Exists(SaveFiles::PlayerStats));
  EXPECT_TRUE(Exists(SaveFiles::FishesInLevels));
  EXPECT_TRUE(Exists(SaveFiles::Comics));
}

}  // namespace
