/*
 * Plays letters, laudano and ink bottles in the trimmed-down level and checks what follows when
 * the player, a building, the cleaner or the Red Death meets them. A test builds the level, takes
 * clones from the scene's pools, notes the generator's counters, then moves the player or adds a
 * hazard and steps physics. The outcome is read from the clone's active flag, the counters, the
 * word's filled positions, the pooled effects and the audio sources. Counters are noted after
 * BuildLevel, whose first frame already draws letters and items. BuildLevel leaves play off, so a
 * test that expects a letter to be taken calls SetActive(true).
 */
#include <gtest/gtest.h>

#include <set>

#include "content/prefabs/building_prefabs.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/world_text.hpp"
#include "game/level/building_settings.hpp"
#include "game/level/ink_settings.hpp"
#include "game/level/laudano_settings.hpp"
#include "game/level/letter_settings.hpp"
#include "tests/game/level/level_pieces_fixture.hpp"

using engine::Object;
using engine::Vec3;

namespace {

class PickupsTest : public LevelPiecesFixture {
 protected:
  // Pools are looked up by template Id, so Take needs the very templates the scene's pools were
  // made from; another template finds no pool and gives null.
  const ItemPrefabSet& prefabs = ItemPrefabs();

  // A letter of the pool showing `text`, parked at `at`.
  Object& Letter(const std::string& text, Vec3 at) {
    // The letter pool holds five clones, so a test that keeps more than five in play would be
    // handed one it is already watching.
    Object& letter = Take(prefabs.letter, at);
    letter.GetComponentInChildren<engine::WorldText>()->SetText(text);
    return letter;
  }
  // The result is dereferenced without a check, so the object passed in must have a WorldText on
  // it or below it.
  engine::WorldText& TextOf(Object& letter) { return *letter.GetComponentInChildren<engine::WorldText>(); }
  std::vector<Object*> ActiveLetters() const { return ActiveNamed("Letter"); }
};

TEST_F(PickupsTest, LettersAndBottlesPlacedInsideABuildingEndOnItsRoof) {
  BuildLevel();
  AddBuilding({-42, -5}, {6, 6});  // roof at y = 1
  Object& letter = Letter("L", {-41, 0.65f, 2});
  Object& laudano = Take(prefabs.laudano, {-39, -0.9f, 2});
  Object& ink = Take(prefabs.ink, {-37.5f, 0.5f, 2});
  // Noted after the clones are placed and before physics lets them meet the building, so a
  // successor asked for during the lift would show as a difference.
  const int letters = generator->letterCounter;
  const int items = generator->itemCounter;
  StepPhysics(2);

  const struct {
    Object* object;
    float x;
    float y;
  } cases[] = {{&letter, -41, 3.35f}, {&laudano, -39, 4.5f}, {&ink, -37.5f, 4.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object->Name());
    EXPECT_TRUE(c.object->ActiveSelf());
    EXPECT_FLOAT_EQ(c.object->GetTransform().Position().y, c.y);
    EXPECT_FLOAT_EQ(c.object->GetTransform().Position().x, c.x);
    EXPECT_FLOAT_EQ(c.object->GetTransform().Position().z, 2);
  }
  // A lift is not a removal: nothing new is asked for.
  EXPECT_EQ(generator->letterCounter, letters);
  EXPECT_EQ(generator->itemCounter, items);
}

TEST_F(PickupsTest, AChaptersOwnBuildingLiftsWhatWasPlacedInsideIt) {
  BuildLevel();
  const float street = -5;
  Object& building = BuildingPrefabsFor(Level::Paris).mediumBuildings[0].Clone(Vec3{-45, street, 0});
  const BuildingSettings& size = *building.GetComponent<BuildingSettings>();
  // The clone's position is taken as the building's bottom-left corner, so half the height and
  // half the width added to it give the middle.
  const float inside = street + size.height * 0.5f;
  const float x = -45 + size.width * 0.5f;
  Object& letter = Letter("L", {x, inside, 2});
  Object& mine = Take(prefabs.mine, {x, inside, 2});
  StepPhysics(2);
  EXPECT_FLOAT_EQ(letter.GetTransform().Position().y, 3.35f);
  EXPECT_FLOAT_EQ(mine.GetTransform().Position().y, 4.5f);
  EXPECT_TRUE(letter.ActiveSelf());
  EXPECT_TRUE(mine.ActiveSelf());
}

TEST_F(PickupsTest, LettersAreTiltedByMinusTenPlusTenOrNothing) {
  std::set<int> tilts;
  // Must be set before BuildLevel, which otherwise switches the generated letters off and leaves
  // the loops below nothing to look at.
  keepWindow = true;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    BuildLevel("LEVEL", seed);
    backend->Step(1);
    for (Object* letter : ActiveLetters()) {
      const float r = letter->GetTransform().Rotation();
      // Rounding absorbs float error in the angle, so 9.9999 counts as 10.
      const int rounded = static_cast<int>(std::lround(r));
      EXPECT_TRUE(rounded == -10 || rounded == 10 || rounded == 0) << r;
      tilts.insert(rounded);
    }
  }
  // The check on each letter would also pass if none were ever tilted. The set gathers tilts over
  // all six seeds, so each of the three values has to turn up at least once.
  EXPECT_EQ(tilts.size(), 3u);
}

