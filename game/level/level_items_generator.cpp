/*
 * Plans a level's letters and items in advance, then places them a few at a time. Start builds
 * shuffled lists with matching x positions and puts down the first four letters and up to three
 * items; after that, each call of SpawnNextLetter or SpawnNextItem takes the next entry through
 * its counter. When the letters run out, the next request ends the generation and puts up the end
 * wall. Letters have to be planned before items, whose numbers and spacing follow from the letter
 * count and the last letter position.
 */
#include "game/level/level_items_generator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/find.hpp"
#include "engine/log.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/random.hpp"
#include "engine/render/world_text.hpp"
#include "engine/trace.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/core/text_utils.hpp"
#include "game/core/utils.hpp"
#include "game/level/building_settings.hpp"
#include "game/level/end_level_wall.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/letter_settings.hpp"
#include "game/level/pool_manager.hpp"
#include "game/level/red_dead_controller.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/words/word_manager.hpp"

namespace {

const char* ItemName(Item item) {
  switch (item) {
    case Item::Laudano: return "Laudano";
    case Item::Ink: return "Ink";
    case Item::Fish: return "Fish";
    default: return "Mine";
  }
}

constexpr float kLetterDepth = 2;
constexpr float kFishEntryHeight = 6.15f;
constexpr float kWallHeight = 1;
// The wall stands this far past the spare position that follows the last letter.
constexpr float kWallBeyondEnd = 2.5f;

}  // namespace

LevelItemsGenerator* LevelItemsGenerator::Instance() { return instance; }

void LevelItemsGenerator::Awake() { instance = this; }

void LevelItemsGenerator::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelItemsGenerator::Start() {
  redDeadController = engine::Find::ObjectOfType<RedDeadController>();
  OmbrelController* ombrel = engine::Find::ObjectOfType<OmbrelController>();
  ombrelTransform = ombrel != nullptr ? &ombrel->GetTransform() : nullptr;
  if (ombrel != nullptr) {
    // The lower limits here and below keep both values positive. InWallShadow divides by
    // climbAcceleration, so it must not be zero.
    flightSpeed = std::max(1.0f, ombrel->playerSpeed);
    if (const auto* body = ombrel->GetComponent<engine::RigidBody2D>(); body != nullptr && body->Mass() > 0) {
      // Force divided by mass, which is why a body without mass is passed over.
      climbAcceleration = std::max(0.5f, ombrel->playerUpForce / body->Mass());
    }
  }
  endLevelWallDelay = engine::WaitForSeconds(3);
  itemsHolder = &engine::Object::Create(holderName);
  // Letters and items move here from the pools as they are first placed: room for every clone
  // now keeps those moves off the heap during play.
  if (const PoolManager* pools = PoolManager::Instance()) {
    std::size_t clones = 0;
    // Counts the clones of all pools made so far, whatever they hold, so the reserve can be larger
    // than needed.
    for (const auto& [id, queue] : pools->poolDictionary) clones += queue.Size();
    itemsHolder->GetTransform().ReserveChildren(static_cast<int>(clones));
  }
  WordManager* words = WordManager::Instance();
  // With no WordManager the word is empty and the level has no letters, so the first
  // SpawnNextLetter goes straight to the end of generation.
  currentWord = words != nullptr ? words->Word() : std::string();
  // Has to come before InitializeItems, where a frequency of 0 yields no mines.
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    // The first level of every chapter but London has no mines.
    if (stats->CurrentChapter() != 1 && stats->CurrentLevelOfChapter() == 0) mineFrequencyByLetters = 0;
  }

  // SetLettersAhead reads the finished letter list, and the letter positions are built from the
  // cell distances, so these steps cannot be swapped freely.
  InitializeSlots();
  InitializeLetters();
  SetLettersAhead();
  InitializeCellsDistance();
  InitializeLettersPositions();
  InitializeItems();
  InitializeItemsPositions();
  StartToSpawnLetters();
  StartToSpawnItems();
}

void LevelItemsGenerator::InitializeSlots() {
  // The highest slot must stay first: SpawnLetter and LiftLettersBesideWalls take index 0 as the
  // top.
  letterVerticalSlots = {3.35f, 0.65f, -2.05f};
  // Each item slot lies 1.15 above the letter slot with the same index.
  itemVerticalSlots = {4.5f, 1.8f, -0.9f};
}

