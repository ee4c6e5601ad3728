#pragma once

// One input of the save load path, as the fuzz target (proof/fuzz) and the replay of its corpus
// (tests/fuzz/save_load) both run it. The first byte picks the file and whether the rest is the
// file's digits as they stand or a JSON text encrypted first (random digits almost never decrypt,
// so the records' reader needs the second); it may put a backup beside it. Whatever the file
// held, loading yields a record and leaves a good file on disk. Returns what failed, if anything.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "game/persistence/aes_encryption.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/records.hpp"
#include "game/persistence/save_files.hpp"

namespace save_load_input {

template <class R>
std::optional<std::string> LoadAndCheck(DataManager& store, const std::string& name, const R& fallback) {
  const R record = store.LoadRecord(name, fallback);
  const std::string text = store.LoadJSON(name);
  if (text.empty()) return name + " is not readable after its load";
  if (!SaveFiles::IsValidJsonFor(name, text)) return name + " does not hold its record after its load";
  if (SaveFiles::RecordMismatch(name, ToJsonText(record))) return "the record loaded from " + name + " is not whole";
  return std::nullopt;
}

inline std::optional<std::string> Run(const std::uint8_t* data, std::size_t size, const std::filesystem::path& folder) {
  if (size == 0) return std::nullopt;
  const std::uint8_t mode = data[0];
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string name = SaveFiles::All[mode % SaveFiles::All.size()];

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  DataManager store(folder);
  const std::filesystem::path file = store.FullPath(name);
  std::string content = body;
  if (mode & 0x10) {
    content = AESEncryption().EncryptToString(body);
    // The strict check of hand-written records agrees with itself on any text, and the text it
    // would write holds the same record and comes back unchanged.
    if (!SaveFiles::RecordMismatch(name, body)) {
      const auto canonical = SaveFiles::CanonicalJsonFor(name, body);
      if (!canonical) return "a record the strict check passes has no canonical text";
      if (SaveFiles::RecordMismatch(name, *canonical)) return "the canonical text fails the strict check";
      if (SaveFiles::CanonicalJsonFor(name, *canonical) != canonical) return "the canonical text is not stable";
    }
  }
  if (engine::Files::WriteAtomic(file, content)) return "the input could not be written";
  if (mode & 0x20) {
    // A backup beside it, sometimes as damaged as the file.
    std::filesystem::path backup = file;
    backup += SaveFiles::BackupSuffix;
    const std::string backupContent =
        (mode & 0x40) ? body : AESEncryption().EncryptToString(DefaultDataGenerator::DefaultJsonFor(name));
    if (engine::Files::WriteAtomic(backup, backupContent)) return "the backup could not be written";
  }
  engine::Log::Clear();

  if (name == SaveFiles::PlayerSettings) return LoadAndCheck(store, name, DefaultDataGenerator::DefaultPlayerSettings());
  if (name == SaveFiles::PlayerStats) return LoadAndCheck(store, name, DefaultDataGenerator::DefaultPlayerStats());
  if (name == SaveFiles::PhrasesByChapters) {
    return LoadAndCheck(store, name, DefaultDataGenerator::DefaultPhrasesByChapters());
  }
  if (name == SaveFiles::FishesInLevels) return LoadAndCheck(store, name, DefaultDataGenerator::DefaultFishesInLevels());
  return LoadAndCheck(store, name, DefaultDataGenerator::DefaultComics());
}

}  // namespace save_load_input
