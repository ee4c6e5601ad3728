#include <gtest/gtest.h>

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
    const std::string folder = dir.Path().string();
    std::vector<std::string> args = {"ombrel", "--headless", "--data-dir", folder, "--frames", frames};
    args.insert(args.end(), more.begin(), more.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    engine::Prefs::Reload();
    const int code = RunOmbrel(static_cast<int>(argv.size()), argv.data());
    ResetSaveSingletons();
    return code;
  }
};

TEST_F(StartupSavesTest, AHeadlessRunOnAnEmptyFolderWritesTheFiveDefaults) {
  engine::Platform::SetDeviceLanguage("English");
  ASSERT_EQ(RunGame(), 0);
  DataManager store(dir.Path());
  for (const char* name : SaveFiles::All) {
    EXPECT_EQ(store.LoadJSON(name), DefaultDataGenerator::DefaultJsonFor(name)) << name;
  }
  engine::Platform::SetDeviceLanguage("");
}

TEST_F(StartupSavesTest, ADamagedSaveIsSetAsideAndRecoveredBeforePlay) {
  ASSERT_EQ(RunGame(), 0);
  DataManager store(dir.Path());
  _PlayerStats stats = DefaultDataGenerator::DefaultPlayerStats();
  stats.unlockedChapters = 2;
  ASSERT_TRUE(store.SaveRecord(SaveFiles::PlayerStats, stats));
  stats.unlockedChapters = 3;
  ASSERT_TRUE(store.SaveRecord(SaveFiles::PlayerStats, stats));
  const std::filesystem::path live = dir.Path().string() + SaveFiles::PlayerStats;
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
  const auto saved = [this] {
    DataManager store(dir.Path());
    _PlayerSettings settings;
    EXPECT_TRUE(FromJsonText(store.LoadJSON(SaveFiles::PlayerSettings), settings));
    return settings.systemLanguage;
  };
  ASSERT_EQ(saved(), "English");
  // The splash, then the main menu: each runs the first-run check of the saves.
  ASSERT_EQ(RunGame({"--language", "Spanish", "--trace", (dir.Path() / "trace.jsonl").string()}, "400"), 0);
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "Spanish");
  const auto trace = engine::Files::ReadAll(dir.Path() / "trace.jsonl");
  ASSERT_TRUE(trace.has_value());
  EXPECT_NE(trace->find("\"MainMenu\""), std::string::npos) << "the splash did not lead to the main menu";
  EXPECT_EQ(saved(), "English");
  // A later run without it is back in the saved language.
  ASSERT_EQ(RunGame({"--scene", "MainMenu"}), 0);
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
  engine::Platform::SetDeviceLanguage("");
}

}  // namespace
