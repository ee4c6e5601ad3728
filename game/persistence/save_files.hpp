#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The names of the five save files, as the store is given them (appended to the data folder).
namespace SaveFiles {
inline constexpr const char* PlayerSettings = "/PlayerSettings.json";
inline constexpr const char* PlayerStats = "/PlayerStats.json";
inline constexpr const char* PhrasesByChapters = "/PhrasesByChapters.json";
inline constexpr const char* FishesInLevels = "/FishesInLevels.json";
inline constexpr const char* Comics = "/Comics.json";

inline constexpr std::array<const char*, 5> All = {PlayerSettings, PlayerStats, PhrasesByChapters, FishesInLevels,
                                                    Comics};

// Side files the store leaves next to a save: the previous content, a damaged file set aside,
// and the temporary file of a write in progress.
inline constexpr const char* BackupSuffix = ".bak";
inline constexpr const char* DamagedSuffix = ".damaged";
inline constexpr const char* TemporarySuffix = ".tmp";

bool IsSaveFileName(std::string_view fileName);
// True when `json` reads as the record (or array of records) that `fileName` holds.
bool IsValidJsonFor(std::string_view fileName, const std::string& json);

// Stricter, for texts a person wrote: `json` must hold exactly the record of `fileName`, every
// member present, none unknown, each of its type and each array of the record's length. Returns
// why it does not (naming the first member at fault), or nothing when it does.
std::optional<std::string> RecordMismatch(std::string_view fileName, const std::string& json);
// The text the game itself would write for that record: compact, members in the record's order.
// Nothing when RecordMismatch finds a fault.
std::optional<std::string> CanonicalJsonFor(std::string_view fileName, const std::string& json);
}  // namespace SaveFiles
