#pragma once

#include <array>
#include <vector>

#include "engine/template.hpp"
#include "game/level/level.hpp"

class LevelBuildingsGenerator;

// The building row's templates of one chapter: buildings of the three height classes (widths
// 2.15, 3.0 and 4.45 among others, so every trap template is used), the three traps by building
// width, and the toxic bubble. A few low and medium buildings carry a short speed reducer zone
// above their roof, low enough to fly over.
struct BuildingPrefabSet {
  std::vector<engine::Template> lowBuildings;
  std::vector<engine::Template> mediumBuildings;
  std::vector<engine::Template> highBuildings;
  // For buildings 2.15 wide, 4.45 wide, and any other width.
  std::array<engine::Template, 3> traps;
  engine::Template toxicBubble;
};

// The chapter's templates for the chapter table in force: made the first time a chapter is asked
// for with its city's art, then kept (their identities key the pools), so a level built after the
// table changed gets the new art and one built again on the same table gets the same templates.
const BuildingPrefabSet& BuildingPrefabsFor(Level chapter);

// Points the generator's template settings at the chapter's templates and sets its chapter.
void ConfigureBuildingsGenerator(LevelBuildingsGenerator& generator, Level chapter);
