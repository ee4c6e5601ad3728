#include "engine/ui/text_fit.hpp"

#include <algorithm>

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
