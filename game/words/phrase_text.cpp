#include "game/words/phrase_text.hpp"

std::pair<std::string, std::string> SplitPhrase(const std::string& phrase) {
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
