/*
 * Runs the whole game program inside the test process against a temporary data folder, then reads
 * back what it left there: saves, trace events and exit codes. RunGame puts the headless options
 * in front of a test's own and hands them to Run, which builds the argument array and calls the
 * program's entry function. Runs within one test share the folder, so a second run starts from
 * what the first one wrote. Device language and environment outlive a run, so the tests that
 * change them set them again before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/game_app.hpp"
#include "engine/files.hpp"
#include "engine/localization.hpp"
#include "engine/platform.hpp"
#include "engine/prefs.hpp"
#include "game/persistence/aes_encryption.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/save_files.hpp"
#include "tests/game/support/fresh_data_folder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// The game program prepares the saves before its first scene.
class StartupSavesTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override { ResetSaveSingletons(); }
  void TearDown() override { LeaveDataFolder(); }
  int RunGame(std::vector<std::string> more = {}, const std::string& frames = "3") {
    std::vector<std::string> args = {"--headless", "--data-dir", dir.Path().string(), "--frames", frames};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }
  // Takes the arguments by value because the program name is inserted and writable pointers into
  // the strings are handed out. The vector must not change once argv is filled, or those pointers
  // would dangle.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "ombrel");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // Several runs share one process, so state that a real start would load anew is renewed here:
    // prefs before the run, save singletons after it.
    engine::Prefs::Reload();
    const int code = RunOmbrel(static_cast<int>(argv.size()), argv.data());
    ResetSaveSingletons();
    return code;
  }
};

TEST_F(StartupSavesTest, AHeadlessRunOnAnEmptyFolderWritesTheFiveDefaults) {
  // Stays set until the comparisons are done, so the expected defaults are generated under the
  // same device language as the written ones.
  engine::Platform::SetDeviceLanguage("English");
  ASSERT_EQ(RunGame(), 0);
  DataManager store(dir.Path());
  for (const char* name : SaveFiles::All) {
    EXPECT_EQ(store.LoadJSON(name), DefaultDataGenerator::DefaultJsonFor(name)) << name;
  }
  engine::Platform::SetDeviceLanguage("");
}

// In a window the first frame is up before the first start writes its saves, and they are all
// written however few frames the run has.
TEST_F(StartupSavesTest, AWindowedFirstStartWritesTheFiveDefaultsOnceItsFirstFrameIsUp) {
  // Copied into a string at once, since setenv may invalidate the pointer getenv returned.
  // Afterwards the pointer serves only to tell an unset variable from an empty one.
  const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
  const std::string restore = oldDriver != nullptr ? oldDriver : "";
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Platform::SetDeviceLanguage("English");
  for (const char* frames : {"1", "0"}) {
    // Each frame count gets its own folder, so the second pass is a first start too.
    const std::filesystem::path folder = dir.Path() / (std::string("frames") + frames);
    const std::filesystem::path trace = folder / "trace.jsonl";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(Run({"--data-dir", folder.string(), "--frames", frames, "--trace", trace.string()}), 0) << frames;
    DataManager store(folder);
    for (const char* name : SaveFiles::All) {
      EXPECT_EQ(store.LoadJSON(name), DefaultDataGenerator::DefaultJsonFor(name)) << name << ", frames " << frames;
    }
    // Positions in the trace text stand for order in time. An unreadable trace becomes an empty
    // string and fails the save check below. With 0 frames only the save event is required.
    const std::string events = engine::Files::ReadAll(trace).value_or("");
    const std::size_t firstFrame = events.find("\"first_frame\"");
    const std::size_t firstSave = events.find("\"save\"");
    ASSERT_NE(firstSave, std::string::npos) << events;
    if (std::string(frames) == "1") {
      ASSERT_NE(firstFrame, std::string::npos) << events;
      EXPECT_LT(firstFrame, firstSave) << events;
    }
  }
  engine::Platform::SetDeviceLanguage("");
  if (oldDriver != nullptr) {
    ::setenv("SDL_VIDEODRIVER", restore.c_str(), 1);
  } else {
    ::unsetenv("SDL_VIDEODRIVER");
  }
}

TEST_F(StartupSavesTest, ADamagedSaveIsSetAsideAndRecoveredBeforePlay) {
  ASSERT_EQ(RunGame(), 0);
  DataManager store(dir.Path());
  // Two saves are needed: the one with 3 becomes the live file and is overwritten with junk, which
  // leaves the earlier 2 to be recovered.
  _PlayerStats stats = DefaultDataGenerator::DefaultPlayerStats();
  stats.unlockedChapters = 2;
  ASSERT_TRUE(store.SaveRecord(SaveFiles::PlayerStats, stats));
  stats.unlockedChapters = 3;
  ASSERT_TRUE(store.SaveRecord(SaveFiles::PlayerStats, stats));
  // Joined as plain strings with no separator added, so the save name has to bring its own.
  const std::filesystem::path live = dir.Path().string() + SaveFiles::PlayerStats;
  // WriteAtomic returns a value only on failure, so an empty result means the junk was written.
  ASSERT_FALSE(engine::Files::WriteAtomic(live, "314159").has_value());

  ASSERT_EQ(RunGame(), 0);
  EXPECT_EQ(engine::Files::ReadAll(live.string() + ".damaged").value_or(""), "314159");
  _PlayerStats recovered;
  ASSERT_TRUE(FromJsonText(store.LoadJSON(SaveFiles::PlayerStats), recovered));
  EXPECT_EQ(recovered.unlockedChapters, 2);  // the last good content but one change
}

TEST_F(StartupSavesTest, TheLanguageAskedForHoldsThroughTheMenusAndIsNotSaved) {
  engine::Platform::SetDeviceLanguage("English");
  ASSERT_EQ(RunGame(), 0);
  // Opens a new store on each call to read what the last run left on disk. It uses EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  const auto saved = [this] {
    DataManager store(dir.Path());
    _PlayerSettings settings;
    EXPECT_TRUE(FromJsonText(store.LoadJSON(SaveFiles::PlayerSettings), settings));
    return settings.systemLanguage;
  };
  ASSERT_EQ(saved(), "English");
  // The splash, then the main menu: each runs the first-run check of the saves.
  ASSERT_EQ(RunGame({"--language", "Spanish", "--trace", (dir.Path() / "trace.jsonl").string()}, "400"), 0);
  // The language is still readable after the run because Run does not reset it.
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "Spanish");
  const auto trace = engine::Files::ReadAll(dir.Path() / "trace.jsonl");
  ASSERT_TRUE(trace.has_value());
  // Without proof that the menu was reached, the language check would cover the splash alone.
  EXPECT_NE(trace->find("\"MainMenu\""), std::string::npos) << "the splash did not lead to the main menu";
  EXPECT_EQ(saved(), "English");
  // A later run without it is back in the saved language.
  ASSERT_EQ(RunGame({"--scene", "MainMenu"}), 0);
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
  engine::Platform::SetDeviceLanguage("");
}

// A kill between creating and renaming a temporary file leaves it behind; the next start clears
// them, and a folder in a save's place no longer blocks that save.
TEST_F(StartupSavesTest, LeftoversOfAKilledRunAreClearedAtStart) {
  ASSERT_EQ(RunGame(), 0);
  const std::string folder = dir.Path().string();
  for (const char* name : SaveFiles::All) {
    ASSERT_FALSE(engine::Files::WriteAtomic(folder + name + ".tmp", "0421").has_value());
  }
  ASSERT_FALSE(engine::Files::WriteAtomic(folder + "/prefs.json.tmp", "{").has_value());
  // The file has to go first, as a directory cannot be created under a name already taken by a
  // file.
  std::filesystem::remove(folder + SaveFiles::Comics);
  std::filesystem::create_directory(folder + SaveFiles::Comics);

  ASSERT_EQ(RunGame(), 0);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
  DataManager store(dir.Path());
  EXPECT_EQ(store.LoadJSON(SaveFiles::Comics), DefaultDataGenerator::DefaultJsonFor(SaveFiles::Comics));
  EXPECT_TRUE(std::filesystem::is_directory(folder + SaveFiles::Comics + ".damaged"));
}

TEST_F(StartupSavesTest, CommandLinesThatCannotBeHonouredFail) {
  const std::string folder = dir.Path().string();
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Arguments that are refused give 2: an empty folder, a negative count, a count too large for 64
  // bits. A trace that cannot be written gives 1, whether it opens and then fails on writing, as
  // /dev/full does, or lies in a directory that does not exist.
  const Case cases[] = {
      {{"--headless", "--data-dir", "", "--frames", "1"}, 2},
      {{"--headless", "--data-dir", folder, "--frames", "-1"}, 2},
      {{"--headless", "--data-dir", folder, "--frames", "99999999999999999999"}, 2},
      {{"--headless", "--data-dir", folder, "--frames", "2", "--trace", "/dev/full"}, 1},
      {{"--headless", "--data-dir", folder, "--frames", "2", "--trace", folder + "/no/such/trace.jsonl"}, 1},
  };
  for (const Case& c : cases) {
    std::string line;
    // The quotes keep an empty argument visible in the failure message.
    for (const std::string& a : c.args) line += " '" + a + "'";
    EXPECT_EQ(Run(c.args), c.code) << line;
  }
}

}  // namespace
