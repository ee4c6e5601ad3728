#pragma once

#include <cstdint>

// The kinds of item a level offers besides its letters.
enum class Item : std::int32_t {
  Mine = 0,
  Laudano = 1,
  Ink = 2,
  Fish = 3,
};
