#pragma once

#include <string>
#include <vector>

// What sets each of the five chapters apart, read from content/tuning/chapters.json: its name
// and title key, the chapter part of its art names ("sky_<city>", "skyline_<city>_far",
// "building_<city>_...", "chapter_<city>"), its music and its boss fight's, its level and boss scenes, its boss's art
// and its palette. Every scene builder, the loading screens and the art generator read this one
// table, so adding or re-colouring a chapter is one edit.
struct ChapterFacts {
  std::string name;      // "Paris"
  std::string nameKey;   // the title's localization key
  std::string city;      // the art names' chapter part
  std::string music;     // the sound library's name of the chapter's loop
  std::string bossMusic; // and of its boss fight's
  std::string levelScene;
  std::string bossScene;
  std::string bossArt;
  // "#rrggbb" colours: the sky's gradient, the silhouettes (buildings, street) and the light.
  std::string skyTop;
  std::string skyBottom;
  std::string buildings;
  std::string light;
};

class ChapterTable {
 public:
  static constexpr int kChapters = 5;

  // The table, read on first use and again after Reload().
  static const std::vector<ChapterFacts>& All();
  // The facts of chapter 0..4; out of range, or when the file could not be read, an empty
  // record (every failure was logged naming the file and the key).
  static const ChapterFacts& Of(int chapter);
  // Reads the file again at the next use (a --dev run's F5).
  static void Reload();
  // The errors of the last read (empty when the file was sound).
  static const std::vector<std::string>& Errors();
};