// Fills the list with several copies of each letter of the word and tops it up with random
// fillers. For example, a word of 5 letters with a level multiplier of 10 and a word multiplier of
// 4 gives 50 letters: 20 from the word and 30 fillers.
void LevelItemsGenerator::InitializeLetters() {
  letterCounter = 0;
  // Counted in code points, so an accented letter of two UTF-8 bytes is still one letter.
  const std::u32string word = ToCodePoints(currentWord);
  const int length = static_cast<int>(word.size());
  totalLevelLetters = length * levelLettersMultiplier;

  levelLettersList.clear();
  // Takes the larger total, because the word's copies are all added even when they outnumber the
  // level's letters. In that case fillerCount is negative and the filler loop does not run.
  levelLettersList.reserve(static_cast<size_t>(std::max(totalLevelLetters, length * wordLevelLettersMultiplier)));
  for (char32_t letter : word) {
    for (int i = 0; i < wordLevelLettersMultiplier; ++i) levelLettersList.push_back(ToUtf8(letter));
  }
  const std::u32string fillers = ToCodePoints(setOfLetters);
  const int fillerCount = totalLevelLetters - length * wordLevelLettersMultiplier;
  for (int i = 0; i < fillerCount && !fillers.empty(); ++i) {
    levelLettersList.push_back(ToUtf8(fillers[static_cast<size_t>(engine::Random::Range(0, int(fillers.size())))]));
  }
  Utils::ShuffleList(levelLettersList);
  // Multiplies before dividing, so whole numbers do not cut the percentage to 0 too early: 50
  // percent of 45 letters gives 22.
  letterCountToSpawnRedDead = percentOfLevelToSpawnRedDead * totalLevelLetters / 100;
}

// The pooled letters are told every character the level will put on them, so the window renders
// those with the scene's art instead of when each letter first shows.
void LevelItemsGenerator::SetLettersAhead() {
  const PoolManager* pools = PoolManager::Instance();
  if (pools == nullptr || letterPrefab == nullptr) return;
  const auto pool = pools->poolDictionary.find(letterPrefab->Id());
  if (pool == pools->poolDictionary.end()) return;
  std::vector<std::string> letters;
  for (const std::string& letter : levelLettersList) {
    // The list repeats letters, so only the distinct ones are collected.
    if (std::find(letters.begin(), letters.end(), letter) == letters.end()) letters.push_back(letter);
  }
  for (std::size_t i = 0; i < pool->second.Size(); ++i) {
    engine::Object* clone = pool->second.At(i).Get();
    if (clone == nullptr) continue;
    // Clones that have not been placed yet may be inactive, hence the wider search.
    if (auto* mesh = clone->GetComponentInChildren<engine::WorldText>(/*includeInactive=*/true)) mesh->SetTextsAhead(letters);
  }
}

// The gaps between letters are half the cell distances: 12, 24 and 36 become 6, 12 and 18. The
// fallback ensures there is an entry for index 0 and for the random draws.
void LevelItemsGenerator::InitializeCellsDistance() {
  if (cellsDistance.empty()) cellsDistance = {12, 24, 36};
  internalCellsDistance.clear();
  for (float d : cellsDistance) internalCellsDistance.push_back(d * 0.5f);
}

void LevelItemsGenerator::InitializeLettersPositions() {
  horizontalLettersPositions.clear();
  // One position more than there are letters. The last belongs to no letter: it marks the end of
  // the level for the wall and for the item spacing.
  horizontalLettersPositions.reserve(static_cast<size_t>(totalLevelLetters) + 1);
  // With the fallback distances the first letter stands at 6 + 3 = 9.
  horizontalLettersPositions.push_back(internalCellsDistance[0] + 3);
  for (int i = 0; i < totalLevelLetters; ++i) {
    horizontalLettersPositions.push_back(horizontalLettersPositions.back() + GetRandomHorizontalPositionForLetter());
  }
}

void LevelItemsGenerator::InitializeItems() {
  CalculateItemsFrequency();
  CreateItemsList();
}

