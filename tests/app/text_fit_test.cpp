// How a text is set in its box, measured in the game's real font: one line while it fits, then
// wrapped at the box's width, then smaller, never under the smallest size nor with a word wider
// than the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_fit.hpp"
#include "tests/support/real_font_measurer.hpp"

namespace {

using engine::FittedText;
using engine::Vec2;

enum class Set { OneLine, Wrapped, Smaller, DoesNotFit };

struct FitCase {
  const char* what;
  std::string text;
  float fontSize;
  Vec2 box;
  Set expected;
};

class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(measurer.Open()); }
  RealFontMeasurer measurer;
};

TEST_F(TextFitTest, LongAndShortTextsInWideNarrowAndLowBoxes) {
  const std::vector<FitCase> cases = {
      {"a short label in a button", "Play", 40, {320, 90}, Set::OneLine},
      {"a Spanish label in the same button", "Jugar", 40, {320, 90}, Set::OneLine},
      {"a sentence in a tall box", "Gather the letters of the missing word and reach the gate", 32, {500, 200},
       Set::Wrapped},
      {"a long Spanish label in a one-line button", "Borrar el progreso guardado", 36, {380, 76}, Set::Smaller},
      {"a long word in a narrow box", "Recompensas", 40, {220, 76}, Set::Smaller},
      {"a paragraph in a low box", "Far too many words for one small line here, and more words after them", 32,
       {300, 40}, Set::DoesNotFit},
      {"a word no size can fit", "Extraordinarily", 32, {120, 200}, Set::DoesNotFit},
      {"accented capitals keep their height", "ÁNGEL DEL ABISMO", 36, {520, 60}, Set::OneLine},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const FittedText fit = engine::FitText(c.text, c.fontSize, c.box, engine::kSmallestFontSize, measurer.Texts());
    EXPECT_LE(fit.fontSize, c.fontSize);
    EXPECT_GE(fit.fontSize, engine::kSmallestFontSize);
    EXPECT_EQ(fit.fits, c.expected != Set::DoesNotFit);
    if (fit.fits) {
      // What is drawn at the chosen size and wrap (its lines as broken, when it was) is what was
      // measured, and lies inside the box.
      const Vec2 drawn = fit.lines.empty() ? measurer.Texts().Measure(c.text, fit.fontSize, fit.wrapWidth)
                                           : measurer.Texts().Measure(fit.lines, fit.fontSize, 0);
      EXPECT_EQ(drawn.x, fit.size.x);
      EXPECT_EQ(drawn.y, fit.size.y);
      EXPECT_LE(fit.size.x, c.box.x);
      EXPECT_LE(fit.size.y, c.box.y);
      EXPECT_LE(fit.widestWord, c.box.x);
    }
    switch (c.expected) {
      case Set::OneLine:
        EXPECT_EQ(fit.fontSize, c.fontSize);
        EXPECT_EQ(fit.wrapWidth, 0);
        break;
      case Set::Wrapped:
        EXPECT_EQ(fit.fontSize, c.fontSize);
        EXPECT_GT(fit.wrapWidth, 0);
        EXPECT_GT(fit.size.y, measurer.Texts().Measure(c.text, c.fontSize, 0).y);  // more than one line
        break;
      case Set::Smaller:
        EXPECT_LT(fit.fontSize, c.fontSize);
        // The largest size that fits: one size up does not.
        if (fit.fontSize + 1 <= c.fontSize) {
          const FittedText up = engine::FitText(c.text, fit.fontSize + 1, c.box, fit.fontSize + 1, measurer.Texts());
          EXPECT_FALSE(up.fits);
        }
        break;
      case Set::DoesNotFit:
        EXPECT_EQ(fit.fontSize, engine::kSmallestFontSize);
        break;
    }
  }
}

TEST_F(TextFitTest, ATextAskedSmallerThanTheSmallestSizeKeepsItsOwn) {
  const FittedText fit = engine::FitText("Fine print", 20, {400, 60}, engine::kSmallestFontSize, measurer.Texts());
  EXPECT_TRUE(fit.fits);
  EXPECT_EQ(fit.fontSize, 20);
  const FittedText squeezed = engine::FitText("Fine print, far too long for this", 20, {60, 20},
                                              engine::kSmallestFontSize, measurer.Texts());
  EXPECT_FALSE(squeezed.fits);
  EXPECT_EQ(squeezed.fontSize, 20);
}

}  // namespace

