// Tuning files: values are read with their ranges, and every slip (no file, broken JSON, a
// missing key, a wrong kind, a value out of range) is one error naming the file, the key and
// what is allowed, with the built-in value kept. The shipped files read without an error.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <string>

#include "content/scenes/scenes.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/tuning_file.hpp"
#include "tests/game/support/game_data_fixture.hpp"
#include "tests/game/support/game_scenes_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Gives each test a temporary folder of its own to read tuning files from. The folder setting and
// the log are static, shared by all tests in the process, so SetUp points the one at the new
// folder and empties the other.
class TuningFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    TuningFile::SetFolder(dir.Path());
    engine::Log::Clear();
  }
  // Runs before `dir` is destroyed, so the shared setting does not go on naming this test's
  // folder.
  void TearDown() override { TuningFile::SetFolder({}); }
  // The unnamed stream closes at the end of the statement, so the text is on disk before a test
  // calls Read.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir.Path() / name) << text;
  }
};

TEST_F(TuningFileTest, ReadsValuesWithinTheirRanges) {
  Write("t.json", R"({"speed": 2.5, "count": 3, "sky": "#2b1e3f", "art": "sky_paris",
                      "chances": [0, 30, 100], "lanes": [3.5, -2], "boss": {"delay": 1.25}})");
  const TuningFile file = TuningFile::Read("t.json");
  EXPECT_TRUE(file.Loaded());
  EXPECT_FLOAT_EQ(file.Number("speed", 1, 0, 10), 2.5f);
  EXPECT_EQ(file.Whole("count", 1, 1, 6), 3);
  EXPECT_EQ(file.Colour("sky", "#000000"), "#2b1e3f");
  EXPECT_EQ(file.Text("art", "x"), "sky_paris");
  // The extra parentheses keep the macro from taking the comma inside std::array<std::int32_t, 3>
  // as the end of its first argument.
  EXPECT_EQ((file.Wholes<3>("chances", {1, 1, 1}, 0, 100)), (std::array<std::int32_t, 3>{0, 30, 100}));
  EXPECT_EQ((file.Numbers<2>("lanes", {0, 0}, -5, 5)), (std::array<float, 2>{3.5f, -2}));
  EXPECT_FLOAT_EQ(file.Section("boss").Number("delay", 9, 0, 5), 1.25f);
  EXPECT_TRUE(file.Errors().empty());
}

