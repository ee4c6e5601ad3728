/*
 * Finds the folders for the player's data and the game's content, reads whole files, and replaces
 * files so that their name leads to either the old content or the new, not to a half-written mix.
 * A write fills a temporary file beside the target, flushes it, keeps a backup if asked, renames
 * it into place and then flushes the folder. The chosen folders, the hook run after a write and
 * the simulated failure are shared by the whole program through function-local statics. Write
 * errors come back as text, and an empty optional means success.
 */
#include "engine/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path& ChosenFolder() {
  static fs::path folder;
  return folder;
}
fs::path& ResolvedFolder() {
  static fs::path folder;
  return folder;
}
fs::path& ChosenContent() {
  static fs::path folder;
  return folder;
}
std::function<void(const fs::path&)>& AfterWrite() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}
std::string& FailStep() {
  static std::string step;
  return step;
}

// Fires once: a match clears the step, so the next write runs normally. A step that no write
// reaches stays set, for instance "backup" while writes keep none.
bool ShouldFail(const char* step) {
  if (FailStep() == step) {
    FailStep().clear();
    return true;
  }
  return false;
}

// Reads errno, so it must run before any cleanup call that could change it.
std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// write may take fewer bytes than asked: if it takes 4 of 10, the loop goes on with the remaining
// 6. An interrupted call is tried again, and empty data succeeds without a write.
bool WriteFully(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The folder holds the player's saves: owner-only. A folder we own is tightened; one that belongs
// to someone else is only reported, since changing it is not ours to do.
void TightenFolder(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  // 077 covers the rights of group and others. A folder with mode 0755 has 055 of them set, and
  // the mask 07700 below turns it into 0700, keeping the owner's rights and the special bits.
  if ((st.st_mode & 077) == 0) return;
  if (st.st_uid == ::geteuid()) {
    if (::chmod(folder.c_str(), st.st_mode & 07700) != 0) {
      Log::Warning("The data folder " + folder.string() + " could not be made owner-only: " + std::strerror(errno));
    }
  } else {
    Log::Warning("The data folder " + folder.string() + " belongs to another user and others may read it");
  }
}

void SyncFolder(const fs::path& folder) {
  // A path without a folder part has an empty parent, which stands for the current folder.
  // Flushing the folder makes the rename itself last through a crash; a failure is ignored because
  // the file has already been replaced.
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}
}  // namespace

// Resolved once and then kept, so later changes to the environment have no effect until
// SetDataFolder or ResetDataFolder clears the result. A chosen folder comes first, then
// XDG_DATA_HOME, HOME and the current folder. A relative XDG_DATA_HOME is passed over, as the XDG
// specification asks.
const fs::path& Files::DataFolder() {
  fs::path& resolved = ResolvedFolder();
  if (!resolved.empty()) return resolved;
  if (!ChosenFolder().empty()) {
    resolved = ChosenFolder();
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    resolved = fs::path(xdg) / "ombrel";
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    resolved = fs::path(home) / ".local" / "share" / "ombrel";
  } else {
    resolved = fs::current_path() / "ombrel-data";
  }
  std::error_code ec;
  if (!fs::exists(resolved, ec)) fs::create_directories(resolved, ec);
  // Comes after the creation, so that a folder just made with the default rights is tightened too.
  TightenFolder(resolved);
  return resolved;
}

void Files::SetDataFolder(const fs::path& folder) {
  ChosenFolder() = folder;
  ResolvedFolder().clear();
}

void Files::ResetDataFolder() {
  ChosenFolder().clear();
  ResolvedFolder().clear();
}

std::optional<std::string> Files::ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file sets the fail bit on `ss`, not on `in`, so it gives an empty string and not
  // nullopt.
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

void Files::FailNextWriteAt(std::string step) { FailStep() = std::move(step); }

fs::path Files::TemporaryPathOf(const fs::path& path) {
  fs::path temp = path;
  // Appends to the whole name, so "a.json" becomes "a.json.tmp" in the same folder. rename needs
  // that, as it cannot cross file systems.
  temp += ".tmp";
  return temp;
}

