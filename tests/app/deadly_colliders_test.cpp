// Nothing kills that is not drawn there: every deadly collider of every template lies inside the
// pixels its art draws, and the player's own collider inside its figure.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/prefabs/boss_prefabs.hpp"
#include "content/prefabs/building_prefabs.hpp"
#include "content/prefabs/item_prefabs.hpp"
#include "content/prefabs/player_prefabs.hpp"
#include "content/prefabs/red_dead_prefab.hpp"
#include "engine/engine.hpp"
#include "engine/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/red_dead_controller.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/app/game_run_fixture.hpp"

namespace {

using engine::Rect;
using engine::Vec2;

// What share of its frame an art's visible pixels fill, x left to right and y bottom to top.
Rect DrawnShare(const std::string& art) {
  // The cache lasts for the whole test process, so an art shared by many templates is rasterised
  // once. A failed load returns before the store at the end, so a later request for the same art
  // tries again and reports again.
  static std::map<std::string, Rect> cache;
  if (auto it = cache.find(art); it != cache.end()) return it->second;
  const std::string path = std::string(OMBREL_SOURCE_CONTENT_DIR) + "/art/" + art + ".svg";
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  if (file == nullptr) return {};
  // A height of 0 lets SDL_image keep the drawing's proportions at 400 pixels wide. The result is
  // stored as fractions of the frame, so this size sets only the precision: one pixel is 1/400 of
  // the width.
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(file, 400, 0);
  // The loader leaves the stream open, so it is closed here, before the null check, to cover a
  // failed load too.
  SDL_RWclose(file);
  EXPECT_NE(raw, nullptr) << path;
  if (raw == nullptr) return {};
  // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is why the scan
  // below can read alpha at offset 3.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  // The limits start inside out, so the first visible pixel sets all four. If none is found, maxX
  // stays -1, which is tested after the loop.
  int minX = rgba->w, minY = rgba->h, maxX = -1, maxY = -1;
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w * 4.
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      // A faint anti-aliased fringe is not what a player sees.
      if (row[x * 4 + 3] < 32) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  const float w = static_cast<float>(rgba->w);
  const float h = static_cast<float>(rgba->h);
  SDL_FreeSurface(rgba);
  Rect share{};
  // Image rows run downwards and the share runs upwards, so the lowest row gives min.y. The + 1
  // takes in the full width of the last pixel. In a 400 by 200 image with visible columns 40 to
  // 359 and rows 20 to 149, the share is x 0.1 to 0.9 and y 0.25 to 0.9.
  if (maxX >= 0) share = {{minX / w, 1 - (maxY + 1) / h}, {(maxX + 1) / w, 1 - minY / h}};
  cache[art] = share;
  return share;
}

// The world rectangle a sprite's visible pixels cover (turned by 0 or 180 degrees, mirrored).
Rect DrawnRect(const engine::SpriteRenderer& sprite) {
  const engine::Transform& t = sprite.GetObject().GetTransform();
  const engine::Vec3 scale = t.LossyScale();
  const Vec2 size{sprite.Size().x * std::fabs(scale.x), sprite.Size().y * std::fabs(scale.y)};
  Rect share = DrawnShare(sprite.Art());
  // Taking absolute values before and after fmod makes 180, -180 and 540 all count as turned,
  // within one degree.
  const bool turned = std::fabs(std::fmod(std::fabs(t.Rotation()), 360.0f) - 180.0f) < 1.0f;
  // A half turn reverses x just as a flip does, so the two together cancel out and only one of
  // them alone mirrors the share. An x share of 0.1 to 0.6 becomes 0.4 to 0.9; min and max trade
  // places so that min stays the smaller.
  if (sprite.FlipX() != turned) share = {{1 - share.max.x, share.min.y}, {1 - share.min.x, share.max.y}};
  if (turned) share = {{share.min.x, 1 - share.max.y}, {share.max.x, 1 - share.min.y}};
  const engine::Vec3 c = t.Position();
  // The object's position is taken as the centre of the frame, while shares are measured from its
  // lower left corner.
  const Vec2 corner{c.x - size.x * 0.5f, c.y - size.y * 0.5f};
  return {{corner.x + share.min.x * size.x, corner.y + share.min.y * size.y},
          {corner.x + share.max.x * size.x, corner.y + share.max.y * size.y}};
}

// The slack, in the rectangles' own units, widens the outer rectangle on all four sides. Edges
// that just touch count as inside.
bool Inside(const Rect& inner, const Rect& outer, float slack) {
  return inner.min.x >= outer.min.x - slack && inner.max.x <= outer.max.x + slack &&
         inner.min.y >= outer.min.y - slack && inner.max.y <= outer.max.y + slack;
}

std::string Describe(const Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "[%.2f,%.2f .. %.2f,%.2f]", r.min.x, r.min.y, r.max.x, r.max.y);
  return text;
}