void LevelItemsGenerator::CalculateItemsFrequency() {
  // One item per so many letters, rounded down: 50 letters at a frequency of 12 give 4. A
  // frequency of 0 or less turns the kind off and avoids dividing by zero.
  const auto countFor = [this](int frequency) { return frequency > 0 ? totalLevelLetters / frequency : 0; };
  totalLaudanoItems = countFor(laudanoFrequencyByLetters);
  totalInkItems = countFor(inkFrequencyByLetters);
  totalMineItems = countFor(mineFrequencyByLetters);

  int found = 0;
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    const int chapter = stats->CurrentChapter();
    const int level = stats->CurrentLevelOfChapter();
    // Out-of-range indices would read past the records; they count as nothing found.
    if (chapter >= 0 && chapter < int(stats->fishesInLevel.size()) && level >= 0 &&
        level < int(stats->fishesInLevel[size_t(chapter)].fishesInLevel.size())) {
      found = stats->fishesInLevel[size_t(chapter)].fishesInLevel[size_t(level)];
    }
  }
  // Lists only the fish still missing from three: with 1 already found, 2 are placed.
  totalFishItems = std::max(0, 3 - found);
}

void LevelItemsGenerator::CreateItemsList() {
  itemsList.clear();
  // Clamped before the cast, since a negative count would turn into a huge size_t.
  itemsList.insert(itemsList.end(), size_t(std::max(0, totalLaudanoItems)), Item::Laudano);
  itemsList.insert(itemsList.end(), size_t(std::max(0, totalMineItems)), Item::Mine);
  itemsList.insert(itemsList.end(), size_t(std::max(0, totalInkItems)), Item::Ink);
  itemsList.insert(itemsList.end(), size_t(std::max(0, totalFishItems)), Item::Fish);
  totalLevelItems = static_cast<int>(itemsList.size());
  Utils::ShuffleList(itemsList);
}

void LevelItemsGenerator::InitializeItemsPositions() {
  horizontalItemPositions.clear();
  itemCounter = 0;
  // With the fallback distances the first item lies between 15 and 18.
  horizontalItemPositions.push_back(internalCellsDistance[0] + engine::Random::Range(9.0f, 12.0f));
  if (totalLevelItems <= 0) {
    maxItemSeparation = 0;
    return;
  }
  const float endPosition = horizontalLettersPositions[static_cast<size_t>(totalLevelLetters)];
  // With the end at 600, the first item at 16 and 10 items, a slice is 584 / 10 = 58.4 wide.
  maxItemSeparation = (endPosition - horizontalItemPositions[0]) / static_cast<float>(totalLevelItems);
  // The slices count from x = 0, not from the first item.
  for (int i = 1; i < totalLevelItems; ++i) horizontalItemPositions.push_back(GetRandomHorizontalPositionForItem(i - 1));
}

void LevelItemsGenerator::StartToSpawnLetters() {
  for (int i = 0; i < 4; ++i) SpawnNextLetter();
}

void LevelItemsGenerator::StartToSpawnItems() {
  // With fewer than three items planned, the extra calls return without placing anything.
  for (int i = 0; i < 3; ++i) SpawnNextItem();
}

float LevelItemsGenerator::GetRandomHorizontalPositionForLetter() {
  return internalCellsDistance[static_cast<size_t>(engine::Random::Range(0, int(internalCellsDistance.size())))];
}

float LevelItemsGenerator::GetRandomHorizontalPositionForItem(int indexPosition) {
  // Index 0 covers one to two slices from x = 0. With slices of 58.4, the second item falls
  // between 58.4 and 116.8 and the third between 116.8 and 175.2, so they keep their order.
  return engine::Random::Range(maxItemSeparation * float(indexPosition + 1), maxItemSeparation * float(indexPosition + 2));
}

float LevelItemsGenerator::GetSlotVerticalPositionForLetter() {
  return letterVerticalSlots[static_cast<size_t>(engine::Random::Range(0, int(letterVerticalSlots.size())))];
}

float LevelItemsGenerator::GetSlotVerticalPositionForItem() {
  return itemVerticalSlots[static_cast<size_t>(engine::Random::Range(0, int(itemVerticalSlots.size())))];
}

const engine::Template* LevelItemsGenerator::GetItemPrefab(Item currentItem) const {
  switch (currentItem) {
    case Item::Laudano: return laudanoPrefab;
    case Item::Fish: return fishPrefab;
    case Item::Ink: return inkPrefab;
    default: return minePrefab;
  }
}

