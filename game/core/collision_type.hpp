#pragma once

#include <cstdint>

#include "engine/component.hpp"

// What the comic viewer does when one of a strip's sound triggers passes its window.
enum class TypeOfCollisionAction : std::int32_t {
  EnableSound = 0,
  EnableDisableSound = 1,
  FirstSound = 2,
};

// Marks a comic strip's "Sound" trigger with the kind of action it asks for.
class CollisionType : public engine::Component {
 public:
  TypeOfCollisionAction typeOfCollision = TypeOfCollisionAction::EnableSound;
};