// A roof kills through its solid body; mines, boss traps and the Red Death through their triggers.
// The thin trigger at a building's edge only retires it.
bool Deadly(const engine::Collider2D& collider) {
  // The tag is read from the object that holds the collider, so a child is judged by its own tag
  // and not by that of its root.
  const engine::Object& o = collider.GetObject();
  if (o.CompareTag(GameTags::Building)) return !collider.IsTrigger();
  return o.CompareTag("Mine") || o.CompareTag("BossTrap") || o.CompareTag(GameTags::RedDead);
}

// The build function is stored rather than run, so that the object can be created later, while its
// scene is being loaded.
struct Case {
  std::string name;
  std::function<engine::Object&()> build;
};

std::vector<Case> DeadlyTemplates() {
  std::vector<Case> cases;
  const char* chapters[] = {"Paris", "London", "Sea", "Maelstrom", "Castle"};
  for (int c = 0; c < 5; ++c) {
    const BuildingPrefabSet& set = BuildingPrefabsFor(static_cast<Level>(c));
    for (const auto* list : {&set.lowBuildings, &set.mediumBuildings, &set.highBuildings}) {
      // The capture refers to the template inside the prefab set, not to a copy, so the set must
      // outlive the returned cases.
      for (const engine::Template& t : *list) cases.push_back({t.Name(), [&t]() -> engine::Object& { return t.Clone(); }});
    }
    for (const engine::Template& t : set.traps) {
      // The chapter's name keeps traps of the same name in different chapters apart, both in the
      // scene's name and in a failure message.
      cases.push_back({std::string(chapters[c]) + " " + t.Name(), [&t]() -> engine::Object& { return t.Clone(); }});
    }
  }
  const ItemPrefabSet& items = ItemPrefabs();
  cases.push_back({"Mine", [&items]() -> engine::Object& { return items.mine.Clone(); }});
  const BossPrefabSet& boss = BossPrefabs();
  for (const engine::Template* t : {&boss.orangutanTop, &boss.orangutanBottom, &boss.automataTop, &boss.automataBottom,
                                    &boss.puasTop, &boss.puasMiddle, &boss.puasBottom, &boss.mancha}) {
    // The pointer is captured by value because the loop variable is gone by the time the case is
    // built.
    cases.push_back({t->Name(), [t]() -> engine::Object& { return t->Clone(); }});
  }
  cases.push_back({"RedDead", []() -> engine::Object& { return BuildRedDead().GetObject(); }});
  return cases;
}

class DeadlyCollidersTest : public ::testing::Test {
 protected:
  // Builds `build` in a scene of its own and returns its root.
  engine::Object* Build(const std::string& scene, const std::function<engine::Object&()>& build) {
    // Clearing the root first makes a failed load return null instead of the previous case's
    // object.
    root = nullptr;
    // The registered builder holds its own copy of `build` but reaches the root through `this`, so
    // it must not run once the fixture is gone.
    engine::SceneManager::Register(scene, [this, build] { root = &build(); });
    EXPECT_TRUE(world.LoadSceneNow(scene));
    return root;
  }
  engine::Engine world;
  engine::Object* root = nullptr;
};

