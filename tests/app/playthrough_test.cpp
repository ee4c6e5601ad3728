// The game's first minutes as a player goes through them, headless: from the splash on a fresh
// data folder, by taps on the buttons where they are drawn, drags on the comic and the autopilot
// at the controls in flight, to the first level won and the second level's introduction.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/autopilot.hpp"
#include "content/scenes/scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "game/persistence/records.hpp"
#include "game/persistence/save_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using engine::Object;
using engine::Vec2;

constexpr Vec2 kMiddleOfTheScreen{640, 360};

class PlaythroughTest : public ::testing::Test {
 protected:
  TempDir dir;
  engine::SeededBytes bytes{2};
  std::unique_ptr<engine::Engine> world;
  std::unique_ptr<engine::HeadlessBackend> backend;
  std::unique_ptr<Autopilot> pilot;
  bool flying = false;
  std::vector<std::string> scenesSeen;
  std::vector<std::string> errors;

  void SetUp() override {
    ResetSingletons();
    engine::Files::SetDataFolder(dir.Path());
    engine::Prefs::Reload();
    engine::Localization::Clear();
    engine::Localization::Load(OMBREL_SOURCE_CONTENT_DIR "/lang");
    engine::Random::Seed(2);
    engine::StrongRandom::SetSource(&bytes);
    engine::Log::Clear();
    RegisterScenes();
    RegisterGameSounds();

    // As the game program starts: the saves prepared with a live engine, then the first scene.
    world = std::make_unique<engine::Engine>();
    engine::Input::SetPrimary(false, kMiddleOfTheScreen);
    PrepareSavesAtStartup();
    engine::Time::SetTimeScale(1.3f);
    ASSERT_TRUE(world->LoadSceneNow(FirstSceneName()));
    backend = std::make_unique<engine::HeadlessBackend>(*world);
    pilot = std::make_unique<Autopilot>(*world);
    backend->SetBeforeFrame([this] {
      const std::string& now = world->ActiveSceneName();
      if (scenesSeen.empty() || scenesSeen.back() != now) scenesSeen.push_back(now);
      if (flying) pilot->BeforeFrame();
    });
  }

  // Whatever stage the walk got to, no error may have been logged on the way.
  void TearDown() override {
    GatherErrors("the end");
    std::ostringstream all;
    for (const std::string& e : errors) all << "\n  " << e;
    EXPECT_TRUE(errors.empty()) << "errors logged:" << all.str();
    backend.reset();
    pilot.reset();
    world.reset();
    engine::StrongRandom::SetSource(nullptr);
    ResetSingletons();
    engine::Files::ResetDataFolder();
    engine::Prefs::Reload();
    engine::Localization::Clear();
  }

  static void ResetSingletons() {
    Singleton<DataManager>::ResetForTests();
    Singleton<PlayerStatsManager>::ResetForTests();
  }

  const std::string& Scene() const { return world->ActiveSceneName(); }

  // The scenes gone through so far, for the failure messages.
  std::string Path() const {
    std::string path;
    for (const std::string& s : scenesSeen) path += (path.empty() ? "" : " > ") + s;
    return path;
  }

  // Steps until `scene` is loaded and has run its first frame, the one the player first sees.
  bool StepUntilScene(const std::string& scene, int maxFrames) {
    if (!backend->StepUntil([&] { return Scene() == scene; }, maxFrames)) return false;
    backend->Step();
    return Scene() == scene;
  }

  // The log's sink drops its oldest lines when full, so the errors are gathered stage by stage.
  void GatherErrors(const std::string& stage) {
    for (const engine::Log::Line& line : engine::Log::Lines()) {
      if (line.level == engine::Log::Level::Error) errors.push_back(stage + ": " + line.text);
    }
    engine::Log::Clear();
  }

  static engine::UiButton* ClickableButton(const std::string& name) {
    Object* o = engine::Find::ByName(name);
    engine::UiButton* button = o != nullptr ? o->GetComponent<engine::UiButton>() : nullptr;
    return button != nullptr && button->CanBeClicked() ? button : nullptr;
  }

  bool WaitForButton(const std::string& name, int maxFrames) {
    return backend->StepUntil([&] { return ClickableButton(name) != nullptr; }, maxFrames);
  }

  // A tap where the button is drawn: down in one frame, up in the next, as a finger does.
  void Tap(const std::string& name) {
    engine::UiButton* button = ClickableButton(name);
    ASSERT_NE(button, nullptr) << name << " is not on screen in " << Scene();
    auto* rect = button->GetObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << name;
    const Vec2 at = rect->ScreenRect().Center();
    ASSERT_EQ(engine::UiSystem::Of(*world).HitTest(at), button)
        << name << " at (" << at.x << ", " << at.y << ") is covered in " << Scene();
    engine::Input::SetPrimary(true, at);
    backend->Step();
    engine::Input::SetPrimary(false, at);
    backend->Step();
  }

  // One stroke of a finger up the screen, over a third of a second.
  void DragUp(float fromY, float toY) {
    constexpr int kFrames = 20;
    for (int k = 0; k <= kFrames; ++k) {
      engine::Input::SetPrimary(true, {640, fromY + (toY - fromY) * static_cast<float>(k) / kFrames});
      backend->Step();
    }
    engine::Input::SetPrimary(false, {640, toY});
    backend->Step();
  }

