/*
 * Checks a level's hidden word from its phrase to its last letter. Plain text functions split a
 * phrase at its star and set the word into it; PhrasesTest covers which phrase a chapter and level
 * get, and WordTest the filling of the word as letters are picked up. Both fixtures write their
 * choices to the player statistics before loading a small scene, then run one frame. The picked
 * text in those statistics has its own form, a blank as "_ " and a found letter alone, while the
 * display puts a non-breaking space between places.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/random.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/persistence/save_files.hpp"
#include "game/words/phrase_text.hpp"
#include "game/words/phrases_manager.hpp"
#include "game/words/word_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

using engine::Object;

namespace {

TEST(PhraseTextTest, SplitsAtTheStarAndNumbersLevelsInRoman) {
  EXPECT_EQ(SplitPhrase("a * b"), (std::pair<std::string, std::string>{"a ", " b"}));
  // The text from a second star on is dropped.
  EXPECT_EQ(SplitPhrase("a * b * c"), (std::pair<std::string, std::string>{"a ", " b "}));
  EXPECT_EQ(SplitPhrase("*end"), (std::pair<std::string, std::string>{"", "end"}));
  // Levels count from zero, so 3 gives "IV"; a level outside the numbered ones, such as 7 or -1,
  // falls back to "I".
  const std::pair<int, const char*> romans[] = {{0, "I"}, {1, "II"}, {2, "III"}, {3, "IV"}, {4, "V"}, {7, "I"}, {-1, "I"}};
  for (auto [level, roman] : romans) EXPECT_EQ(GetLevelNumber(level), roman) << level;
}

// "~" stands for the non-breaking space in these cases, to keep them readable.
std::string NoBreak(std::string s) {
  // The search resumes where the last replacement was made; that is enough because the inserted
  // space contains no "~".
  for (size_t at = s.find('~'); at != std::string::npos; at = s.find('~', at)) s.replace(at, 1, "\u00A0");
  return s;
}

TEST(PhraseTextTest, TheWordSitsInItsPhraseWithOneSpaceBeforeAndPunctuationAttached) {
  struct Case {
    const char* phrase;
    const char* word;
    const char* shown;
  };
  // The spaces around the star are not kept as written. The word gets one non-breaking space
  // before it, except at the start of the phrase or right after an opening mark such as "¡" or
  // "«". After it, punctuation attaches directly, so "* ..." becomes "SO...", while a following
  // word keeps one ordinary space. A phrase with no star gets the word at its end.
  const Case cases[] = {
      {"The City of Light hides a dark *.", "______", "The City of Light hides a dark~______."},
      {"London drowns in a yellow *.", "_~O~_", "London drowns in a yellow~_~O~_."},
      {"una * amarilla.", "_~I~_~B~_~A", "una~_~I~_~B~_~A amarilla."},
      {"A good detective sees * where others see nothing.", "CLUES", "A good detective sees~CLUES where others see nothing."},
      {"Esto pasó hace muchos, muchos *.", "AÑOS", "Esto pasó hace muchos, muchos~AÑOS."},
      {"*, said the raven.", "NEVERMORE", "NEVERMORE, said the raven."},
      {"The door was locked from the *", "INSIDE", "The door was locked from the~INSIDE"},
      {"¿Quién es *?", "ÉL", "¿Quién es~ÉL?"},
      {"¡*!", "FUEGO", "¡FUEGO!"},
      {"He said «*» twice.", "NO", "He said «NO» twice."},
      {"Extra spaces  *  stay single.", "X", "Extra spaces~X stay single."},
      {"Ends * ...", "SO", "Ends~SO..."},
      {"No star at all", "LOST", "No star at all~LOST"},
  };
  for (const Case& c : cases) {
    const auto [before, after] = SplitPhrase(c.phrase);
    // The word goes through NoBreak too, because a partly found word arrives with non-breaking
    // spaces between its places.
    EXPECT_EQ(PhraseWithWord(before, NoBreak(c.word), after), NoBreak(c.shown)) << c.phrase;
  }
}

TEST(PhraseTextTest, APickedWordShowsEachPositionEvenlyApart) {
  // Only a blank carries a space of its own, so "_ O_ " reads as blank, O, blank. The result has
  // one separator between neighbours and none at the end, and "Ñ" is one place although it takes
  // two bytes.
  const std::pair<const char*, const char*> cases[] = {
      {"_ O_ ", "_~O~_"},         {"_ _ _ ", "_~_~_"},          {"FOG", "F~O~G"},
      {"_ I_ B_ A", "_~I~_~B~_~A"}, {"CORAZ_ N", "C~O~R~A~Z~_~N"}, {"Ñ_ ", "Ñ~_"},
      {"", ""},
  };
  for (auto [picked, shown] : cases) EXPECT_EQ(ShownPickedWord(picked), NoBreak(shown)) << picked;
}

// Set inline in a phrase, each found letter (an accented one too) carries the line the open
// places show, and the blanks and the spaces between places stay as they were.
TEST(PhraseTextTest, FoundLettersInAPhraseStandOnTheLineOfTheirPlaces) {
  // U+0332 is a combining mark that follows the character it underlines, so "É" gets a single mark
  // after both of its bytes.
  const std::string line = "\u0332";
  const std::pair<std::string, std::string> cases[] = {
      {"_~I~_~B~_~A", "_~I" + line + "~_~B" + line + "~_~A" + line},
      {"_~_~_", "_~_~_"},
      {"É~L", "É" + line + "~L" + line},
      {"", ""},
  };
  for (const auto& [shown, onTheLine] : cases) {
    EXPECT_EQ(LettersOnTheLine(NoBreak(shown)), NoBreak(onTheLine)) << shown;
  }
}

class PhrasesTest : public GameDataFixture {
 protected:
  // Set by the scene builder in Visit, so these pointers are null before the first visit and
  // belong to the newest scene afterwards.
  PhrasesManager* manager = nullptr;
  engine::UiText* phrase = nullptr;
  engine::UiText* fishes = nullptr;

  // Opens the introduction screen for a chapter and level and lets it choose its phrase. Without
  // `withDefaults` the scene has no DefaultDataGenerator, which the reset of a used-up chapter
  // depends on.
  void Visit(int chapter, int level, bool withDefaults = true) {
    // Chapter and level come before the load, because the choice of phrase depends on them.
    Stats().SetCurrentChapter(chapter);
    Stats().SetCurrentLevelOfChapter(level);
    Load("Test.PlayChapter", [&, withDefaults] {
      Object& root = Object::Create("Intro");
      manager = &root.AddComponent<PhrasesManager>();
      phrase = &Object::Create("Phrase").AddComponent<engine::UiText>();
      fishes = &Object::Create("Fishes").AddComponent<engine::UiText>();
      manager->phraseText = phrase;
      manager->fishesByLevelText = fishes;
      if (withDefaults) Object::Create("Defaults").AddComponent<DefaultDataGenerator>();
    });
    backend->Step(1);
  }
  // Reads the marks back through the store, so a draw that was saved by mistake would show here.
  ChapterPhrases Phrases() {
    ChapterPhrases p{};
    EXPECT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PhrasesByChapters), p));
    return p;
  }
};

TEST_F(PhrasesTest, TheFirstLevelAlwaysPlaysPhraseZeroAndWritesNothing) {
  // Kept as text, so a changed mark in whichever chapter shows up in the comparison at the end.
  const std::string before = Store().LoadJSON(SaveFiles::PhrasesByChapters);
  Visit(0, 0);
  EXPECT_EQ(Stats().IndexOfCurrentPhrase(), 0);
  EXPECT_EQ(manager->currentWord, "SECRET");
  // The six letters of SECRET appear as six underscores in a row; the separated places belong to
  // the word display during play.
  EXPECT_EQ(phrase->Text(), "The City of Light hides a dark\u00A0______.");
  EXPECT_EQ(fishes->Text(), "0/3");
  EXPECT_EQ(Store().LoadJSON(SaveFiles::PhrasesByChapters), before);
}

// The draw is not written: only a won level marks its phrase used, so a level left in any other
// way (a closed window, a killed game) leaves it free.
TEST_F(PhrasesTest, PhraseZeroIsNeverDrawnWhileAnotherIsFreeAndTheDrawIsLeftFree) {
  std::set<int> drawn;
  // Many seeds are tried because a single draw could miss phrase 0 by luck.
  for (int seed = 0; seed < 30; ++seed) {
    engine::Random::Seed(static_cast<unsigned>(seed));
    // Free every phrase again but keep the file's shape.
    Store().SaveRecord(SaveFiles::PhrasesByChapters, DefaultDataGenerator::DefaultPhrasesByChapters());
    Visit(1, 2);
    const int p = Stats().IndexOfCurrentPhrase();
    EXPECT_NE(p, 0);
    drawn.insert(p);
    const ChapterPhrases saved = Phrases();
    // After the draw phrase 0 is marked used in the file, while the phrase just drawn is still
    // free.
    EXPECT_TRUE(saved[1].lockedPhrasesInChapters[0]);
    EXPECT_FALSE(saved[1].lockedPhrasesInChapters[static_cast<size_t>(p)]);
    EXPECT_EQ(manager->currentWord, engine::Localization::Get(WordKey(1, p)));
  }
  // More than five different phrases in thirty draws rules out a draw stuck on a few, without
  // tying the test to the exact numbers the generator gives.
  EXPECT_GT(drawn.size(), 5u);
}

TEST_F(PhrasesTest, OnlyTheLastFreePhraseCanBeDrawn) {
  ChapterPhrases p{};
  p[2].lockedPhrasesInChapters.fill(true);
  // With a single free phrase the outcome is the same for every seed, so none is set here.
  p[2].lockedPhrasesInChapters[9] = false;
  Store().SaveRecord(SaveFiles::PhrasesByChapters, p);
  Visit(2, 1);
  EXPECT_EQ(Stats().IndexOfCurrentPhrase(), 9);
}

TEST_F(PhrasesTest, AllUsedResetsTheChapterAndPlaysPhraseZero) {
  ChapterPhrases p{};
  p[3].lockedPhrasesInChapters.fill(true);
  // A mark in another chapter, there to show that the reset touches chapter 3 alone.
  p[4].lockedPhrasesInChapters[5] = true;
  Store().SaveRecord(SaveFiles::PhrasesByChapters, p);
  Visit(3, 1);
  EXPECT_EQ(Stats().IndexOfCurrentPhrase(), 0);
  const ChapterPhrases saved = Phrases();
  // Phrase 0 is free as well, even though it is the one being played: playing a phrase doesn't
  // mark it.
  for (bool used : saved[3].lockedPhrasesInChapters) EXPECT_FALSE(used);
  EXPECT_TRUE(saved[4].lockedPhrasesInChapters[5]);  // other chapters untouched
}

TEST_F(PhrasesTest, AllUsedWithoutTheDefaultsGeneratorKeepsTheRecordFull) {
  ChapterPhrases p{};
  p[3].lockedPhrasesInChapters.fill(true);
  Store().SaveRecord(SaveFiles::PhrasesByChapters, p);
  // The record is as full as in the test above, but nothing in the scene can restore the defaults.
  // Phrase 0 is still played, so the player gets a word, and the marks stay set.
  Visit(3, 1, /*withDefaults=*/false);
  EXPECT_EQ(Stats().IndexOfCurrentPhrase(), 0);
  const ChapterPhrases saved = Phrases();
  for (bool used : saved[3].lockedPhrasesInChapters) EXPECT_TRUE(used);
}

