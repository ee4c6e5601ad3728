#pragma once

#include <array>
#include <cstdint>

#include "game/level/level_buildings_generator.hpp"

class LevelItemsGenerator;
class TuningFile;

// How hard a level is, as the settings its scene gives the two generators. The game grows harder
// by chapter and by level, from Paris I ("easiest" in content/tuning/levels.json) to the Castle's
// last level ("hardest") in nineteen even steps: the levels of Paris offer each needed letter
// three times, with half the traps and bubbles and few mines; later the letters come twice and
// closer together, and by the Castle's last level the traps and bubbles come at the generators'
// own rates. The defaults below are the generators' own, kept where the file cannot give a value
// (each end's numbers fall back to that end's own, DifficultyEnd).
struct LevelDifficulty {
  int wordLetterCopies = 2;        // copies of each letter of the word among the level's letters
  int levelLettersMultiplier = 3;  // letters in the level per letter of the word
  int trapProbability[3] = {40, 25, 15};  // low, medium, high buildings, percent
  int toxicProbability[3] = {10, 10, 10};
  int mineFrequencyByLetters = 6;  // one mine per this many letters
  float cellsDistance[3] = {12, 24, 36};  // the distances between letters to choose from
};

// One end of the range of levels ("easiest" or "hardest" in levels.json). Easiest() and
// Hardest() are the numbers the game ships with, each kept for a value of its own end that the
// file cannot give.
struct DifficultyEnd {
  std::array<std::int32_t, 3> traps;   // low, medium, high buildings, percent
  std::array<std::int32_t, 3> toxics;  // percent
  std::int32_t mines;                  // one mine per this many letters
  std::array<float, 3> cells;          // the distances between letters to choose from
  static DifficultyEnd Easiest();
  static DifficultyEnd Hardest();
};

// The difficulty of level `levelOfChapter` (0..3) of `chapter` from the "difficulty" section of
// levels.json; out-of-range values are clamped. The second form reads the file now.
LevelDifficulty DifficultyOf(const TuningFile& difficulty, Level chapter, int levelOfChapter);
LevelDifficulty DifficultyOf(Level chapter, int levelOfChapter);

void ApplyDifficulty(const LevelDifficulty& difficulty, LevelBuildingsGenerator& buildings, LevelItemsGenerator& items);

// The generators' numbers that are the same in every level ("buildings" and "items" of
// levels.json), each kept as the generator has it where the file cannot give it.
void TuneBuildingsGenerator(const TuningFile& buildings, LevelBuildingsGenerator& generator);
void TuneItemsGenerator(const TuningFile& items, LevelItemsGenerator& generator);

// Everything levels.json says about level `levelOfChapter` of `chapter`, read now: what a level
// scene gives its generators as it is built.
void TuneLevelGenerators(Level chapter, int levelOfChapter, LevelBuildingsGenerator& buildings,
                         LevelItemsGenerator& items);