// A wrapped text never ends on a line of one word when its words can share the lines otherwise:
// at every width where a plain wrap leaves the last word alone, the fitted text keeps as many
// lines, stays in its box and takes a word down to keep the last one company.
TEST_F(TextFitTest, AWrappedTextLeavesNoWordAloneOnItsLastLine) {
  const engine::TextMeasurer& texts = measurer.Texts();
  const auto lines = [&](const std::string& text, float size, float wrap) {
    return texts.Measure(text, size, wrap).y / texts.Measure("Mg", size, 0).y;
  };
  for (const std::string text : {"Mantén pulsado el botón del ratón para subir.",
                                 "In the levels, gather the letters of the missing word before the gate.",
                                 "Las púas matan como el tejado: vuela un poco más alto sobre ellas."}) {
    SCOPED_TRACE(text);
    const std::string head = text.substr(0, text.rfind(' '));
    int widowed = 0;
    for (float width = 240; width <= 720; width += 6) {
      // SDL_ttf's own wrap, as the text would come out unbroken.
      const float plain = lines(text, 30, width);
      if (plain < 2 || lines(head, 30, width) == plain) continue;
      ++widowed;
      SCOPED_TRACE(width);
      const FittedText fit = engine::FitText(text, 30, {width, 400}, engine::kSmallestFontSize, texts);
      ASSERT_TRUE(fit.fits);
      ASSERT_FALSE(fit.lines.empty());
      EXPECT_EQ(fit.fontSize, 30);
      EXPECT_LE(fit.size.x, width);
      EXPECT_LE(lines(fit.lines, 30, 0), plain) << "no more lines than the plain wrap: " << fit.lines;
      const std::size_t lastBreak = fit.lines.rfind('\n');
      const std::string last = fit.lines.substr(lastBreak + 1);
      if (last.find(' ') == std::string::npos) {
        // Alone only when the line above could not give it a word: it has one, or the two
        // words do not fit together.
        const std::size_t above = fit.lines.rfind('\n', lastBreak - 1);
        const std::string aboveLine = fit.lines.substr(above == std::string::npos ? 0 : above + 1,
                                                       lastBreak - (above == std::string::npos ? 0 : above + 1));
        const std::size_t space = aboveLine.rfind(' ');
        EXPECT_TRUE(space == std::string::npos || aboveLine.find(' ') == space ||
                    texts.LineWidth(aboveLine.substr(space + 1) + " " + last, 30) > width)
            << "the last word stands alone: " << fit.lines;
      }
    }
    EXPECT_GT(widowed, 0) << "no width leaves a word alone: the case shows nothing";
  }
  // A word after a line break of its own stays where it was put, and one word has no company.
  const FittedText apart = engine::FitText("Gather the letters before the gate\nGo", 30, {260, 400},
                                           engine::kSmallestFontSize, texts);
  EXPECT_EQ(apart.lines.substr(apart.lines.rfind('\n')), "\nGo");
  EXPECT_EQ(engine::BreakLines("Gather the letters before the gate\nGo", 30, 1000, texts),
            "Gather the letters before the gate\nGo");
}

// A label on two lines is set in two lines of about one length, as a reader groups its words.
TEST_F(TextFitTest, ALabelOnTwoLinesIsSetInLinesOfAboutOneLength) {
  const engine::TextMeasurer& texts = measurer.Texts();
  int seen = 0;
  for (float width = 150; width <= 400; width += 4) {
    if (engine::BreakLines("Un reino junto al mar", 28, width, texts) != "Un reino junto\nal mar") continue;
    ++seen;
    const FittedText fit = engine::FitText("Un reino junto al mar", 28, {width, 80}, engine::kSmallestFontSize, texts);
    EXPECT_EQ(fit.lines, "Un reino\njunto al mar") << width;
  }
  EXPECT_GT(seen, 0) << "no width breaks the label unevenly: the case shows nothing";
}

// Lines are broken between words, with nothing left at their ends: a centred line whose width
// counted the space after it stood half a space left of the centre.
TEST_F(TextFitTest, LinesBreakBetweenWordsWithNoSpaceAtTheirEnds) {
  const engine::TextMeasurer& texts = measurer.Texts();
  const std::string text = "Primera  palabra del relato";
  for (float width : {120.0f, 200.0f, 260.0f, 400.0f}) {
    SCOPED_TRACE(width);
    const std::string broken = engine::BreakLines(text, 28, width, texts);
    std::size_t start = 0;
    while (start <= broken.size()) {
      const std::size_t end = std::min(broken.find('\n', start), broken.size());
      const std::string line = broken.substr(start, end - start);
      EXPECT_FALSE(line.empty());
      EXPECT_NE(line.front(), ' ') << broken;
      EXPECT_NE(line.back(), ' ') << broken;
      EXPECT_LE(texts.LineWidth(line, 28), width) << line;
      start = end + 1;
    }
    // Each line took as many words as fit: the next line's first word did not.
    for (std::size_t at = broken.find('\n'); at != std::string::npos; at = broken.find('\n', at + 1)) {
      const std::size_t lineStart = broken.rfind('\n', at - 1) == std::string::npos ? 0 : broken.rfind('\n', at - 1) + 1;
      const std::string next = broken.substr(at + 1, broken.find_first_of(" \n", at + 1) - at - 1);
      EXPECT_GT(texts.LineWidth(broken.substr(lineStart, at - lineStart) + " " + next, 28), width) << broken;
    }
  }
}
