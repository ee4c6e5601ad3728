/*
 * Checks the shipped English and Spanish text tables against each other and against the form the
 * phrases need. Each test parses the files itself, so they share no state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/core/text_utils.hpp"

namespace {

nlohmann::json Table(const char* language) {
  std::ifstream in(std::string(OMBREL_SOURCE_CONTENT_DIR) + "/lang/" + language + ".json");
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str());
}

TEST(LangTablesTest, BothLanguagesHoldTheSameKeys) {
  const auto en = Table("English");
  const auto es = Table("Spanish");
  std::set<std::string> enKeys, esKeys;
  // Collected into sets, so the order of keys in the files doesn't matter and a failure prints
  // both lists.
  for (auto it = en.begin(); it != en.end(); ++it) enKeys.insert(it.key());
  for (auto it = es.begin(); it != es.end(); ++it) esKeys.insert(it.key());
  EXPECT_EQ(enKeys, esKeys);
}

TEST(LangTablesTest, EveryPhraseHasOneBlankAndACapitalWord) {
  for (const char* language : {"English", "Spanish"}) {
    const auto table = Table(language);
    for (int chapter = 0; chapter < 5; ++chapter) {
      ASSERT_TRUE(table.contains("Chapter_title0" + std::to_string(chapter)));
      ASSERT_TRUE(table.contains("Chapter_text_word0" + std::to_string(chapter)));
      // Covers 5 chapters of 15 phrases, from "Word_0_0" to "Word_4_14".
      for (int phrase = 0; phrase < 15; ++phrase) {
        const std::string suffix = std::to_string(chapter) + "_" + std::to_string(phrase);
        ASSERT_TRUE(table.contains("Word_" + suffix)) << language << " " << suffix;
        // Asserted before the lookup: on a const table, operator[] must not be given a missing
        // key.
        ASSERT_TRUE(table.contains("Phrase_" + suffix)) << language << " " << suffix;
        const std::string text = table["Phrase_" + suffix];
        EXPECT_EQ(std::count(text.begin(), text.end(), '*'), 1) << language << " " << suffix;
        // Split into code points because an accented letter takes several bytes in UTF-8 and must
        // be compared whole.
        const std::u32string word = ToCodePoints(table["Word_" + suffix].get<std::string>());
        EXPECT_FALSE(word.empty());
        for (char32_t c : word) EXPECT_EQ(ToUpper(c), c) << language << " " << suffix;
      }
    }
  }
}

}  // namespace
