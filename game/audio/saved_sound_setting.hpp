#pragma once

#include <optional>
#include <string>

// The player's sound switch as the settings file holds it, read afresh on each call:
// nullopt when the file is missing, empty or unreadable (callers then leave sound on).
std::optional<bool> ReadSavedSystemSound();

// Writes the player's sound switch into the settings file, keeping the rest of the record (a
// missing or damaged file starts from the defaults).
void SaveSystemSound(bool on);
