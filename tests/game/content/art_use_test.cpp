// The art folder holds exactly what the content asks for: every art name a scene, a template or an
// animation names is a file in content/art, and every file there is named by one of them. Whether
// each file parses is the art check's part (tools/check_art.cpp, run by ctest over the folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/prefabs/boss_prefabs.hpp"
#include "content/prefabs/building_prefabs.hpp"
#include "content/prefabs/end_wall_prefab.hpp"
#include "content/prefabs/item_prefabs.hpp"
#include "content/prefabs/player_prefabs.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/template.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/story/levels_manager.hpp"
#include "tests/game/support/game_scenes_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// Drawn but not shown by the game: the generic boss trap, which the bosses' own hand-drawn traps
// replaced (its look is still being worked on).
const char* const kNotShown[] = {"boss_trap"};

// Art name -> the first place that asked for it.
using ArtAskedFor = std::map<std::string, std::string>;

void Ask(ArtAskedFor& art, const std::string& name, const std::string& where) {
  if (!name.empty()) art.emplace(name, where);
}

// Every art name the objects now in the world name: the drawables' own, every frame of their
// animations, and the chapter pictures the levels menu swaps in.
void CollectArt(const engine::Engine& world, const std::string& where, ArtAskedFor& art) {
  for (const auto& o : world.Objects()) {
    if (o->IsDestroyed()) continue;
    const std::string place = where + ", " + o->Name();
    for (const auto& c : o->Components()) {
      if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(c.get())) Ask(art, sprite->Art(), place);
      if (const auto* image = dynamic_cast<const engine::UiImage*>(c.get())) Ask(art, image->Art(), place);
      if (const auto* button = dynamic_cast<const engine::UiButton*>(c.get())) Ask(art, button->Art(), place);
      if (const auto* levels = dynamic_cast<const LevelsManager*>(c.get())) {
        for (const std::string& picture : levels->chaptersImages) Ask(art, picture, place);
      }
      if (const auto* animator = dynamic_cast<const engine::Animator*>(c.get()); animator && animator->Controller()) {
        for (const engine::AnimationState& state : animator->Controller()->States()) {
          for (const engine::PropertyTrack& track : state.tracks) {
            if (track.property != engine::AnimatedProperty::Frame) continue;
            for (const engine::TrackKey& key : track.keys) Ask(art, key.art, place + " (" + state.name + ")");
          }
        }
      }
    }
  }
}

class ArtUseTest : public GameScenesFixture {
 protected:
  // Every template a scene may clone later than its first frames.
  void CloneTheTemplates(ArtAskedFor& art) {
    std::vector<const engine::Template*> templates = {&EndLevelWallPrefab(), &DeathOmbrelPrefab()};
    const ItemPrefabSet& items = ItemPrefabs();
    for (const engine::Template* t : {&items.letter, &items.laudano, &items.ink, &items.mine, &items.fish,
                                      &items.pickupLetter, &items.pickupItem, &items.mineExplosion}) {
      templates.push_back(t);
    }
    const BossPrefabSet& bosses = BossPrefabs();
    for (const engine::Template* t : {&bosses.orangutanTop, &bosses.orangutanBottom, &bosses.automataTop,
                                      &bosses.automataBottom, &bosses.puasTop, &bosses.puasMiddle, &bosses.puasBottom,
                                      &bosses.mancha, &bosses.fish, &bosses.endLevel}) {
      templates.push_back(t);
    }
    for (Level chapter : {Level::Paris, Level::London, Level::Sea, Level::Maelstrom, Level::Castle}) {
      const BuildingPrefabSet& set = BuildingPrefabsFor(chapter);
      for (const auto* group : {&set.lowBuildings, &set.mediumBuildings, &set.highBuildings}) {
        for (const engine::Template& t : *group) templates.push_back(&t);
      }
      for (const engine::Template& t : set.traps) templates.push_back(&t);
      templates.push_back(&set.toxicBubble);
    }
    Load("ArtUse.Templates", [] {});
    for (const engine::Template* t : templates) t->Clone();
    CollectArt(*world, "the templates", art);
  }
};

TEST_F(ArtUseTest, TheArtFolderHoldsExactlyWhatTheContentAsksFor) {
  ArtAskedFor art;
  TourEveryScene([&](const std::string& scene) { CollectArt(*world, scene, art); });
  CloneTheTemplates(art);
  ASSERT_GT(art.size(), 100u) << "the scenes were not populated";

  const fs::path folder = fs::path(OMBREL_SOURCE_CONTENT_DIR) / "art";
  for (const auto& [name, where] : art) {
    EXPECT_TRUE(fs::is_regular_file(folder / (name + ".svg"))) << name << ".svg is asked for by " << where
                                                               << " but is not in content/art";
  }
  for (const char* name : kNotShown) {
    EXPECT_TRUE(fs::is_regular_file(folder / (std::string(name) + ".svg"))) << name << ".svg is gone: drop it from kNotShown";
    art.emplace(name, "kNotShown");
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".svg") continue;
    const std::string name = entry.path().stem().string();
    EXPECT_TRUE(art.count(name)) << name << ".svg is in content/art but nothing in the game asks for it";
  }
}

}  // namespace
