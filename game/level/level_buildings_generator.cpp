/*
 * Builds the row of buildings from pooled clones. Start makes the pools and one queue per height
 * class, lays two opening runs without hazards, then starts a coroutine that lays a run and
 * schedules its own successor until GameManager reports the end of generation. Both kinds of run
 * go through SpawnRun, which moves currentBuildingSpawnPosition on by each width, so the buildings
 * stand edge to edge. The pools have to come first, since an empty queue places nothing.
 */
#include "game/level/level_buildings_generator.hpp"

#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/trace.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/utils.hpp"
#include "game/level/building_settings.hpp"
#include "game/level/level_items_generator.hpp"
#include "game/level/pool_manager.hpp"

namespace {

const char* ClassName(int type) {
  switch (type) {
    case LevelBuildingsGenerator::MediumBuilding: return "medium";
    case LevelBuildingsGenerator::HighBuilding: return "high";
    default: return "low";
  }
}

}  // namespace

void LevelBuildingsGenerator::Start() {
  // Set again here, so a value assigned before Start has no effect.
  buildingsGenerationFrequency = 2.5f;
  CreateBuildingsPool();
  SpawnInitialBuildings();
  SpawnSecondBuildings();
  StartCoroutine(SpawnSetOfBuildingsCoroutine(0));
}

int LevelBuildingsGenerator::NextBuildingType(int currentType, int draw) {
  // From each class, the draw picks one of the other two in a fixed order.
  return (currentType + 1 + draw) % 3;
}

const engine::Template* LevelBuildingsGenerator::TrapPrefabForWidth(float width) const {
  // Exact comparison on purpose: the templates' widths are written as these very floats.
  if (width == 2.15f) return trapPrefabs[0];
  if (width == 4.45f) return trapPrefabs[1];
  return trapPrefabs[2];
}

// The shuffles come before the pools, because only the first numberOfBuildingsByType templates of
// each class are used: the shuffle decides which ones, and in what order they queue. Without a
// PoolManager the holder exists but the queues stay empty.
void LevelBuildingsGenerator::CreateBuildingsPool() {
  buildingsHolder = &engine::Object::Create(holderName);
  Utils::ShuffleList(lowBuildingsPrefabs);
  Utils::ShuffleList(mediumBuildingsPrefabs);
  Utils::ShuffleList(highBuildingsPrefabs);

  PoolManager* pools = PoolManager::Instance();
  if (pools == nullptr) {
    engine::Log::Error("LevelBuildingsGenerator: the scene has no PoolManager");
    return;
  }
  for (const engine::Template* trap : trapPrefabs) pools->CreatePool(trap, trapPoolSize);
  pools->CreatePool(toxicItemPrefab, trapPoolSize);

  const auto addClass = [&](const std::vector<const engine::Template*>& prefabs, RingQueue<QueuedBuilding>& queue,
                            int index) {
    // A class with fewer templates, or with an empty entry, just gets a shorter queue.
    if (index >= static_cast<int>(prefabs.size()) || prefabs[static_cast<size_t>(index)] == nullptr) return;
    const engine::Template* prefab = prefabs[static_cast<size_t>(index)];
    pools->CreatePool(prefab, poolSizeByBuilding);
    // The size stays 0 if the first clone carries no BuildingSettings.
    QueuedBuilding entry{prefab, 0, 0};
    auto found = pools->poolDictionary.find(prefab->Id());
    if (found != pools->poolDictionary.end()) {
      for (std::size_t c = 0; c < found->second.Size(); ++c) {
        engine::Object* clone = found->second.At(c).Get();
        if (clone == nullptr) continue;
        // A template's size is the same on all its clones: read it once from the first.
        if (c == 0) {
          if (auto* settings = clone->GetComponentInChildren<BuildingSettings>(true)) {
            entry.width = settings->width;
            entry.height = settings->height;
          }
        }
        // Seated in the holder now, so placing it during play moves it without growing a list.
        clone->GetTransform().SetParent(&buildingsHolder->GetTransform(), true);
      }
    }
    queue.Push(entry);
  };
  for (int i = 0; i < numberOfBuildingsByType; ++i) {
    addClass(lowBuildingsPrefabs, lowBuildingsQueue, i);
    addClass(mediumBuildingsPrefabs, mediumBuildingsQueue, i);
    addClass(highBuildingsPrefabs, highBuildingsQueue, i);
  }
}

void LevelBuildingsGenerator::SpawnInitialBuildings() {
  currentBuildingSpawnPosition = firstBuildingPositionX;
  SpawnRun(lowBuildingsQueue, initialLowBuildings, LowBuilding, false);
}

void LevelBuildingsGenerator::SpawnSecondBuildings() {
  // The opening's class stays low, so the first clocked run may repeat this one's class.
  const int type = NextBuildingType(currentBuildingType, engine::Random::Range(0, 2));
  SpawnRun(QueueOf(type), initialLowBuildings, type, false);
}

engine::Coroutine LevelBuildingsGenerator::SpawnSetOfBuildingsCoroutine(float waitTime) {
  co_await engine::WaitForSeconds(waitTime);
  // Asked after the wait, so an end reached in the meantime makes this run the last. Without a
  // GameManager no run counts as the last.
  GameManager* game = GameManager::Instance();
  SpawnSetOfBuildings(game != nullptr && game->IsLevelGenerationEnded());
}

