// A development run's F5: the current scene is built again from the data files on disk, so an
// edited boss delay, chapter colour or button place shows without a rebuild or a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/lib/dev_scene_reloader.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/bosses/orangutan_controller.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/chapter_table.hpp"
#include "game/core/tuning_file.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/app/game_run_fixture.hpp"
#include "tests/game/support/editable_tuning.hpp"

namespace {

namespace fs = std::filesystem;

// Bosses() reads the file afresh on each call, and changes to the JSON it returns reach the game's
// data only through SetBosses().
class DevSceneReloaderTest : public GameRunFixture {
 protected:
  EditableTuning tuning;

  nlohmann::json Bosses() const { return tuning.Read("bosses.json"); }
  void SetBosses(const nlohmann::json& j) const { tuning.Write("bosses.json", j); }
};

// The scene is built three times: from the shipped file, from a valid edit and from an edit that
// is out of range. The controller is looked up again after each reload, because the rebuild
// replaces it.
TEST_F(DevSceneReloaderTest, F5RebuildsTheSceneWithTheEditedAttackDelay) {
  ResetSaveSingletons();
  engine::Engine world;
  PrepareSavesAtStartup();
  PlayerStatsManager::Instance()->SetCurrentLevelOfChapter(4);
  engine::HeadlessBackend backend(world);
  DevSceneReloader::Install();
  ASSERT_TRUE(world.LoadSceneNow("Orangutan"));
  backend.Step();
  OrangutanController* before = engine::Find::ObjectOfType<OrangutanController>();
  ASSERT_NE(before, nullptr);
  // The expected delay is read from the file rather than written here, so retuning the boss does
  // not break this check.
  const float shipped = Bosses()["Orangutan"]["attackDelaySeconds"].get<float>();
  EXPECT_FLOAT_EQ(before->spawnAfterEffectsDelay.seconds, shipped);

  // Nothing happens without the key.
  backend.Step(3);
  // The same pointer means the same controller, so no rebuild took place in those frames.
  EXPECT_EQ(engine::Find::ObjectOfType<OrangutanController>(), before);

  nlohmann::json edited = Bosses();
  edited["Orangutan"]["attackDelaySeconds"] = 0.75;
  edited["Orangutan"]["repeatProbabilityByPartOfLevel"] = {10, 20, 30};
  SetBosses(edited);
  // The press only registers the input; the rebuild happens during the frames stepped afterwards.
  engine::Input::PressReload();
  backend.Step(2);
  EXPECT_EQ(world.ActiveSceneName(), "Orangutan");
  OrangutanController* after = engine::Find::ObjectOfType<OrangutanController>();
  ASSERT_NE(after, nullptr);
  EXPECT_FLOAT_EQ(after->spawnAfterEffectsDelay.seconds, 0.75f);
  EXPECT_EQ(after->repeatProbabilityByPartOfLevel, (std::array<std::int32_t, 3>{10, 20, 30}));

  // A slip in the file is named in the log and the rebuilt scene keeps the boss's own delay.
  edited["Orangutan"]["attackDelaySeconds"] = -3;
  SetBosses(edited);
  // Cleared so that the message found below can only come from the coming reload.
  engine::Log::Clear();
  engine::Input::PressReload();
  backend.Step(2);
  after = engine::Find::ObjectOfType<OrangutanController>();
  ASSERT_NE(after, nullptr);
  // The match stops at "from", so the limits themselves can change without breaking the test.
  EXPECT_TRUE(engine::Log::Contains("tuning/bosses.json: \"Orangutan.attackDelaySeconds\" is -3, must be a number from"));
  // The value is the fallback, neither the rejected -3 nor the 0.75 of the previous build, which
  // shows that nothing is carried over from the last good file.
  EXPECT_FLOAT_EQ(after->spawnAfterEffectsDelay.seconds, 1.25f);
}

TEST_F(DevSceneReloaderTest, F5RebuildsALevelInTheEditedChapterColour) {
  ResetSaveSingletons();
  engine::Engine world;
  PrepareSavesAtStartup();
  engine::HeadlessBackend backend(world);
  DevSceneReloader::Install();
  ASSERT_TRUE(world.LoadSceneNow("LevelParis"));
  backend.Step();
  // The street is found anew on each call, since a reload replaces the object. A missing street is
  // reported and gives a default colour, because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  const auto streetTint = [] {
    engine::Object* street = engine::Find::ByName("Street");
    EXPECT_NE(street, nullptr);
    return street != nullptr ? street->GetComponent<engine::SpriteRenderer>()->Tint() : engine::Color{};
  };
  nlohmann::json table = tuning.Read("chapters.json");
  const engine::Color shipped =
      engine::Color::Hex(table["chapters"][0]["palette"]["buildings"].get<std::string>().c_str());
  EXPECT_NEAR(streetTint().r, shipped.r, 1e-3);
  EXPECT_NEAR(streetTint().b, shipped.b, 1e-3);
  // The three channels differ, 1, 128/255 (about 0.502) and 0, so a mix-up between them would
  // show.
  table["chapters"][0]["palette"]["buildings"] = "#ff8000";
  tuning.Write("chapters.json", table);
  engine::Input::PressReload();
  backend.Step(2);
  EXPECT_EQ(world.ActiveSceneName(), "LevelParis");
  const engine::Color after = streetTint();
  EXPECT_NEAR(after.r, 1.0f, 1e-3);
  EXPECT_NEAR(after.g, 0x80 / 255.0f, 1e-3);
  EXPECT_NEAR(after.b, 0.0f, 1e-3);
}

