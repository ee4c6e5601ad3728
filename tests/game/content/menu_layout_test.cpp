// A screen's layout: each element's place and size is read by name from menus.json, and every
// slip (a missing element, a value out of range, a list of the wrong length, a missing screen)
// is one error line naming the file, the key and the range, with the built-in place kept. No
// entry of the shipped file is left unread.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/menu_layout.hpp"
#include "content/scenes/scenes.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/tuning_file.hpp"
#include "tests/game/support/editable_tuning.hpp"
#include "tests/game/support/game_data_fixture.hpp"
#include "tests/game/support/game_scenes_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using Place = MenuLayout::Place;

bool Same(const Place& a, const Place& b) {
  return a.at.x == b.at.x && a.at.y == b.at.y && a.size.x == b.size.x && a.size.y == b.size.y;
}

class MenuLayoutTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    TuningFile::SetFolder(dir.Path());
    std::ofstream(dir.Path() / "menus.json") << R"({"Menu": {
        "Play": {"x": 700, "y": 250.5, "w": 300, "h": 90},
        "Offset": {"x": -146, "y": 0},
        "Far": {"x": 9000, "y": 100, "w": 50, "h": 60},
        "Flat": {"x": 10, "y": 20, "w": -5, "h": 60},
        "Half": {"x": 10, "y": 20},
        "Word": "left",
        "Row": [{"x": 1, "y": 2, "w": 3, "h": 4}, {"x": 5, "y": 6, "w": 7, "h": 8}],
        "Short": [{"x": 1, "y": 2, "w": 3, "h": 4}]
      }})";
    engine::Log::Clear();
  }
  void TearDown() override { TuningFile::SetFolder({}); }
};

TEST_F(MenuLayoutTest, ReadsEachElementByName) {
  const MenuLayout layout("Menu");
  EXPECT_TRUE(Same(layout.Box("Play", {640, 290}, {320, 80}), Place{{700, 250.5f}, {300, 90}}));
  const engine::Vec2 offset = layout.Point("Offset", {0, 9});
  EXPECT_EQ(offset.x, -146);
  EXPECT_EQ(offset.y, 0);
  const std::vector<Place> row = layout.Boxes("Row", {Place{}, Place{}});
  ASSERT_EQ(row.size(), 2u);
  EXPECT_TRUE(Same(row[0], Place{{1, 2}, {3, 4}}));
  EXPECT_TRUE(Same(row[1], Place{{5, 6}, {7, 8}}));
  EXPECT_EQ(engine::Log::Count("Tuning: "), 0);
}

