// The phrases a player must complete: one blank each, words short enough for a level and never
// asked twice, and the writers' table in content/lang/phrases.md in step with the texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/text_utils.hpp"
#include "content/scenes/level_difficulty.hpp"

namespace {

// Raising this needs a matching entry in kChapterNames: a slot left out of that array is a null
// pointer, and the table test appends it to a string.
constexpr int kChapters = 5;
constexpr int kPhrases = 15;
// Inclusive: nine letters pass, ten are a fault.
constexpr size_t kLongestWord = 9;

struct PhraseEntry {
  int chapter = 0;
  int phrase = 0;
  std::string word;
  std::string text;
};

// The same chapter_phrase form that ends the JSON keys, so a fault at 3_10 leads straight to
// Word_3_10 and Phrase_3_10.
std::string Where(const PhraseEntry& e) { return std::to_string(e.chapter) + "_" + std::to_string(e.phrase); }

// Everything that keeps a player from guessing and gathering the word, one line per fault.
std::vector<std::string> PhraseFaults(const std::vector<PhraseEntry>& entries) {
  std::vector<std::string> faults;
  std::map<std::string, std::string> firstUse;
  for (const PhraseEntry& e : entries) {
    // Counting bytes is enough here, since in UTF-8 no part of an accented letter can equal an
    // asterisk.
    const auto blanks = std::count(e.text.begin(), e.text.end(), '*');
    if (blanks != 1) faults.push_back(Where(e) + ": " + std::to_string(blanks) + " blanks in \"" + e.text + "\"");
    // Code points, not bytes: CORAZÓN is 7 letters but 8 bytes, and a byte count would turn away
    // accented words that fit.
    const size_t letters = ToCodePoints(e.word).size();
    if (letters == 0) faults.push_back(Where(e) + ": no word");
    if (letters > kLongestWord) {
      faults.push_back(Where(e) + ": " + e.word + " has " + std::to_string(letters) + " letters");
    }
    // emplace keeps the entry already there, so a third use of a word still names the first place.
    // Words match only when their bytes are identical.
    const auto [it, fresh] = firstUse.emplace(e.word, Where(e));
    if (!fresh) faults.push_back(Where(e) + ": " + e.word + " is already asked in " + it->second);
  }
  return faults;
}

TEST(PhraseFaultsTest, FindsEachFaultAndPassesASoundSet) {
  const PhraseEntry sound{0, 1, "CORAZÓN", "Even a cold * still beats."};
  struct Case {
    const char* what;
    std::vector<PhraseEntry> entries;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {"sound, accents count as one letter", {sound, {0, 2, "MEDIANOCH", "At * the guest came."}}, {}},
      {"no blank", {{0, 0, "SECRET", "The city hides a dark secret."}}, {"0_0: 0 blanks in \"The city hides a dark secret.\""}},
      {"two blanks", {{1, 3, "FOG", "* over *."}}, {"1_3: 2 blanks in \"* over *.\""}},
      {"ten letters", {{4, 0, "MEDIANOCHE", "Llegó a *."}}, {"4_0: MEDIANOCHE has 10 letters"}},
      {"empty word", {{2, 2, "", "The *."}}, {"2_2: no word"}},
      {"repeated in another chapter", {sound, {3, 10, "CORAZÓN", "Black water hides a black *."}},
       {"3_10: CORAZÓN is already asked in 0_1"}},
  };
  // Whole lists are compared, so the wording and order of the faults count, and an unexpected
  // extra fault fails the case too.
  for (const Case& c : cases) EXPECT_EQ(PhraseFaults(c.entries), c.faults) << c.what;
}

// A file that cannot be opened reads as an empty string. The JSON parser then throws, while
// TableRows returns no rows and the row count check fails.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::string kContent = OMBREL_SOURCE_CONTENT_DIR;

std::vector<PhraseEntry> PhrasesOf(const std::string& language) {
  const auto table = nlohmann::json::parse(ReadFile(kContent + "/lang/" + language + ".json"));
  std::vector<PhraseEntry> entries;
  for (int c = 0; c < kChapters; ++c) {
    for (int p = 0; p < kPhrases; ++p) {
      const std::string suffix = std::to_string(c) + "_" + std::to_string(p);
      // A missing key becomes an empty string instead of an exception, so PhraseFaults reports it
      // as "no word" or "0 blanks" with its place.
      entries.push_back({c, p, table.value("Word_" + suffix, ""), table.value("Phrase_" + suffix, "")});
    }
  }
  return entries;
}

// Strips spaces only, not tabs or carriage returns. A cell of nothing but spaces becomes "", which
// is what a word with no unusual letters expects.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The rows of one language's table: "| chapter | phrase | word | letters placed | not A-Z | text |".
std::vector<std::vector<std::string>> TableRows(const std::string& language) {
  std::istringstream in(ReadFile(kContent + "/lang/phrases.md"));
  std::vector<std::vector<std::string>> rows;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    // The section runs from the heading that equals the language exactly to the next "## "
    // heading.
    if (line.rfind("## ", 0) == 0) inSection = line == "## " + language;
    // A divider written "|---|" is skipped because no space follows its first bar; written "| ---
    // |" it would count as a row.
    if (!inSection || line.rfind("| ", 0) != 0 || line.rfind("| chapter", 0) == 0) continue;
    std::vector<std::string> cells;
    // Dropping the first bar avoids an empty leading cell, and the closing bar adds none: "| 3 |
    // FOG |" gives "3" and "FOG". A bar inside a text would split it.
    std::istringstream cellsIn(line.substr(1));
    for (std::string cell; std::getline(cellsIn, cell, '|');) cells.push_back(Trim(cell));
    rows.push_back(cells);
  }
  return rows;
}