// The building row's art comes from the table in force when the level is built, not from the
// table the first level of the run was built with.
TEST_F(DevSceneReloaderTest, F5RebuildsALevelWithTheEditedCitysBuildings) {
  ResetSaveSingletons();
  engine::Engine world;
  PrepareSavesAtStartup();
  engine::HeadlessBackend backend(world);
  DevSceneReloader::Install();
  // The cities of the buildings' art in the scene, pooled clones (inactive) included.
  const auto cities = [&world] {
    // A set folds the many buildings into their distinct cities. Comparing it with a set of one
    // city therefore demands that at least one building exists and that none belongs to another
    // city.
    std::set<std::string> found;
    const std::string prefix = "building_";
    for (const auto& o : world.Objects()) {
      const auto* sprite = o->IsDestroyed() ? nullptr : o->GetComponent<engine::SpriteRenderer>();
      // Searching backwards from position 0 can match only at the start, so this is a test for the
      // prefix.
      if (sprite == nullptr || sprite->Art().rfind(prefix, 0) != 0) continue;
      // Takes the text between the prefix and the next underscore: in "building_paris_2" the
      // prefix is 9 long and the underscore is at 14, which leaves 5 letters, "paris". A city name
      // must therefore hold no underscore itself.
      found.insert(sprite->Art().substr(prefix.size(), sprite->Art().find('_', prefix.size()) - prefix.size()));
    }
    return found;
  };
  nlohmann::json table = tuning.Read("chapters.json");
  const std::string paris = table["chapters"][0]["city"].get<std::string>();
  const std::string london = table["chapters"][1]["city"].get<std::string>();
  // With equal cities the swap below would change nothing and prove nothing.
  ASSERT_NE(paris, london);
  ASSERT_TRUE(world.LoadSceneNow("LevelParis"));
  backend.Step();
  EXPECT_EQ(cities(), std::set<std::string>{paris});

  table["chapters"][0]["city"] = london;
  tuning.Write("chapters.json", table);
  engine::Input::PressReload();
  backend.Step(2);
  EXPECT_EQ(world.ActiveSceneName(), "LevelParis");
  // A pooled clone left over from the first city would add a second name and fail here.
  EXPECT_EQ(cities(), std::set<std::string>{london});

  // Back to the shipped city: the same art as at first, from the templates made for it then.
  table["chapters"][0]["city"] = paris;
  tuning.Write("chapters.json", table);
  engine::Input::PressReload();
  backend.Step(2);
  EXPECT_EQ(cities(), std::set<std::string>{paris});
}

TEST_F(DevSceneReloaderTest, F5RebuildsAMenuWithItsButtonWhereTheLayoutNowPutsIt) {
  ResetSaveSingletons();
  engine::Engine world;
  PrepareSavesAtStartup();
  engine::HeadlessBackend backend(world);
  DevSceneReloader::Install();
  ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
  backend.Step();
  // The button is looked up on every call, so no pointer from before a reload is used after it.
  // Callers assert on null before reading from it.
  const auto play = [] {
    engine::Object* button = engine::Find::ByName("PlayButton");
    EXPECT_NE(button, nullptr);
    return button != nullptr ? button->GetComponent<engine::RectTransform>() : nullptr;
  };
  nlohmann::json menus = tuning.Read("menus.json");
  const nlohmann::json shipped = menus["MainMenu"]["PlayButton"];
  ASSERT_NE(play(), nullptr);
  EXPECT_FLOAT_EQ(play()->GetTransform().LocalPosition().x, shipped["x"].get<float>());
  EXPECT_FLOAT_EQ(play()->Size().y, shipped["h"].get<float>());

  // All four numbers are replaced at once, so position and size are both shown to come from the
  // file.
  menus["MainMenu"]["PlayButton"] = {{"x", 400}, {"y", 250}, {"w", 360}, {"h", 100}};
  tuning.Write("menus.json", menus);
  engine::Input::PressReload();
  backend.Step(2);
  EXPECT_EQ(world.ActiveSceneName(), "MainMenu");
  ASSERT_NE(play(), nullptr);
  EXPECT_FLOAT_EQ(play()->GetTransform().LocalPosition().x, 400);
  EXPECT_FLOAT_EQ(play()->GetTransform().LocalPosition().y, 250);
  EXPECT_FLOAT_EQ(play()->Size().x, 360);
  EXPECT_FLOAT_EQ(play()->Size().y, 100);

  // A slipped digit is named in the log, and the button keeps its built-in place on that axis.
  menus["MainMenu"]["PlayButton"]["x"] = 40000;
  tuning.Write("menus.json", menus);
  // Emptied before the reload so that an earlier message cannot satisfy the check below.
  engine::Log::Clear();
  engine::Input::PressReload();
  backend.Step(2);
  ASSERT_NE(play(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("tuning/menus.json: \"MainMenu.PlayButton.x\" is 40000, must be a number from"));
  // x falls back to 640, not to the 400 of the previous build, while y keeps the file's 250: one
  // bad number does not discard the rest of the button's entry.
  EXPECT_FLOAT_EQ(play()->GetTransform().LocalPosition().x, 640);
  EXPECT_FLOAT_EQ(play()->GetTransform().LocalPosition().y, 250);
}

}  // namespace
