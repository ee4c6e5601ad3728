/*
 * Passes the pickups' requests on to the manager singletons, looked up afresh on each call, so
 * nothing here holds state or a pointer that could go stale. When the manager is null, the two
 * queries answer false, the slot getters return constants and the other forwards do nothing.
 */
#include "game/level/pickup_support.hpp"

#include "game/audio/sound_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/level/level_items_generator.hpp"
#include "game/level/pool_manager.hpp"

namespace pickup_support {

bool IsGameActive() {
  GameManager* manager = GameManager::Instance();
  return manager != nullptr && manager->IsGameActive();
}

bool IsLaudanoActive() {
  GameManager* manager = GameManager::Instance();
  return manager != nullptr && manager->IsLaudanoActive();
}

void PlayFx(const Sound& sound) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayFxSound(sound);
}

void StopFx(const Sound& sound) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->StopFxSound(sound);
}

void ShowEffect(const engine::Template* effect, engine::Vec3 position) {
  // The returned clone is dropped, so the effect has to be deactivated elsewhere before its pool
  // counts it as free again.
  if (PoolManager* pools = PoolManager::Instance()) pools->GetObjectFromPool(effect, position);
}

void SpawnNextLetter() {
  if (LevelItemsGenerator* generator = LevelItemsGenerator::Instance()) generator->SpawnNextLetter();
}

void SpawnNextItem() {
  if (LevelItemsGenerator* generator = LevelItemsGenerator::Instance()) generator->SpawnNextItem();
}

float TopLetterSlot() {
  LevelItemsGenerator* generator = LevelItemsGenerator::Instance();
  return generator != nullptr ? generator->letterVerticalSlots[0] : 3.35f;
}

float TopItemSlot() {
  LevelItemsGenerator* generator = LevelItemsGenerator::Instance();
  return generator != nullptr ? generator->itemVerticalSlots[0] : 4.5f;
}

void LiftTo(engine::Object& target, const engine::Object& from, float height) {
  const engine::Vec3 at = from.GetTransform().Position();
  // A mine passes its root as the target and its trigger as `from`: with the trigger at x 12 and a
  // slot of 4.5, the root goes to (12, 4.5).
  target.GetTransform().SetPosition({at.x, height, at.z});
}

void Deactivate(engine::Object* object) {
  if (object != nullptr) object->SetActive(false);
}

}  // namespace pickup_support
