#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/template.hpp"
#include "engine/transform.hpp"
#include "game/level/item.hpp"

class RedDeadController;

// Draws, on the level's first frame, every letter and item of the level and where each goes,
// then keeps a window of four letters and three items in play: whatever leaves play asks for
// the next one. After the last letter it places the end wall; a completed word brings the wall
// close. It calls the Red Death once a share of the letters has been placed.
class LevelItemsGenerator : public engine::Component {
 public:
  static LevelItemsGenerator* Instance();

  // Settings. The templates must be the ones ItemsPoolManager pools.
  const engine::Template* letterPrefab = nullptr;
  const engine::Template* laudanoPrefab = nullptr;
  const engine::Template* inkPrefab = nullptr;
  const engine::Template* fishPrefab = nullptr;
  const engine::Template* minePrefab = nullptr;
  // Distances between consecutive letters; empty means {12, 24, 36}.
  std::vector<float> cellsDistance;
  int levelLettersMultiplier = 3;
  int wordLevelLettersMultiplier = 2;
  int percentOfLevelToSpawnRedDead = 70;
  int laudanoFrequencyByLetters = 8;
  int inkFrequencyByLetters = 8;
  int mineFrequencyByLetters = 6;
  // Element 0 is the top slot; pickups lift themselves there out of buildings.
  std::array<float, 3> letterVerticalSlots{3.35f, 0.65f, -2.05f};
  std::array<float, 3> itemVerticalSlots{4.5f, 1.8f, -0.9f};

  // State. Letters are UTF-8 strings of one Unicode character each.
  std::string setOfLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string currentWord;
  int totalLevelLetters = 0;
  int letterCounter = 0;
  int totalLaudanoItems = 0;
  int totalInkItems = 0;
  int totalMineItems = 0;
  int totalFishItems = 3;
  int totalLevelItems = 0;
  int itemCounter = 0;
  float maxItemSeparation = 0;
  std::vector<float> internalCellsDistance;
  std::vector<std::string> levelLettersList;
  // One entry per letter plus the end position.
  std::vector<float> horizontalLettersPositions;
  std::vector<Item> itemsList;
  std::vector<float> horizontalItemPositions;
  static constexpr const char* holderName = "Items";
  engine::Object* itemsHolder = nullptr;
  int letterCountToSpawnRedDead = 0;
  RedDeadController* redDeadController = nullptr;
  bool endLevelWallSpawned = false;
  engine::WaitForSeconds endLevelWallDelay{3};
  engine::Transform* ombrelTransform = nullptr;
  // How fast the figure climbs (units per second squared) and flies on, for a letter's reach.
  float climbAcceleration = 4;
  float flightSpeed = 4;

  // Places the next letter, or the end wall once the letters are used up; then checks the Red
  // Death's threshold.
  void SpawnNextLetter();
  // Places the next item, if any is left.
  void SpawnNextItem();
  // After the word is complete: 3 s later the wall stands at most 15 units ahead of the player.
  void SpawnEndLevelWallByWinning();
  // Places the wall at once at the end position (a debug control).
  void TestEndLevel();
  // Letters are placed far ahead, often before the buildings beside them: the buildings
  // generator calls this after each run, so a letter that now stands low beside a taller
  // building's wall moves to the top slot as it would have when placed.
  void LiftLettersBesideWalls();

  // Distance ahead of the player at which a won level's wall is placed.
  static constexpr float wallDistanceAfterWinning = 15;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitializeSlots();
  void InitializeLetters();
  void SetLettersAhead();
  void InitializeCellsDistance();
  void InitializeLettersPositions();
  void InitializeItems();
  void CalculateItemsFrequency();
  void CreateItemsList();
  void InitializeItemsPositions();
  void StartToSpawnLetters();
  void StartToSpawnItems();
  void SpawnLetter(int indexPosition);
  void SpawnItem(const engine::Template* itemPrefab, engine::Vec3 position);
  float GetRandomHorizontalPositionForLetter();
  float GetRandomHorizontalPositionForItem(int indexPosition);
  float GetSlotVerticalPositionForLetter();
  // Whether a letter at `at` stands so close before or after a building that rises above it that
  // no flight takes the letter and clears the roof too.
  bool InWallShadow(engine::Vec3 at) const;
  float GetSlotVerticalPositionForItem();
  const engine::Template* GetItemPrefab(Item currentItem) const;
  void SpawnEndLevelWall(float horizontalPositionToSpawn);
  engine::Coroutine SpawnEndLevelWallCoroutine();

  static inline LevelItemsGenerator* instance = nullptr;
};
