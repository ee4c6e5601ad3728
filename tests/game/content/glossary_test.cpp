// One name for one thing in each language, and button labels in one verb form, short enough for
// a phone: the texts are held to content/lang/glossary.md.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/text_utils.hpp"

namespace {

// Reads the glossary's Markdown tables and holds each language's JSON texts to them. `SectionRows`
// turns a section into rows of trimmed cells; the rows of "Terms" become `Term` values that
// `GlossaryFaults` compares with all texts of a language, while the rows of "Buttons" name the
// text keys whose labels are checked for length and verb form. The fault finder takes plain
// values, so it has its own test on made-up texts, apart from the real files. Column positions in
// the tables carry meaning, so reordering them means changing `kLanguages` and the row indexes
// here.
const std::string kLang = std::string(OMBREL_SOURCE_CONTENT_DIR) + "/lang/";

// A missing file reads as an empty string. An empty glossary then fails the tests' checks for
// rows, and an empty language file makes the JSON parser throw.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Strips spaces only; tabs and carriage returns stay. A string of nothing but spaces becomes
// empty.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Blank parts are dropped, so "cuento; cuentos;" gives two names and an empty cell gives none.
// That lets a term have nothing to avoid, and keeps empty words out of `HasWholeWord`.
std::vector<std::string> Split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(s);
  for (std::string part; std::getline(in, part, separator);) {
    if (!Trim(part).empty()) parts.push_back(Trim(part));
  }
  return parts;
}

// The table rows of one "## " section of the glossary, header and rule lines left out.
std::vector<std::vector<std::string>> SectionRows(const std::string& markdown, const std::string& section) {
  std::istringstream in(markdown);
  std::vector<std::vector<std::string>> rows;
  bool inSection = false;
  bool header = true;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) {
      // The heading must match exactly, even in trailing spaces. Any other "## " heading ends the
      // section, while a "### " one does not, as its third character is not a space.
      inSection = line == "## " + section;
      header = true;
      continue;
    }
    if (!inSection || line.rfind("|", 0) != 0) continue;
    if (header) {  // the column names
      header = false;
      continue;
    }
    // Recognised only when the dashes follow the bar directly; a rule line written "| ---" would
    // be taken for a row.
    if (line.rfind("|---", 0) == 0) continue;
    std::vector<std::string> cells;
    // The leading bar is cut off so that it makes no empty first cell, and `getline` yields
    // nothing after the closing bar. Empty cells in between are kept, so "|a||c|" gives "a", ""
    // and "c" and the columns stay in place.
    std::istringstream cellsIn(line.substr(1));
    for (std::string cell; std::getline(cellsIn, cell, '|');) cells.push_back(Trim(cell));
    rows.push_back(cells);
  }
  return rows;
}

// `thing` only words the messages; `kept` and `avoided` are what the texts are searched for.
struct Term {
  std::string thing;
  std::string kept;
  std::vector<std::string> avoided;
};

// A byte of a letter: ASCII letters and digits, and every byte of a multi-byte character (the
// accented letters of both languages).
bool IsWordByte(unsigned char c) { return std::isalnum(c) != 0 || c >= 0x80; }

bool HasWholeWord(const std::string& text, const std::string& word) {
  // Moves on by one byte after a rejected hit, so a later whole word is still found when the first
  // hit lies inside a longer one.
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    // The cast matters: bytes of accented letters can be negative as plain char, which would fail
    // the 0x80 comparison and is not valid input for `isalnum`.
    const bool startsWord = at == 0 || !IsWordByte(static_cast<unsigned char>(text[at - 1]));
    const size_t end = at + word.size();
    const bool endsWord = end == text.size() || !IsWordByte(static_cast<unsigned char>(text[end]));
    if (startsWord && endsWord) return true;
  }
  return false;
}

// Every use of an avoided name, and every kept name that no text uses any longer (a kept name is
// found inside longer words too: "mine" in "mines").
std::vector<std::string> GlossaryFaults(const std::map<std::string, std::string>& texts, const std::vector<Term>& terms) {
  // Faults come out in term order, then by text key, then in the order of the avoided names, with
  // a term's stale row last. The test below compares whole lists, so this order counts.
  std::vector<std::string> faults;
  for (const Term& term : terms) {
    bool keptUsed = false;
    for (const auto& [key, text] : texts) {
      if (text.find(term.kept) != std::string::npos) keptUsed = true;
      for (const std::string& avoided : term.avoided) {
        // Reports a name once per text, however often the text repeats it.
        if (HasWholeWord(text, avoided)) faults.push_back(key + ": \"" + avoided + "\" for " + term.thing + ", say \"" + term.kept + "\"");
      }
    }
    if (!keptUsed) faults.push_back("no text says \"" + term.kept + "\" for " + term.thing);
  }
  return faults;
}

