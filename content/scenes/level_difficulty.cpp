#include "content/scenes/level_difficulty.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/level/level_items_generator.hpp"

namespace {
int Lerp(int from, int to, float t) { return static_cast<int>(std::lround(from + (to - from) * t)); }
}  // namespace

LevelDifficulty DifficultyOf(Level chapter, int levelOfChapter) {
  const int c = std::clamp(static_cast<int>(chapter), 0, 4);
  const int l = std::clamp(levelOfChapter, 0, 3);
  // 0 for Paris I .. 1 for the Castle's level IV, in twenty even steps.
  const float t = static_cast<float>(c * 4 + l) / 19.0f;
  LevelDifficulty d;
  // The first chapter teaches: each needed letter comes three times, with as many fillers.
  if (c == 0) {
    d.wordLetterCopies = 3;
    d.levelLettersMultiplier = 4;
  }
  const int fullTraps[3] = {40, 25, 15};
  for (int k = 0; k < 3; ++k) {
    d.trapProbability[k] = Lerp(fullTraps[k] / 2, fullTraps[k], t);
    d.toxicProbability[k] = Lerp(5, 10, t);
  }
  d.mineFrequencyByLetters = Lerp(10, 5, t);
  // Closer letters leave less time to climb or dive from one to the next.
  const float fullCells[3] = {12, 24, 36};
  const float lastCells[3] = {8, 16, 28};
  for (int k = 0; k < 3; ++k) d.cellsDistance[k] = fullCells[k] + (lastCells[k] - fullCells[k]) * t;
  return d;
}

void ApplyDifficulty(const LevelDifficulty& d, LevelBuildingsGenerator& buildings, LevelItemsGenerator& items) {
  items.wordLevelLettersMultiplier = d.wordLetterCopies;
  items.levelLettersMultiplier = d.levelLettersMultiplier;
  items.mineFrequencyByLetters = d.mineFrequencyByLetters;
  items.cellsDistance.assign(std::begin(d.cellsDistance), std::end(d.cellsDistance));
  buildings.lowBuildingsTrapProbability = d.trapProbability[0];
  buildings.mediumBuildingsTrapProbability = d.trapProbability[1];
  buildings.highBuildingsTrapProbability = d.trapProbability[2];
  buildings.lowBuildingsToxicItemsProbability = d.toxicProbability[0];
  buildings.mediumBuildingsToxicItemsProbability = d.toxicProbability[1];
  buildings.highBuildingsToxicItemsProbability = d.toxicProbability[2];
}