// The disc tilts; its character stands upright, so no letter reads as italic type beside the
// upright ones.
TEST_F(PickupsTest, ATiltedLettersCharacterStandsUprightOnItsDisc) {
  keepWindow = true;
  // Counts the tilted discs seen, because an upright character on an upright disc proves nothing
  // about the counter-rotation.
  int tilted = 0;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    BuildLevel("LEVEL", seed);
    backend->Step(1);
    for (Object* letter : ActiveLetters()) {
      const float tilt = letter->GetTransform().Rotation();
      tilted += tilt != 0 ? 1 : 0;
      EXPECT_EQ(TextOf(*letter).GetTransform().Rotation(), 0.0f) << "on a disc tilted by " << tilt;
    }
  }
  EXPECT_GT(tilted, 0);
  // Taken again from its pool, which sets it straight.
  Object& again = Letter("A", {-41, 3, 2});
  backend->Step(1);
  EXPECT_EQ(TextOf(again).GetTransform().Rotation(), 0.0f);
}

TEST_F(PickupsTest, ATakenLetterBringsTheNextAndOnlyANeededOneFillsTheWordWithEffectAndSound) {
  // The sound tells the three apart: a needed letter, the one that completes the word, and one
  // the word does not need.
  const struct {
    // Counted from 0, "LEVEL" has E at 1 and 3, and one taken E fills position 1 alone. In "AE"
    // the E fills the last position while A is still missing, so the word is not complete and the
    // ordinary letter sound is expected.
    const char* word;
    const char* letter;
    bool needed;
    std::vector<int> filled;
    const char* sound;
  } cases[] = {{"LEVEL", "E", true, {1}, "t_letter"}, {"LEVEL", "Q", false, {}, "t_wrong"}, {"AE", "E", true, {1}, "t_letter"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    BuildLevel(c.word);
    // Drops what earlier cases traced, so the count of one below speaks for this case.
    engine::Trace::ClearEvents();
    Object& letter = Letter(c.letter, {-40, 0.65f, 2});
    auto* settings = letter.GetComponent<LetterSettings>();
    // Three separate clips, because IsPlaying compares the clip itself. At two seconds each they
    // are still sounding when checked after one physics step.
    settings->itemSound = TestSound("t_letter");
    settings->wrongSound = TestSound("t_wrong");
    settings->completeSound = TestSound("t_complete");
    SetActive(true);
    const int placed = generator->letterCounter;
    // The letter lies at z 2 and the player at z 0; the 2D colliders meet on x and y alone.
    PutPlayerAt({-40, 0.65f, 0});
    StepPhysics(1);

    EXPECT_FALSE(letter.ActiveSelf());
    EXPECT_EQ(generator->letterCounter, placed + 1);
    EXPECT_EQ(words->positionsFilledList, c.filled);
    EXPECT_EQ(ActiveNamed("PickupLetter").size(), c.needed ? 1u : 0u);
    for (const Sound* sound : {&settings->itemSound, &settings->wrongSound, &settings->completeSound}) {
      EXPECT_EQ(IsPlaying(*sound), sound->clip->Name() == c.sound) << sound->clip->Name();
    }
    ASSERT_EQ(CountEvents("letter_taken"), 1);
    for (const auto& e : engine::Trace::Events()) {
      if (e["event"] == "letter_taken") {
        EXPECT_EQ(e["letter"], c.letter);
        EXPECT_EQ(e["accepted"], c.needed);
      }
    }
  }
}

// The letters stand ten units apart, so each move of the player touches one of them. A fills
// position 0 and leaves the word open; E then closes it, and the completing sound is looked for on
// the clip of the letter that was touched last.
TEST_F(PickupsTest, TheLetterThatCompletesTheWordPlaysTheWordsSound) {
  BuildLevel("AE");
  Object& a = Letter("A", {-40, 0.65f, 2});
  Object& e = Letter("E", {-30, 0.65f, 2});
  for (Object* o : {&a, &e}) {
    auto* settings = o->GetComponent<LetterSettings>();
    settings->itemSound = TestSound("t_letter");
    settings->completeSound = TestSound("t_complete");
  }
  SetActive(true);
  PutPlayerAt({-40, 0.65f, 0});
  StepPhysics(1);
  EXPECT_TRUE(IsPlaying(a.GetComponent<LetterSettings>()->itemSound));
  EXPECT_FALSE(IsPlaying(a.GetComponent<LetterSettings>()->completeSound));
  PutPlayerAt({-30, 0.65f, 0});
  StepPhysics(1);
  ASSERT_TRUE(words->IsComplete());
  EXPECT_TRUE(IsPlaying(e.GetComponent<LetterSettings>()->completeSound));
}

// SetActive is not called, and the fixture's huge countdown keeps play from starting by itself.
// The player overlaps the letter for two physics steps and it stays, while a bottle touched in the
// same state goes and brings a successor.
TEST_F(PickupsTest, BeforeTheLevelRunsTheTouchTakesNoLetterButBottlesStillGo) {
  BuildLevel("LEVEL");
  Object& letter = Letter("E", {-40, 0.65f, 2});
  Object& laudano = Take(prefabs.laudano, {-30, 1.8f, 2});
  const int letters = generator->letterCounter;
  const int items = generator->itemCounter;
  PutPlayerAt({-40, 0.65f, 0});
  StepPhysics(2);
  EXPECT_TRUE(letter.ActiveSelf());
  EXPECT_EQ(generator->letterCounter, letters);
  EXPECT_TRUE(words->positionsFilledList.empty());

  PutPlayerAt({-30, 1.8f, 0});
  StepPhysics(2);
  EXPECT_FALSE(laudano.ActiveSelf());
  EXPECT_EQ(generator->itemCounter, items + 1);
}

TEST_F(PickupsTest, TheCleanerRetiresLettersAndBottlesAndEachBringsItsSuccessor) {
  BuildLevel("LEVEL");
  Object& letter = Letter("E", {-60, 0.65f, 2});
  Object& laudano = Take(prefabs.laudano, {-60, 4.5f, 2});
  Object& ink = Take(prefabs.ink, {-60, -0.9f, 2});
  const int letters = generator->letterCounter;
  const int items = generator->itemCounter;
  // The cleaner's box is 1 by 12, so here it covers y -6 to 6 and reaches the pickups at 4.5, 0.65
  // and -0.9 together. Play is still off, so being cleaned away does not depend on it.
  AddCleaner({-60, 0});
  StepPhysics(2);
  EXPECT_FALSE(letter.ActiveSelf());
  EXPECT_FALSE(laudano.ActiveSelf());
  EXPECT_FALSE(ink.ActiveSelf());
  EXPECT_EQ(generator->letterCounter, letters + 1);
  // Two more items for the two bottles; the letter is counted by letterCounter alone.
  EXPECT_EQ(generator->itemCounter, items + 2);
}

TEST_F(PickupsTest, UnderLaudanoTheLastNeededCopyTurnsTheOtherCopiesWhite) {
  BuildLevel("LEVEL");
  Object& e1 = Letter("E", {-40, 0.65f, 2});
  Object& e2 = Letter("E", {-30, 0.65f, 2});
  Object& e3 = Letter("E", {-20, 0.65f, 2});
  // The fourth letter in use out of the pool's five, which leaves a free clone for the successor
  // of the first one taken.
  Object& l1 = Letter("L", {-50, 0.65f, 2});
  SetActive(true);
  game->SetIsLaudanoActive(true);
  // Gives each copy its colour for the word as it stands, so a later change can only come from
  // taking a letter.
  for (Object* o : {&e1, &e2, &e3, &l1}) TextOf(*o).SetColor(words->GetLetterColor(TextOf(*o).Text()));

  PutPlayerAt({-40, 0.65f, 0});
  StepPhysics(1);
  ASSERT_FALSE(e1.ActiveSelf());
  // One E still to find: the other copies stay green.
  EXPECT_EQ(TextOf(e2).GetColor(), WordManager::neededLetterColor);
  EXPECT_EQ(TextOf(e3).GetColor(), WordManager::neededLetterColor);

  PutPlayerAt({-30, 0.65f, 0});
  StepPhysics(1);
  ASSERT_FALSE(e2.ActiveSelf());
  // Both E positions are now filled, so the third copy is no longer needed. The L has open
  // positions left and must keep its colour.
  EXPECT_EQ(TextOf(e3).GetColor(), WordManager::otherLetterColor);
  EXPECT_EQ(TextOf(l1).GetColor(), WordManager::neededLetterColor);
}

TEST_F(PickupsTest, WithoutLaudanoTakingALetterRecoloursNothing) {
  BuildLevel("LEVEL");
  Object& e1 = Letter("E", {-40, 0.65f, 2});
  Object& e2 = Letter("E", {-30, 0.65f, 2});
  // Neither the green nor the white the word hands out, so any recolouring would show.
  const engine::Color marker{0.1f, 0.2f, 0.3f, 1};
  TextOf(e2).SetColor(marker);
  SetActive(true);
  PutPlayerAt({-40, 0.65f, 0});
  StepPhysics(1);
  ASSERT_FALSE(e1.ActiveSelf());
  EXPECT_EQ(TextOf(e2).GetColor(), marker);
}

TEST_F(PickupsTest, ALaudanoBottleShowsItsEffectOnlyWhenLaudanoIsOff) {
  for (bool alreadyOn : {false, true}) {
    SCOPED_TRACE(alreadyOn);
    BuildLevel("LEVEL");
    Object& bottle = Take(prefabs.laudano, {-40, 1.8f, 2});
    auto* settings = bottle.GetComponentInChildren<LaudanoSettings>();
    settings->itemSound = TestSound("t_laudano");
    SetActive(true);
    // Set before the touch, as the bottle's effect depends on the state it finds. The bottle is
    // used up and replaced in both cases.
    game->SetIsLaudanoActive(alreadyOn);
    const int items = generator->itemCounter;
    PutPlayerAt({-40, 1.8f, 0});
    StepPhysics(1);
    EXPECT_FALSE(bottle.ActiveSelf());
    EXPECT_EQ(generator->itemCounter, items + 1);
    EXPECT_EQ(IsPlaying(settings->itemSound), !alreadyOn);
    EXPECT_EQ(ActiveNamed("PickupItem").size(), alreadyOn ? 0u : 1u);
    // The player's own reaction switched laudano on (or found it on).
    EXPECT_TRUE(game->IsLaudanoActive());
  }
}

TEST_F(PickupsTest, AnInkBottleShowsItsEffectOnlyWhenTheBoostIsOff) {
  for (bool boosting : {false, true}) {
    SCOPED_TRACE(boosting);
    BuildLevel("LEVEL");
    Object& bottle = Take(prefabs.ink, {-40, 1.8f, 2});
    auto* settings = bottle.GetComponentInChildren<InkSettings>();
    settings->itemSound = TestSound("t_ink");
    SetActive(true);
    // Set after BuildLevel, which makes a new player for each round.
    player->isSpeedIncreased = boosting;
    const int items = generator->itemCounter;
    PutPlayerAt({-40, 1.8f, 0});
    StepPhysics(1);
    EXPECT_FALSE(bottle.ActiveSelf());
    EXPECT_EQ(generator->itemCounter, items + 1);
    EXPECT_EQ(IsPlaying(settings->itemSound), !boosting);
    EXPECT_EQ(ActiveNamed("PickupItem").size(), boosting ? 0u : 1u);
  }
}

TEST_F(PickupsTest, AnInkBottleFallsWhenThePlayerIsCloserThanFourUnits) {
  BuildLevel("LEVEL");
  Object& bottle = Take(prefabs.ink, {-40, 1.8f, 2});
  auto* settings = bottle.GetComponentInChildren<InkSettings>();
  auto* body = bottle.GetComponent<engine::RigidBody2D>();
  backend->Step(1);  // the bottle's first frame

  // The distance is measured along x alone. At -36.01 the gap is 3.99 across and 1.8 up, about
  // 4.38 in a straight line, and the bottle still falls. Exactly 4 on either side does not start
  // it.
  const struct {
    float playerX;
    bool falls;
  } cases[] = {{-44.0f, false}, {-36.0f, false}, {-36.01f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playerX);
    // Once set, the flag keeps the bottle falling, so each case clears it and the velocity to
    // start from rest.
    settings->isVisible = false;
    body->SetVelocity({0, 0});
    PutPlayerAt({c.playerX, 0, 0});
    backend->Step(1);
    EXPECT_EQ(settings->isVisible, c.falls);
    EXPECT_FLOAT_EQ(body->Velocity().y, c.falls ? -InkSettings::fallingSpeed : 0.0f);
  }
  // Once falling it keeps falling, whatever the player does.
  PutPlayerAt({-80, 0, 0});
  const float before = bottle.GetTransform().Position().y;
  StepSeconds(1);
  EXPECT_NEAR(bottle.GetTransform().Position().y, before - 1.5f, 0.05f);
}

TEST_F(PickupsTest, AFallingInkBottleBurstsOnABuildingAndBringsTheNextItem) {
  BuildLevel("LEVEL");
  AddBuilding({-42, -5}, {4, 5});  // roof at y = 0
  Object& bottle = Take(prefabs.ink, {-40, 1.8f, 2});
  backend->Step(1);
  const int items = generator->itemCounter;
  // Three units away along x is near enough to start the fall, and y 4 keeps the player out of the
  // bottle's path.
  PutPlayerAt({-37, 4, 0});
  // After half a second the bottle has dropped 0.75 to about 1.05, still clear of the roof.
  StepSeconds(0.5);
  EXPECT_TRUE(bottle.ActiveSelf());
  EXPECT_TRUE(bottle.GetComponentInChildren<InkSettings>()->isVisible);
  // 1.8 - 0.35 above the roof at 1.5 units per second: about 0.97 s.
  StepSeconds(0.6);
  EXPECT_FALSE(bottle.ActiveSelf());
  EXPECT_EQ(generator->itemCounter, items + 1);
  ASSERT_EQ(ActiveNamed("PickupItem").size(), 1u);
  EXPECT_NEAR(ActiveNamed("PickupItem")[0]->GetTransform().Position().x, -40, 1e-4);
}

TEST_F(PickupsTest, AFallingInkBottleBurstsOnTheRedDeath) {
  BuildLevel("LEVEL");
  // Above the chaser's reach, so the bottle is falling when it first meets it.
  Object& bottle = Take(prefabs.ink, {-40, 8.5f, 2});
  backend->Step(1);
  // Two units away along x starts the fall although the bottle hangs 8.5 above.
  PutPlayerAt({-38, 0, 0});
  backend->Step(1);
  ASSERT_TRUE(bottle.GetComponentInChildren<InkSettings>()->isVisible);
  redDead->ActiveRedDead();  // 2 units behind the player: right under the bottle
  const int items = generator->itemCounter;
  StepSeconds(1);
  EXPECT_FALSE(bottle.ActiveSelf());
  EXPECT_EQ(generator->itemCounter, items + 1);
  EXPECT_EQ(ActiveNamed("PickupItem").size(), 1u);
}

}  // namespace
