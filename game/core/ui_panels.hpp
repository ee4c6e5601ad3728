#pragma once

#include <span>

namespace engine {
class Animator;
class Object;
}  // namespace engine

// Steps the menus' panels and pop-ups share.

// Switches on the object at `index` and every other one off; a missing entry is passed over.
void ShowOnly(std::span<engine::Object* const> objects, int index);

// Starts `animator`'s closing ("Out") and returns how long it lasts, the wait before the panel
// goes off; 0 without an animator.
float PlayOut(engine::Animator* animator);