  void Fly(bool on) {
    flying = on;
    if (!on) engine::Input::SetPrimary(false, kMiddleOfTheScreen);
  }

  // The player's record as the game left it on disk.
  _PlayerStats SavedStats() const {
    DataManager store(dir.Path());
    _PlayerStats saved;
    EXPECT_TRUE(FromJsonText(store.LoadJSON(SaveFiles::PlayerStats), saved));
    return saved;
  }

  static std::string TextOf(const std::string& name) {
    Object* o = engine::Find::ByName(name);
    auto* text = o != nullptr ? o->GetComponent<engine::UiText>() : nullptr;
    return text != nullptr ? text->Text() : std::string("<no text ") + name + ">";
  }

  // Taps away any award pop-up that covers the screen until none is left.
  void CloseAwardPopUps() {
    for (int i = 0; i < 12; ++i) {
      backend->Step(60);
      const char* close = ClickableButton("AchievementClose") != nullptr ? "AchievementClose"
                          : ClickableButton("DupinClose") != nullptr     ? "DupinClose"
                                                                         : nullptr;
      if (close == nullptr) return;
      ASSERT_NO_FATAL_FAILURE(Tap(close));
    }
  }
};

TEST_F(PlaythroughTest, AFirstTimePlayerGoesFromTheSplashToTheSecondLevelsIntroduction) {
  ASSERT_EQ(Scene(), "Splash");
  ASSERT_TRUE(StepUntilScene("MainMenu", 6 * 60)) << "the splash leads on by itself: " << Path();
  GatherErrors("Splash");

  ASSERT_TRUE(WaitForButton("PlayButton", 120));
  ASSERT_NO_FATAL_FAILURE(Tap("PlayButton"));
  ASSERT_TRUE(StepUntilScene("LevelsMenu", 30)) << Path();
  GatherErrors("MainMenu");

  ASSERT_TRUE(WaitForButton("ChapterButton0", 30));
  ASSERT_EQ(ClickableButton("LevelButton1"), nullptr) << "the second level is locked on a fresh start";
  ASSERT_NO_FATAL_FAILURE(Tap("LevelButton0"));
  ASSERT_TRUE(StepUntilScene("ComicIntro", 30)) << "the first level's comic comes first: " << Path();
  GatherErrors("LevelsMenu");

  // The reader drags the strip up until its end control shows.
  for (int stroke = 0; stroke < 8 && ClickableButton("ContinueButton") == nullptr; ++stroke) DragUp(650, 150);
  ASSERT_TRUE(WaitForButton("ContinueButton", 30)) << "the comic's end control after dragging to its end";
  ASSERT_NO_FATAL_FAILURE(Tap("ContinueButton"));
  ASSERT_TRUE(StepUntilScene("PlayChapter", 30)) << Path();
  GatherErrors("ComicIntro");
  EXPECT_EQ(TextOf("LevelNumber"), "I");

  ASSERT_TRUE(WaitForButton("PlayButton", 30));
  ASSERT_NO_FATAL_FAILURE(Tap("PlayButton"));
  ASSERT_TRUE(StepUntilScene("Tutorial", 120)) << "the first play opens the tutorial: " << Path();
  EXPECT_TRUE(SavedStats().tutorial1Completed) << "the tutorial is marked seen on disk";
  GatherErrors("PlayChapter");

  // The hints walk through in play time; the autopilot keeps the player alive meanwhile.
  Fly(true);
  const bool continueShown = WaitForButton("ContinueButton", 30 * 60);
  Fly(false);
  ASSERT_TRUE(continueShown) << "the tutorial's continue control: " << Path() << " > " << Scene();
  ASSERT_EQ(Scene(), "Tutorial");
  ASSERT_NO_FATAL_FAILURE(Tap("ContinueButton"));
  ASSERT_TRUE(StepUntilScene("LevelParis", 120)) << Path();
  GatherErrors("Tutorial");

  Fly(true);
  const bool scored = StepUntilScene("ScoreLevel", 100 * 60);
  Fly(false);
  ASSERT_TRUE(scored) << "the autopilot's flight ends on the score screen: " << Path() << " > " << Scene();
  GatherErrors("LevelParis");
  EXPECT_EQ(SavedStats().progressChapter0, 1) << "the won level is saved before the score screen";

  ASSERT_NO_FATAL_FAILURE(CloseAwardPopUps());
  EXPECT_NE(engine::Find::ByName("Win"), nullptr) << "the score screen shows a won level";
  EXPECT_EQ(engine::Find::ByName("Lose"), nullptr);
  ASSERT_TRUE(WaitForButton("ContinueButton", 60));
  ASSERT_NO_FATAL_FAILURE(Tap("ContinueButton"));
  ASSERT_TRUE(StepUntilScene("PlayChapter", 30)) << Path();
  GatherErrors("ScoreLevel");
  EXPECT_EQ(TextOf("LevelNumber"), "II");
  EXPECT_EQ(SavedStats().progressChapter0, 1);

  const std::vector<std::string> expected = {"Splash",   "MainMenu", "LevelsMenu", "ComicIntro",
                                             "PlayChapter", "Loading", "Tutorial", "Loading",
                                             "LevelParis", "ScoreLevel", "PlayChapter"};
  EXPECT_EQ(scenesSeen, expected);
}

}  // namespace
