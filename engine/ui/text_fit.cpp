#include "engine/ui/text_fit.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

float WidestWord(const std::string& text, float fontSize, const TextMeasurer& measurer) {
  float widest = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find_first_of(" \n\t", start), text.size());
    if (end > start) widest = std::max(widest, measurer.LineWidth(text.substr(start, end - start), fontSize));
    start = end + 1;
  }
  return widest;
}

bool Within(Vec2 size, Vec2 box) { return size.x <= box.x && size.y <= box.y; }

std::size_t LineCount(const std::string& lines) { return 1 + static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')); }

// The last line holds one word, under other lines.
bool Widowed(const std::string& lines) {
  const std::size_t lastBreak = lines.rfind('\n');
  return lastBreak != std::string::npos && lines.find(' ', lastBreak) == std::string::npos;
}

// A wrapped text set at the narrowest width that keeps its number of lines: its lines come out
// of about one length, so a centred label reads as one block ("Un reino / junto al mar", not
// "Un reino junto / al mar"), and a last line of one word mostly takes company. Where one is
// still alone, the line above gives it a word.
std::string BalancedLines(const std::string& text, float fontSize, float wrap, float narrowest,
                          const TextMeasurer& measurer) {
  std::string lines = BreakLines(text, fontSize, wrap, measurer);
  const std::size_t count = LineCount(lines);
  if (count < 2) return lines;
  // Fewer lines never come from a narrower width, so the widths keeping the count form a range.
  float lo = std::max(1.0f, std::ceil(narrowest)), hi = std::floor(wrap);
  if (lo < hi) {
    std::string atLo = BreakLines(text, fontSize, lo, measurer);
    if (LineCount(atLo) == count) {
      lines = std::move(atLo);
    } else {
      while (hi - lo > 1) {
        const float mid = std::floor((lo + hi) / 2);
        std::string atMid = BreakLines(text, fontSize, mid, measurer);
        if (LineCount(atMid) == count) {
          hi = mid;
          lines = std::move(atMid);
        } else {
          lo = mid;
        }
      }
    }
  }
  // A last paragraph of one word, after a break put in the text, has no company to take.
  const std::size_t paragraph = text.rfind('\n');
  const bool lastParagraphHasWords = text.find(' ', paragraph == std::string::npos ? 0 : paragraph) != std::string::npos;
  if (!lastParagraphHasWords || !Widowed(lines)) return lines;
  // Else the line above gives its last word down, when it keeps two and the pair fits.
  const std::size_t lastBreak = lines.rfind('\n');
  const std::size_t above = lastBreak == 0 ? std::string::npos : lines.rfind('\n', lastBreak - 1);
  const std::size_t aboveStart = above == std::string::npos ? 0 : above + 1;
  const std::size_t given = lines.rfind(' ', lastBreak);
  if (given == std::string::npos || given < aboveStart) return lines;
  const std::string aboveLine = lines.substr(aboveStart, given - aboveStart);
  std::string last = lines.substr(given + 1, lastBreak - given - 1) + ' ' + lines.substr(lastBreak + 1);
  if (aboveLine.find(' ') == std::string::npos || measurer.LineWidth(last, fontSize) > wrap) return lines;
  return lines.substr(0, aboveStart) + aboveLine + '\n' + last;
}

}  // namespace

std::string BreakLines(const std::string& text, float fontSize, float width, const TextMeasurer& measurer) {
  std::string out;
  std::string line;
  std::size_t start = 0;
  const auto endLine = [&] {
    out += line;
    line.clear();
  };
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
    if (end > start) {
      const std::string_view word(text.data() + start, end - start);
      if (line.empty()) {
        line.assign(word);
      } else {
        std::string longer = line;
        longer += ' ';
        longer += word;
        if (measurer.LineWidth(longer, fontSize) <= width) {
          line = std::move(longer);
        } else {
          endLine();
          out += '\n';
          line.assign(word);
        }
      }
    }
    if (end < text.size() && text[end] == '\n') {
      endLine();
      out += '\n';
    }
    start = end + 1;
  }
  endLine();
  return out;
}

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
      fitted.widestWord = WidestWord(text, size, measurer);
      if (fitted.widestWord <= box.x) {
        fitted.lines = BalancedLines(text, size, wrap, fitted.widestWord, measurer);
        fitted.size = measurer.Measure(fitted.lines, size, 0);
        if (Within(fitted.size, box)) {
          fitted.fits = true;
          return fitted;
        }
        fitted.lines.clear();
      }
      fitted.size = measurer.Measure(text, size, wrap);
    }
    if (size <= smallest) break;
  }
  if (fitted.widestWord == 0) fitted.widestWord = WidestWord(text, fitted.fontSize, measurer);
  fitted.fits = false;
  return fitted;
}

}  // namespace engine
