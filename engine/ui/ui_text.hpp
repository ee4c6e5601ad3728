#pragma once

#include <string>
#include <string_view>

#include "engine/anim/animated_look.hpp"
#include "engine/component.hpp"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A text in its object's rectangle (RectTransform), vertically centred. Bound to a key, it
// shows the key's text in the current language and follows language changes, until code sets
// a text of its own.
class UiText : public Component, public Animatable {
 public:
  UiText() = default;
  explicit UiText(std::string text, float fontSize = 36, TextAlignment alignment = TextAlignment::Center);

  // The text shown, UTF-8. A bound text is read again when the language has changed.
  const std::string& Text() const;
  // Sets the text and stops following the key. Copied into the text's own buffer, so a text
  // rewritten during play with one no longer than before allocates nothing.
  void SetText(std::string_view text);
  // Follows `key` from now on.
  void SetKey(std::string key);
  const std::string& Key() const { return key_; }
  bool FollowsKey() const { return !key_.empty(); }

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  Color ShownColor() const { return Multiply(color_, Look().tint); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float px) { fontSize_ = px; }
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a) { alignment_ = a; }

 private:
  mutable std::string text_;
  std::string key_;
  mutable unsigned version_ = 0;
  Color color_ = Color::White();
  float fontSize_ = 36;
  TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace engine
