#include "game/core/ui_panels.hpp"

#include <cstddef>

#include "engine/anim/animator.hpp"
#include "engine/object.hpp"

void ShowOnly(std::span<engine::Object* const> objects, int index) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i] != nullptr) objects[i]->SetActive(static_cast<int>(i) == index);
  }
}

float PlayOut(engine::Animator* animator) {
  if (animator == nullptr) return 0;
  animator->SetBool("Out", true);
  // Read before the animator moves on: the closing state lasts as long as the one showing now.
  return animator->CurrentStateLength();
}
