#pragma once

#include <string>
#include <utility>

#include "engine/anim/animated_look.hpp"
#include "engine/component.hpp"

namespace engine {

// A picture (an art name, or none for a plain colour) filling its object's rectangle.
class UiImage : public Component, public Animatable {
 public:
  UiImage() = default;
  explicit UiImage(std::string art, Color color = Color::White()) : art_(std::move(art)), color_(color) {}

  const std::string& Art() const { return art_; }
  void SetArt(std::string art) { art_ = std::move(art); }
  const std::string& ShownArt() const { return Look().frame.empty() ? art_ : Look().frame; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  Color ShownColor() const { return Multiply(color_, Look().tint); }
  // A blocking image stops clicks from reaching the buttons under it (panels, dimmers).
  bool BlocksClicks() const { return blocksClicks_; }
  void SetBlocksClicks(bool blocks) { blocksClicks_ = blocks; }

 private:
  std::string art_;
  Color color_ = Color::White();
  bool blocksClicks_ = false;
};

}  // namespace engine
