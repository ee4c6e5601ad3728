#include "game/persistence/save_files.hpp"

#include "game/persistence/records.hpp"

namespace SaveFiles {

bool IsSaveFileName(std::string_view fileName) {
  for (const char* name : All) {
    if (fileName == name) return true;
  }
  return false;
}

bool IsValidJsonFor(std::string_view fileName, const std::string& json) {
  if (fileName == PlayerSettings) {
    _PlayerSettings r;
    return FromJsonText(json, r);
  }
  if (fileName == PlayerStats) {
    _PlayerStats r;
    return FromJsonText(json, r);
  }
  if (fileName == PhrasesByChapters) {
    ChapterPhrases r{};
    return FromJsonText(json, r);
  }
  if (fileName == FishesInLevels) {
    ChapterFishes r{};
    return FromJsonText(json, r);
  }
  if (fileName == Comics) {
    _Comics r;
    return FromJsonText(json, r);
  }
  return false;
}

}  // namespace SaveFiles
