#pragma once

#include "engine/template.hpp"

// The end-of-level wall of ordinary levels: a tall trigger across the whole view carrying
// EndLevelWall. Pooled once per level scene.
const engine::Template& EndLevelWallPrefab();
