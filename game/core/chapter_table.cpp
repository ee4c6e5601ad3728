/*
 * Reads the chapter file into a cached table and serves it by chapter number. The first use fills
 * the cache and later ones share it. Reload only empties it, so references handed out earlier must
 * not be used after that call.
 */
#include "game/core/chapter_table.hpp"

#include <optional>

#include "game/core/tuning_file.hpp"

namespace {

struct Loaded {
  std::vector<ChapterFacts> chapters;
  std::vector<std::string> errors;
};

std::optional<Loaded>& Cache() {
  static std::optional<Loaded> cache;
  return cache;
}

Loaded Read() {
  Loaded out;
  const TuningFile file = TuningFile::Read("chapters.json");
  for (const TuningFile& entry : file.Entries("chapters", ChapterTable::kChapters)) {
    ChapterFacts c;
    c.name = entry.Text("name", "");
    c.nameKey = entry.Text("nameKey", "");
    c.city = entry.Text("city", "");
    c.music = entry.Text("music", "");
    c.bossMusic = entry.Text("bossMusic", "");
    c.levelScene = entry.Text("levelScene", "");
    c.bossScene = entry.Text("bossScene", "");
    c.bossArt = entry.Text("bossArt", "");
    const TuningFile palette = entry.Section("palette");
    c.skyTop = palette.Colour("skyTop", "#000000");
    c.skyBottom = palette.Colour("skyBottom", "#000000");
    c.buildings = palette.Colour("buildings", "#000000");
    c.light = palette.Colour("light", "#ffffff");
    out.chapters.push_back(std::move(c));
  }
  out.errors = file.Errors();
  return out;
}

}  // namespace

const std::vector<ChapterFacts>& ChapterTable::All() {
  // A read that met errors fills the cache too, so the file is not tried again until Reload.
  if (!Cache()) Cache() = Read();
  return Cache()->chapters;
}

const ChapterFacts& ChapterTable::Of(int chapter) {
  // One shared empty record, so the reference returned for a bad chapter stays valid.
  static const ChapterFacts none;
  const std::vector<ChapterFacts>& all = All();
  if (chapter < 0 || chapter >= static_cast<int>(all.size())) return none;
  return all[static_cast<size_t>(chapter)];
}

void ChapterTable::Reload() { Cache().reset(); }

const std::vector<std::string>& ChapterTable::Errors() {
  // Fills the cache first, as it may be empty at the start or after Reload.
  All();
  return Cache()->errors;
}
