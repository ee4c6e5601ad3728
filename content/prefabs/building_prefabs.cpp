#include "content/prefabs/building_prefabs.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/chapter_table.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/building_settings.hpp"
#include "game/level/building_trap_settings.hpp"
#include "game/level/level_buildings_generator.hpp"
#include "game/level/toxic_bubble_positioner.hpp"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kTrapOrder = 9;       // behind the buildings, so a Maelstrom spar hides in its rock
constexpr int kBuildingOrder = 10;
constexpr int kRoofTrapOrder = 11;  // spikes on a roof stand in front of its chimneys and merlons
constexpr int kBubbleOrder = 11;
constexpr int kFogOrder = 12;

// The art of a class is this tall; the solid part stops a little below its chimneys and spires.
// Medium buildings are drawn a little squat (their art is made 4.95 tall), so that a letter at
// the middle height clears their chimneys by as much as a player needs to take it from above.
constexpr float kArtHeights[3] = {3.45f, 4.45f, 6.45f};
constexpr float kRoofBelowArtTop = 0.3f;
// The widths every chapter's art is drawn for; the generator compares them exactly.
constexpr float kWidths[3] = {2.15f, 3.0f, 4.45f};
constexpr const char* kWidthNames[3] = {"215", "300", "445"};
constexpr const char* kClassNames[3] = {"low", "mid", "high"};

constexpr float kTrapArtHeight = 0.45f;
constexpr float kTrapSolidHeight = 0.4f;
// Spikes leave this much roof free on each side.
constexpr float kTrapMargin = 0.45f;
// Where the generator puts a trap's origin, from the building's left edge.
constexpr float kTrapOriginX = 1;

const std::string& ChapterArtName(Level chapter) { return ChapterTable::Of(static_cast<int>(chapter)).city; }

float RoofHeight(int heightClass) { return kArtHeights[heightClass] - kRoofBelowArtTop; }

Object& AddSprite(Object& parent, const char* name, const std::string& art, Vec3 localPosition, Vec2 size, int order,
                  bool flip = false) {
  Object& o = Object::Create(name, &parent.GetTransform());
  o.GetTransform().SetLocalPosition(localPosition);
  auto& sprite = o.AddComponent<engine::SpriteRenderer>(art, size, order);
  sprite.SetFlipX(flip);
  return o;
}

// Gives `root` room for `extra` more children: a trap or a bubble seated on a building during
// play then finds its place without the child list growing.
void ReserveChildSlots(Object& root, int extra) {
  std::vector<Object*> seats;
  for (int i = 0; i < extra; ++i) seats.push_back(&Object::Create("Seat", &root.GetTransform()));
  for (Object* seat : seats) {
    seat->GetTransform().SetParent(nullptr, false);
    Object::Destroy(*seat);
  }
}

// A building's origin is its left edge at street level. The solid body kills; a thin trigger
// at its right edge meets the cleaner once the whole building has scrolled past, after any trap
// on its roof has met it and left.
engine::Template MakeBuilding(Level chapter, int heightClass, int widthIndex, char variant, bool flip,
                              bool speedReducer) {
  const std::string art = std::string("building_") + ChapterArtName(chapter) + "_" + kClassNames[heightClass] + "_" +
                          kWidthNames[widthIndex] + "_" + variant;
  const std::string name = art + (flip ? "_flipped" : "") + (speedReducer ? "_fog" : "");
  return engine::Template(name, [=]() -> Object& {
    const float width = kWidths[widthIndex];
    const float height = RoofHeight(heightClass);
    const float artHeight = kArtHeights[heightClass];

    Object& root = Object::Create(name);
    root.SetTag(GameTags::Building);
    auto& settings = root.AddComponent<BuildingSettings>();
    settings.width = width;
    settings.height = height;
    auto& retire = root.AddComponent<engine::BoxCollider2D>(Vec2(0.1f, height));
    retire.SetTrigger(true);
    retire.SetOffset(Vec2(width - 0.05f, height * 0.5f));

    Object& body = Object::Create("Body", &root.GetTransform());
    body.SetTag(GameTags::Building);
    body.AddComponent<engine::BoxCollider2D>(Vec2(width, height)).SetOffset(Vec2(width * 0.5f, height * 0.5f));

    AddSprite(root, "Art", art, Vec3(width * 0.5f, artHeight * 0.5f, 0), Vec2(width, artHeight), kBuildingOrder, flip);

    if (speedReducer) {
      // Short and low over the roof: a player flying a little higher passes above it.
      Object& zone = Object::Create("SpeedReducer", &root.GetTransform());
      zone.SetTag(GameTags::SpeedReducer);
      zone.GetTransform().SetLocalPosition(Vec3(width * 0.5f, height + 0.6f, 0));
      zone.AddComponent<engine::BoxCollider2D>(Vec2(1.2f, 0.9f)).SetTrigger(true);
      AddSprite(zone, "Fog", "speed_reducer_fog", Vec3(0, 0, 0), Vec2(1.5f, 1.5f), kFogOrder);
    }
    // A trap or a bubble, and one bubble left behind by an earlier use.
    ReserveChildSlots(root, 2);
    return root;
  });
}