class WordTest : public GameDataFixture {
 protected:
  // Both pointers are replaced by each Play, so a test that plays several words reads them again
  // after each.
  WordManager* words = nullptr;
  engine::UiText* display = nullptr;

  // Starts a level with a word of the test's choosing. The word is put in the text table under
  // "Word_0_0", the key that chapter 0 and phrase 0 lead to, so all of this must be done before
  // the scene loads.
  void Play(const std::string& word) {
    engine::Localization::SetText("English", "Word_0_0", word);
    Stats().SetCurrentChapter(0);
    Stats().SetIndexOfCurrentPhrase(0);
    Load("Test.Word", [&] {
      display = &Object::Create("Display").AddComponent<engine::UiText>("Word: ");
      words = &Object::Create("Words").AddComponent<WordManager>();
      words->textWordToComplete = display;
    });
    backend->Step(1);
  }
};

TEST_F(WordTest, TheWordShowsOneBlankPerLetter) {
  Play("LEVEL");
  EXPECT_EQ(display->Text(), "_\u00A0_\u00A0_\u00A0_\u00A0_");
  // The statistics keep the trailing space of the last blank, which the display leaves out.
  EXPECT_EQ(Stats().WordPickedUpByPlayer(), "_ _ _ _ _ ");
}

TEST_F(WordTest, RepeatedLettersFillInOrderAndAThirdIsRefused) {
  Play("LEVEL");
  EXPECT_TRUE(words->CheckLetter("E"));
  // The first E takes the earlier of its two places, and the blank it replaces loses its space
  // too: "_ _ _ _ _ " becomes "_ E_ _ _ ".
  EXPECT_EQ(Stats().WordPickedUpByPlayer(), "_ E_ _ _ ");
  EXPECT_EQ(display->Text(), "_\u00A0E\u00A0_\u00A0_\u00A0_");
  // One E is still open, so the letter keeps the needed colour; once the second is found it turns
  // to the other colour.
  EXPECT_EQ(words->GetLetterColor("E"), WordManager::neededLetterColor);
  EXPECT_TRUE(words->CheckLetter("E"));
  EXPECT_EQ(Stats().WordPickedUpByPlayer(), "_ E_ E_ ");
  EXPECT_EQ(words->GetLetterColor("E"), WordManager::otherLetterColor);
  // A snapshot, to show that a refused letter leaves the list as it was; the counter must stay at
  // 2 as well.
  const auto before = words->lettersList;
  EXPECT_FALSE(words->CheckLetter("E"));
  EXPECT_EQ(words->lettersList, before);
  EXPECT_EQ(words->correctWordsCounter, 2);
  EXPECT_FALSE(words->CheckLetter("Q"));
  // The remaining places are 0, 2 and 4, so L is accepted twice around the V and the word is
  // whole.
  for (const char* l : {"L", "V", "L"}) EXPECT_TRUE(words->CheckLetter(l));
  EXPECT_EQ(Stats().WordPickedUpByPlayer(), "LEVEL");
  EXPECT_EQ(display->Text(), "L\u00A0E\u00A0V\u00A0E\u00A0L");
}