bool Files::RemoveStaleTemporary(const fs::path& path) {
  const fs::path temp = TemporaryPathOf(path);
  struct stat st {};
  // lstat looks at a link itself, so even a dangling one is found, and unlink removes the link and
  // not its target. True means that something was removed.
  if (::lstat(temp.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(temp.c_str()) == 0;
}

std::optional<std::string> Files::WriteAtomic(const fs::path& path, std::string_view data, WriteOptions options) {
  const fs::path folder = path.parent_path();
  const fs::path temp = TemporaryPathOf(path);
  // A temporary file left by a killed run is removed first (unlink never follows a link); the new
  // one is created exclusively, so a file or link planted at its name makes the write fail
  // instead of being written through.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return Errno("cannot remove the old temporary file");
  // The file is owner-only from its creation, and the rename carries that mode over to the target
  // whatever rights the old file had.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Errno("cannot create the temporary file");
  // The callers build the reason before this runs, so the close and unlink here cannot change the
  // errno it reports.
  auto fail = [&](std::string reason) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return std::optional<std::string>(std::move(reason));
  };
  if (ShouldFail("write")) return fail("write failed (simulated)");
  if (!WriteFully(fd, data)) return fail(Errno("cannot write the temporary file"));
  // The data must reach the disk before the rename. Otherwise a crash could leave the final name
  // on a file whose content was never written.
  if (ShouldFail("sync") || ::fsync(fd) != 0) return fail(Errno("cannot flush the temporary file"));
  // Does not go through `fail`, which would close the descriptor a second time. Linux releases it
  // even when close reports an error.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return Errno("cannot close the temporary file");
  }

  if (options.keepBackup && fs::exists(path)) {
    // The previous content becomes the backup in one rename over the old backup, so at every
    // moment there is a whole backup: first the older one, then the previous content.
    fs::path backup = path;
    backup += ".bak";
    const fs::path backupTemp = TemporaryPathOf(backup);
    auto failBackup = [&](std::string reason) {
      ::unlink(backupTemp.c_str());
      ::unlink(temp.c_str());
      return std::optional<std::string>(std::move(reason));
    };
    if (::unlink(backupTemp.c_str()) != 0 && errno != ENOENT) return failBackup(Errno("cannot keep the previous content"));
    // A hard link keeps the old content under a second name without copying, and `path` stays in
    // place meanwhile. The final rename moves only the name `path`, so the backup still holds the
    // old data. Where linking fails, a copy is made.
    if (::link(path.c_str(), backupTemp.c_str()) != 0) {
      std::error_code ec;
      fs::copy_file(path, backupTemp, fs::copy_options::overwrite_existing, ec);
      if (ec) return failBackup("cannot keep the previous content: " + ec.message());
    }
    if (ShouldFail("backup")) return failBackup("cannot keep the previous content (simulated)");
    if (::rename(backupTemp.c_str(), backup.c_str()) != 0) return failBackup(Errno("cannot keep the previous content"));
  }

  // Until this rename succeeds `path` keeps its old content. If it fails after a backup was made,
  // `path` and the backup hold the same content and the older backup is gone.
  if (ShouldFail("rename") || ::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string reason = Errno("cannot replace the file");
    ::unlink(temp.c_str());
    return reason;
  }
  SyncFolder(folder);
  if (AfterWrite()) AfterWrite()(path);
  return std::nullopt;
}

void Files::SetAfterWrite(std::function<void(const fs::path&)> hook) { AfterWrite() = std::move(hook); }

// Returns the first candidate that has a "lang" folder, or an empty path if none has. `searched`
// is added to, not cleared, and ends with the folder that was chosen.
fs::path Files::ContentFolder(std::vector<fs::path>* searched) {
  std::vector<fs::path> candidates;
  if (!ChosenContent().empty()) candidates.push_back(ChosenContent());
  std::error_code ec;
  // The link names the running program, so content is found beside it whatever the current folder
  // is. If it cannot be read, both candidates built from it are left out.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    candidates.push_back(exe.parent_path() / "content");
    candidates.push_back(exe.parent_path().parent_path() / "share" / "ombrel" / "content");
  }
  candidates.emplace_back(OMBREL_INSTALLED_CONTENT_DIR);
  candidates.emplace_back(OMBREL_SOURCE_CONTENT_DIR);
  for (const fs::path& c : candidates) {
    if (searched != nullptr) searched->push_back(c);
    if (fs::is_directory(c / "lang", ec)) return c;
  }
  return {};
}

// Only puts the folder first in the search: without a "lang" folder inside, it is passed over for
// the next candidate.
void Files::SetContentFolder(const fs::path& folder) { ChosenContent() = folder; }

}  // namespace engine
