#include "engine/ui/text_fit.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float WidestWord(const std::string& text, float fontSize, const TextMeasurer& measurer) {
  float widest = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find_first_of(" \n\t", start), text.size());
    if (end > start) widest = std::max(widest, measurer.Measure(text.substr(start, end - start), fontSize, 0).x);
    start = end + 1;
  }
  return widest;
}

bool Within(Vec2 size, Vec2 box) { return size.x <= box.x && size.y <= box.y; }

// The text without its last word, or empty when that word starts the text or its own paragraph
// (a line break put there on purpose).
std::string WithoutLastWord(const std::string& text) {
  std::size_t end = text.find_last_not_of(" \t");
  if (end == std::string::npos) return {};
  const std::size_t gap = text.find_last_of(" \t\n", end);
  if (gap == std::string::npos || text[gap] == '\n') return {};
  const std::size_t head = text.find_last_not_of(" \t", gap);
  if (head == std::string::npos || text[head] == '\n') return {};
  return text.substr(0, head + 1);
}

// A wrapped text whose last line holds a single word reads as cut off. When the text wrapped at
// `wrap` leaves one, the narrowest width that keeps the same number of lines spreads the words
// evenly over them, which takes a word down to keep it company; `wrap` when no width helps.
float WidthWithoutWidow(const std::string& text, float fontSize, float wrap, float narrowest, const TextMeasurer& measurer) {
  const std::string head = WithoutLastWord(text);
  if (head.empty()) return wrap;
  const float height = measurer.Measure(text, fontSize, wrap).y;
  const auto widowed = [&](float width) { return measurer.Measure(head, fontSize, width).y < height; };
  if (!widowed(wrap)) return wrap;
  // Fewer lines never come from a narrower width, so the widths keeping the height form a range.
  float lo = std::max(1.0f, std::ceil(narrowest)), hi = std::floor(wrap);
  if (lo >= hi) return wrap;
  if (measurer.Measure(text, fontSize, lo).y != height) {
    while (hi - lo > 1) {
      const float mid = std::floor((lo + hi) / 2);
      (measurer.Measure(text, fontSize, mid).y == height ? hi : lo) = mid;
    }
    lo = hi;
  }
  return widowed(lo) ? wrap : lo;
}

}  // namespace

FittedText FitText(const std::string& text, float fontSize, Vec2 box, float smallest, const TextMeasurer& measurer) {
  smallest = std::min(smallest, fontSize);
  const float wrap = std::max(1.0f, box.x);
  FittedText fitted;
  for (float size = fontSize;; size = std::max(smallest, size - 1)) {
    fitted.fontSize = size;
    fitted.wrapWidth = 0;
    fitted.size = measurer.Measure(text, size, 0);
    fitted.widestWord = 0;
    if (Within(fitted.size, box)) {
      fitted.fits = true;
      return fitted;
    }
    // A text as tall as the box on one line gains nothing from more lines.
    if (fitted.size.x > wrap) {
      fitted.wrapWidth = wrap;
      fitted.size = measurer.Measure(text, size, wrap);
      if (Within(fitted.size, box)) {
        fitted.widestWord = WidestWord(text, size, measurer);
        if (fitted.widestWord <= box.x) {
          fitted.wrapWidth = WidthWithoutWidow(text, size, wrap, fitted.widestWord, measurer);
          if (fitted.wrapWidth != wrap) fitted.size = measurer.Measure(text, size, fitted.wrapWidth);
          fitted.fits = true;
          return fitted;
        }
      }
    }
    if (size <= smallest) break;
  }
  if (fitted.widestWord == 0) fitted.widestWord = WidestWord(text, fitted.fontSize, measurer);
  fitted.fits = false;
  return fitted;
}

}  // namespace engine
