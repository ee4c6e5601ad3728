// The chapter table: the shipped one is whole and every name in it exists (scenes, art, music,
// texts); a damaged one is named in the log, key by key; the scenes are built from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/scenes/scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/find.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/chapter_table.hpp"
#include "game/core/tuning_file.hpp"
#include "tests/game/support/editable_tuning.hpp"
#include "tests/game/support/game_scenes_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The build supplies this folder; the tuning, lang and art lookups below all start from it.
const fs::path kContent = OMBREL_SOURCE_CONTENT_DIR;

// Reads the file anew on each call, so a test may damage its copy freely. If the file can't be
// opened, the parse throws and the test fails there.
nlohmann::json ShippedTable() {
  std::ifstream in(kContent / "tuning" / "chapters.json");
  return nlohmann::json::parse(in);
}

TEST(ChapterTableTest, TheShippedTableNamesOnlyThingsThatExist) {
  // The table is static and may still hold what an earlier test read, so it is read again before
  // it is judged.
  ChapterTable::Reload();
  ASSERT_EQ(ChapterTable::All().size(), 5u);
  // The streamed message is evaluated only when the expectation fails, so front() is not reached
  // on an empty list.
  EXPECT_TRUE(ChapterTable::Errors().empty()) << ChapterTable::Errors().front();
  // Fills the scene registry that IsRegistered asks below; without it every scene name would look
  // unknown.
  RegisterScenes();
  const std::vector<std::string> sounds = GameSoundNames();
  engine::Localization::Clear();
  engine::Localization::Load(kContent / "lang");
  for (int c = 0; c < ChapterTable::kChapters; ++c) {
    const ChapterFacts& f = ChapterTable::Of(c);
    EXPECT_TRUE(engine::SceneManager::IsRegistered(f.levelScene)) << f.name;
    EXPECT_TRUE(engine::SceneManager::IsRegistered(f.bossScene)) << f.name;
    // Most art names are derived from the city key: "paris" gives "sky_paris", "skyline_paris_far"
    // and "building_paris_low_215_a". A new city therefore needs files that follow this pattern.
    // One building stands here for its set.
    for (const std::string& art : {f.bossArt, "sky_" + f.city, "skyline_" + f.city + "_far", "skyline_" + f.city + "_near",
                                   "chapter_" + f.city, "street_" + f.city, "building_" + f.city + "_low_215_a"}) {
      EXPECT_TRUE(fs::exists(kContent / "art" / (art + ".svg"))) << f.name << ": " << art;
    }
    for (const std::string& music : {f.music, f.bossMusic}) {
      EXPECT_NE(std::find(sounds.begin(), sounds.end(), music), sounds.end()) << f.name << ": " << music;
    }
    // Each language is asked on its own, so a name present in one can't hide its absence from
    // another.
    for (const std::string& language : engine::Localization::Languages()) {
      EXPECT_TRUE(engine::Localization::HasIn(language, f.nameKey)) << f.name << " in " << language;
    }
  }
  engine::Localization::Clear();
  // Out of range is an empty record, never another chapter's.
  EXPECT_TRUE(ChapterTable::Of(5).levelScene.empty());
  EXPECT_TRUE(ChapterTable::Of(-1).city.empty());
}

// Runs each test against a folder of its own that starts without a chapters.json. The folder and
// the table are static, so both are put back afterwards; otherwise later tests would read the
// damaged table.
class DamagedChapterTableTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    // The folder is set before the reload, because the reload decides that the next query reads
    // from it.
    TuningFile::SetFolder(dir.Path());
    ChapterTable::Reload();
    engine::Log::Clear();
  }
  void TearDown() override {
    TuningFile::SetFolder({});
    ChapterTable::Reload();
  }
};

TEST_F(DamagedChapterTableTest, EachSlipIsNamedByItsKey) {
  struct Case {
    // `what` labels a failure, `damage` edits a parsed copy, and `error` is the text expected in
    // the log. Indices in the messages count from zero, so chapters[1] is the second chapter.
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* error;
  };
  const Case cases[] = {
      {"a chapter too few", [](nlohmann::json& t) { t["chapters"].erase(4); },
       "tuning/chapters.json: \"chapters\" must be a list of 5 entries"},
      {"a colour that is not one", [](nlohmann::json& t) { t["chapters"][1]["palette"]["buildings"] = "soot"; },
       "tuning/chapters.json: \"chapters[1].palette.buildings\" is \"soot\", must be a colour written \"#rrggbb\""},
      {"a missing scene", [](nlohmann::json& t) { t["chapters"][3].erase("bossScene"); },
       "tuning/chapters.json: \"chapters[3].bossScene\" is missing"},
      {"a chapter that is not an object", [](nlohmann::json& t) { t["chapters"][2] = "Sea"; },
       "tuning/chapters.json: \"chapters[2]\" must be an object of keys"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one damage doesn't add to the next and mask its message.
    nlohmann::json table = ShippedTable();
    c.damage(table);
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the table is read. Opening it also replaces the previous case's file.
    std::ofstream(dir.Path() / "chapters.json") << table.dump();
    ChapterTable::Reload();
    // Clearing after Reload loses nothing: the table is read, and its errors logged, at the first
    // query, which is the Errors() call below.
    engine::Log::Clear();
    EXPECT_FALSE(ChapterTable::Errors().empty()) << c.what;
    EXPECT_TRUE(engine::Log::Contains(c.error)) << c.what;
  }
}

// An unreadable file counts as one error, not one for each chapter or key. SetUp has already
// cleared the log, so the line found here comes from the query in this test.
TEST_F(DamagedChapterTableTest, WithoutTheFileEveryChapterIsEmptyAndTheErrorSaysWhere) {
  EXPECT_EQ(ChapterTable::Errors().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("Tuning: tuning/chapters.json cannot be read"));
  EXPECT_TRUE(ChapterTable::Of(0).levelScene.empty());
}

// A level scene built from an edited table shows the edit.
class ChapterLookTest : public GameScenesFixture {
 protected:
  EditableTuning tuning;
};

TEST_F(ChapterLookTest, TheStreetAndTheSkyComeFromTheTable) {
  nlohmann::json table = ShippedTable();
  table["chapters"][1]["palette"]["buildings"] = "#336699";
  table["chapters"][1]["city"] = "paris";  // London drawn with Paris's art
  tuning.Write("chapters.json", table);
  // Must come before the scene is loaded, since the builder takes its colours and art from the
  // table at that moment.
  ChapterTable::Reload();
  ASSERT_TRUE(world->LoadSceneNow("LevelLondon"));
  backend->Step();
  engine::Object* street = engine::Find::ByName("Street");
  ASSERT_NE(street, nullptr);
  const engine::Color tint = street->GetComponent<engine::SpriteRenderer>()->Tint();
  // Each pair of hex digits becomes a fraction of 255: 0x33 is 51, giving 0.2; 0x66 gives 0.4 and
  // 0x99 gives 0.6. The tolerance is smaller than one step of 1/255, so a neighbouring value would
  // fail.
  EXPECT_NEAR(tint.r, 0x33 / 255.0f, 1e-3);
  EXPECT_NEAR(tint.g, 0x66 / 255.0f, 1e-3);
  EXPECT_NEAR(tint.b, 0x99 / 255.0f, 1e-3);
  engine::Object* sky = engine::Find::ByName("Sky");
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->GetComponent<engine::SpriteRenderer>()->Art(), "sky_paris");
}

}  // namespace
