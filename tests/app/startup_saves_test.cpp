#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/game_app.hpp"
#include "engine/files.hpp"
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
  int RunGame() {
    const std::string folder = dir.Path().string();
    std::vector<std::string> args = {"ombrel", "--headless", "--data-dir", folder, "--frames", "3"};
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

}  // namespace