// Tells whether a letter is too close to a building for the player to climb over the roof and
// still take it, or to come down to it after the roof.
bool LevelItemsGenerator::InWallShadow(engine::Vec3 at) const {
  // The figure touches a letter from 0.66 away (the two discs) and clears a roof by its own
  // radius; a careful person allows a quarter second to turn. Nobody aims to graze a letter at
  // the edge of its disc: a person takes it 0.3 units inside that, so a letter whose disc only
  // just clears the roof beside it is out of reach too.
  constexpr float kTouch = 0.66f;
  constexpr float kAim = 0.3f;
  constexpr float kBody = 0.3f;
  constexpr float kTurnSeconds = 0.25f;
  for (const BuildingSettings* building : engine::Find::ObjectsOfType<BuildingSettings>()) {
    // Inactive buildings do not stand in the row, so their positions must not count.
    if (!building->GetObject().ActiveInHierarchy()) continue;
    const engine::Vec3 base = building->GetTransform().Position();
    // The height between touching the letter and clearing the roof. A letter at 0.65 beside a
    // building based at -4.75 and 6 high gives 1.55 - 1.01 = 0.54.
    const float rise = base.y + building->height + kBody - (at.y + kTouch - kAim);
    if (rise <= 0) continue;
    // The distance flown during a climb from rest, plus the time to turn. With a rise of 0.54, an
    // acceleration of 12 and a speed of 4, that is 4 * (0.3 + 0.25) = 2.2.
    const float reach = flightSpeed * (std::sqrt(2 * rise / climbAcceleration) + kTurnSeconds);
    const float before = base.x - at.x;                    // the wall ahead of the letter
    const float after = at.x - (base.x + building->width);  // the roof behind it
    // The gaps are signed. For a letter left of the building, after is negative and only before
    // decides; for one within its width both are negative, so it counts as shadowed.
    if (before < reach && after < reach) return true;
  }
  return false;
}

void LevelItemsGenerator::LiftLettersBesideWalls() {
  const float top = letterVerticalSlots[0];
  for (LetterSettings* letter : engine::Find::ObjectsOfType<LetterSettings>()) {
    if (!letter->GetObject().ActiveInHierarchy()) continue;
    const engine::Vec3 at = letter->GetTransform().Position();
    // The height test comes first, so letters already at the top skip the search through the
    // buildings.
    if (at.y >= top || !InWallShadow(at)) continue;
    letter->GetTransform().SetPosition({at.x, top, at.z});
    if (engine::Trace::Enabled()) engine::Trace::Event("letter_lifted", {{"x", at.x}, {"y", at.y}});
  }
}

void LevelItemsGenerator::SpawnLetter(int indexPosition) {
  // The position follows letterCounter and the text follows indexPosition. They match because
  // SpawnNextLetter passes the counter and raises it only afterwards.
  engine::Vec3 position(horizontalLettersPositions[static_cast<size_t>(letterCounter)],
                        GetSlotVerticalPositionForLetter(), kLetterDepth);
  // Such a letter goes to the top slot, where a letter inside a building lifts itself too.
  if (position.y < letterVerticalSlots[0] && InWallShadow(position)) position.y = letterVerticalSlots[0];
  PoolManager* pools = PoolManager::Instance();
  engine::Object* letter = pools != nullptr ? pools->GetObjectFromPool(letterPrefab, position) : nullptr;
  // The letter is not retried: SpawnNextLetter raises its counter all the same.
  if (letter == nullptr) return;

  const std::string& text = levelLettersList[static_cast<size_t>(indexPosition)];
  if (auto* mesh = letter->GetComponentInChildren<engine::WorldText>()) {
    mesh->SetText(text);
    GameManager* game = GameManager::Instance();
    WordManager* words = WordManager::Instance();
    const bool laudano = game != nullptr && game->IsLaudanoActive() && words != nullptr;
    // Set at each placement, since a reused clone may still show the colour from its last use.
    mesh->SetColor(laudano ? words->GetLetterColor(text) : WordManager::otherLetterColor);
  }
  if (itemsHolder != nullptr) letter->GetTransform().SetParent(&itemsHolder->GetTransform(), true);

  if (engine::Trace::Enabled()) {
    engine::Trace::Event("letter_placed",
                         {{"index", indexPosition}, {"letter", text}, {"x", position.x}, {"y", position.y}});
  }
}

// If no clone can be had, nothing is placed, but SpawnNextItem still moves on to the next entry.
void LevelItemsGenerator::SpawnItem(const engine::Template* itemPrefab, engine::Vec3 position) {
  // Fish come in above the item slots; their positioner settles them.
  if (itemPrefab == fishPrefab) position = engine::Vec3(position.x, kFishEntryHeight, kLetterDepth);
  PoolManager* pools = PoolManager::Instance();
  engine::Object* item = pools != nullptr ? pools->GetObjectFromPool(itemPrefab, position) : nullptr;
  if (item == nullptr) return;
  if (itemsHolder != nullptr) item->GetTransform().SetParent(&itemsHolder->GetTransform(), true);
}

