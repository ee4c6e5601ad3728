#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The persistent data folder and careful file writes.
class Files {
 public:
  // The data folder: the one set (--data-dir), else $XDG_DATA_HOME/ombrel, else
  // ~/.local/share/ombrel. Created on first use; made owner-only when it is ours (a warning is
  // logged when it belongs to someone else and others may read it).
  static const std::filesystem::path& DataFolder();
  static void SetDataFolder(const std::filesystem::path& folder);
  static void ResetDataFolder();

  static std::optional<std::string> ReadAll(const std::filesystem::path& path);

  struct WriteOptions {
    // Keep the previous content as name + ".bak" (a hard link, else a copy); the live file is
    // never renamed away, so there is no moment without it.
    bool keepBackup = false;
  };
  // Writes `data` so that a crash or a full disk leaves either the old or the new content:
  // a temporary file in the same folder (created exclusively, never through a link), flushed,
  // renamed over the name, then the folder synced. On failure the old file is untouched, the
  // temporary file removed, and the reason returned.
  static std::optional<std::string> WriteAtomic(const std::filesystem::path& path, std::string_view data,
                                                WriteOptions options);
  static std::optional<std::string> WriteAtomic(const std::filesystem::path& path, std::string_view data) {
    return WriteAtomic(path, data, WriteOptions{});
  }

  // The temporary file WriteAtomic uses for `path` (name + ".tmp").
  static std::filesystem::path TemporaryPathOf(const std::filesystem::path& path);
  // Removes the temporary file a killed write left behind (not a folder). True when one was removed.
  static bool RemoveStaleTemporary(const std::filesystem::path& path);

  // Called after each WriteAtomic that succeeded, with the path written (the browser build hands
  // the data folder to the browser's storage then). Null: nothing is called.
  static void SetAfterWrite(std::function<void(const std::filesystem::path&)> hook);

  // Test hook: the write fails at the named step ("write", "sync", "backup", "rename") once.
  static void FailNextWriteAt(std::string step);

  // The content folder (art, sounds, texts): beside the executable, in the installed share
  // folder, or in the source tree. Empty when none holds it; `searched` lists where it looked.
  static std::filesystem::path ContentFolder(std::vector<std::filesystem::path>* searched = nullptr);
  static void SetContentFolder(const std::filesystem::path& folder);
};

}  // namespace engine