// Setting the word up again, before play or after letters were found, starts it over: one blank
// per letter, nothing counted, and the word is complete only once every letter is found again.
TEST_F(WordTest, SettingTheWordUpAgainStartsItOver) {
  Play("LEVEL");
  const std::string blanks = "_\u00A0_\u00A0_\u00A0_\u00A0_";
  words->CheckLettersOfWord();
  EXPECT_EQ(display->Text(), blanks);
  // Five and not ten: the second set-up replaces the places instead of adding to them.
  EXPECT_EQ(words->wordToCompleteList.size(), 5u);
  EXPECT_EQ(Stats().WordPickedUpByPlayer(), "_ _ _ _ _ ");

  for (const char* l : {"L", "E"}) ASSERT_TRUE(words->CheckLetter(l)) << l;
  words->CheckLettersOfWord();
  // Called twice in a row, since a repeated set-up must not pile up letters either.
  words->CheckLettersOfWord();
  EXPECT_EQ(display->Text(), blanks);
  EXPECT_EQ(words->lettersList, (std::vector<std::string>{"L", "E", "V", "E", "L"}));
  EXPECT_EQ(words->correctWordsCounter, 0);
  EXPECT_TRUE(words->positionsFilledList.empty());

  // The single L goes to the first place, so four letters leave the last place open and the word
  // incomplete.
  for (const char* l : {"L", "E", "V", "E"}) ASSERT_TRUE(words->CheckLetter(l)) << l;
  EXPECT_FALSE(words->IsComplete());
  EXPECT_EQ(display->Text(), "L\u00A0E\u00A0V\u00A0E\u00A0_");
  ASSERT_TRUE(words->CheckLetter("L"));
  EXPECT_TRUE(words->IsComplete());
  EXPECT_EQ(Stats().WordPickedUpByPlayer(), "LEVEL");
}