TEST_F(MenuLayoutTest, EachSlipIsOneLineAndKeepsWhatTheFileCannotGive) {
  const Place builtIn{{640, 360}, {200, 76}};
  struct Case {
    std::function<Place()> read;
    Place expected;
    const char* error;  // the line, after the file's name
  };
  const Case cases[] = {
      {[&] { return MenuLayout("Menu").Box("Absent", builtIn.at, builtIn.size); }, builtIn,
       "\"Menu.Absent\" is missing, must be {\"x\", \"y\", \"w\", \"h\"}: a centre within -1280..2560 by -720..1440 and a "
       "size up to 2560 by 1440; the built-in {640, 360, 200, 76} is used"},
      {[&] { return Place{MenuLayout("Menu").Point("Spot", builtIn.at), builtIn.size}; }, builtIn,
       "\"Menu.Spot\" is missing, must be {\"x\", \"y\"}: a point within -1280..2560 by -720..1440; the built-in {640, 360}"},
      {[&] { return MenuLayout("Menu").Boxes("Column", {builtIn, builtIn})[0]; }, builtIn,
       "\"Menu.Column\" is missing, must be a list of 2 {\"x\", \"y\", \"w\", \"h\"}"},
      {[&] { return MenuLayout("Menu").Box("Far", builtIn.at, builtIn.size); }, Place{{640, 100}, {50, 60}},
       "\"Menu.Far.x\" is 9000, must be a number from -1280 to 2560; the built-in 640 is used"},
      {[&] { return MenuLayout("Menu").Box("Flat", builtIn.at, builtIn.size); }, Place{{10, 20}, {200, 60}},
       "\"Menu.Flat.w\" is -5, must be a number from 0 to 2560; the built-in 200 is used"},
      {[&] { return MenuLayout("Menu").Box("Half", builtIn.at, builtIn.size); }, Place{{10, 20}, {200, 76}},
       "\"Menu.Half.w\" is missing, must be a number from 0 to 2560; the built-in 200 is used"},
      {[&] { return MenuLayout("Menu").Box("Word", builtIn.at, builtIn.size); }, builtIn,
       "\"Menu.Word\" must be an object of keys"},
      {[&] { return MenuLayout("Menu").Boxes("Short", {builtIn, builtIn})[1]; }, builtIn,
       "\"Menu.Short\" must be a list of 2 entries"},
      {[&] { return MenuLayout("Elsewhere").Box("Play", builtIn.at, builtIn.size); }, builtIn,
       "\"Elsewhere\" is missing, must be an object of the screen's elements by name"},
  };
  for (const Case& c : cases) {
    engine::Log::Clear();
    EXPECT_TRUE(Same(c.read(), c.expected)) << c.error;
    EXPECT_TRUE(engine::Log::Contains(std::string("Tuning: tuning/menus.json: ") + c.error)) << c.error;
  }
  // A missing element is named once, not once for each of its four numbers; so is a missing
  // screen, however many elements are read from it.
  engine::Log::Clear();
  MenuLayout("Menu").Box("Absent", builtIn.at, builtIn.size);
  EXPECT_EQ(engine::Log::Count("Tuning: "), 1);
  engine::Log::Clear();
  const MenuLayout elsewhere("Elsewhere");
  elsewhere.Box("Play", builtIn.at, builtIn.size);
  elsewhere.Point("Offset", builtIn.at);
  elsewhere.Boxes("Row", {builtIn, builtIn});
  EXPECT_EQ(engine::Log::Count("Tuning: "), 1);
}

TEST_F(MenuLayoutTest, WithoutTheFileEveryElementKeepsItsBuiltInAndTheFileIsNamedOnce) {
  std::filesystem::remove(dir.Path() / "menus.json");
  const MenuLayout layout("Menu");
  EXPECT_TRUE(Same(layout.Box("Play", {640, 290}, {320, 80}), Place{{640, 290}, {320, 80}}));
  EXPECT_EQ(layout.Point("Offset", {3, 4}).y, 4);
  EXPECT_EQ(engine::Log::Count("Tuning: tuning/menus.json cannot be read"), 1);
  EXPECT_EQ(engine::Log::Count("Tuning: "), 1);
}

// Every entry of the shipped layout is read by some screen: an entry left behind by a renamed
// element would otherwise be edited by a designer and change nothing.
class ShippedLayoutTest : public GameScenesFixture {
 protected:
  void SetUp() override {
    GameScenesFixture::SetUp();
    engine::Random::Seed(4);
  }
};

TEST_F(ShippedLayoutTest, EveryEntryIsReadBySomeScreen) {
  EditableTuning tuning;
  const nlohmann::json shipped = tuning.Read("menus.json");
  // With every screen emptied, each element a screen reads is named as missing.
  nlohmann::json emptied = nlohmann::json::object();
  for (const auto& screen : shipped.items()) emptied[screen.key()] = nlohmann::json::object();
  tuning.Write("menus.json", emptied);
  std::string missing;
  for (const std::string& scene : engine::SceneManager::RegisteredNames()) {
    engine::Log::Clear();
    ASSERT_TRUE(world->LoadSceneNow(scene)) << scene;
    backend->Step();
    for (const engine::Log::Line& line : engine::Log::Lines()) missing += line.text + "\n";
  }
  for (const auto& screen : shipped.items()) {
    for (const auto& element : screen.value().items()) {
      const std::string key = screen.key() + "." + element.key();
      EXPECT_NE(missing.find("tuning/menus.json: \"" + key + "\" is missing"), std::string::npos)
          << key << " is read by no screen";
    }
  }
}

}  // namespace
