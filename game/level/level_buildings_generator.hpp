#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"
#include "engine/object.hpp"
#include "engine/template.hpp"
#include "game/level/level.hpp"
#include "game/level/ring_queue.hpp"

class BuildingSettings;

// Lays out the row of buildings from left to right in runs of one height class: six low ones,
// six medium or high ones, then a run of 2 to 5 of another class every 2.5 s, until one run
// after the level's generation has ended. Everything comes from pools made on the first frame.
class LevelBuildingsGenerator : public engine::Component {
 public:
  // Height classes.
  static constexpr int LowBuilding = 0;
  static constexpr int MediumBuilding = 1;
  static constexpr int HighBuilding = 2;

  // Settings.
  Level currentLevel = Level::Paris;
  std::vector<const engine::Template*> lowBuildingsPrefabs;
  std::vector<const engine::Template*> mediumBuildingsPrefabs;
  std::vector<const engine::Template*> highBuildingsPrefabs;
  // Traps for buildings 2.15 wide, 4.45 wide, and any other width.
  std::array<const engine::Template*, 3> trapPrefabs{};
  const engine::Template* toxicItemPrefab = nullptr;
  int numberOfBuildingsByType = 12;
  int poolSizeByBuilding = 2;
  float firstBuildingPositionX = -3;
  int minConsecutiveForATypeOfBuildings = 2;
  int maxConsecutiveForATypeOfBuildings = 5;
  int lowBuildingsTrapProbability = 40;
  int mediumBuildingsTrapProbability = 25;
  int highBuildingsTrapProbability = 15;
  int lowBuildingsToxicItemsProbability = 10;
  int mediumBuildingsToxicItemsProbability = 10;
  int highBuildingsToxicItemsProbability = 10;

  // State.
  float buildingsGenerationFrequency = 2.5f;
  float buildingsVerticalPosition = -4.75f;
  int initialLowBuildings = 6;
  std::string holderName = "Buildings";
  engine::Object* buildingsHolder = nullptr;
  float currentBuildingSpawnPosition = 0;
  // A template with the size its clones carry, read once when its pool is made.
  struct QueuedBuilding {
    const engine::Template* prefab = nullptr;
    float width = 0;
    float height = 0;
  };
  RingQueue<QueuedBuilding> lowBuildingsQueue;
  RingQueue<QueuedBuilding> mediumBuildingsQueue;
  RingQueue<QueuedBuilding> highBuildingsQueue;
  int currentBuildingType = LowBuilding;

  // Pool size of each trap template and of the toxic bubble.
  static constexpr int trapPoolSize = 15;

  void Start() override;

  // The trap template for a building of this width: 2.15 and 4.45 exactly (as 32-bit floats)
  // have their own, any other width takes the third.
  const engine::Template* TrapPrefabForWidth(float width) const;
  // The next height class after `currentType`; `draw` is 0 or 1.
  static int NextBuildingType(int currentType, int draw);

 private:
  void CreateBuildingsPool();
  void SpawnInitialBuildings();
  void SpawnSecondBuildings();
  void SpawnSetOfBuildings(bool isLastSetOfBuildings);
  void SpawnBuilding(const engine::Template* prefab, float horizontalPosition, bool trap, bool toxicItem,
                     const QueuedBuilding& buildingInfo);
  int GetBuildingType(int currentType);
  engine::Coroutine SpawnSetOfBuildingsCoroutine(float waitTime);

  void SpawnRun(RingQueue<QueuedBuilding>& queue, int count, int type, bool withHazards);
  RingQueue<QueuedBuilding>& QueueOf(int type);
  int TrapProbabilityOf(int type) const;
  int ToxicProbabilityOf(int type) const;
  void TraceRun(int type, int count, float firstX) const;
};
