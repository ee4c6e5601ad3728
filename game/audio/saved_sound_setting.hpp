#pragma once

#include <optional>
#include <string>

// The player's sound switch as the settings file holds it, read afresh on each call:
// nullopt when the file is missing, empty or unreadable (callers then leave sound on).
std::optional<bool> ReadSavedSystemSound();
