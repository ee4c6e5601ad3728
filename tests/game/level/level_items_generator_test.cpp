/*
 * Checks how a level's letters, items and end wall are chosen, placed and replaced, using the
 * generator's public lists, the live objects and the trace events. LoadLevel writes the player's
 * progress and the word first, then builds the scene and runs one frame, so the opening placements
 * exist when a test begins. From there tests act as the game would: Retire deactivates an object
 * and asks the generator for the next one, which moves the level forward without the player
 * moving. ActiveInHolder returns objects from left to right, so its front is the next to be passed
 * and its back the furthest placed. The last tests add buildings by hand to see which letters move
 * to the top slot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/prefabs/end_wall_prefab.hpp"
#include "content/prefabs/item_prefabs.hpp"
#include "content/prefabs/player_prefabs.hpp"
#include "content/prefabs/red_dead_prefab.hpp"
#include "engine/find.hpp"
#include "engine/random.hpp"
#include "engine/render/world_text.hpp"
#include "engine/trace.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/core/text_utils.hpp"
#include "game/level/building_settings.hpp"
#include "game/level/end_level_wall.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/level_items_generator.hpp"
#include "game/level/pool_manager.hpp"
#include "game/level/red_dead_controller.hpp"
#include "game/words/word_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

using engine::Object;
using engine::Vec3;

namespace {

// The defaults describe a five-letter word with no fish found, which gives fifteen letters. Tests
// set fields by designated initialisers, which C++ requires to follow the order declared here.
struct LevelSetup {
  int chapter = 0;
  int level = 1;
  int phrase = 3;
  std::string word = "PARIS";
  int fishFound = 0;
  std::uint64_t seed = 1;
  std::function<void(LevelItemsGenerator&)> tune = {};
};

bool IsLetter(const Object& o) { return o.CompareTag(GameTags::Letter); }

class ItemsGeneratorTest : public TracedGameDataFixture {
 protected:

  // A level scene with everything the generator talks to; the countdown never ends, so the
  // player hangs still at x = 0. The first frame has run when this returns.
  void LoadLevel(const LevelSetup& setup) {
    // Seeded before the scene exists, so the letters, positions and slots drawn while it starts
    // are the same for a given seed.
    engine::Random::Seed(setup.seed);
    Stats().SetCurrentChapter(setup.chapter);
    Stats().SetCurrentLevelOfChapter(setup.level);
    Stats().SetIndexOfCurrentPhrase(setup.phrase);
    Stats().fishesInLevel[size_t(setup.chapter)].fishesInLevel[size_t(setup.level)] = setup.fishFound;
    // Writes the word under the key made from chapter and phrase, such as Word_0_3 for the
    // defaults, in the language currently in use.
    engine::Localization::SetText(engine::Localization::CurrentLanguage(),
                                  "Word_" + std::to_string(setup.chapter) + "_" + std::to_string(setup.phrase),
                                  setup.word);
    // The builder takes a copy of setup. What a tune function captured by reference must still be
    // alive when the scene is built.
    Load("Items.Test", [setup] {
      Object::Create("Pools").AddComponent<PoolManager>();
      auto& pools = Object::Create("ItemsPools").AddComponent<ItemsPoolManager>();
      AssignItemPrefabs(pools);
      pools.levelEndWallPrefab = &EndLevelWallPrefab();
      pools.deathOmbrelPrefab = &DeathOmbrelPrefab();
      Object::Create("Game").AddComponent<GameManager>().startGameCountdown = 100000;
      Object::Create("Word").AddComponent<WordManager>();
      BuildPlayer();
      BuildRedDead();
      auto& g = Object::Create("Generator").AddComponent<LevelItemsGenerator>();
      AssignItemPrefabs(g);
      // Runs after the prefabs are assigned, so it can override anything set above. It runs before
      // the first frame, so objects it adds are already there for the first placements.
      if (setup.tune) setup.tune(g);
    });
    backend->Step(1);
    gen = LevelItemsGenerator::Instance();
    // A fatal assertion inside a helper leaves only the helper; the calling test goes on.
    ASSERT_NE(gen, nullptr);
  }

  // Gives an empty list while the holder does not exist. With letters false it returns every
  // active child that lacks the letter tag, fish and mines alike.
  std::vector<Object*> ActiveInHolder(bool letters) {
    std::vector<Object*> out;
    Object* holder = engine::Find::ByName("Items");
    if (holder == nullptr) return out;
    for (engine::Transform* c : holder->GetTransform().Children()) {
      Object& o = c->GetObject();
      if (o.ActiveSelf() && IsLetter(o) == letters) out.push_back(&o);
    }
    std::sort(out.begin(), out.end(),
              [](Object* a, Object* b) { return a->GetTransform().Position().x < b->GetTransform().Position().x; });
    return out;
  }

  // As a letter does when it leaves play.
  void Retire(Object* o, bool letter) {
    o->SetActive(false);
    if (letter) {
      gen->SpawnNextLetter();
    } else {
      gen->SpawnNextItem();
    }
  }

  // Returns copies in the order they were recorded, so an index here is also the order of
  // placement.
  std::vector<nlohmann::ordered_json> Events(const std::string& name) {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : engine::Trace::Events()) {
      if (e["event"] == name) out.push_back(e);
    }
    return out;
  }

  float PlayerX() { return engine::Find::ObjectOfType<OmbrelController>()->GetTransform().Position().x; }

  LevelItemsGenerator* gen = nullptr;
};

TEST_F(ItemsGeneratorTest, AFiveLetterWordGivesEachLetterTwiceAndFiveFillers) {
  LoadLevel({});
  EXPECT_EQ(gen->currentWord, "PARIS");
  EXPECT_EQ(gen->totalLevelLetters, 15);
  ASSERT_EQ(gen->levelLettersList.size(), 15u);
  std::map<std::string, int> counts;
  for (const auto& l : gen->levelLettersList) counts[l]++;
  for (const char* letter : {"P", "A", "R", "I", "S"}) {
    // A filler may happen to repeat a letter of the word, so the count can exceed two. Taking two
    // away from each leaves just the fillers: 15 letters less 2 x 5 makes 5.
    EXPECT_GE(counts[letter], 2) << letter;
    counts[letter] -= 2;
  }
  int fillers = 0;
  for (const auto& [letter, n] : counts) {
    ASSERT_EQ(letter.size(), 1u);
    EXPECT_TRUE(letter[0] >= 'A' && letter[0] <= 'Z') << letter;
    fillers += n;
  }
  EXPECT_EQ(fillers, 5);
  // Two thirds of the fifteen letters.
  EXPECT_EQ(gen->letterCountToSpawnRedDead, 10);
}

TEST_F(ItemsGeneratorTest, AccentedCapitalsAreLettersOfTheirOwn) {
  for (const char* word : {"CORAZÓN", "NIÑO"}) {
    LoadLevel({.word = word});
    // Letters are counted as code points, not bytes. NIÑO takes five bytes in UTF-8 but has four
    // letters, so the level gets twelve.
    const std::u32string points = ToCodePoints(word);
    EXPECT_EQ(gen->totalLevelLetters, int(points.size()) * 3) << word;
    std::map<std::string, int> counts;
    for (const auto& l : gen->levelLettersList) {
      EXPECT_EQ(ToCodePoints(l).size(), 1u) << l;
      counts[l]++;
    }
    for (char32_t c : points) EXPECT_GE(counts[ToUtf8(c)], 2) << ToUtf8(c);
    // The placed letters carry the whole character.
    for (Object* letter : ActiveInHolder(true)) {
      // A letter cut in the middle of its bytes would not come back as one code point.
      const std::string& text = letter->GetComponentInChildren<engine::WorldText>()->Text();
      EXPECT_EQ(ToCodePoints(text).size(), 1u);
    }
  }
}

struct ItemCase {
  int chapter;
  int level;
  int fishFound;
  int mines;
  int fish;
};

TEST_F(ItemsGeneratorTest, ItemCountsFollowTheChapterLevelAndFishFound) {
  // Fish are three less those already found, and five found still gives none rather than a
  // negative count. Level 0 has no mines in chapters 0, 2 and 4, but two in chapter 1.
  const ItemCase cases[] = {
      {0, 1, 0, 2, 3}, {0, 0, 0, 0, 3}, {1, 0, 1, 2, 2}, {2, 0, 2, 0, 1},
      {3, 2, 3, 2, 0}, {4, 0, 0, 0, 3}, {4, 3, 5, 2, 0},
  };
  for (const ItemCase& c : cases) {
    LoadLevel({.chapter = c.chapter, .level = c.level, .fishFound = c.fishFound});
    SCOPED_TRACE("chapter " + std::to_string(c.chapter) + " level " + std::to_string(c.level));
    std::map<Item, int> counts;
    for (Item i : gen->itemsList) counts[i]++;
    EXPECT_EQ(counts[Item::Laudano], 1);
    EXPECT_EQ(counts[Item::Ink], 1);
    EXPECT_EQ(counts[Item::Mine], c.mines);
    EXPECT_EQ(counts[Item::Fish], c.fish);
    // Laudano and ink add one each, so the first case totals 2 + 2 + 3 = 7.
    EXPECT_EQ(gen->totalLevelItems, 2 + c.mines + c.fish);
  }
}

TEST_F(ItemsGeneratorTest, FrequenciesOfZeroOrAboveTheLetterCountGiveNone) {
  // Three fish found leaves none to place, so the three frequencies alone decide the result. Ink
  // at 16 is just above the fifteen letters.
  LoadLevel({.fishFound = 3, .tune = [](LevelItemsGenerator& g) {
               g.laudanoFrequencyByLetters = 0;
               g.inkFrequencyByLetters = 16;
               g.mineFrequencyByLetters = 0;
             }});
  EXPECT_EQ(gen->totalLevelItems, 0);
  EXPECT_TRUE(ActiveInHolder(false).empty());
  // Asking for more with an empty item list must place nothing and record nothing.
  for (int i = 0; i < 5; ++i) gen->SpawnNextItem();
  EXPECT_TRUE(ActiveInHolder(false).empty());
  EXPECT_TRUE(Events("item_placed").empty());
}

TEST_F(ItemsGeneratorTest, LettersStartAtNineAndStepBySixTwelveOrEighteen) {
  std::set<float> steps;
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    LoadLevel({.seed = seed});
    const auto& xs = gen->horizontalLettersPositions;
    // One more position than there are letters. The extra one at the end is where the wall's
    // distance is measured from.
    ASSERT_EQ(xs.size(), 16u);
    EXPECT_FLOAT_EQ(xs[0], 9);
    for (size_t i = 1; i < xs.size(); ++i) {
      const float step = xs[i] - xs[i - 1];
      // Exact comparison works here: the positions are small whole numbers, which a float holds
      // without rounding.
      EXPECT_TRUE(step == 6 || step == 12 || step == 18) << step;
      steps.insert(step);
    }
    // Items: the first 6 + 9..12 in, the rest in equal slices counted from x = 0.
    const auto& items = gen->horizontalItemPositions;
    ASSERT_EQ(items.size(), size_t(gen->totalLevelItems));
    EXPECT_GE(items[0], 15);
    EXPECT_LE(items[0], 18);
    // Example with 7 items: a last position of 183 and a first item at 15 give (183 - 15) / 7 =
    // 24.
    EXPECT_FLOAT_EQ(gen->maxItemSeparation, (xs.back() - items[0]) / float(gen->totalLevelItems));
    for (size_t i = 1; i < items.size(); ++i) {
      // Item i lies in slice i, measured from zero and not from the first item. With slices of 24
      // the second item falls between 24 and 48.
      EXPECT_GE(items[i], gen->maxItemSeparation * float(i));
      EXPECT_LE(items[i], gen->maxItemSeparation * float(i + 1));
    }
  }
  // Each of the three steps has to occur somewhere in the three seeds.
  EXPECT_EQ(steps, (std::set<float>{6, 12, 18}));
}

TEST_F(ItemsGeneratorTest, EveryLetterAndItemTakesASlotHeightAndFishEnterHigher) {
  // A mine frequency of one yields enough items for all three item slots to turn up.
  LoadLevel({.tune = [](LevelItemsGenerator& g) { g.mineFrequencyByLetters = 1; }});
  const std::set<float> letterSlots{3.35f, 0.65f, -2.05f};
  // Each item slot is 1.15 above the letter slot of the same rank, for example 4.5 against 3.35.
  const std::set<float> itemSlots{4.5f, 1.8f, -0.9f};
  // Walk the whole level: the leftmost letter and item leave, the next come.
  while (!ActiveInHolder(true).empty()) Retire(ActiveInHolder(true).front(), true);
  while (!ActiveInHolder(false).empty()) Retire(ActiveInHolder(false).front(), false);

  const auto letters = Events("letter_placed");
  ASSERT_EQ(letters.size(), 15u);
  std::set<float> lettersSeen;
  for (size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(letters[i]["index"], int(i));
    EXPECT_EQ(letters[i]["letter"], gen->levelLettersList[i]);
    // Shows that letters are taken from both lists in step: event i uses letter i and position i.
    EXPECT_FLOAT_EQ(letters[i]["x"].get<float>(), gen->horizontalLettersPositions[i]);
    lettersSeen.insert(letters[i]["y"].get<float>());
  }
  EXPECT_EQ(lettersSeen, letterSlots);

  const auto items = Events("item_placed");
  ASSERT_EQ(items.size(), size_t(gen->totalLevelItems));
  std::set<float> itemsSeen;
  int fish = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const float y = items[i]["y"].get<float>();
    // Fish have one fixed height outside the three slots, so they are kept out of the set compared
    // below.
    if (items[i]["kind"] == "Fish") {
      EXPECT_FLOAT_EQ(y, 6.15f);
      ++fish;
    } else {
      itemsSeen.insert(y);
    }
  }
  EXPECT_EQ(fish, 3);
  EXPECT_EQ(itemsSeen, itemSlots);
}

TEST_F(ItemsGeneratorTest, PlacedObjectsStandWhereTheListsSay) {
  LoadLevel({});
  const auto letters = ActiveInHolder(true);
  ASSERT_EQ(letters.size(), 4u);
  for (size_t i = 0; i < letters.size(); ++i) {
    const Vec3 p = letters[i]->GetTransform().Position();
    // The list is sorted by x and positions only increase, so the i-th active letter is also the
    // i-th in the lists.
    EXPECT_FLOAT_EQ(p.x, gen->horizontalLettersPositions[i]);
    EXPECT_FLOAT_EQ(p.z, 2);
    EXPECT_EQ(letters[i]->GetComponentInChildren<engine::WorldText>()->Text(), gen->levelLettersList[i]);
    EXPECT_EQ(letters[i]->GetComponentInChildren<engine::WorldText>()->GetColor(), WordManager::otherLetterColor);
  }
  for (Object* item : ActiveInHolder(false)) {
    const Vec3 p = item->GetTransform().Position();
    // The highest slot of the other items is 4.5, so a height above 6 can only be a fish.
    const bool isFish = p.y > 6;
    if (isFish) {
      EXPECT_FLOAT_EQ(p.y, 6.15f);
    }
    EXPECT_FLOAT_EQ(p.z, 2);
  }
  // While laudano shows, a new letter comes green when the word still needs it.
  GameManager::Instance()->SetIsLaudanoActive(true);
  Retire(letters.front(), true);
  // The replacement is the furthest letter so far, hence the last in the sorted list.
  Object* fresh = ActiveInHolder(true).back();
  const std::string& text = fresh->GetComponentInChildren<engine::WorldText>()->Text();
  // The expected colour comes from WordManager, so the check holds whether or not the word still
  // needs the letter drawn.
  EXPECT_EQ(fresh->GetComponentInChildren<engine::WorldText>()->GetColor(), WordManager::Instance()->GetLetterColor(text));
}

TEST_F(ItemsGeneratorTest, FourLettersAndThreeItemsStayInPlayWhileAnyRemain) {
  LoadLevel({});
  ASSERT_EQ(ActiveInHolder(true).size(), 4u);
  ASSERT_EQ(ActiveInHolder(false).size(), 3u);
  // The opening places four letters, and each departure brings one more until the fifteen are used
  // up.
  int placed = 4;
  for (int step = 0; step < 15; ++step) {
    auto active = ActiveInHolder(true);
    ASSERT_FALSE(active.empty());
    // Letters leave out of order too: the player takes one ahead while one behind waits for
    // the cleaner.
    Retire(active[step % 2 == 0 || active.size() == 1 ? 0 : 1], true);
    placed = std::min(placed + 1, 15);
    // Four stay in play up to step 10, where 15 placed less 11 gone is still 4. At step 11 it
    // falls to 3, and at step 14 to 0.
    EXPECT_EQ(int(ActiveInHolder(true).size()), placed - (step + 1)) << "step " << step;
  }
  int items = 3;
  const int total = gen->totalLevelItems;
  for (int step = 0; step < total; ++step) {
    auto active = ActiveInHolder(false);
    ASSERT_FALSE(active.empty());
    Retire(active[step % 2 == 0 || active.size() == 1 ? 0 : 1], false);
    // The same count for items: with seven in the level, three remain up to step 3, and after that
    // the number falls.
    items = std::min(items + 1, total);
    EXPECT_EQ(int(ActiveInHolder(false).size()), items - (step + 1)) << "step " << step;
  }
}

TEST_F(ItemsGeneratorTest, TheRedDeathIsCalledWhenTheTenthOfFifteenLettersIsPlaced) {
  LoadLevel({});
  RedDeadController* red = engine::Find::ObjectOfType<RedDeadController>();
  ASSERT_NE(red, nullptr);
  // Four letters are already down after loading, so the first departure places the fifth.
  for (int placed = 5; placed <= 15; ++placed) {
    Retire(ActiveInHolder(true).front(), true);
    EXPECT_EQ(gen->letterCounter, placed);
    if (placed < 10) {
      EXPECT_FALSE(red->IsRedDeadActive()) << placed;
    } else if (placed == 10) {
      EXPECT_TRUE(red->IsRedDeadActive());
      EXPECT_EQ(Events("red_death").size(), 1u);
    }
  }
  // Placing letters eleven to fifteen must not call it again.
  EXPECT_EQ(Events("red_death").size(), 1u);
}

TEST_F(ItemsGeneratorTest, AShortWordCallsTheRedDeathDuringTheFirstPlacements) {
  LoadLevel({.word = "A"});
  // One letter gives a level of three, and two thirds of that is reached within the opening
  // placements, before anything has left play.
  EXPECT_EQ(gen->letterCountToSpawnRedDead, 2);
  EXPECT_TRUE(engine::Find::ObjectOfType<RedDeadController>()->IsRedDeadActive());
}

TEST_F(ItemsGeneratorTest, AfterTheLastLetterTheWallStandsTwoAndAHalfBeyondTheEnd) {
  LoadLevel({});
  while (gen->letterCounter < 15) Retire(ActiveInHolder(true).front(), true);
  // The last letter is placed; the next departure ends the generation and places the wall.
  EXPECT_FALSE(GameManager::Instance()->IsLevelGenerationEnded());
  EXPECT_EQ(engine::Find::ObjectOfType<EndLevelWall>(), nullptr);
  // No letter is left to place, so this call takes the other branch and ends the level.
  Retire(ActiveInHolder(true).front(), true);
  EXPECT_TRUE(GameManager::Instance()->IsLevelGenerationEnded());
  EndLevelWall* wall = engine::Find::ObjectOfType<EndLevelWall>();
  ASSERT_NE(wall, nullptr);
  // The last list entry is the extra position after the final letter, so the wall stands beyond
  // every letter.
  EXPECT_EQ(wall->GetTransform().Position(), Vec3(gen->horizontalLettersPositions.back() + 2.5f, 1, 0));
  // Placed once: more calls (a late cleaner contact, the debug control) change nothing.
  gen->SpawnNextLetter();
  gen->TestEndLevel();
  EXPECT_EQ(Events("wall_placed").size(), 1u);
  EXPECT_EQ(Events("wall_placed")[0]["how"], "end");
}

TEST_F(ItemsGeneratorTest, ACompletedWordBringsTheWallWithinFifteenThreeSecondsLater) {
  LoadLevel({});
  gen->SpawnEndLevelWallByWinning();
  // Stops just short of three seconds to show that the wall does not come early. The frame limit
  // keeps a stalled clock from hanging the test.
  backend->StepUntil([] { return engine::Engine::Current().GameTime() >= 2.9; }, 400);
  EXPECT_EQ(engine::Find::ObjectOfType<EndLevelWall>(), nullptr);
  backend->StepUntil([] { return engine::Find::ObjectOfType<EndLevelWall>() != nullptr; }, 30);
  EndLevelWall* wall = engine::Find::ObjectOfType<EndLevelWall>();
  ASSERT_NE(wall, nullptr);
  EXPECT_GE(world->GameTime(), 3.0);
  // The request was made after the first frame, so the delay ends slightly past 3.0 on the game
  // clock. Two frames cover that offset and the rounding up to a whole frame.
  EXPECT_LE(world->GameTime(), 3.0 + 2.0 / 60);
  EXPECT_EQ(wall->GetTransform().Position(), Vec3(PlayerX() + 15, 1, 0));
  // Completing the word brings the wall but leaves generation running, so letters keep being
  // replaced until they run out.
  EXPECT_FALSE(GameManager::Instance()->IsLevelGenerationEnded());
  // The letters still run out later; the wall is not placed again.
  while (!ActiveInHolder(true).empty()) Retire(ActiveInHolder(true).front(), true);
  EXPECT_TRUE(GameManager::Instance()->IsLevelGenerationEnded());
  // Running out of letters would normally place a wall at the end; here the one already standing
  // keeps its place.
  EXPECT_EQ(wall->GetTransform().Position(), Vec3(PlayerX() + 15, 1, 0));
  ASSERT_EQ(Events("wall_placed").size(), 1u);
  EXPECT_EQ(Events("wall_placed")[0]["how"], "won");
}

TEST_F(ItemsGeneratorTest, AFarWallIsBroughtCloseAndANearerOneIsLeft) {
  const struct {
    std::vector<float> cells;
    bool moved;
  } cases[] = {{{12, 24, 36}, true}, {{1}, false}};
  for (const auto& c : cases) {
    // The distances are replaced before the generator lays out its positions: large cells push the
    // wall far away, the one-unit cell keeps it close.
    LoadLevel({.tune = [&](LevelItemsGenerator& g) { g.cellsDistance = c.cells; }});
    gen->TestEndLevel();
    EndLevelWall* wall = engine::Find::ObjectOfType<EndLevelWall>();
    ASSERT_NE(wall, nullptr);
    const Vec3 placed = wall->GetTransform().Position();
    EXPECT_EQ(placed, Vec3(gen->horizontalLettersPositions.back() + 2.5f, 1, 0));
    gen->SpawnEndLevelWallByWinning();
    const double start = world->GameTime();
    // Waits a little more than the three-second delay, measured from the request and not from the
    // start of the game clock.
    backend->StepUntil([&] { return world->GameTime() - start >= 3.1; }, 400);
    const Vec3 now = wall->GetTransform().Position();
    if (c.moved) {
      EXPECT_EQ(now, Vec3(PlayerX() + 15, 1, 0));
    } else {
      // Confirms the premise of the second case: the wall was already nearer than fifteen ahead of
      // the player.
      EXPECT_LT(placed.x, PlayerX() + 15);
      EXPECT_EQ(now, placed);
    }
    // The wall is moved, not replaced by a second one.
    EXPECT_EQ(engine::Find::ObjectsOfType<EndLevelWall>().size(), 1u);
  }
}

}  // namespace

// A letter low before a tall building's wall (or just past its roof) could not be taken: the
// figure had to touch it and clear the roof within a step. Such a letter takes the top slot; so
// does one at the middle height whose disc only just clears the roof beside it, which a person
// could take only by grazing its edge.
TEST_F(ItemsGeneratorTest, ALetterLowBesideATallerBuildingTakesTheTopSlot) {
  // Seeds whose first letter (at x = 9) is drawn into the bottom and into the middle slot.
  std::uint64_t bottomSeed = 0;
  std::uint64_t middleSeed = 0;
  // Zero stands for not found yet, so the search begins at seed 1 and ends as soon as both seeds
  // are known.
  for (std::uint64_t s = 1; s < 60 && (bottomSeed == 0 || middleSeed == 0); ++s) {
    LoadLevel({.seed = s});
    const auto placed = Events("letter_placed");
    ASSERT_FALSE(placed.empty());
    const float y = placed[0]["y"].get<float>();
    // These ranges pick out single slots: only -2.05 lies below -2, and only 0.65 lies between 0
    // and 1. No building is in the scene yet, so this is the slot as drawn.
    if (y < -2 && bottomSeed == 0) bottomSeed = s;
    if (y > 0 && y < 1 && middleSeed == 0) middleSeed = s;
    engine::Trace::ClearEvents();
  }
  ASSERT_NE(bottomSeed, 0u);
  ASSERT_NE(middleSeed, 0u);

  const struct {
    const char* name;
    bool middle;             // the letter's slot: the middle one, or else the bottom one
    // Heights count from the street at -4.75, so a roof of 6.5 ends at 1.75, one of 5.65 at 0.90
    // and one of 4.15 at -0.60. A building at 4 that is 4.5 wide ends at 8.5, half a unit behind
    // the letter.
    float x, width, height;  // the building: its left edge, its width, its roof above the street
    bool lifted;
  } cases[] = {
      {"a tall wall a step ahead", false, 10.5f, 3, 6.5f, true},
      {"a tall roof just behind", false, 4, 4.5f, 6.5f, true},
      {"a tall wall far ahead", false, 21, 3, 6.5f, false},
      {"a low roof beside it, under the letter", false, 10, 3, 1.5f, false},
      {"a roof a step ahead that its disc only just clears", true, 10.5f, 3, 5.65f, true},
      {"a roof just behind that its disc only just clears", true, 5, 3, 5.65f, true},
      {"a medium roof a step ahead, well under it", true, 10.5f, 3, 4.15f, false},
      {"such a roof far ahead", true, 21, 3, 5.65f, false},
  };
  for (const auto& c : cases) {
    engine::Trace::ClearEvents();
    // The tune hook is used here to add a building, not to change the generator. The building then
    // stands before the first letter is placed.
    LoadLevel({.seed = c.middle ? middleSeed : bottomSeed, .tune = [&c](LevelItemsGenerator&) {
                 Object& b = Object::Create("Building");
                 b.GetTransform().SetPosition({c.x, -4.75f, 0});
                 auto& settings = b.AddComponent<BuildingSettings>();
                 settings.width = c.width;
                 settings.height = c.height;
               }});
    const auto placed = Events("letter_placed");
    ASSERT_FALSE(placed.empty()) << c.name;
    EXPECT_FLOAT_EQ(placed[0]["x"].get<float>(), 9) << c.name;
    // The seed is the one that drew this slot without a building, so any other height comes from
    // the building alone.
    EXPECT_FLOAT_EQ(placed[0]["y"].get<float>(), c.lifted ? 3.35f : (c.middle ? 0.65f : -2.05f)) << c.name;
  }
}

// Letters are placed far ahead, often before the buildings beside them are laid out; when a run
// then puts a taller wall a step from a low letter, the letter moves up as it would have when
// placed. A letter the new building leaves reachable stays where it is.
TEST_F(ItemsGeneratorTest, ALetterPlacedBeforeTheWallBesideItMovesUpOnceTheWallStands) {
  // Looks for a seed whose first letter is drawn into the middle slot, the starting height for all
  // the cases below.
  std::uint64_t seed = 0;
  for (std::uint64_t s = 1; s < 60 && seed == 0; ++s) {
    LoadLevel({.seed = s});
    const auto placed = Events("letter_placed");
    ASSERT_FALSE(placed.empty());
    const float y = placed[0]["y"].get<float>();
    if (y > 0 && y < 1) seed = s;
    engine::Trace::ClearEvents();
  }
  ASSERT_NE(seed, 0u);

  const struct {
    const char* name;
    // A roof of 6.15 ends at 1.40, above the letter at 0.65, while one of 4.15 ends at -0.60, well
    // below it.
    float x, height;  // the new building (3 wide): its left edge, its roof above the street
    bool lifted;
  } cases[] = {
      {"a tall wall a step ahead", 10.5f, 6.15f, true},
      {"a medium roof a step ahead", 10.5f, 4.15f, false},
      {"a tall wall far ahead", 21, 6.15f, false},
  };
  for (const auto& c : cases) {
    engine::Trace::ClearEvents();
    LoadLevel({.seed = seed});
    const std::vector<Object*> letters = ActiveInHolder(true);
    ASSERT_FALSE(letters.empty()) << c.name;
    Object* first = letters.front();
    ASSERT_FLOAT_EQ(first->GetTransform().Position().x, 9) << c.name;
    // A fatal check, since a letter starting in another slot would make the result below
    // meaningless.
    ASSERT_FLOAT_EQ(first->GetTransform().Position().y, 0.65f) << c.name;

    // Created after the opening frame, so the letter was placed without knowing about it.
    Object& b = Object::Create("Building");
    b.GetTransform().SetPosition({c.x, -4.75f, 0});
    auto& settings = b.AddComponent<BuildingSettings>();
    settings.width = 3;
    settings.height = c.height;
    // Called directly, as LoadLevel adds no buildings generator to the scene. The building's
    // position and size must be set first.
    gen->LiftLettersBesideWalls();

    EXPECT_FLOAT_EQ(first->GetTransform().Position().y, c.lifted ? 3.35f : 0.65f) << c.name;
    EXPECT_FLOAT_EQ(first->GetTransform().Position().x, 9) << c.name;
    size_t firstLifted = 0;
    // Other letters may be lifted by the same building, for instance one standing near 21 in the
    // last case. Only events at x = 9 belong to the letter under test.
    for (const auto& e : Events("letter_lifted")) firstLifted += e["x"].get<float>() == 9 ? 1 : 0;
    // Exactly one event when lifted, and none when the letter stays, so the trace agrees with the
    // height checked above.
    EXPECT_EQ(firstLifted, c.lifted ? 1u : 0u) << c.name;
  }
}
