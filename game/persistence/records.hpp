#pragma once

#include <array>
#include <cstdint>
#include <string>

// The records kept in the save files. Their JSON members carry the field names, in declaration
// order, so a file written here reads back in any tool that knows the key.

// The player's progress and counters ("/PlayerStats.json").
struct _PlayerStats {
  std::int32_t unlockedChapters = 0;
  std::int32_t progressChapter0 = 0;
  std::int32_t progressChapter1 = 0;
  std::int32_t progressChapter2 = 0;
  std::int32_t progressChapter3 = 0;
  std::int32_t progressChapter4 = 0;
  std::int32_t fishesChapter0 = 0;
  std::int32_t fishesChapter1 = 0;
  std::int32_t fishesChapter2 = 0;
  std::int32_t fishesChapter3 = 0;
  std::int32_t fishesChapter4 = 0;
  std::int32_t fishesCounter = 0;
  std::int32_t laudanoCounter = 0;
  std::int32_t inkCounter = 0;
  bool tutorial1Completed = false;
  bool tutorial2Completed = false;
  // The odd spelling is the member name in every existing save file.
  std::array<bool, 10> achievemenents{};
  std::array<bool, 9> dupinReports{};

  // progressChapterN / fishesChapterN by chapter index; null outside 0..4.
  std::int32_t* ProgressOfChapter(int chapter);
  std::int32_t* FishesOfChapter(int chapter);
};

// Interface language and sound ("/PlayerSettings.json").
struct _PlayerSettings {
  std::string systemLanguage;
  bool systemSound = false;
};

// Which phrases of one chapter have been taken for a level ("/PhrasesByChapters.json", 5 of them).
struct _PhrasesByChapters {
  std::array<bool, 15> lockedPhrasesInChapters{};
};

// Fish found in each level of one chapter, 0..3 ("/FishesInLevels.json", 5 of them).
struct _FishesInLevel {
  std::array<std::int32_t, 5> fishesInLevel{};
};

// Which chapters' opening comics have been seen ("/Comics.json").
struct _Comics {
  std::array<bool, 6> lockedComics{};
};

// The two array files hold one record per chapter.
using ChapterPhrases = std::array<_PhrasesByChapters, 5>;
using ChapterFishes = std::array<_FishesInLevel, 5>;

// Compact JSON text of a record, members in declaration order.
std::string ToJsonText(const _PlayerStats& record);
std::string ToJsonText(const _PlayerSettings& record);
std::string ToJsonText(const _PhrasesByChapters& record);
std::string ToJsonText(const _FishesInLevel& record);
std::string ToJsonText(const _Comics& record);
std::string ToJsonText(const ChapterPhrases& records);
std::string ToJsonText(const ChapterFishes& records);

// Reads members by name over the values `record` already holds: an unknown member is ignored, a
// missing one keeps its value, an array shorter or longer than the field fills what it can.
// Text that is not JSON, or a member of the wrong type, returns false and leaves `record` as it was.
bool FromJsonText(const std::string& text, _PlayerStats& record);
bool FromJsonText(const std::string& text, _PlayerSettings& record);
bool FromJsonText(const std::string& text, _PhrasesByChapters& record);
bool FromJsonText(const std::string& text, _FishesInLevel& record);
bool FromJsonText(const std::string& text, _Comics& record);
bool FromJsonText(const std::string& text, ChapterPhrases& records);
bool FromJsonText(const std::string& text, ChapterFishes& records);