// With 50 letters, the first 50 calls place one each and call 51 ends the generation. Later calls
// do neither, because the flag is then set.
void LevelItemsGenerator::SpawnNextLetter() {
  if (letterCounter < totalLevelLetters) {
    SpawnLetter(letterCounter);
    ++letterCounter;
  } else if (GameManager* game = GameManager::Instance(); game != nullptr && !game->IsLevelGenerationEnded()) {
    // Ends the building row too: it places one more run and stops.
    game->SetIsLevelGenerationEnded(true);
    SpawnEndLevelWall(horizontalLettersPositions[static_cast<size_t>(totalLevelLetters)]);
  }
  // Compared for equality after the counter has moved, so it fires at exactly this count. The
  // active check covers repeated calls once the counter has stopped.
  if (letterCounter == letterCountToSpawnRedDead && redDeadController != nullptr &&
      !redDeadController->IsRedDeadActive()) {
    redDeadController->ActiveRedDead();
  }
}

void LevelItemsGenerator::SpawnNextItem() {
  if (itemCounter >= totalLevelItems) return;
  const Item kind = itemsList[static_cast<size_t>(itemCounter)];
  const engine::Vec3 position(horizontalItemPositions[static_cast<size_t>(itemCounter)], GetSlotVerticalPositionForItem(),
                              kLetterDepth);
  SpawnItem(GetItemPrefab(kind), position);
  ++itemCounter;
  if (engine::Trace::Enabled()) {
    // SpawnItem replaces the slot height for fish, so the trace has to report the entry height
    // instead.
    const float y = kind == Item::Fish ? kFishEntryHeight : position.y;
    engine::Trace::Event("item_placed", {{"kind", ItemName(kind)}, {"x", position.x}, {"y", y}});
  }
}

void LevelItemsGenerator::SpawnEndLevelWall(float horizontalPositionToSpawn) {
  if (endLevelWallSpawned) return;
  // Shared with the winning coroutine, so whichever comes first makes the wall and the other does
  // not add a second.
  endLevelWallSpawned = true;
  const engine::Vec3 position(horizontalPositionToSpawn + kWallBeyondEnd, kWallHeight, 0);
  PoolManager* pools = PoolManager::Instance();
  ItemsPoolManager* setup = ItemsPoolManager::Instance();
  if (pools != nullptr && setup != nullptr) pools->GetObjectFromPool(setup->levelEndWallPrefab, position);
  if (engine::Trace::Enabled()) engine::Trace::Event("wall_placed", {{"x", position.x}, {"how", "end"}});
}

// Returns without waiting; the wall follows after the delay that Start sets up.
void LevelItemsGenerator::SpawnEndLevelWallByWinning() { StartCoroutine(SpawnEndLevelWallCoroutine()); }

void LevelItemsGenerator::TestEndLevel() {
  // The last position is the same end point that SpawnNextLetter uses.
  SpawnEndLevelWall(horizontalLettersPositions.empty() ? 0 : horizontalLettersPositions.back());
}

engine::Coroutine LevelItemsGenerator::SpawnEndLevelWallCoroutine() {
  co_await endLevelWallDelay;
  // Read after the wait, so the distance counts from where the player is by then.
  const float playerX = ombrelTransform != nullptr ? ombrelTransform->Position().x : 0;
  const engine::Vec3 target(playerX + wallDistanceAfterWinning, kWallHeight, 0);
  if (endLevelWallSpawned) {
    EndLevelWall* wall = engine::Find::ObjectOfType<EndLevelWall>();
    // A wall is only ever brought nearer. With the target at 120, a wall at 300 moves there, while
    // one at 110 stays.
    if (wall != nullptr && wall->GetTransform().Position().x > target.x) {
      wall->GetTransform().SetPosition(target);
      if (engine::Trace::Enabled()) engine::Trace::Event("wall_placed", {{"x", target.x}, {"how", "moved"}});
    }
    co_return;
  }
  // Keeps SpawnNextLetter from adding another wall when the letters run out later.
  endLevelWallSpawned = true;
  PoolManager* pools = PoolManager::Instance();
  ItemsPoolManager* setup = ItemsPoolManager::Instance();
  if (pools != nullptr && setup != nullptr) pools->GetObjectFromPool(setup->levelEndWallPrefab, target);
  if (engine::Trace::Enabled()) engine::Trace::Event("wall_placed", {{"x", target.x}, {"how", "won"}});
}
