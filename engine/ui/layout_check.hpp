#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

// How big a text comes out in the real font: the backend that draws it answers.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width and height in reference pixels of `text` at `fontSize`: on one line when `wrapWidth`
  // is 0, otherwise broken into lines no wider than `wrapWidth` where that can be done.
  virtual Vec2 Measure(const std::string& text, float fontSize, float wrapWidth) const = 0;
};

// Where a text of the canvas pass lands, placed as the backend places it: on one line when it
// fits its rectangle's width, wrapped at that width otherwise, aligned as asked and centred
// vertically. `widestWord` is the width of its longest word, which no wrapping can shorten.
struct PlacedText {
  Rect ink{};
  float widestWord = 0;
};
PlacedText PlaceText(const UiDrawItem& item, const TextMeasurer& measurer);

// Looks at what the canvases draw now and returns one line per fault found, naming the texts and
// their rectangles: a text that does not fit its rectangle, leaves the screen, or leaves the
// inside of the framed panel (UiFrame) it lies on; two texts that overlap; a text over a button
// that is not its own, or partly hidden by an image drawn on top of it; two buttons that overlap
// or a button off its panel's inside. A text under an opaque image that covers it whole is
// hidden, not a fault, and so is anything wholly off the screen (a view slid away). Every text
// bound to a key, shown or not, must find that key in each of `languages`.
std::vector<std::string> CheckLayout(const Engine& engine, const TextMeasurer& measurer,
                                     const std::vector<std::string>& languages);

}  // namespace engine
