#pragma once

#include <string>
#include <string_view>
#include <utility>

// A phrase text marks the place of its word with one "*". Returns the text before and after it;
// text after a second "*" is dropped, and a text without "*" is all first part.
std::pair<std::string, std::string> SplitPhrase(const std::string& phrase);

// The phrase with `word` (the word itself, its blanks or the letters found) in its place: one
// space from the text before it, none after an opening mark ("¿", "¡", "«", "(") or at the
// start, and none before the punctuation after it. The space before the word does not break, so
// a wrapped phrase never leaves the word alone on a line with only its full stop.
std::string PhraseWithWord(std::string_view before, std::string_view word, std::string_view after);

// The word as the player has it: each position its letter, or "_" while still open, one
// non-breaking space between positions so found letters and blanks stand evenly and the word is
// never split by a wrap. `picked` is the word in play: a letter, or "_ " for an open position.
std::string ShownPickedWord(std::string_view picked);

// A shown word set inline in a phrase, with each found letter standing on a line of its own
// (U+0332, the low line drawn under the letter before it) at the height of the open places'
// "_": the letters and the blanks then read as one row of places, as in the level's word.
std::string LettersOnTheLine(std::string_view shown);

// The level number of a chapter in Roman numerals: 1 -> "II" .. 4 -> "V"; 0 and anything else "I".
std::string GetLevelNumber(int levelOfChapter);

// The localization keys of a chapter's phrase and word.
std::string WordKey(int chapter, int phrase);
std::string PhraseKey(int chapter, int phrase);
