#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace engine {

class Camera;
class SpriteRenderer;
class WorldText;

// One thing to draw in the world pass, in world units. The quad (or the line of text) is
// centred on `position`, `size` already includes the object's world scale, `rotation` is
// in degrees about z (counter-clockwise). Colours multiply the art's own colours, alpha
// included.
struct RenderItem {
  enum class Kind { Sprite, Text };
  Kind kind = Kind::Sprite;
  Vec3 position{};
  float rotation = 0;
  Vec2 size{1, 1};       // Sprite: width and height. Text: (line height, line height)
  Color color = Color::White();
  bool flipX = false;     // Sprite: mirrored left to right
  int sortingOrder = 0;
  const std::string* art = nullptr;   // Sprite: the art name (content/art/<art>.svg)
  const std::string* text = nullptr;  // Text: UTF-8, centred
  const Component* source = nullptr;  // the SpriteRenderer or WorldText
};

// Keeps the sprite renderers, world texts and cameras that are active and enabled, and hands
// the backends each frame's world pass.
//
// How a backend draws a frame, all of it inside an engine::DrawnPoses (moving bodies between
// their last two physics steps, engine/render/drawn_poses.hpp):
//  1. camera = Camera::Main(); none: clear to black and draw only the canvases. Otherwise clear
//     to its background colour and map its ViewRect() onto the 16:9 letterboxed viewport.
//  2. CollectWorld(items) and draw the items in the order given (back to front): sprites as
//     their art scaled to `size` (rotated, mirrored when flipX, tinted by `color`), texts
//     centred on `position` with a line height of size.y, in `color`.
//  3. The canvases on top, from UiSystem::CollectDraws (engine/ui/ui_system.hpp).
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine);

  static RenderSystem& Of(Engine& engine) { return engine.System<RenderSystem>(); }

  // The visible sprites and texts (active in hierarchy, enabled, visible, neither their own
  // flag nor their animated look hiding them, alpha above 0), back to front: ascending sorting
  // order, then further first (higher z), then creation order. `out` is cleared first and keeps
  // its capacity, so a warm frame allocates nothing.
  void CollectWorld(std::vector<RenderItem>& out) const;
  // As CollectWorld, leaving out what lies wholly outside `view`.
  void CollectWorld(std::vector<RenderItem>& out, const Rect& view) const;

  const std::vector<Camera*>& Cameras() const { return cameras_; }

  // Called by the components when they become active-and-enabled or stop being so.
  void Add(SpriteRenderer& sprite);
  void Remove(SpriteRenderer& sprite);
  void Add(WorldText& text);
  void Remove(WorldText& text);
  void Add(Camera& camera);
  void Remove(Camera& camera);

 private:
  std::vector<SpriteRenderer*> sprites_;
  std::vector<WorldText*> texts_;
  std::vector<Camera*> cameras_;
};

}  // namespace engine
