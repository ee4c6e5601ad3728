// The boss scenes played headless at the speed of play, as the game program runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/autopilot.hpp"
#include "content/scenes/scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/game/support/fresh_data_folder.hpp"
#include "tests/app/game_run_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct BossScene {
  const char* name;
  int chapter;
};

// The boss scenes that exist; each is its chapter's fifth level.
const std::vector<BossScene>& RegisteredBossScenes() {
  static const std::vector<BossScene> all = [] {
    std::vector<BossScene> out;
    RegisterScenes();
    const BossScene candidates[] = {
        {"Orangutan", 0}, {"Automata", 1}, {"AnnabelLee", 2}, {"Bestia", 3}, {"Templario", 4}};
    for (const BossScene& s : candidates) {
      if (engine::SceneManager::IsRegistered(s.name)) out.push_back(s);
    }
    return out;
  }();
  return all;
}

class BossLevelRunTest : public GameRunFixture {
 protected:

  // Plays the scene of `boss` for `frames` frames; returns the events.
  std::vector<nlohmann::ordered_json> Play(const BossScene& boss, int frames, bool autoplay, unsigned seed) {
    engine::Random::Seed(seed);
    engine::Trace::ClearEvents();
    // Each run is a fresh start of the game.
    ResetSaveSingletons();
    engine::Engine world;
    PrepareSavesAtStartup();
    PlayerStatsManager::Instance()->SetCurrentChapter(boss.chapter);
    PlayerStatsManager::Instance()->SetCurrentLevelOfChapter(4);
    engine::Time::SetTimeScale(1.3f);
    EXPECT_TRUE(world.LoadSceneNow(boss.name));
    EXPECT_NE(engine::Find::WithTag("BossAnimator"), nullptr);
    engine::HeadlessBackend backend(world);
    Autopilot pilot(world);
    if (autoplay) backend.SetBeforeFrame([&] { pilot.BeforeFrame(); });
    backend.Step(frames);
    return engine::Trace::Events();
  }
  static std::vector<nlohmann::ordered_json> All(const std::vector<nlohmann::ordered_json>& events, const char* name) {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : events) {
      if (e["event"] == name) out.push_back(e);
    }
    return out;
  }
  // The name of the first scene loaded after game time `t`; empty when none was.
  static std::string FirstSceneAfter(const std::vector<nlohmann::ordered_json>& events, double t) {
    for (const auto& e : All(events, "scene_loaded")) {
      if (e["t"].get<double>() > t) return e["name"].get<std::string>();
    }
    return "";
  }
};

TEST_F(BossLevelRunTest, TheOrangutanSceneExists) {
  ASSERT_FALSE(RegisteredBossScenes().empty());
  EXPECT_STREQ(RegisteredBossScenes().front().name, "Orangutan");
}

// The fight's screen effects are drawn over the play but under the HUD: the top lane's warning
// and the red pulse once lay over the pause control.
TEST_F(BossLevelRunTest, TheFightsScreenEffectsAreDrawnUnderThePauseControl) {
  for (const BossScene& boss : RegisteredBossScenes()) {
    SCOPED_TRACE(boss.name);
    ResetSaveSingletons();
    engine::Engine world;
    PrepareSavesAtStartup();
    PlayerStatsManager::Instance()->SetCurrentChapter(boss.chapter);
    PlayerStatsManager::Instance()->SetCurrentLevelOfChapter(4);
    ASSERT_TRUE(world.LoadSceneNow(boss.name));
    auto canvasOf = [](engine::Object& o) { return o.GetComponentInParent<engine::Canvas>(); };
    const engine::Canvas* hud = nullptr;
    int effects = 0;
    for (const auto& o : world.Objects()) {
      if (const auto* button = o->GetComponent<engine::UiButton>(); button != nullptr && button->IsPauseControl()) {
        hud = canvasOf(*o);
      }
    }
    ASSERT_NE(hud, nullptr);
    for (const auto& o : world.Objects()) {
      const std::string& name = o->Name();
      const bool effect = name == "ScreenRedEffect" || name.ends_with("LaneWarning");
      if (!effect) continue;
      ++effects;
      const engine::Canvas* canvas = canvasOf(*o);
      ASSERT_NE(canvas, nullptr) << name;
      EXPECT_LT(canvas->SortOrder(), hud->SortOrder()) << name;
    }
    EXPECT_GT(effects, 0);
  }
}

TEST_F(BossLevelRunTest, TheAutopilotBeatsEachBossAfterTheEndObjectComesAt34Seconds) {
  for (const BossScene& boss : RegisteredBossScenes()) {
    SCOPED_TRACE(boss.name);
    const auto events = Play(boss, 2700, /*autoplay=*/true, 3);
    const auto starts = All(events, "boss_start");
    ASSERT_FALSE(starts.empty());
    const double start = starts.front()["t"].get<double>();
    const auto parts = All(events, "boss_part");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_NEAR(parts[0]["t"].get<double>() - start, 2, 0.1);
    EXPECT_NEAR(parts[1]["t"].get<double>() - start, 11, 0.1);
    EXPECT_NEAR(parts[2]["t"].get<double>() - start, 24.5, 0.1);
    EXPECT_GE(All(events, "boss_attack").size(), 4u);
    EXPECT_TRUE(All(events, "death").empty());
    const auto ends = All(events, "boss_end_wall");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0]["t"].get<double>() - start, 34, 0.1);
    const auto won = All(events, "level_end");
    ASSERT_EQ(won.size(), 1u);
    // After the last chapter's boss the closing comic follows, after the others the dialogues.
    const std::string expected = boss.chapter == 4 ? "ComicTheEnd" : "Dialogues";
    if (!engine::SceneManager::IsRegistered(expected)) continue;
    EXPECT_EQ(FirstSceneAfter(events, won[0]["t"].get<double>()), expected);
  }
}

TEST_F(BossLevelRunTest, APlayerWhoNeverTouchesTheScreenDiesAndTheFightStartsOver) {
  for (const BossScene& boss : RegisteredBossScenes()) {
    SCOPED_TRACE(boss.name);
    const auto events = Play(boss, 700, /*autoplay=*/false, 4);
    ASSERT_FALSE(All(events, "death").empty());
    EXPECT_FALSE(All(events, "game_over").empty());
    // The reload builds the scene again and its fight begins anew.
    EXPECT_GE(All(events, "boss_start").size(), 2u);
    EXPECT_TRUE(All(events, "boss_end_wall").empty());
  }
}

TEST_F(BossLevelRunTest, TheAutopilotBeatsTheOrangutanAndTheDialoguesFollow) {
  const BossScene orangutan{"Orangutan", 0};
  const auto events = Play(orangutan, 2700, /*autoplay=*/true, 1);
  EXPECT_TRUE(All(events, "death").empty());
  const auto ends = All(events, "level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0]["boss"].get<bool>());
  // The first scene after the win is the dialogues of the chapter.
  EXPECT_EQ(FirstSceneAfter(events, ends[0]["t"].get<double>()), "Dialogues");
}

}  // namespace