TEST_F(DeadlyCollidersTest, EveryDeadlyColliderLiesInsideItsDrawnArt) {
  int checked = 0;
  for (const Case& c : DeadlyTemplates()) {
    engine::Object* built = Build("DeadlyColliders." + c.name, c.build);
    ASSERT_NE(built, nullptr) << c.name;
    std::vector<engine::Collider2D*> colliders;
    built->GetComponentsInChildren(colliders, /*includeInactive=*/true);
    std::vector<engine::SpriteRenderer*> sprites;
    built->GetComponentsInChildren(sprites, /*includeInactive=*/true);
    // Kept in the same order as `sprites`, since the failure message pairs the two by index.
    std::vector<Rect> drawn;
    for (const auto* s : sprites) drawn.push_back(DrawnRect(*s));
    for (const engine::Collider2D* collider : colliders) {
      if (!Deadly(*collider)) continue;
      ++checked;
      const Rect bounds = collider->Bounds();
      // One sprite alone must cover the whole collider; two sprites that cover it only between
      // them do not pass.
      const bool covered = std::any_of(drawn.begin(), drawn.end(), [&](const Rect& r) { return Inside(bounds, r, 0.05f); });
      std::string art;
      for (std::size_t i = 0; i < sprites.size(); ++i) art += " " + sprites[i]->Art() + Describe(drawn[i]);
      EXPECT_TRUE(covered) << c.name << ": deadly " << collider->GetObject().Name() << " " << Describe(bounds)
                           << " is not inside what is drawn:" << art;
    }
  }
  // Guards against an empty pass: if the tags or lists changed so that Deadly matched little, the
  // loop above would succeed without testing anything.
  EXPECT_GT(checked, 100);
}

TEST_F(DeadlyCollidersTest, ThePlayersColliderLiesInsideEveryLookOfItsFigure) {
  engine::Object* player = Build("DeadlyColliders.Player", []() -> engine::Object& { return BuildPlayer({}); });
  ASSERT_NE(player, nullptr);
  const auto* collider = player->GetComponent<engine::Collider2D>();
  ASSERT_NE(collider, nullptr);
  engine::SpriteRenderer* figure = nullptr;
  std::vector<engine::SpriteRenderer*> sprites;
  player->GetComponentsInChildren(sprites, true);
  for (auto* s : sprites) {
    if (s->GetObject().Name() == "Content") figure = s;
  }
  ASSERT_NE(figure, nullptr);
  // Measured once, since the loop changes only the figure's art and leaves the collider alone.
  const Rect bounds = collider->Bounds();
  for (const char* look : {"ombrel_fly_0", "ombrel_fly_1", "ombrel_rise", "ombrel_slow", "ombrel_boost", "ombrel_look_back"}) {
    figure->SetArt(look);
    const Rect drawn = DrawnRect(*figure);
    EXPECT_TRUE(Inside(bounds, drawn, 0.01f)) << look << ": collider " << Describe(bounds) << " drawn " << Describe(drawn);
    // At least 48 px of figure on a 720-line screen showing 11 units.
    EXPECT_GE((drawn.max.y - drawn.min.y) * 720.0f / 11.0f, 48.0f) << look;
  }
}

// The boss levels' own deadly things are scene objects too (the Templario's ray, the traps' pools):
// every one in a built boss scene is drawn where it kills.
class BossSceneCollidersTest : public GameRunFixture {};

TEST_F(BossSceneCollidersTest, EveryDeadlyColliderOfABossSceneLiesInsideItsDrawnArt) {
  for (const char* scene : {"Orangutan", "Automata", "AnnabelLee", "Bestia", "Templario"}) {
    SCOPED_TRACE(scene);
    ResetSaveSingletons();
    // Each scene gets a fresh engine, created after the save singletons are reset, so that nothing
    // carries over from the boss before.
    engine::Engine world;
    PrepareSavesAtStartup();
    ASSERT_TRUE(world.LoadSceneNow(scene));
    int checked = 0;
    for (const auto& object : world.Objects()) {
      if (object->IsDestroyed()) continue;
      for (const engine::Collider2D* collider : object->GetComponents<engine::Collider2D>()) {
        if (!Deadly(*collider)) continue;
        ++checked;
        std::vector<engine::SpriteRenderer*> sprites;
        // Only sprites on the collider's own object or below it count; art on a parent or a
        // sibling does not cover it.
        object->GetComponentsInChildren(sprites, /*includeInactive=*/true);
        const Rect bounds = collider->Bounds();
        bool covered = false;
        std::string art;
        for (const auto* sprite : sprites) {
          const Rect drawn = DrawnRect(*sprite);
          // The loop goes on after a match so that the message can list every sprite with its
          // rectangle.
          covered = covered || Inside(bounds, drawn, 0.05f);
          art += " " + sprite->Art() + Describe(drawn);
        }
        EXPECT_TRUE(covered) << object->Name() << " " << Describe(bounds) << " is not inside what is drawn:" << art;
      }
    }
    // Checked for each scene, so a boss scene without a single deadly collider fails instead of
    // passing unnoticed.
    EXPECT_GT(checked, 0);
  }
}

}  // namespace