TEST_F(TuningFileTest, EverySlipNamesTheFileTheKeyAndWhatIsAllowed) {
  Write("t.json", R"({"speed": 12, "negative": -0.5, "text": "fast", "count": 2.5, "big": 7, "sky": "blue",
                      "short": [1, 2], "chances": [0, 130, 20], "boss": 4, "empty": ""})");
  const TuningFile file = TuningFile::Read("t.json");
  struct Case {
    // A deferred read: the loop below runs it only after clearing the log, so the error found
    // there comes from this case.
    std::function<bool()> keepsTheBuiltIn;
    const char* error;  // the line's text, after the file's name
  };
  // The fallback is as narrow as the slip. In "chances" only entry 1 is out of range, so [0, 130,
  // 20] with built-ins of 5 reads as 0, 5, 20. "short" has two entries where three are wanted, and
  // its first entry reads as the built-in 5, not the file's 1. A section that is missing or not an
  // object can still be asked for keys and gives their built-ins.
  const Case cases[] = {
      {[&] { return file.Number("speed", 1.5f, 0, 10) == 1.5f; },
       "\"speed\" is 12, must be a number from 0 to 10; the built-in 1.5 is used"},
      {[&] { return file.Number("negative", 1, 0, 10) == 1; }, "\"negative\" is -0.5, must be a number from 0 to 10"},
      {[&] { return file.Number("text", 1, 0, 10) == 1; }, "\"text\" is \"fast\", must be a number from 0 to 10"},
      {[&] { return file.Whole("count", 1, 1, 6) == 1; }, "\"count\" is 2.5, must be a whole number from 1 to 6"},
      {[&] { return file.Whole("big", 1, 1, 6) == 1; }, "\"big\" is 7, must be a whole number from 1 to 6"},
      {[&] { return file.Colour("sky", "#000000") == "#000000"; }, "\"sky\" is \"blue\", must be a colour written \"#rrggbb\""},
      {[&] { return file.Number("absent", 2, 0, 10) == 2; }, "\"absent\" is missing; the built-in value is used"},
      {[&] { return file.Wholes<3>("short", {5, 5, 5}, 0, 100)[0] == 5; }, "\"short\" is [1,2], must be a list of 3 entries"},
      {[&] { return file.Wholes<3>("chances", {5, 5, 5}, 0, 100) == std::array<std::int32_t, 3>{0, 5, 20}; },
       "\"chances[1]\" is 130, must be a whole number from 0 to 100; the built-in 5 is used"},
      {[&] { return file.Section("boss").Number("delay", 3, 0, 5) == 3; }, "\"boss\" must be an object of keys"},
      {[&] { return file.Section("none").Number("delay", 3, 0, 5) == 3; }, "\"none\" is missing"},
      {[&] { return file.Text("empty", "x") == "x"; }, "\"empty\" is \"\", must be a text that is not empty"},
  };
  for (const Case& c : cases) {
    engine::Log::Clear();
    EXPECT_TRUE(c.keepsTheBuiltIn()) << c.error;
    // Contains looks for a part of the log's text, so a case may leave out the ending that names
    // the built-in value.
    EXPECT_TRUE(engine::Log::Contains(std::string("Tuning: tuning/t.json: ") + c.error)) << c.error;
  }
}

TEST_F(TuningFileTest, AFileThatCannotBeReadIsOneErrorAndEveryValueKeepsItsBuiltIn) {
  Write("broken.json", R"({"speed": 2,)");
  // Valid JSON, but a list at the top has no keys to look up, so it counts as not loaded, like the
  // other two.
  Write("list.json", R"([1, 2])");
  for (const char* name : {"absent.json", "broken.json", "list.json"}) {
    engine::Log::Clear();
    const TuningFile file = TuningFile::Read(name);
    EXPECT_FALSE(file.Loaded()) << name;
    EXPECT_FLOAT_EQ(file.Number("speed", 7, 0, 10), 7) << name;
    EXPECT_FLOAT_EQ(file.Section("boss").Number("delay", 3, 0, 5), 3) << name;
    // Still one after the two lookups above: a file that did not load reports itself once and not
    // again for each key asked of it. The log count below holds the same for the written lines.
    EXPECT_EQ(file.Errors().size(), 1u) << name;
    EXPECT_EQ(engine::Log::Count(std::string("Tuning: tuning/") + name), 1) << name;
  }
}

// Every scene of the game built from the shipped files: no key is missing, none out of range.
class ShippedTuningTest : public GameScenesFixture {
 protected:
  void SetUp() override {
    GameScenesFixture::SetUp();
    // A fixed seed, set once the base fixture is up, so that scenes drawing on this generator are
    // built alike in each run.
    engine::Random::Seed(4);
  }
};

TEST_F(ShippedTuningTest, EverySceneBuildsFromTheShippedFilesWithoutAnError) {
  for (const std::string& scene : engine::SceneManager::RegisteredNames()) {
    // Emptied for each scene, so a tuning error found below belongs to the scene named in the
    // failure message.
    engine::Log::Clear();
    ASSERT_TRUE(world->LoadSceneNow(scene)) << scene;
    // One frame is run as well, so tuning errors logged during the first step are caught along
    // with those from loading.
    backend->Step();
    for (const engine::Log::Line& line : engine::Log::Lines()) {
      EXPECT_EQ(line.text.find("Tuning: "), std::string::npos) << scene << ": " << line.text;
    }
  }
}

}  // namespace
