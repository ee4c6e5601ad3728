/*
 * Checks what happens when the flying player meets the pooled wall at the end of a level, and that
 * other objects touching it change nothing. The fixture prepares the level word and a scene with
 * pools, game manager, fade and player; a test then places a wall and steps frames. The traced
 * "level_end" event gives the time of the touch, from which the later delays are measured. Traced
 * events and the menu music player last from one case to the next, so both are reset in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/prefabs/end_wall_prefab.hpp"
#include "content/prefabs/player_prefabs.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/find.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/trace.hpp"
#include "game/audio/menus_music_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/level/end_level_wall.hpp"
#include "game/level/pool_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

using engine::Object;
using engine::Vec3;

namespace {

class EndLevelWallTest : public TracedGameDataFixture {
 protected:
  void SetUp() override {
    TracedGameDataFixture::SetUp();
    if (!engine::SceneManager::IsRegistered("ScoreLevel")) engine::SceneManager::Register("ScoreLevel", [] {});
    Stats().SetCurrentChapter(0);
    Stats().SetIndexOfCurrentPhrase(3);
    // The key ends in chapter 0 and phrase 3, the two values set just above, which makes this the
    // word the wall is expected to hold.
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "Word_0_3", "NIÑO");
  }

  // A level that turns active at once, with the player flying right from x = 0.
  void LoadLevel(bool withMenuMusic) {
    Load("Wall.Test", [withMenuMusic] {
      Object::Create("Pools").AddComponent<PoolManager>();
      Object::Create("Game").AddComponent<GameManager>().startGameCountdown = 0;
      Object::Create("Scenes").AddComponent<GameSceneManager>();
      Object& fade = Object::Create("WhiteFadeOut");
      fade.AddComponent<engine::Animator>().SetEnabled(false);
      if (withMenuMusic) {
        Object& music = Object::Create("MenuMusic");
        auto& manager = music.AddComponent<MenusMusicManager>();
        // The source must be silent at the start, so that a playing source later on means the wall
        // started it.
        manager.playOnAwake = false;
        manager.menusButtonsAudioSource = &music.AddComponent<engine::AudioSource>();
      }
      BuildPlayer();
    });
    // Has to follow the load, since the scene being loaded creates the pool manager. One wall is
    // enough, as each test places one per load.
    PoolManager::Instance()->CreatePool(EndLevelWallPrefab(), 1);
    // The menu music player outlives scenes: silence what an earlier case left playing.
    if (MenusMusicManager* music = MenusMusicManager::Instance()) music->menusButtonsAudioSource->Stop();
  }

  // Null when the pool hands out nothing, so callers that use the wall check it first.
  EndLevelWall* PlaceWall(float x) {
    Object* wall = PoolManager::Instance()->GetObjectFromPool(EndLevelWallPrefab(), Vec3(x, 1, 0));
    return wall != nullptr ? wall->GetComponent<EndLevelWall>() : nullptr;
  }

  Object& Player() { return engine::Find::ObjectOfType<OmbrelController>()->GetObject(); }

  // Takes the first such event and gives -1 if there is none, so a result of 0 or more means the
  // level has ended. An event left from an earlier case would be found first, which is why the
  // case loop clears them.
  double LevelEndTime() {
    for (const auto& e : engine::Trace::Events()) {
      if (e["event"] == "level_end") return e["t"].get<double>();
    }
    return -1;
  }
};

// The victory flag tells whether the victory sound is expected, and it is compared only when menu
// music exists. That is why the second case can pair the right word with false.
struct WallCase {
  const char* picked;
  bool menuMusic;
  bool victory;
};

TEST_F(EndLevelWallTest, TouchingTheWallEndsTheLevelAndOpensTheScoreScreen) {
  // The last two words must not win: one has gaps, and the other differs only in having N for Ñ,
  // so the comparison has to respect the accent.
  const WallCase cases[] = {
      {"NIÑO", true, true}, {"NIÑO", false, false}, {"N_ Ñ_ ", true, false}, {"NINO", true, false}};
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.picked);
    engine::Trace::ClearEvents();
    LoadLevel(c.menuMusic);
    Stats().SetWordPickedUpByPlayer(c.picked);
    // With a countdown of 0, a single frame is enough for the game to turn active.
    backend->Step(1);
    ASSERT_TRUE(GameManager::Instance()->IsGameActive());
    EndLevelWall* wall = PlaceWall(Player().GetTransform().Position().x + 1.5f);
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(backend->StepUntil([&] { return LevelEndTime() >= 0; }, 120));

    EXPECT_EQ(wall->currentLevelWord, "NIÑO");
    EXPECT_TRUE(GameManager::Instance()->IsLevelGenerationEnded());
    EXPECT_FALSE(Player().GetComponent<engine::Collider2D>()->Enabled());
    EXPECT_TRUE(engine::Find::ByName("WhiteFadeOut")->GetComponent<engine::Animator>()->Enabled());
    if (c.menuMusic) {
      engine::AudioSource* source = MenusMusicManager::Instance()->menusButtonsAudioSource;
      EXPECT_EQ(source->IsPlaying(), c.victory);
      if (c.victory) {
        EXPECT_EQ(source->Clip(), wall->victorySound.clip);
      }
    }

    // The level stops 0.25 s after the touch; the score screen loads 1.3 s after that.
    const double touched = LevelEndTime();
    // At the touch, level generation has ended but the game itself is still active; it stops only
    // after the delay measured next.
    EXPECT_TRUE(GameManager::Instance()->IsGameActive());
    ASSERT_TRUE(backend->StepUntil([&] { return !GameManager::Instance()->IsGameActive(); }, 60));
    EXPECT_NEAR(world->GameTime() - touched, 0.25, 1.5 / 60);
    ASSERT_TRUE(backend->StepUntil([&] { return world->ActiveSceneName() == "ScoreLevel"; }, 200));
    // The sum of both waits, 0.25 + 1.3, with a margin one frame wider than for the first wait
    // alone.
    EXPECT_NEAR(world->GameTime() - touched, 1.55, 2.5 / 60);
  }
}

TEST_F(EndLevelWallTest, ContactsWithAnythingButThePlayerAreIgnored) {
  LoadLevel(false);
  // Keep the player away: the wall stands far ahead of it.
  PlaceWall(200);
  // Each object sits exactly on the wall and has a kinematic body with a trigger collider, so the
  // tag is what sets it apart from the player.
  for (const char* tag : {GameTags::Cleaner, GameTags::Letter, GameTags::RedDead, GameTags::Building}) {
    Object& other = Object::Create(tag);
    other.SetTag(tag);
    other.GetTransform().SetPosition(Vec3(200, 1, 0));
    other.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
    other.AddComponent<engine::BoxCollider2D>(engine::Vec2(1, 1)).SetTrigger(true);
  }
  backend->Step(10);
  EXPECT_FALSE(GameManager::Instance()->IsLevelGenerationEnded());
  EXPECT_LT(LevelEndTime(), 0);
  EXPECT_FALSE(engine::Find::ByName("WhiteFadeOut")->GetComponent<engine::Animator>()->Enabled());
}

}  // namespace
