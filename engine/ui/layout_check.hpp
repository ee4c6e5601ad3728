#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/ui/text_fit.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

// Where a text of the canvas pass lands, set as the backend sets it (FitText: one line, wrapped,
// then smaller), aligned as asked and centred vertically. `widestWord` is the width of its longest
// word at the size it is drawn, which no wrapping can shorten.
struct PlacedText {
  Rect ink{};
  float widestWord = 0;
  float fontSize = 0;
};
PlacedText PlaceText(const UiDrawItem& item, const TextMeasurer& measurer);

// Looks at what the canvases draw now and returns one line per fault found, naming the texts and
// their rectangles: a text asked for smaller than kSmallestFontSize, a text that does not fit its
// rectangle even at that size, leaves the screen or comes within a margin of its edge, or leaves the
// inside of the framed panel (UiFrame) it lies on; two texts that overlap; a text over a button
// that is not its own, or partly hidden by an image drawn on top of it; two buttons that overlap
// or a button off its panel's inside. A text under an opaque image that covers it whole is
// hidden, not a fault, and so is anything wholly off the screen (a view slid away). Every text
// bound to a key, shown or not, must find that key in each of `languages`.
std::vector<std::string> CheckLayout(const Engine& engine, const TextMeasurer& measurer,
                                     const std::vector<std::string>& languages);

}  // namespace engine