TEST(GlossaryFaultsTest, FindsAvoidedNamesAsWholeWordsAndStaleRows) {
  const std::vector<Term> terms = {{"the tales", "relato", {"cuento", "cuentos"}},
                                   {"the sea", "mar sonoro", {"mar rumoroso"}}};
  struct Case {
    const char* what;
    std::map<std::string, std::string> texts;
    std::vector<std::string> faults;
  };
  // Each case but the last uses both kept names somewhere, or stale-row faults would join the
  // expected ones. In the first, "cuentos" is found inside "descuentos" but the "s" before it
  // rules it out.
  const Case cases[] = {
      {"kept names, and an avoided name inside another word", {{"A", "Hay descuentos en el relato del mar sonoro."}}, {}},
      {"a kept name inside a longer word is still in use", {{"A", "Dos relatos junto al mar sonoro."}}, {}},
      {"an avoided plural at the end of a text",
       {{"A", "El relato y el mar sonoro."}, {"B", "Lee los cuentos"}},
       {"B: \"cuentos\" for the tales, say \"relato\""}},
      {"an avoided name of two words after an accented letter",
       {{"A", "Un relato."}, {"B", "Así, el mar rumoroso, y el mar sonoro."}},
       {"B: \"mar rumoroso\" for the sea, say \"mar sonoro\""}},
      {"a row no text uses any longer",
       {{"A", "Un relato."}},
       {"no text says \"mar sonoro\" for the sea"}},
  };
  for (const Case& c : cases) EXPECT_EQ(GlossaryFaults(c.texts, terms), c.faults) << c.what;
}

struct Language {
  const char* name;
  // The avoided names sit one column to the right of the kept one: 1 and 2 for English, 3 and 4
  // for Spanish.
  int keptColumn;  // the terms table: thing | English | avoid | Spanish | avoid
};
const Language kLanguages[] = {{"English", 1}, {"Spanish", 3}};

// Expects one flat object of strings; a nested object or a number makes `get` throw. The map sorts
// the keys, which gives the faults a stable order.
std::map<std::string, std::string> Texts(const std::string& language) {
  const auto table = nlohmann::json::parse(ReadFile(kLang + language + ".json"));
  std::map<std::string, std::string> texts;
  for (auto it = table.begin(); it != table.end(); ++it) texts[it.key()] = it.value().get<std::string>();
  return texts;
}

class GlossaryTest : public ::testing::TestWithParam<Language> {
 protected:
  std::string glossary = ReadFile(kLang + "glossary.md");
};

TEST_P(GlossaryTest, EveryTextUsesTheKeptNames) {
  const Language language = GetParam();
  std::vector<Term> terms;
  for (const auto& row : SectionRows(glossary, "Terms")) {
    // Must come before the indexing below, which reaches column 4 for Spanish.
    ASSERT_EQ(row.size(), 5u) << row.front();
    const auto kept = static_cast<size_t>(language.keptColumn);
    terms.push_back({row[0], row[kept], Split(row[kept + 1], ';')});
  }
  ASSERT_FALSE(terms.empty());
  const auto faults = GlossaryFaults(Texts(language.name), terms);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << language.name << ":\n" << all;
}

TEST_P(GlossaryTest, ButtonLabelsAreShortAndInOneVerbForm) {
  // Counted in code points, not bytes, so an accented letter stored as two bytes does not use up
  // two places.
  constexpr size_t kLongestLabel = 16;
  const Language language = GetParam();
  const auto texts = Texts(language.name);
  const auto rows = SectionRows(glossary, "Buttons");
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 2u);
    const std::string& key = row[0];
    // Stops before `at`, which would throw on an absent key.
    ASSERT_TRUE(texts.count(key)) << language.name << " has no " << key;
    const std::string& label = texts.at(key);
    EXPECT_LE(ToCodePoints(label).size(), kLongestLabel) << language.name << " " << key << ": " << label;
    // Labels with any other kind in the second column are held to the length limit only.
    if (row[1] != "verb") continue;
    // The first word stands for the verb: "Read the comic" gives "Read". With no space, `find`
    // returns npos and the whole label is taken.
    const std::string verb = label.substr(0, label.find(' '));
    const auto endsWith = [&verb](const std::string& end) {
      // The word must be longer than the ending, so a bare "ar" does not pass as an infinitive.
      // Sizes are in bytes on both sides, which keeps the accented ending correct.
      return verb.size() > end.size() && verb.compare(verb.size() - end.size(), end.size(), end) == 0;
    };
    // Spanish must have one of the listed endings, whereas every other language takes the English
    // branch, which only forbids two. A third language would need its own case.
    if (std::string(language.name) == "Spanish") {
      // The infinitive: "Jugar", "Volver", "Reanudar", never "Juega" or "Vuelve".
      EXPECT_TRUE(endsWith("ar") || endsWith("er") || endsWith("ir") || endsWith("ír"))
          << key << ": " << label;
    } else {
      // The plain verb: "Play", "Read the comic", never "Playing" or "Plays".
      EXPECT_FALSE(endsWith("ing") || endsWith("s")) << key << ": " << label;
    }
  }
}

// Names each run after its language instead of an index, so `name` must stay unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Languages, GlossaryTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