const char* const kChapterNames[kChapters] = {"Paris", "London", "Sea", "Maelstrom", "Castle"};

class PhraseTableTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PhraseTableTest, EveryPhraseCanBeGuessedAndGathered) {
  const auto faults = PhraseFaults(PhrasesOf(GetParam()));
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST_P(PhraseTableTest, TheWritersTableAgreesWithTheTexts) {
  // Letters a level places per letter of its word, as the chapter's levels set their generator.
  int lettersPerLetter[kChapters] = {};
  for (int c = 0; c < kChapters; ++c) {
    // Level 0 sets the chapter's value and levels 1 to 3 must match it, because a row has room for
    // one count only.
    lettersPerLetter[c] = DifficultyOf(static_cast<Level>(c), 0).levelLettersMultiplier;
    for (int level = 1; level < 4; ++level) {
      ASSERT_EQ(DifficultyOf(static_cast<Level>(c), level).levelLettersMultiplier, lettersPerLetter[c])
          << "the table gives one count per chapter";
    }
  }
  const auto entries = PhrasesOf(GetParam());
  const auto rows = TableRows(GetParam());
  // Must stop the test here, as the loop below pairs rows and entries by index. Rows therefore
  // have to run by chapter, then by phrase.
  ASSERT_EQ(rows.size(), entries.size()) << "content/lang/phrases.md, " << GetParam();
  for (size_t i = 0; i < rows.size(); ++i) {
    const PhraseEntry& e = entries[i];
    std::string unusual;
    for (char32_t ch : ToCodePoints(e.word)) {
      // Kept in word order and with repeats: CORAZÓN gives "Ó".
      if (ch < U'A' || ch > U'Z') unusual += ToUtf8(ch);
    }
    const std::vector<std::string> expected = {
        std::to_string(e.chapter) + " " + kChapterNames[e.chapter],
        std::to_string(e.phrase),
        e.word,
        std::to_string(ToCodePoints(e.word).size() * static_cast<size_t>(lettersPerLetter[e.chapter])),
        unusual,
        e.text};
    EXPECT_EQ(rows[i], expected) << GetParam() << " row " << Where(e);
  }
}

// Each name serves twice, as the JSON file's name and as the heading in phrases.md, so both must
// be spelled exactly like this.
INSTANTIATE_TEST_SUITE_P(Languages, PhraseTableTest, ::testing::Values("English", "Spanish"));

}  // namespace
