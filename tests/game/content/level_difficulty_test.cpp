// The levels grow harder one step at a time, from Paris I to the Castle's last level, which
// plays at the generators' own rates.
#include <gtest/gtest.h>

#include "content/scenes/level_difficulty.hpp"
#include "game/level/level_items_generator.hpp"

namespace {

TEST(LevelDifficultyTest, NeverGetsEasierFromOneLevelToTheNext) {
  LevelDifficulty before = DifficultyOf(Level::Paris, 0);
  for (int step = 1; step < 20; ++step) {
    const LevelDifficulty now = DifficultyOf(static_cast<Level>(step / 4), step % 4);
    SCOPED_TRACE(step);
    EXPECT_LE(now.wordLetterCopies, before.wordLetterCopies);
    EXPECT_LE(now.mineFrequencyByLetters, before.mineFrequencyByLetters) << "fewer letters per mine";
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(now.trapProbability[k], before.trapProbability[k]);
      EXPECT_GE(now.toxicProbability[k], before.toxicProbability[k]);
      EXPECT_LE(now.cellsDistance[k], before.cellsDistance[k]);
    }
    EXPECT_GE(now.levelLettersMultiplier, now.wordLetterCopies) << "the word's copies fit among the letters";
    before = now;
  }
}

TEST(LevelDifficultyTest, TheCastlesLastLevelPlaysAtTheGeneratorsOwnRates) {
  const LevelDifficulty last = DifficultyOf(Level::Castle, 3);
  const LevelBuildingsGenerator buildings;
  EXPECT_EQ(last.trapProbability[0], buildings.lowBuildingsTrapProbability);
  EXPECT_EQ(last.trapProbability[1], buildings.mediumBuildingsTrapProbability);
  EXPECT_EQ(last.trapProbability[2], buildings.highBuildingsTrapProbability);
  EXPECT_EQ(last.toxicProbability[0], buildings.lowBuildingsToxicItemsProbability);
  // Out-of-range levels read as the nearest one.
  EXPECT_EQ(DifficultyOf(Level::Castle, 9).trapProbability[0], last.trapProbability[0]);
  EXPECT_EQ(DifficultyOf(static_cast<Level>(-1), -1).trapProbability[0], DifficultyOf(Level::Paris, 0).trapProbability[0]);
}

TEST(LevelDifficultyTest, AppliesToBothGenerators) {
  LevelBuildingsGenerator buildings;
  LevelItemsGenerator items;
  const LevelDifficulty first = DifficultyOf(Level::Paris, 0);
  ApplyDifficulty(first, buildings, items);
  EXPECT_EQ(items.wordLevelLettersMultiplier, 3);
  EXPECT_EQ(items.levelLettersMultiplier, 4);
  EXPECT_EQ(buildings.lowBuildingsTrapProbability, first.trapProbability[0]);
  EXPECT_EQ(buildings.highBuildingsToxicItemsProbability, first.toxicProbability[2]);
  ASSERT_EQ(items.cellsDistance.size(), 3u);
  EXPECT_FLOAT_EQ(items.cellsDistance[0], 12.0f);
}

}  // namespace