// The window renders these before the pick-up, so they must be exactly what the display will show.
TEST_F(WordTest, WhatTheDisplayShowsAfterEachPickUpWasAnnouncedAhead) {
  Play("LEVEL");
  for (const char* letter : {"E", "V", "L", "E"}) {
    // Has to be taken before the pick-up, as the display may announce a different set afterwards.
    const std::vector<std::string> ahead = display->TextsAhead();
    ASSERT_TRUE(words->CheckLetter(letter)) << letter;
    // Several texts may be announced, one for each possible pick-up; the one that comes true only
    // has to be among them.
    EXPECT_NE(std::find(ahead.begin(), ahead.end(), display->Text()), ahead.end())
        << letter << " made \"" << display->Text() << "\", not announced";
  }
}

TEST_F(WordTest, AccentedAndTildeLettersAreWholeCharacters) {
  struct Case {
    const char* word;
    std::vector<const char*> letters;
  };
  const Case cases[] = {{"CORAZÓN", {"C", "O", "R", "A", "Z", "Ó", "N"}}, {"NIÑO", {"N", "I", "Ñ", "O"}}};
  for (const Case& c : cases) {
    Play(c.word);
    // Counts characters, not bytes: CORAZÓN is seven letters in eight bytes.
    EXPECT_EQ(words->lettersList.size(), c.letters.size()) << c.word;
    // 0xC3 is the first byte of both "Ó" and "Ñ" in UTF-8, so a search by bytes would wrongly find
    // it in either word.
    EXPECT_FALSE(words->CheckLetter("\xC3"));  // half a character is no letter
    for (const char* l : c.letters) EXPECT_TRUE(words->CheckLetter(l)) << c.word << " " << l;
    EXPECT_EQ(Stats().WordPickedUpByPlayer(), c.word);
    EXPECT_EQ(words->correctWordsCounter, static_cast<int>(c.letters.size()));
  }
}

// The statistics are gone once the game closes; a word manager woken then has no word to show
// and must not fail.
TEST_F(WordTest, WithoutTheStatisticsTheWordIsEmpty) {
  world->DestroyObject(Stats().GetObject());
  // The frame lets the destruction take effect; the ASSERT below stops the test if the statistics
  // are still there, as the rest would prove nothing.
  backend->Step(1);
  ASSERT_EQ(PlayerStatsManager::Instance(), nullptr);
  // The scene is built here and not through Play, which writes to the statistics that no longer
  // exist.
  Load("Test.WordWithoutStats", [&] {
    display = &Object::Create("Display").AddComponent<engine::UiText>("Word: ");
    words = &Object::Create("Words").AddComponent<WordManager>();
    words->textWordToComplete = display;
  });
  backend->Step(1);
  EXPECT_TRUE(words->lettersList.empty());
  // With no word to show, the display keeps the text it was created with.
  EXPECT_EQ(display->Text(), "Word: ");
  EXPECT_FALSE(words->CheckLetter("A"));
}

}  // namespace
