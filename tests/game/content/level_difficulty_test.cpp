// The levels grow harder one step at a time, from Paris I to the Castle's last level, which
// plays at the generators' own rates; the numbers come from content/tuning/levels.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scenes/level_difficulty.hpp"
#include "engine/log.hpp"
#include "game/core/tuning_file.hpp"
#include "game/level/level_items_generator.hpp"
#include "tests/game/support/editable_tuning.hpp"
#include "tests/game/support/game_scenes_fixture.hpp"

namespace {

// Checks the difficulty numbers on their whole way: DifficultyOf turns a chapter and a level into
// a LevelDifficulty, ApplyDifficulty writes that into the buildings and items generators, and a
// loaded level shows the result. The later tests rewrite levels.json and then look the numbers up
// again, so they depend on a lookup reading the file as it stands at that moment. Problems in the
// file arrive as lines in the engine's log, which those tests clear before a lookup and search
// after it.
TEST(LevelDifficultyTest, NeverGetsEasierFromOneLevelToTheNext) {
  LevelDifficulty before = DifficultyOf(Level::Paris, 0);
  // Five chapters of four levels laid end to end: step 7 is 7 / 4 = 1 and 7 % 4 = 3, the fourth
  // level of the second chapter. Step 0 is already in before, so the walk starts at 1.
  for (int step = 1; step < 20; ++step) {
    const LevelDifficulty now = DifficultyOf(static_cast<Level>(step / 4), step % 4);
    SCOPED_TRACE(step);
    // Equal neighbours pass here and below: a step may leave a number alone but may not ease it.
    // Fewer copies of the word's letters make it harder to complete.
    EXPECT_LE(now.wordLetterCopies, before.wordLetterCopies);
    EXPECT_LE(now.mineFrequencyByLetters, before.mineFrequencyByLetters) << "fewer letters per mine";
    // Index 0 is for low buildings, 1 for medium and 2 for high; each height has to hold the order
    // by itself.
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(now.trapProbability[k], before.trapProbability[k]);
      EXPECT_GE(now.toxicProbability[k], before.toxicProbability[k]);
      // This one runs the other way from the probabilities: a harder level has smaller distances.
      EXPECT_LE(now.cellsDistance[k], before.cellsDistance[k]);
    }
    // A rule inside one level, not between two: with a smaller letters multiplier than word
    // copies, the letters could not hold all the copies.
    EXPECT_GE(now.levelLettersMultiplier, now.wordLetterCopies) << "the word's copies fit among the letters";
    before = now;
  }
}

TEST(LevelDifficultyTest, TheCastlesLastLevelPlaysAtTheGeneratorsOwnRates) {
  const LevelDifficulty last = DifficultyOf(Level::Castle, 3);
  // Left untouched after construction, so it holds the generators' own rates. The hardest numbers
  // and these defaults are tied together here: changing either side alone fails the test.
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
  // Both generators are changed in place; the checks below read them directly, with no scene
  // loaded.
  ApplyDifficulty(first, buildings, items);
  // These two are literal numbers, unlike the trap and toxic checks below, so a retune of the
  // first chapter's multipliers has to change them here as well.
  EXPECT_EQ(items.wordLevelLettersMultiplier, 3);
  EXPECT_EQ(items.levelLettersMultiplier, 4);
  EXPECT_EQ(buildings.lowBuildingsTrapProbability, first.trapProbability[0]);
  EXPECT_EQ(buildings.highBuildingsToxicItemsProbability, first.toxicProbability[2]);
  // Stops the test on a wrong length, because the next line would otherwise index past the end of
  // the list.
  ASSERT_EQ(items.cellsDistance.size(), 3u);
  EXPECT_FLOAT_EQ(items.cellsDistance[0], 12.0f);
}

// The ends the game keeps for a value the file cannot give are the shipped file's own: a retune of
// levels.json that leaves them behind would make a single slip jump back to the old numbers.
// Change DifficultyEnd::Easiest() and Hardest() in content/scenes/level_difficulty.cpp with it.
TEST(LevelDifficultyTest, TheBuiltInEndsAreTheShippedFilesNumbers) {
  // Opens the shipped file itself instead of going through TuningFile, whose fallback to built-in
  // numbers would make both sides of the comparison the same.
  std::ifstream in(std::filesystem::path(OMBREL_SOURCE_CONTENT_DIR) / "tuning" / "levels.json");
  ASSERT_TRUE(in.good());
  const nlohmann::json difficulty = nlohmann::json::parse(in).at("difficulty");
  const std::pair<const char*, DifficultyEnd> ends[] = {{"easiest", DifficultyEnd::Easiest()},
                                                        {"hardest", DifficultyEnd::Hardest()}};
  for (const auto& [name, own] : ends) {
    SCOPED_TRACE(std::string("difficulty.") + name + " in levels.json against DifficultyEnd");
    const nlohmann::json& file = difficulty.at(name);
    // Comparing whole vectors checks the length too: a fourth entry in the file fails even when
    // the first three agree.
    EXPECT_EQ(file.at("trapProbability").get<std::vector<int>>(), std::vector<int>(own.traps.begin(), own.traps.end()));
    EXPECT_EQ(file.at("toxicProbability").get<std::vector<int>>(), std::vector<int>(own.toxics.begin(), own.toxics.end()));
    EXPECT_EQ(file.at("mineFrequencyByLetters").get<int>(), own.mines);
    EXPECT_EQ(file.at("cellsDistance").get<std::vector<float>>(), std::vector<float>(own.cells.begin(), own.cells.end()));
  }
}

}  // namespace