int LevelBuildingsGenerator::GetBuildingType(int currentType) {
  return NextBuildingType(currentType, engine::Random::Range(0, 2));
}

void LevelBuildingsGenerator::SpawnSetOfBuildings(bool isLastSetOfBuildings) {
  const int type = GetBuildingType(currentBuildingType);
  // The + 1 makes the maximum reachable: with 2 and 5 the draw is from 2 to 5.
  const int count = engine::Random::Range(minConsecutiveForATypeOfBuildings, maxConsecutiveForATypeOfBuildings + 1);
  // Remembered so that the next run takes one of the other two classes.
  currentBuildingType = type;
  SpawnRun(QueueOf(type), count, type, true);
  if (!isLastSetOfBuildings) StartCoroutine(SpawnSetOfBuildingsCoroutine(buildingsGenerationFrequency));
}

// Leaves the spawn position at the right end of the last building, where the next run continues.
// Starting at -3 with widths of 2.15, the second building stands at -0.85 and the third at 1.3.
void LevelBuildingsGenerator::SpawnRun(RingQueue<QueuedBuilding>& queue, int count, int type, bool withHazards) {
  if (queue.Empty()) return;
  TraceRun(type, count, currentBuildingSpawnPosition);
  for (int i = 0; i < count; ++i) {
    const QueuedBuilding& building = queue.Rotate();
    bool trap = false;
    bool toxicItem = false;
    if (withHazards) {
      // The draw is 0 to 99, so a probability of 40 matches 40 of 100 values. The bubble is drawn
      // only if there is no trap: at 40 and 10, that is 10% of the remaining 60%, or 6% of the
      // buildings.
      trap = engine::Random::Range(0, 100) < TrapProbabilityOf(type);
      if (!trap) toxicItem = engine::Random::Range(0, 100) < ToxicProbabilityOf(type);
    }
    SpawnBuilding(building.prefab, currentBuildingSpawnPosition, trap, toxicItem, building);
    currentBuildingSpawnPosition += building.width;
  }
  // The letters ahead were placed before this run stood beside them.
  if (LevelItemsGenerator* items = LevelItemsGenerator::Instance()) items->LiftLettersBesideWalls();
}

void LevelBuildingsGenerator::SpawnBuilding(const engine::Template* prefab, float horizontalPosition, bool trap,
                                            bool toxicItem, const QueuedBuilding& buildingInfo) {
  PoolManager* pools = PoolManager::Instance();
  if (pools == nullptr) return;
  engine::Object* building = pools->GetObjectFromPool(prefab, engine::Vec3(horizontalPosition, buildingsVerticalPosition, 0));
  if (building == nullptr) return;
  if (buildingsHolder != nullptr) building->GetTransform().SetParent(&buildingsHolder->GetTransform(), true);

  if (trap) {
    // Taken at the origin and moved only after it is parented, since its final place is an offset
    // from the building.
    if (engine::Object* t = pools->GetObjectFromPool(TrapPrefabForWidth(buildingInfo.width), engine::Vec3(0, 0, 0))) {
      t->GetTransform().SetParent(&building->GetTransform(), true);
      // In the Maelstrom the trap sits at the building's base, elsewhere on its roof.
      const float y = currentLevel == Level::Maelstrom ? 0.0f : buildingInfo.height;
      t->GetTransform().SetLocalPosition(engine::Vec3(1, y, 0));
    }
  }
  if (toxicItem) {
    if (engine::Object* bubble = pools->GetObjectFromPool(toxicItemPrefab, engine::Vec3(0, 0, 0))) {
      bubble->GetTransform().SetParent(&building->GetTransform(), true);
      // Centred on the roof: 2.225 from the left edge of a building 4.45 wide.
      bubble->GetTransform().SetLocalPosition(engine::Vec3(buildingInfo.width * 0.5f, buildingInfo.height, 0));
    }
  }
}

// An unknown type falls back to low, as it does in ClassName and both probability lookups, so the
// four agree.
RingQueue<LevelBuildingsGenerator::QueuedBuilding>& LevelBuildingsGenerator::QueueOf(int type) {
  switch (type) {
    case MediumBuilding: return mediumBuildingsQueue;
    case HighBuilding: return highBuildingsQueue;
    default: return lowBuildingsQueue;
  }
}

int LevelBuildingsGenerator::TrapProbabilityOf(int type) const {
  switch (type) {
    case MediumBuilding: return mediumBuildingsTrapProbability;
    case HighBuilding: return highBuildingsTrapProbability;
    default: return lowBuildingsTrapProbability;
  }
}

int LevelBuildingsGenerator::ToxicProbabilityOf(int type) const {
  switch (type) {
    case MediumBuilding: return mediumBuildingsToxicItemsProbability;
    case HighBuilding: return highBuildingsToxicItemsProbability;
    default: return lowBuildingsToxicItemsProbability;
  }
}

void LevelBuildingsGenerator::TraceRun(int type, int count, float firstX) const {
  if (!engine::Trace::Enabled()) return;
  engine::Trace::Event("buildings_run", {{"class", ClassName(type)}, {"count", count}, {"first_x", firstX}});
}
