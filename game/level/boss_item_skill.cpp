/*
 * Switches an object off when the cleaner touches it; with colliderWithParent set but no parent
 * above, the trigger's own object goes instead.
 */
#include "game/level/boss_item_skill.hpp"

#include "engine/physics/collider_2d.hpp"
#include "game/core/game_tags.hpp"

void BossItemSkill::OnTriggerEnter(engine::Collider2D& other) {
  if (!other.GetObject().CompareTag(GameTags::Cleaner)) return;
  engine::Transform* parent = GetTransform().Parent();
  if (colliderWithParent && parent != nullptr) {
    parent->GetObject().SetActive(false);
  } else {
    GetObject().SetActive(false);
  }
}
