#pragma once

#include "game/level/level_buildings_generator.hpp"

class LevelItemsGenerator;

// How hard a level is, as the settings its scene gives the two generators. The game grows harder
// by chapter and by level: the levels of Paris offer each needed letter three times, with half
// the traps and bubbles and few mines; later the letters come twice and closer together, and by
// the Castle's last level the traps, bubbles and mines come at the generators' own rates.
struct LevelDifficulty {
  int wordLetterCopies = 2;        // copies of each letter of the word among the level's letters
  int levelLettersMultiplier = 3;  // letters in the level per letter of the word
  int trapProbability[3] = {40, 25, 15};  // low, medium, high buildings, percent
  int toxicProbability[3] = {10, 10, 10};
  int mineFrequencyByLetters = 6;  // one mine per this many letters
  float cellsDistance[3] = {12, 24, 36};  // the distances between letters to choose from
};

// The difficulty of level `levelOfChapter` (0..3) of `chapter`; out-of-range values are clamped.
LevelDifficulty DifficultyOf(Level chapter, int levelOfChapter);

void ApplyDifficulty(const LevelDifficulty& difficulty, LevelBuildingsGenerator& buildings, LevelItemsGenerator& items);
