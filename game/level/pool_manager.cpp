#include "game/level/pool_manager.hpp"

#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/trace.hpp"
#include "game/core/game_tags.hpp"

PoolManager* PoolManager::Instance() {
  PoolManager* cached = poolManagerInstance.Get();
  if (cached == nullptr || cached->IsDestroyed()) {
    cached = engine::Engine::Exists() ? engine::Find::ObjectOfType<PoolManager>() : nullptr;
    poolManagerInstance.Reset(cached);
  }
  return cached;
}

void PoolManager::Awake() {
  PoolManager* cached = poolManagerInstance.Get();
  if (cached == nullptr || cached->IsDestroyed()) poolManagerInstance.Reset(this);
}

void PoolManager::OnDestroy() {
  if (poolManagerInstance.Get() == this) poolManagerInstance.Reset(nullptr);
}

void PoolManager::CreatePool(const engine::Template& prefab, int poolSize) {
  engine::Object* holder = engine::Find::ByName(holderName);
  if (holder == nullptr) holder = &engine::Object::Create(holderName);

  auto [entry, created] = poolDictionary.try_emplace(prefab.Id());
  if (!created) return;

  for (int i = 0; i < poolSize; ++i) {
    engine::Object& clone = prefab.Clone();
    clone.SetActive(false);
    entry->second.Push(engine::Ref<>(clone));
    clone.GetTransform().SetParent(&holder->GetTransform(), true);
  }
}

void PoolManager::CreatePool(const engine::Template* prefab, int poolSize) {
  if (prefab != nullptr) CreatePool(*prefab, poolSize);
}

engine::Object* PoolManager::GetObjectFromPool(const engine::Template& prefab, engine::Vec3 position) {
  auto entry = poolDictionary.find(prefab.Id());
  if (entry == poolDictionary.end() || entry->second.Empty()) return nullptr;

  RingQueue<engine::Ref<>>& queue = entry->second;
  // The free clone handed out longest ago; only when every clone is in use does the ring take
  // back the oldest one in use. Taking the head blindly would snatch a letter still in play
  // (one the player skipped, say) whenever letters leave out of order, and that letter would
  // never ask for its successor.
  std::size_t pick = queue.Size();
  std::size_t firstAlive = queue.Size();
  for (std::size_t i = 0; i < queue.Size(); ++i) {
    engine::Object* clone = queue.At(i).Get();
    // A clone destroyed by someone else is passed over rather than handed out dangling.
    if (clone == nullptr || clone->IsDestroyed()) continue;
    if (firstAlive == queue.Size()) firstAlive = i;
    if (!clone->ActiveInHierarchy()) {
      pick = i;
      break;
    }
  }
  if (pick == queue.Size()) pick = firstAlive;
  if (pick == queue.Size()) return nullptr;

  engine::Object* clone = queue.TakeAt(pick).Get();
  // A pool too small for its settings shows here: a clone still in play is moved away.
  if (engine::Trace::Enabled() && clone->ActiveInHierarchy()) {
    nlohmann::ordered_json fields{{"name", clone->Name()}, {"x", clone->GetTransform().Position().x}};
    if (const engine::Object* player = engine::Find::WithTag(GameTags::Player)) {
      fields["player_x"] = player->GetTransform().Position().x;
    }
    engine::Trace::Event("pool_taken_back", std::move(fields));
  }
  // Enable handlers run before the move: a component that resets itself sees its old place.
  clone->SetActive(true);
  clone->GetTransform().SetPosition(position);
  clone->GetTransform().SetRotation(0);
  return clone;
}

engine::Object* PoolManager::GetObjectFromPool(const engine::Template* prefab, engine::Vec3 position) {
  return prefab == nullptr ? nullptr : GetObjectFromPool(*prefab, position);
}
