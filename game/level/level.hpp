#pragma once

#include <cstdint>

// The chapters; a level scene tells its buildings generator which one it belongs to.
enum class Level : std::int32_t {
  Paris = 0,
  London = 1,
  Sea = 2,
  Maelstrom = 3,
  Castle = 4,
};
