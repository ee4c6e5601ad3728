/*
 * Builds the localization keys of phrases and words and the texts that show a phrase with its word
 * filled in, blank or half found. SplitPhrase cuts a phrase at its mark and PhraseWithWord joins
 * the parts again around a word. For a lost word, ShownPickedWord spaces the stored pick-ups and
 * LettersOnTheLine then underlines the letters. The functions keep no state, and those that
 * inspect characters work on code points, so an accented letter is not cut into bytes.
 */
#include "game/words/phrase_text.hpp"

#include "game/core/text_utils.hpp"

namespace {
// U+00A0: a space a wrapped line does not break at.
constexpr std::string_view kNoBreakSpace = "\u00A0";

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == 0xA0; }

// Marks a word is set against with no space between.
bool OpensWord(char32_t c) { return c == U'\u00BF' || c == U'\u00A1' || c == U'\u00AB' || c == U'('; }
bool ClosesWord(char32_t c) {
  return c == U'.' || c == U',' || c == U';' || c == U':' || c == U'!' || c == U'?' || c == U'\u00BB' ||
         c == U')' || c == U'\u2026';
}
}  // namespace

std::pair<std::string, std::string> SplitPhrase(const std::string& phrase) {
  // "The * sat*x" gives "The " and " sat"; the spaces beside the mark stay for PhraseWithWord to
  // trim.
  const size_t star = phrase.find('*');
  if (star == std::string::npos) return {phrase, ""};
  const size_t second = phrase.find('*', star + 1);
  return {phrase.substr(0, star),
          phrase.substr(star + 1, second == std::string::npos ? std::string::npos : second - star - 1)};
}

std::string GetLevelNumber(int levelOfChapter) {
  switch (levelOfChapter) {
    case 1: return "II";
    case 2: return "III";
    case 3: return "IV";
    case 4: return "V";
    default: return "I";
  }
}

std::string WordKey(int chapter, int phrase) { return "Word_" + std::to_string(chapter) + "_" + std::to_string(phrase); }

std::string PhraseKey(int chapter, int phrase) {
  return "Phrase_" + std::to_string(chapter) + "_" + std::to_string(phrase);
}

std::string PhraseWithWord(std::string_view before, std::string_view word, std::string_view after) {
  std::u32string head = ToCodePoints(before);
  while (!head.empty() && IsSpace(head.back())) head.pop_back();
  // Spacing written around the mark is dropped and rebuilt, so "Say * ." with "no" ends as "no."
  // with no gap before the full stop.
  std::u32string tail = ToCodePoints(after);
  size_t start = 0;
  while (start < tail.size() && IsSpace(tail[start])) ++start;
  tail.erase(0, start);

  std::string out = ToUtf8(head);
  if (!head.empty() && !OpensWord(head.back())) out += kNoBreakSpace;
  out += word;
  if (!tail.empty() && !ClosesWord(tail.front())) out += ' ';
  out += ToUtf8(tail);
  return out;
}

std::string ShownPickedWord(std::string_view picked) {
  const std::u32string cps = ToCodePoints(picked);
  std::string out;
  // "A_ _ " comes out as "A", "_" and "_" with a non-breaking space between neighbours.
  for (size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    if (c == U' ') continue;  // the space that follows an open position's "_"
    if (!out.empty()) out += kNoBreakSpace;
    out += ToUtf8(c);
  }
  return out;
}

std::string LettersOnTheLine(std::string_view shown) {
  std::string out;
  for (const char32_t c : ToCodePoints(shown)) {
    out += ToUtf8(c);
    if (!IsSpace(c) && c != U'_') out += "\u0332";
  }
  return out;
}
