/*
 * Each frame compares the player's x with that of the bubble's root, revealing the bubble once on
 * approach and deactivating the whole root after the player has passed.
 */
#include "game/level/toxic_bubble_positioner.hpp"

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/find.hpp"
#include "game/core/ombrel_controller.hpp"

// Re-arms the one-time reveal whenever the object is enabled again.
void ToxicBubblePositioner::OnEnable() { isVisible = false; }

void ToxicBubblePositioner::Start() { ombrelController = engine::Find::ObjectOfType<OmbrelController>(); }

void ToxicBubblePositioner::Update() {
  if (ombrelController == nullptr) return;
  engine::Transform* parent = GetTransform().Parent();
  engine::Object& root = parent != nullptr ? parent->GetObject() : GetObject();
  const float playerX = ombrelController->GetTransform().Position().x;
  const float rootX = root.GetTransform().Position().x;

  if (!isVisible && std::fabs(playerX - rootX) < distanceToShow) {
    isVisible = true;
    if (smoke != nullptr) smoke->SetActive(true);
    if (colliderAnimator != nullptr) colliderAnimator->SetEnabled(true);
  }
  // With the player at x 50, the root is switched off once it lies below 47.
  if (rootX < playerX - distanceToRetire) root.SetActive(false);
}
