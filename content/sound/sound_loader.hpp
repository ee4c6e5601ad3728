#pragma once

#include <filesystem>
#include <string>
#include <vector>

// How the program comes by its clips without holding up its first frame. Background threads make
// every clip: a clip kept in the cache folder is checked in place (not read) when its recipe, the
// instruments and the synthesiser are unchanged, else it is synthesised and kept there. Made clips
// are not held in memory: a scene's first ask reads its clip back from the folder (a few
// milliseconds), so the menus hold only what they play. A clip asked for before the threads reach
// it is made at once on the asking thread; one they are making is waited for. Where the folder
// cannot be written, the clips the threads make are held here.

// Starts the threads for every clip the recipes define (or only `names`, when given; tests), the
// menu theme first, then the effects, then the chapters' music in order. Stops an earlier start.
void StartGameSounds(const std::filesystem::path& cacheFolder, std::vector<std::string> names = {});

// Stops the threads and joins them: a clip being synthesised is given up at its next note, so a
// closing program does not wait for it. Clips not made yet are made on first use. Called before
// the program exits.
void StopGameSounds();

// Blocks until every clip of the start has been made (benchmarks, tests).
void WaitForGameSounds();

// Where each clip of the last start came from, for tests and the benchmarks.
struct GameSoundCounts {
  int fromCache = 0;    // read back from the folder
  int synthesised = 0;  // made by the synthesiser (and then kept in the folder)
  int waitedFor = 0;    // asked for while a thread was making it
  int madeOnDemand = 0; // of the two above, those asked for before a thread reached them
};
GameSoundCounts GameSoundLoadCounts();
