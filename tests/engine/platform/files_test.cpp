/*
 * Exercises atomic saves and the data folder against a real file system, using a fresh temporary
 * directory per case. WriteAtomic returns an empty optional on success and an error otherwise, so
 * has_value() being false means the write worked. The save tests plant something at the temporary
 * path first, then look at both the save and what was planted. The folder tests change
 * process-wide state and reset it before they end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;
using engine::Files;

namespace {

// The fallback text keeps a file that cannot be read distinct from an empty one in a failed
// comparison.
std::string Read(const fs::path& p) { return Files::ReadAll(p).value_or("<missing>"); }

// Whatever a killed run or another user left at the temporary name, a write never goes through
// it: the file it points to keeps its bytes and the save stays a plain file of its own.
TEST(AtomicWriteTest, NeverWritesThroughWhatLiesAtTheTemporaryName) {
  struct Case {
    const char* what;
    bool link;       // a symbolic link, else a plain stale file
    bool dangling;   // the link points at nothing
  };
  const Case cases[] = {
      {"a link to another file", true, false},
      {"a link to nothing", true, true},
      {"a stale temporary file", false, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path save = dir.Path() / "Stats.json";
    const fs::path victim = dir.Path() / "victim.txt";
    // An older save must exist first, so that the later write is a replacement and not a first
    // creation.
    ASSERT_FALSE(Files::WriteAtomic(save, "old").has_value());
    if (!c.dangling) {
      ASSERT_FALSE(Files::WriteAtomic(victim, "precious").has_value());
    }
    if (c.link) {
      fs::create_symlink(victim, Files::TemporaryPathOf(save));
    } else {
      ASSERT_FALSE(Files::WriteAtomic(Files::TemporaryPathOf(save), "half a sa").has_value());
    }

    EXPECT_FALSE(Files::WriteAtomic(save, "new").has_value()) << c.what;
    EXPECT_EQ(Read(save), "new") << c.what;
    EXPECT_FALSE(fs::is_symlink(save)) << c.what;
    // symlink_status looks at the link itself. A plain exists() follows it and would report a
    // leftover dangling link as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Files::TemporaryPathOf(save)))) << c.what;
    if (c.dangling) {
      EXPECT_FALSE(fs::exists(victim)) << c.what << ": nothing is created through the link";
    } else if (c.link) {
      EXPECT_EQ(Read(victim), "precious") << c.what;
    }
  }
}

TEST(AtomicWriteTest, AFolderAtTheTemporaryNameFailsTheWriteAndKeepsTheFile) {
  TempDir dir;
  const fs::path save = dir.Path() / "Stats.json";
  ASSERT_FALSE(Files::WriteAtomic(save, "old").has_value());
  // A folder cannot be replaced by a plain file, so the write has to give up before it touches the
  // old save.
  fs::create_directory(Files::TemporaryPathOf(save));
  EXPECT_TRUE(Files::WriteAtomic(save, "new").has_value());
  EXPECT_EQ(Read(save), "old");
}

TEST(AtomicWriteTest, StaleTemporaryFilesAreRemovedButNeverFolders) {
  TempDir dir;
  const fs::path a = dir.Path() / "a.json";
  const fs::path b = dir.Path() / "b.json";
  const fs::path c = dir.Path() / "c.json";
  ASSERT_FALSE(Files::WriteAtomic(Files::TemporaryPathOf(a), "stale").has_value());
  // The link's target does not exist, so removal must act on the link and not depend on what it
  // points to.
  fs::create_symlink(dir.Path() / "elsewhere", Files::TemporaryPathOf(b));
  fs::create_directory(Files::TemporaryPathOf(c));
  EXPECT_TRUE(Files::RemoveStaleTemporary(a));
  EXPECT_TRUE(Files::RemoveStaleTemporary(b));
  // False covers both a folder that is left alone and, below, a name with nothing to remove.
  EXPECT_FALSE(Files::RemoveStaleTemporary(c));
  EXPECT_FALSE(Files::RemoveStaleTemporary(dir.Path() / "none.json"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Files::TemporaryPathOf(a))));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Files::TemporaryPathOf(b))));
  EXPECT_TRUE(fs::is_directory(Files::TemporaryPathOf(c)));
}

// Returns the permission bits together with the set-id and sticky bits, so an unexpected special
// bit also breaks a comparison.
mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

TEST(DataFolderTest, AnExistingFolderOfOursIsMadeOwnerOnly) {
  for (mode_t before : {0755u, 0777u, 0750u, 0700u}) {
    TempDir base;
    const fs::path folder = base.Path() / "saves";
    fs::create_directory(folder);
    // The mode is set separately because the one given at creation is narrowed by the process
    // umask, which could turn 0777 into 0755.
    ASSERT_EQ(::chmod(folder.c_str(), before), 0);
    // The log is shared across rounds; without clearing it, an older message could fail the check
    // for silence below.
    engine::Log::Clear();
    Files::SetDataFolder(folder);
    EXPECT_EQ(Files::DataFolder(), folder);
    EXPECT_EQ(ModeOf(folder), 0700u) << std::oct << before;
    EXPECT_FALSE(engine::Log::Contains("data folder")) << std::oct << before;
    Files::ResetDataFolder();
  }
}

// Only root can hand a folder to another user, so only root can show this.
TEST(DataFolderTest, AFolderOfAnotherUserIsLeftAsItIsWithAWarning) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
  TempDir base;
  const fs::path folder = base.Path() / "shared";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  // Ownership is given away after the mode is set, so the 0755 checked later can only change
  // through SetDataFolder.
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  engine::Log::Clear();
  Files::SetDataFolder(folder);
  EXPECT_EQ(Files::DataFolder(), folder);
  EXPECT_EQ(ModeOf(folder), 0755u);
  EXPECT_TRUE(engine::Log::Contains("belongs to another user"));
  Files::ResetDataFolder();
}

}  // namespace
