/*
 * Checks decoding UTF-8 to code points and back, and upper-casing of single letters.
 */
#include <gtest/gtest.h>

#include "game/core/text_utils.hpp"

namespace {

TEST(TextUtilsTest, WordsCountUnicodeCharacters) {
  struct Case {
    const char* word;
    size_t letters;
  };
  for (const Case& c : {Case{"CORAZÓN", 7}, Case{"NIÑO", 4}, Case{"LEVEL", 5}, Case{"", 0}}) {
    const std::u32string cps = ToCodePoints(c.word);
    EXPECT_EQ(cps.size(), c.letters) << c.word;
    EXPECT_EQ(ToUtf8(cps), c.word);
  }
  EXPECT_EQ(ToCodePoints("NIÑO")[2], U'Ñ');
}

TEST(TextUtilsTest, BrokenBytesBecomeReplacementCharacters) {
  EXPECT_EQ(ToCodePoints("A\xC3"), (std::u32string{U'A', U'\uFFFD'}));
  // The literal is split because B is a hex digit and would otherwise join the \x80 escape.
  EXPECT_EQ(ToCodePoints("\x80" "B"), (std::u32string{U'\uFFFD', U'B'}));
}

TEST(TextUtilsTest, UpperCaseOfAccentedLetters) {
  EXPECT_EQ(ToUpper(U'ñ'), U'Ñ');
  EXPECT_EQ(ToUpper(U'ó'), U'Ó');
  EXPECT_EQ(ToUpper(U'a'), U'A');
  EXPECT_EQ(ToUpper(U'Ñ'), U'Ñ');
  // The division sign sits among the accented small letters in Unicode but has no capital.
  EXPECT_EQ(ToUpper(U'÷'), U'÷');
}

}  // namespace
