#include "game/persistence/data_manager.hpp"

#include <unistd.h>

#include <exception>
#include <system_error>
#include <utility>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/trace.hpp"
#include "game/persistence/aes_encryption.hpp"
#include "game/persistence/save_files.hpp"

namespace fs = std::filesystem;

namespace {
std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder == "/") folder.clear();
  return folder;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}
}  // namespace

DataManager::DataManager() : DataManager(engine::Files::DataFolder()) {}

DataManager::DataManager(fs::path folder) : path(WithoutTrailingSeparator(folder.string())) {}

fs::path DataManager::FullPath(const std::string& fileName) const { return fs::path(path + fileName); }

std::string DataManager::LoadDigitsFile(const fs::path& file) {
  const std::optional<std::string> digits = engine::Files::ReadAll(file);
  if (!digits) throw std::runtime_error("cannot read the file");
  AESEncryption aes;
  return aes.DecryptString(*digits);
}

std::string DataManager::LoadJSON(const std::string& fileName) {
  if (const std::string* held = HeldDefault(fileName)) return *held;
  try {
    return LoadDigitsFile(FullPath(fileName));
  } catch (const std::exception&) {
    engine::Log::Warning("Not can load from " + fileName);
    return "";
  }
}

bool DataManager::SaveJSON(const std::string& fileName, const std::string& json) {
  // What the game saves now supersedes a default still held for the file.
  std::erase_if(heldDefaults_, [&](const auto& held) { return held.first == fileName; });
  return WriteJson(fileName, json, true);
}

const std::string* DataManager::HeldDefault(const std::string& fileName) {
  for (const auto& [name, json] : heldDefaults_) {
    if (name == fileName) return CheckIfJsonExists(fileName) ? nullptr : &json;
  }
  return nullptr;
}

void DataManager::HoldDefault(const std::string& fileName, const std::string& json) {
  for (auto& [name, held] : heldDefaults_) {
    if (name == fileName) {
      held = json;
      return;
    }
  }
  heldDefaults_.emplace_back(fileName, json);
}

bool DataManager::SaveDefaultJson(const std::string& fileName, const std::string& json) {
  if (holdingDefaults_ && !CheckIfJsonExists(fileName)) {
    HoldDefault(fileName, json);
    return true;
  }
  return SaveJSON(fileName, json);
}

bool DataManager::WriteHeldDefaults() {
  holdingDefaults_ = false;
  bool written = true;
  auto held = std::move(heldDefaults_);
  heldDefaults_.clear();
  for (const auto& [fileName, json] : held) {
    // A file that appeared meanwhile is newer than the default.
    if (CheckIfJsonExists(fileName)) continue;
    if (!WriteJson(fileName, json, false)) written = false;
  }
  return written;
}

bool DataManager::WriteJson(const std::string& fileName, const std::string& json, bool keepBackup) {
  const fs::path file = FullPath(fileName);
  std::string digits;
  try {
    AESEncryption aes;
    digits = aes.EncryptToString(json);
  } catch (const std::exception& e) {
    engine::Log::Error("Cannot encrypt " + fileName + ": " + e.what());
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(file, ec))) {
    // A folder in the file's place would make every save of it fail; it goes aside like a damaged file.
    keepBackup = false;
    SetAside(fileName);
  }
  if (keepBackup && CheckIfJsonExists(fileName)) {
    // A damaged live file must not replace the last good backup; it is kept aside instead.
    try {
      LoadDigitsFile(file);
    } catch (const std::exception&) {
      keepBackup = false;
      SetAside(fileName);
    }
  }
  const std::optional<std::string> failure = engine::Files::WriteAtomic(file, digits, {.keepBackup = keepBackup});
  if (failure) {
    engine::Log::Error("Not found json where you are trying to save " + digits);
    engine::Log::Error("Saving " + fileName + " failed (" + *failure + "); the previous file is kept");
    return false;
  }
  if (engine::Trace::Enabled()) engine::Trace::Event("save", {{"file", fileName}});
  return true;
}

bool DataManager::CheckIfJsonExists(const std::string& fileName) {
  std::error_code ec;
  return fs::exists(FullPath(fileName), ec);
}

void DataManager::SetAside(const std::string& fileName) {
  const fs::path file = FullPath(fileName);
  const fs::path damaged = WithSuffix(file, SaveFiles::DamagedSuffix);
  std::error_code ec;
  fs::remove_all(damaged, ec);
  if (fs::is_directory(fs::symlink_status(file, ec))) {
    // A folder cannot be linked or copied as a file: it is moved aside whole.
    if (::rename(file.c_str(), damaged.c_str()) != 0) {
      engine::Log::Error("Could not move the folder in place of the save " + fileName + " aside");
      return;
    }
    engine::Log::Warning("Moved the folder in place of the save " + fileName + " aside as " + fileName +
                         SaveFiles::DamagedSuffix);
    return;
  }
  if (::link(file.c_str(), damaged.c_str()) != 0) {
    ec.clear();
    fs::copy_file(file, damaged, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      engine::Log::Error("Could not keep the damaged save " + fileName + " aside: " + ec.message());
      return;
    }
  }
  engine::Log::Warning("Kept the damaged save " + fileName + " as " + fileName + SaveFiles::DamagedSuffix);
}

std::optional<std::string> DataManager::BackupText(const std::string& fileName, const JsonCheck& parses) {
  const fs::path backup = WithSuffix(FullPath(fileName), SaveFiles::BackupSuffix);
  std::error_code ec;
  if (!fs::exists(backup, ec)) return std::nullopt;
  try {
    std::string text = LoadDigitsFile(backup);
    if (!text.empty() && parses(text)) return text;
  } catch (const std::exception&) {
  }
  engine::Log::Warning("The backup of " + fileName + " cannot be read either");
  return std::nullopt;
}

bool DataManager::RestoreFromBackup(const std::string& fileName, const JsonCheck& parses) {
  if (CheckIfJsonExists(fileName)) return false;
  const std::optional<std::string> text = BackupText(fileName, parses);
  if (!text) return false;
  engine::Log::Warning("Restored the missing save " + fileName + " from its backup");
  return WriteJson(fileName, *text, false);
}

std::string DataManager::LoadRecordText(const std::string& fileName, const JsonCheck& parses,
                                        const std::string& fallbackJson) {
  if (const std::string* held = HeldDefault(fileName)) {
    if (parses(*held)) return *held;
  }
  if (CheckIfJsonExists(fileName)) {
    std::string text = LoadJSON(fileName);
    if (!text.empty() && parses(text)) return text;
    if (!text.empty()) engine::Log::Warning("The save " + fileName + " does not hold a valid record");
    SetAside(fileName);
    if (std::optional<std::string> backup = BackupText(fileName, parses)) {
      engine::Log::Warning("Recovered the save " + fileName + " from its backup");
      WriteJson(fileName, *backup, false);
      return std::move(*backup);
    }
    engine::Log::Warning("Replaced the damaged save " + fileName + " with its default");
    WriteJson(fileName, fallbackJson, false);
    return fallbackJson;
  }
  if (std::optional<std::string> backup = BackupText(fileName, parses)) {
    engine::Log::Warning("Restored the missing save " + fileName + " from its backup");
    WriteJson(fileName, *backup, false);
    return std::move(*backup);
  }
  if (holdingDefaults_) {
    HoldDefault(fileName, fallbackJson);
    return fallbackJson;
  }
  engine::Log::Warning("The save " + fileName + " was missing; wrote its default");
  WriteJson(fileName, fallbackJson, false);
  return fallbackJson;
}