namespace {

// levels.json edited as a designer would: the next build of a level shows it, and a slip is
// named with its key and range while the generators keep their own value.
class LevelTuningTest : public GameScenesFixture {
 protected:
  // A level built, or a difficulty looked up, after its Write sees the written numbers.
  EditableTuning tuning;
};

TEST_F(LevelTuningTest, TheNextBuildOfALevelTakesTheEditedNumbers) {
  nlohmann::json levels = tuning.Read("levels.json");
  // In the order low, medium, high, which is why 60 and 45 are expected in the low and high fields
  // below.
  levels["difficulty"]["hardest"]["trapProbability"] = {60, 50, 45};
  levels["difficulty"]["levelLettersMultiplierByChapter"][4] = 5;
  levels["buildings"]["maxConsecutiveForATypeOfBuildings"] = 7;
  levels["items"]["laudanoFrequencyByLetters"] = 4;
  tuning.Write("levels.json", levels);
  // Chapter 4 with level 3 is the level that plays the hardest numbers, and index 4 of the
  // multipliers edited above is the same chapter. Both must be set before the scene loads.
  Stats().SetCurrentChapter(4);
  Stats().SetCurrentLevelOfChapter(3);
  ASSERT_TRUE(world->LoadSceneNow("LevelCastle"));
  backend->Step();
  const auto* buildings = world->FindObjectOfType<LevelBuildingsGenerator>();
  const auto* items = world->FindObjectOfType<LevelItemsGenerator>();
  ASSERT_NE(buildings, nullptr);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(buildings->lowBuildingsTrapProbability, 60);
  EXPECT_EQ(buildings->highBuildingsTrapProbability, 45);
  EXPECT_EQ(buildings->maxConsecutiveForATypeOfBuildings, 7);
  EXPECT_EQ(items->levelLettersMultiplier, 5);
  EXPECT_EQ(items->laudanoFrequencyByLetters, 4);
  // A valid edit has to be silent: one tuning line in the log means some number above was refused,
  // and the line itself is printed as the reason.
  for (const engine::Log::Line& line : engine::Log::Lines()) {
    EXPECT_EQ(line.text.find("Tuning: "), std::string::npos) << line.text;
  }
}

TEST_F(LevelTuningTest, EachSlipIsNamedWithItsRangeAndTheGeneratorsKeepTheirOwn) {
  const LevelBuildingsGenerator ownBuildings;
  struct Case {
    std::function<void(nlohmann::json&)> slip;
    const char* error;  // after "Tuning: tuning/levels.json: "
    // Does the lookup as well as the check, so it is also what makes the error line appear in the
    // log.
    std::function<bool()> keptTheirOwn;
  };
  const Case cases[] = {
      {[](nlohmann::json& l) { l["difficulty"]["hardest"]["trapProbability"][1] = 130; },
       "\"difficulty.hardest.trapProbability[1]\" is 130, must be a whole number from 0 to 100",
       [&] { return DifficultyOf(Level::Castle, 3).trapProbability[1] == ownBuildings.mediumBuildingsTrapProbability; }},
      {[](nlohmann::json& l) { l["difficulty"]["levelLettersMultiplierByChapter"][0] = 2; },
       "\"difficulty.levelLettersMultiplierByChapter[0]\" is below wordLetterCopiesByChapter[0]",
       [] {
         // The two numbers are only valid as a pair, so both go back to the defaults. Keeping the
         // file's copies beside a default multiplier could break the rule that the copies fit
         // among the letters.
         const LevelDifficulty paris = DifficultyOf(Level::Paris, 0);
         return paris.levelLettersMultiplier == LevelDifficulty{}.levelLettersMultiplier &&
                paris.wordLetterCopies == LevelDifficulty{}.wordLetterCopies;
       }},
      {[](nlohmann::json& l) { l["difficulty"]["easiest"]["cellsDistance"] = "far"; },
       "\"difficulty.easiest.cellsDistance\" is \"far\", must be a list of 3 entries, each a number from 2 to 80",
       [] { return DifficultyOf(Level::Paris, 0).cellsDistance[0] == LevelDifficulty{}.cellsDistance[0]; }},
      {[](nlohmann::json& l) { l["buildings"]["initialLowBuildings"] = 9; },
       "\"buildings.initialLowBuildings\" is 9, must be a whole number from 3 to 6",
       [&] {
         // The buildings section does not pass through DifficultyOf, so it is read straight into a
         // fresh generator. The refused 9 lies outside 3 to 6 and must leave the field as
         // constructed.
         LevelBuildingsGenerator g;
         TuneBuildingsGenerator(TuningFile::Read("levels.json").Section("buildings"), g);
         return g.initialLowBuildings == ownBuildings.initialLowBuildings;
       }},
      {[](nlohmann::json& l) { l["buildings"]["minConsecutiveForATypeOfBuildings"] = 6; },
       "\"buildings.minConsecutiveForATypeOfBuildings\" is above maxConsecutiveForATypeOfBuildings",
       [&] {
         // The minimum of 6 is refused for being above the maximum, not for its own range. Both
         // ends return to the generator's own, so the pair stays in order.
         LevelBuildingsGenerator g;
         TuneBuildingsGenerator(TuningFile::Read("levels.json").Section("buildings"), g);
         return g.minConsecutiveForATypeOfBuildings == ownBuildings.minConsecutiveForATypeOfBuildings &&
                g.maxConsecutiveForATypeOfBuildings == ownBuildings.maxConsecutiveForATypeOfBuildings;
       }},
      {[](nlohmann::json& l) { l["items"].erase("inkFrequencyByLetters"); },
       "\"items.inkFrequencyByLetters\" is missing",
       [] {
         LevelItemsGenerator g;
         TuneItemsGenerator(TuningFile::Read("levels.json").Section("items"), g);
         return g.inkFrequencyByLetters == LevelItemsGenerator{}.inkFrequencyByLetters;
       }},
  };
  // Read once before any slip is written; every case starts from a copy of it, so slips do not
  // pile up.
  const nlohmann::json shipped = tuning.Read("levels.json");
  for (const Case& c : cases) {
    nlohmann::json levels = shipped;
    c.slip(levels);
    tuning.Write("levels.json", levels);
    // Without this an error line left by an earlier case could satisfy the search below.
    engine::Log::Clear();
    // Has to come before the log is searched, since this call reads the file and so writes the
    // line.
    EXPECT_TRUE(c.keptTheirOwn()) << c.error;
    EXPECT_TRUE(engine::Log::Contains(std::string("Tuning: tuning/levels.json: ") + c.error)) << c.error;
  }
}

// A slip at one end of the range falls back to that end's own number, so a bad value among the
// easiest does not give Paris I the Castle's traps, nor one among the hardest the Castle Paris's.
TEST_F(LevelTuningTest, ASlipAtOneEndFallsBackToThatEndsOwnNumber) {
  const DifficultyEnd easiest = DifficultyEnd::Easiest();
  const DifficultyEnd hardest = DifficultyEnd::Hardest();
  struct Case {
    const char* end;
    const char* key;
    // Any JSON value will do, so the cases can give a wrong type as well as a wrong number: a
    // string, a null, or a list with one bad entry.
    nlohmann::json bad;
    std::function<bool(const LevelDifficulty&)> tookItsOwn;
  };
  // In the first case just the 140 is out of range, so entry 0 is the one compared. The mine cases
  // leave the range at both sides, 0 and 90.
  const Case cases[] = {
      {"easiest", "trapProbability", {140, 12, 7},
       [&](const LevelDifficulty& d) { return d.trapProbability[0] == easiest.traps[0]; }},
      {"easiest", "toxicProbability", "some",
       [&](const LevelDifficulty& d) { return d.toxicProbability[2] == easiest.toxics[2]; }},
      {"easiest", "mineFrequencyByLetters", 0,
       [&](const LevelDifficulty& d) { return d.mineFrequencyByLetters == easiest.mines; }},
      {"hardest", "mineFrequencyByLetters", 90,
       [&](const LevelDifficulty& d) { return d.mineFrequencyByLetters == hardest.mines; }},
      {"hardest", "cellsDistance", nullptr,
       [&](const LevelDifficulty& d) { return d.cellsDistance[1] == hardest.cells[1]; }},
  };
  const nlohmann::json shipped = tuning.Read("levels.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.end) + "." + c.key);
    nlohmann::json levels = shipped;
    levels["difficulty"][c.end][c.key] = c.bad;
    tuning.Write("levels.json", levels);
    engine::Log::Clear();
    const bool first = std::string(c.end) == "easiest";
    // The end itself: Paris I for the easiest, the Castle's level IV for the hardest.
    EXPECT_TRUE(c.tookItsOwn(first ? DifficultyOf(Level::Paris, 0) : DifficultyOf(Level::Castle, 3)));
    // The searched text stops right after the key, with no closing quote, so it matches a line
    // about the whole key and one about an entry such as trapProbability[0].
    EXPECT_TRUE(engine::Log::Contains(std::string("Tuning: tuning/levels.json: \"difficulty.") + c.end + "." + c.key))
        << "the slip is named";
  }
  // The game's own ends run from easy to hard, as the file's do.
  for (size_t k = 0; k < 3; ++k) {
    // Traps and toxics rise towards the hardest end, while distances and letters per mine fall,
    // hence the turned comparisons further down.
    EXPECT_LE(easiest.traps[k], hardest.traps[k]);
    EXPECT_LE(easiest.toxics[k], hardest.toxics[k]);
    EXPECT_GE(easiest.cells[k], hardest.cells[k]);
  }
  EXPECT_GE(easiest.mines, hardest.mines);
}

}  // namespace