// A trap for buildings of one width. On a roof its origin sits at the roof, 1 unit in from the
// building's left edge; in the Maelstrom it stands at the base and rises as a spar to the height
// of a low rock's top, so it only shows (and bites) on low rocks.
engine::Template MakeTrap(Level chapter, int widthIndex) {
  const std::string name = std::string("Trap_") + ChapterArtName(chapter) + "_" + kWidthNames[widthIndex];
  const bool fromBase = chapter == Level::Maelstrom;
  return engine::Template(name, [=]() -> Object& {
    const float buildingWidth = kWidths[widthIndex];
    const float spikesWidth = buildingWidth - 2 * kTrapMargin;
    // Centred on the roof, whatever the origin.
    const float centreX = buildingWidth * 0.5f - kTrapOriginX;
    const float spikesBase = fromBase ? RoofHeight(0) : 0.0f;

    Object& root = Object::Create(name);
    root.SetTag(GameTags::Building);
    auto& settings = root.AddComponent<BuildingTrapSettings>();
    settings.parentGO = &root;
    // Only the spikes bite: a Maelstrom spar's hidden shaft stands inside its rock, which kills anyway.
    root.AddComponent<engine::BoxCollider2D>(Vec2(spikesWidth - 0.1f, kTrapSolidHeight))
        .SetOffset(Vec2(centreX, spikesBase + kTrapSolidHeight * 0.5f));
    AddSprite(root, "Spikes", std::string("spikes_") + kWidthNames[widthIndex],
              Vec3(centreX, spikesBase + kTrapArtHeight * 0.5f, 0), Vec2(spikesWidth, kTrapArtHeight),
              fromBase ? kTrapOrder : kRoofTrapOrder);
    return root;
  });
}

std::shared_ptr<const engine::AnimatorController> BubbleController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("ToxicBubble");
    c->AddState("Rise", 1.2f, true).Offset({{0, Vec2(0, 0)}, {0.6f, Vec2(0, 0.3f)}, {1.2f, Vec2(0, 0)}});
    return c;
  }();
  return controller;
}

// The bubble sits on the roof's centre. Its trigger bobs and its smoke shows once the player
// comes near (the positioner switches both on).
engine::Template MakeToxicBubble() {
  return engine::Template("ToxicBubble", []() -> Object& {
    Object& root = Object::Create("ToxicBubble");
    Object& smoke = AddSprite(root, "Smoke", "toxic_smoke", Vec3(0, 1.15f, 0), Vec2(1.0f, 1.5f), kBubbleOrder);
    smoke.SetActive(false);

    Object& bubble = AddSprite(root, "Bubble", "toxic_bubble", Vec3(0, 0.4f, 0), Vec2(0.8f, 0.8f), kBubbleOrder);
    bubble.SetTag(GameTags::ToxicBubble);
    bubble.AddComponent<engine::CircleCollider2D>(0.35f).SetTrigger(true);
    auto& animator = bubble.AddComponent<engine::Animator>(BubbleController());
    animator.SetEnabled(false);
    auto& positioner = bubble.AddComponent<ToxicBubblePositioner>();
    positioner.smoke = &smoke;
    positioner.colliderAnimator = &animator;
    return root;
  });
}

BuildingPrefabSet MakeSet(Level chapter) {
  BuildingPrefabSet set;
  std::vector<engine::Template>* classes[3] = {&set.lowBuildings, &set.mediumBuildings, &set.highBuildings};
  for (int k = 0; k < 3; ++k) {
    // Two drawings per width, each also mirrored: twelve per class.
    for (bool flip : {false, true}) {
      for (int w = 0; w < 3; ++w) {
        for (char variant : {'a', 'b'}) {
          // A few low and medium roofs (the mirrored 3.0 'b') carry a speed reducer.
          const bool fog = k < 2 && flip && w == 1 && variant == 'b';
          classes[k]->push_back(MakeBuilding(chapter, k, w, variant, flip, fog));
        }
      }
    }
  }
  // In the generator's order: 2.15, 4.45, then the one for any other width (3.0).
  set.traps[0] = MakeTrap(chapter, 0);
  set.traps[1] = MakeTrap(chapter, 2);
  set.traps[2] = MakeTrap(chapter, 1);
  static const engine::Template bubble = MakeToxicBubble();
  set.toxicBubble = bubble;
  return set;
}

}  // namespace

const BuildingPrefabSet& BuildingPrefabsFor(Level chapter) {
  const int index = static_cast<int>(chapter);
  const Level c = index < 0 || index > 4 ? Level::Paris : chapter;
  // Keyed by what a set is made from, the chapter and its city's art names as the table in force
  // gives them, so a reloaded table (a --dev F5) gets sets of its own art while a level of an
  // unchanged chapter finds the set it had: same templates, same pools, nothing made again.
  // The map's nodes never move, so a set handed out stays valid; a process meets only a few cities.
  static std::mutex mutex;
  static std::map<std::pair<int, std::string>, BuildingPrefabSet> sets;
  std::pair<int, std::string> key{static_cast<int>(c), ChapterArtName(c)};
  std::lock_guard lock(mutex);
  auto found = sets.find(key);
  if (found == sets.end()) found = sets.emplace(std::move(key), MakeSet(c)).first;
  return found->second;
}

void ConfigureBuildingsGenerator(LevelBuildingsGenerator& generator, Level chapter) {
  const BuildingPrefabSet& set = BuildingPrefabsFor(chapter);
  generator.currentLevel = chapter;
  const auto pointers = [](const std::vector<engine::Template>& templates) {
    std::vector<const engine::Template*> out;
    out.reserve(templates.size());
    for (const auto& t : templates) out.push_back(&t);
    return out;
  };
  generator.lowBuildingsPrefabs = pointers(set.lowBuildings);
  generator.mediumBuildingsPrefabs = pointers(set.mediumBuildings);
  generator.highBuildingsPrefabs = pointers(set.highBuildings);
  for (size_t i = 0; i < 3; ++i) generator.trapPrefabs[i] = &set.traps[i];
  generator.toxicItemPrefab = &set.toxicBubble;
}
