/*
 * Tests that preferences reach the disk whole, and where the data folder is placed. Prefs keeps
 * values in memory, so Reload is called to read back what was really stored. The fixture points
 * the data folder at a temporary directory before reloading; other tests work on the folder
 * setting directly.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/files.hpp"
#include "engine/prefs.hpp"
#include "tests/support/temp_dir.hpp"

using engine::Files;
using engine::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    // The folder must change before the reload, or Prefs would read the previous folder's file.
    Files::SetDataFolder(dir.Path());
    Prefs::Reload();
  }
  void TearDown() override {
    // Runs before dir is destroyed, so neither the folder setting nor the loaded values outlive
    // the directory.
    Files::ResetDataFolder();
    Prefs::Reload();
  }
};

TEST_F(PrefsTest, ValuesSurviveARestartAndDeleteAllClearsThem) {
  Prefs::SetFloat("MusicTime", 37.5f);
  Prefs::SetInt("Count", 3);
  Prefs::SetString("Name", "Ombrel");
  Prefs::Reload();  // as a new process would
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicTime"), 37.5f);
  EXPECT_EQ(Prefs::GetInt("Count"), 3);
  EXPECT_EQ(Prefs::GetString("Name"), "Ombrel");
  EXPECT_EQ(Prefs::GetInt("Missing", 7), 7);
  EXPECT_EQ(Prefs::GetInt("Name", 4), 4);  // a key of another type reads as absent
  Prefs::DeleteAll();
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("MusicTime"));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicTime", 1.5f), 1.5f);
}

TEST_F(PrefsTest, AFailedWriteLeavesThePreviousFile) {
  Prefs::SetInt("Level", 1);
  for (const char* step : {"write", "sync", "rename"}) {
    Files::FailNextWriteAt(step);
    Prefs::SetInt("Level", 2);
    // Drops the unsaved 2 from memory, so the check below sees the file.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Level"), 1) << step;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json.tmp")) << step;
  }
}

TEST_F(PrefsTest, AKillDuringWritesNeverLeavesAHalfWrittenFile) {
  // A large file makes each write longer, so the kill is likelier to land inside one.
  Prefs::SetString("Filler", std::string(20000, 'x'));
  for (int round = 0; round < 5; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop and so never returns into the test runner; only the kill
      // ends it.
      for (int i = 0;; ++i) Prefs::SetInt("Counter", i);
    }
    ::usleep(20000 + round * 7000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    auto text = Files::ReadAll(dir.Path() / "prefs.json");
    ASSERT_TRUE(text.has_value());
    // With exceptions off, broken JSON parses to a discarded value, which is not an object.
    EXPECT_TRUE(nlohmann::json::parse(*text, nullptr, false).is_object()) << "round " << round;
  }
}

TEST(DataFolderTest, IsCreatedWithOwnerOnlyPermissions) {
  TempDir base;
  // Neither level exists yet, so the parent has to be created as well.
  const auto folder = base.Path() / "nested" / "ombrel";
  Files::SetDataFolder(folder);
  EXPECT_EQ(Files::DataFolder(), folder);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  Files::ResetDataFolder();
}

TEST(DataFolderTest, FollowsXdgDataHome) {
  TempDir base;
  ::setenv("XDG_DATA_HOME", base.Path().c_str(), 1);
  // Forgets the folder chosen so far, so the next lookup reads the variable; the reset at the end
  // does the same after it is unset.
  Files::ResetDataFolder();
  EXPECT_EQ(Files::DataFolder(), base.Path() / "ombrel");
  ::unsetenv("XDG_DATA_HOME");
  Files::ResetDataFolder();
}

}  // namespace
