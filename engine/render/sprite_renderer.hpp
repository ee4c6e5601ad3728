#pragma once

#include <string>
#include <utility>

#include "engine/anim/animated_look.hpp"
#include "engine/component.hpp"

namespace engine {

// Draws one piece of art (an SVG of content/art, named without its extension) centred on its
// object, `Size()` world units wide and tall before the object's scale.
class SpriteRenderer : public Component, public Animatable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string art, Vec2 size = {1, 1}, int sortingOrder = 0)
      : art_(std::move(art)), size_(size), sortingOrder_(sortingOrder) {}

  const std::string& Art() const { return art_; }
  void SetArt(std::string art) { art_ = std::move(art); }
  // The art drawn now: an animated frame when one is set, else Art().
  const std::string& ShownArt() const { return Look().frame.empty() ? art_ : Look().frame; }
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  // The colour drawn now: Tint() times the animated tint.
  Color ShownTint() const { return Multiply(tint_, Look().tint); }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string art_;
  Vec2 size_{1, 1};
  Color tint_ = Color::White();
  int sortingOrder_ = 0;
  bool visible_ = true;
  bool flipX_ = false;
};

}  // namespace engine
