#include "content/scenes/level_difficulty.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "game/core/tuning_file.hpp"
#include "game/level/level_items_generator.hpp"

namespace {

constexpr int kChapters = 5;
constexpr int kSteps = kChapters * 4 - 1;  // from Paris I to the Castle's level IV

int Lerp(int from, int to, float t) { return static_cast<int>(std::lround(from + (to - from) * t)); }

DifficultyEnd ReadEnd(const TuningFile& end, const DifficultyEnd& own) {
  DifficultyEnd e;
  e.traps = end.Wholes<3>("trapProbability", own.traps, 0, 100);
  e.toxics = end.Wholes<3>("toxicProbability", own.toxics, 0, 100);
  // 0 would mean no mine at all, which the chapters' first levels already have by rule.
  e.mines = end.Whole("mineFrequencyByLetters", own.mines, 1, 50);
  // Letters closer than two units would overlap.
  e.cells = end.Numbers<3>("cellsDistance", own.cells, 2, 80);
  return e;
}

}  // namespace

LevelDifficulty DifficultyOf(const TuningFile& difficulty, Level chapter, int levelOfChapter) {
  const int c = std::clamp(static_cast<int>(chapter), 0, kChapters - 1);
  const int l = std::clamp(levelOfChapter, 0, 3);
  const float t = static_cast<float>(c * 4 + l) / static_cast<float>(kSteps);
  LevelDifficulty d;
  const LevelDifficulty& own = d;
  std::array<std::int32_t, kChapters> copies{};
  std::array<std::int32_t, kChapters> letters{};
  copies.fill(own.wordLetterCopies);
  letters.fill(own.levelLettersMultiplier);
  copies = difficulty.Wholes<kChapters>("wordLetterCopiesByChapter", copies, 1, 6);
  letters = difficulty.Wholes<kChapters>("levelLettersMultiplierByChapter", letters, 1, 8);
  if (letters[c] >= copies[c]) {
    d.wordLetterCopies = copies[c];
    d.levelLettersMultiplier = letters[c];
  } else {
    difficulty.Reject("levelLettersMultiplierByChapter[" + std::to_string(c) + "]",
                      "is below wordLetterCopiesByChapter[" + std::to_string(c) +
                          "]: the word's copies must fit among the level's letters; the generators' own are used");
  }
  // A slip at one end falls back to that end's own number: a bad value among the easiest must not
  // make Paris as hard as the Castle.
  const DifficultyEnd easiest = ReadEnd(difficulty.Section("easiest"), DifficultyEnd::Easiest());
  const DifficultyEnd hardest = ReadEnd(difficulty.Section("hardest"), DifficultyEnd::Hardest());
  for (size_t k = 0; k < 3; ++k) {
    d.trapProbability[k] = Lerp(easiest.traps[k], hardest.traps[k], t);
    d.toxicProbability[k] = Lerp(easiest.toxics[k], hardest.toxics[k], t);
    // Closer letters leave less time to climb or dive from one to the next.
    d.cellsDistance[k] = easiest.cells[k] + (hardest.cells[k] - easiest.cells[k]) * t;
  }
  d.mineFrequencyByLetters = Lerp(easiest.mines, hardest.mines, t);
  return d;
}

// The numbers levels.json ships with: a retune of the file changes these with it (a test fails
// while they differ).
DifficultyEnd DifficultyEnd::Easiest() { return {{20, 12, 7}, {5, 5, 5}, 10, {12, 24, 36}}; }

DifficultyEnd DifficultyEnd::Hardest() { return {{40, 25, 15}, {10, 10, 10}, 5, {8, 16, 28}}; }

LevelDifficulty DifficultyOf(Level chapter, int levelOfChapter) {
  return DifficultyOf(TuningFile::Read("levels.json").Section("difficulty"), chapter, levelOfChapter);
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

void TuneBuildingsGenerator(const TuningFile& buildings, LevelBuildingsGenerator& g) {
  g.firstBuildingPositionX = buildings.Number("firstBuildingPositionX", g.firstBuildingPositionX, -10, 0);
  // The opening's two runs may both be low buildings, and a class has twelve clones (six
  // templates, two each): more than six a run and the second would take back one in view.
  g.initialLowBuildings = buildings.Whole("initialLowBuildings", g.initialLowBuildings, 3, 6);
  // A run comes every 2.5 s; runs shorter than two buildings on average fall behind the camera,
  // and runs longer than eight take back clones of their class still in view.
  const int fewest = buildings.Whole("minConsecutiveForATypeOfBuildings", g.minConsecutiveForATypeOfBuildings, 2, 6);
  const int longest = buildings.Whole("maxConsecutiveForATypeOfBuildings", g.maxConsecutiveForATypeOfBuildings, 2, 8);
  if (fewest > longest) {
    buildings.Reject("minConsecutiveForATypeOfBuildings",
                     "is above maxConsecutiveForATypeOfBuildings; the generator's own are used");
    return;
  }
  g.minConsecutiveForATypeOfBuildings = fewest;
  g.maxConsecutiveForATypeOfBuildings = longest;
}

void TuneItemsGenerator(const TuningFile& items, LevelItemsGenerator& g) {
  g.percentOfLevelToSpawnRedDead = items.Whole("percentOfLevelToSpawnRedDead", g.percentOfLevelToSpawnRedDead, 0, 100);
  // 0: none of them in the level.
  g.laudanoFrequencyByLetters = items.Whole("laudanoFrequencyByLetters", g.laudanoFrequencyByLetters, 0, 50);
  g.inkFrequencyByLetters = items.Whole("inkFrequencyByLetters", g.inkFrequencyByLetters, 0, 50);
}

void TuneLevelGenerators(Level chapter, int levelOfChapter, LevelBuildingsGenerator& buildings,
                         LevelItemsGenerator& items) {
  const TuningFile levels = TuningFile::Read("levels.json");
  TuneBuildingsGenerator(levels.Section("buildings"), buildings);
  TuneItemsGenerator(levels.Section("items"), items);
  ApplyDifficulty(DifficultyOf(levels.Section("difficulty"), chapter, levelOfChapter), buildings, items);
}
