#pragma once

#include <string>
#include <vector>
#include <utility>

#include "engine/anim/animated_look.hpp"
#include "engine/component.hpp"

namespace engine {

// Text placed in the world (the letters of a level: one character each), centred on its
// object. `Size()` is the height of a line in world units, before the object's scale.
class WorldText : public Component, public Animatable {
 public:
  WorldText() = default;
  explicit WorldText(std::string text, float size = 1, int sortingOrder = 0)
      : text_(std::move(text)), size_(size), sortingOrder_(sortingOrder) {}

  // UTF-8.
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  Color ShownColor() const { return Multiply(color_, Look().tint); }
  float Size() const { return size_; }
  void SetSize(float size) { size_ = size; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

  void OnEnable() override;
  void OnDisable() override;

  // Texts this one will show later in the scene (a countdown's digits, the word display's next
  // states): the window renders them ahead, with the scene's art or a frame at a time before
  // they are needed, so showing one costs no text rendering in that frame. AheadVersion()
  // changes with each call.
  void SetTextsAhead(std::vector<std::string> texts) {
    ahead_ = std::move(texts);
    ++aheadVersion_;
  }
  const std::vector<std::string>& TextsAhead() const { return ahead_; }
  unsigned AheadVersion() const { return aheadVersion_; }

 private:
  std::vector<std::string> ahead_;
  unsigned aheadVersion_ = 0;
  std::string text_;
  Color color_ = Color::White();
  float size_ = 1;
  int sortingOrder_ = 0;
  bool visible_ = true;
};

}  // namespace engine
