#pragma once

#include <iosfwd>

// ombrel-save: shows, checks, decrypts, encrypts and resets save files with the game's own store.
// Returns the exit code: 0 done, 1 a bad file or folder, 2 bad options.
int RunSaveTool(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);
