/*
 * Pins the JSON text that save records turn into and what reading such text back may change.
 * Records are built by hand or taken from the default data, pass through ToJsonText and
 * FromJsonText, and are compared as exact text or member by member. Reading is held to be lenient
 * about missing, extra or overlong content but strict about types, and a failed read must change
 * nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/records.hpp"
#include "game/persistence/save_files.hpp"

namespace {

// Whole strings are compared, so a renamed or reordered member, or added whitespace, fails here.
TEST(SaveRecordsJson, DefaultsAreCompactWithMembersInDeclarationOrder) {
  EXPECT_EQ(ToJsonText(DefaultDataGenerator::DefaultPlayerStats()),
            R"({"unlockedChapters":0,"progressChapter0":0,"progressChapter1":0,"progressChapter2":0,)"
            R"("progressChapter3":0,"progressChapter4":0,"fishesChapter0":0,"fishesChapter1":0,"fishesChapter2":0,)"
            R"("fishesChapter3":0,"fishesChapter4":0,"fishesCounter":0,"laudanoCounter":0,"inkCounter":0,)"
            R"("tutorial1Completed":false,"tutorial2Completed":false,)"
            R"("achievemenents":[false,false,false,false,false,false,false,false,false,false],)"
            R"("dupinReports":[true,false,false,false,false,false,false,false,false]})");
  _PlayerSettings settings;
  settings.systemLanguage = "Spanish";
  settings.systemSound = true;
  EXPECT_EQ(ToJsonText(settings), R"({"systemLanguage":"Spanish","systemSound":true})");
  EXPECT_EQ(ToJsonText(_Comics{}), R"({"lockedComics":[false,false,false,false,false,false]})");
  EXPECT_EQ(ToJsonText(_FishesInLevel{}), R"({"fishesInLevel":[0,0,0,0,0]})");
  const std::string phrases = ToJsonText(ChapterPhrases{});
  const std::string one = R"({"lockedPhrasesInChapters":[false,false,false,false,false,false,false,false,false,)"
                          R"(false,false,false,false,false,false]})";
  // The chapter records are bare arrays at the root, with no wrapping object: six entries of
  // fifteen flags here, five entries of five counts below.
  EXPECT_EQ(phrases, "[" + one + "," + one + "," + one + "," + one + "," + one + "]");
  EXPECT_EQ(ToJsonText(ChapterFishes{}), R"([{"fishesInLevel":[0,0,0,0,0]},{"fishesInLevel":[0,0,0,0,0]},)"
                                         R"({"fishesInLevel":[0,0,0,0,0]},{"fishesInLevel":[0,0,0,0,0]},)"
                                         R"({"fishesInLevel":[0,0,0,0,0]}])");
}

TEST(SaveRecordsJson, ValuesRoundTripAndNonAsciiStaysUtf8) {
  _PlayerStats stats;
  stats.unlockedChapters = 3;
  stats.progressChapter2 = 4;
  stats.fishesChapter4 = 15;
  // The largest 32-bit signed value and a negative one must survive, as must the last slot of each
  // array.
  stats.fishesCounter = 2147483647;
  stats.inkCounter = -1;
  stats.tutorial2Completed = true;
  stats.achievemenents[9] = true;
  stats.dupinReports[8] = true;
  _PlayerStats back;
  ASSERT_TRUE(FromJsonText(ToJsonText(stats), back));
  // Comparing texts covers every written member at once.
  EXPECT_EQ(ToJsonText(back), ToJsonText(stats));

  _PlayerSettings s;
  s.systemLanguage = "Español";
  EXPECT_EQ(ToJsonText(s), "{\"systemLanguage\":\"Español\",\"systemSound\":false}");
  _PlayerSettings sBack;
  ASSERT_TRUE(FromJsonText(ToJsonText(s), sBack));
  EXPECT_EQ(sBack.systemLanguage, "Español");
}

TEST(SaveRecordsJson, MembersAreReadByNameInAnyOrder) {
  _PlayerSettings s;
  s.systemLanguage = "English";
  s.systemSound = true;
  // Unknown members are ignored and a missing one keeps the value the record had.
  ASSERT_TRUE(FromJsonText(R"({"extra":[1,{"x":2}],"systemSound":false})", s));
  EXPECT_EQ(s.systemLanguage, "English");
  EXPECT_FALSE(s.systemSound);

  _PlayerStats stats;
  stats.laudanoCounter = 9;
  // laudanoCounter is absent and so stays 9. The two flags given land in slots 0 and 1.
  ASSERT_TRUE(FromJsonText(R"({"dupinReports":[false,true],"inkCounter":4,"unlockedChapters":2})", stats));
  EXPECT_EQ(stats.unlockedChapters, 2);
  EXPECT_EQ(stats.inkCounter, 4);
  EXPECT_EQ(stats.laudanoCounter, 9);
  EXPECT_FALSE(stats.dupinReports[0]);
  EXPECT_TRUE(stats.dupinReports[1]);
  EXPECT_FALSE(stats.dupinReports[2]);
}

TEST(SaveRecordsJson, ArraysOfOtherLengthsFillWhatTheyCan) {
  ChapterFishes fishes{};
  // Set beyond the two entries the text supplies, so a reader that cleared the rest would lose
  // this 2.
  fishes[4].fishesInLevel[4] = 2;
  ASSERT_TRUE(FromJsonText(R"([{"fishesInLevel":[1,2,3,0,0,3,3]},{"fishesInLevel":[1]}])", fishes));
  // Seven numbers meet five slots: the first five are kept and the trailing 3, 3 dropped.
  EXPECT_EQ(fishes[0].fishesInLevel, (std::array<std::int32_t, 5>{1, 2, 3, 0, 0}));
  EXPECT_EQ(fishes[1].fishesInLevel[0], 1);
  EXPECT_EQ(fishes[4].fishesInLevel[4], 2);
  _Comics comics;
  ASSERT_TRUE(FromJsonText(R"({"lockedComics":[true,true,true,true,true,true,true,true]})", comics));
  EXPECT_TRUE(comics.lockedComics[5]);
}

TEST(SaveRecordsJson, BadTextIsRejectedAndLeavesTheRecordAsItWas) {
  // Text that does not parse, then a wrong root, then members of the wrong type. 4294967296 is 2
  // to the 32nd, which would wrap to 0 if narrowed unchecked.
  const char* cases[] = {
      "",
      "not json",
      "{\"unlockedChapters\":1",
      "[]",
      "5",
      R"({"unlockedChapters":"1"})",
      R"({"unlockedChapters":1.5})",
      R"({"unlockedChapters":4294967296})",
      R"({"tutorial1Completed":1})",
      R"({"achievemenents":{"0":true}})",
      R"({"achievemenents":[true,1]})",
  };
  for (const char* c : cases) {
    _PlayerStats stats;
    stats.unlockedChapters = 7;
    // The input [true,1] fails only at its second element, so a reader storing as it goes would
    // leave true here.
    stats.achievemenents[0] = false;
    EXPECT_FALSE(FromJsonText(c, stats)) << c;
    EXPECT_EQ(stats.unlockedChapters, 7) << c;
    EXPECT_FALSE(stats.achievemenents[0]) << c;
  }
  ChapterPhrases phrases{};
  EXPECT_FALSE(FromJsonText(R"({"lockedPhrasesInChapters":[]})", phrases));
  EXPECT_FALSE(FromJsonText(R"([{"lockedPhrasesInChapters":[true]},3])", phrases));
  EXPECT_FALSE(phrases[0].lockedPhrasesInChapters[0]);
}

TEST(SaveRecordsJson, EachSaveFileKnowsItsRecord) {
  for (const char* name : SaveFiles::All) {
    EXPECT_TRUE(SaveFiles::IsSaveFileName(name));
    EXPECT_TRUE(SaveFiles::IsValidJsonFor(name, DefaultDataGenerator::DefaultJsonFor(name))) << name;
  }
  // Both texts are well-formed JSON, but an array stands where an object belongs and the other way
  // round.
  EXPECT_FALSE(SaveFiles::IsValidJsonFor("/Comics.json", ToJsonText(ChapterFishes{})));
  EXPECT_FALSE(SaveFiles::IsValidJsonFor("/PhrasesByChapters.json", ToJsonText(_Comics{})));
  EXPECT_FALSE(SaveFiles::IsSaveFileName("/Comics.json.bak"));
  // An unknown name yields empty text rather than some default record.
  EXPECT_EQ(DefaultDataGenerator::DefaultJsonFor("/Other.json"), "");
}

}  // namespace
