#pragma once

#include <string>
#include <utility>
#include <vector>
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

  // A word being spelt: the text is its positions, a space (plain or no-break) apart, each one
  // character or "_" for one still open. Drawn centred, each position in a slot of one width
  // with a line under every slot and its letter standing on that line, so found letters and open
  // places share one baseline. The text itself is the same either way.
  bool LettersOnLines() const { return lettersOnLines_; }
  void SetLettersOnLines(bool on) { lettersOnLines_ = on; }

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
  mutable std::string text_;
  std::string key_;
  mutable unsigned version_ = 0;
  Color color_ = Color::White();
  float fontSize_ = 36;
  TextAlignment alignment_ = TextAlignment::Center;
  bool lettersOnLines_ = false;
};

}  // namespace engine
