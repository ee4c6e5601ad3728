#pragma once

#include <string>

#include "engine/math.hpp"

namespace engine {

// How big a text comes out in the real font: the backend that draws it answers.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width and height in reference pixels of `text` at `fontSize`: on one line when `wrapWidth`
  // is 0, otherwise broken into lines no wider than `wrapWidth` where that can be done.
  virtual Vec2 Measure(const std::string& text, float fontSize, float wrapWidth) const = 0;
  // The width of `text` on one line; a backend may answer it without drawing anything.
  virtual float LineWidth(const std::string& text, float fontSize) const { return Measure(text, fontSize, 0).x; }
};

// No text of a screen is drawn smaller than this (reference pixels): below it a phone's screen
// makes it hard to read. A text asked for smaller keeps its own size.
inline constexpr float kSmallestFontSize = 28;

// How a text is set in its box: at its own size on one line when it fits; else wrapped at the
// box's width; else, a step smaller at a time down to `smallest`, the first size at which it fits
// on one line or wrapped, no word wider than the box. A text that fits at no size comes out at
// `smallest`, wrapped, with `fits` false.
struct FittedText {
  float fontSize = 0;
  float wrapWidth = 0;  // 0: one line
  // Wrapped, and every word narrower than the box: the text as it is drawn, broken into its lines
  // ("\n", with no space left at a line's end, so a centred line stands at the centre). Empty
  // otherwise: the text is drawn as it is, wrapped at `wrapWidth` when that is not 0.
  std::string lines;
  Vec2 size{};          // the ink's width and height
  float widestWord = 0;
  bool fits = false;
};
// `text` broken into lines no wider than `width` where its words allow, at spaces: each line
// takes as many words as fit; a line break already in the text stays.
std::string BreakLines(const std::string& text, float fontSize, float width, const TextMeasurer& measurer);

FittedText FitText(const std::string& text, float fontSize, Vec2 box, float smallest, const TextMeasurer& measurer);

}  // namespace engine
