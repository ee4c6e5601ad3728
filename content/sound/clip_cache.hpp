#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Rendered clips kept in a folder, so that a later start reads them instead of synthesising them
// again. Each clip is one file, "<name>.clip", holding the key of what made it and a checksum of
// its samples; a file whose key differs, or that is short or damaged, counts as absent. Files
// are written whole under a temporary name and then renamed, so a reader never sees half of one.
// Safe to use from several threads for different names.
class ClipCache {
 public:
  explicit ClipCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // What shapes a clip: its recipe, the instruments and the synthesiser's version, hashed.
  static std::string KeyOf(const nlohmann::json& recipe, const nlohmann::json& instruments);

  // The samples kept for `name` under `key`, or nothing.
  std::optional<std::vector<float>> Load(const std::string& name, const std::string& key) const;
  // Whether Load would give samples for `name` under `key`, found without holding them: the file
  // is mapped and its checksum worked out in place.
  bool Check(const std::string& name, const std::string& key) const;
  // Keeps the samples; false when the folder cannot be written (the clip is then simply made
  // again next time).
  bool Store(const std::string& name, const std::string& key, const std::vector<float>& samples) const;

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path FileOf(const std::string& name) const { return folder_ / (name + ".clip"); }

 private:
  std::filesystem::path folder_;
};
