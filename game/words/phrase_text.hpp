#pragma once

#include <string>
#include <utility>

// A phrase text marks the place of its word with one "*". Returns the text before and after it;
// text after a second "*" is dropped, and a text without "*" is all first part.
std::pair<std::string, std::string> SplitPhrase(const std::string& phrase);

// The level number of a chapter in Roman numerals: 1 -> "II" .. 4 -> "V"; 0 and anything else "I".
std::string GetLevelNumber(int levelOfChapter);

// The localization keys of a chapter's phrase and word.
std::string WordKey(int chapter, int phrase);
std::string PhraseKey(int chapter, int phrase);
