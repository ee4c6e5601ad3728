/*
 * Builds a small boss scene for three chapters and steps it frame by frame until the player runs
 * into the end trigger and the next scene opens. Each round resets the shared player stats and
 * saved phrases, loads the scene, and takes the wall's disappearance as the moment of touch. The
 * later delays are measured from that moment, so the checks must stay in this order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/prefabs/player_prefabs.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/find.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/level/end_level_boss.hpp"
#include "game/persistence/records.hpp"
#include "game/persistence/save_files.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

using engine::Object;

namespace {

// An animator that leaves its entry state for "Done" when `trigger` is set.
std::shared_ptr<engine::AnimatorController> TriggeredBy(const std::string& trigger) {
  auto c = std::make_shared<engine::AnimatorController>(trigger);
  c->Trigger(trigger);
  c->AddState("Idle", 1, true);
  c->AddState("Done", 1, false);
  c->AddTransition("Idle", "Done").OnTrigger(trigger);
  return c;
}

// The chapter also selects the row of the saved phrase table that is checked. One case leaves the
// buildings out, so the ending has to work without them too.
struct BossEndCase {
  int chapter;
  bool withBuildings;
  const char* nextScene;
};

class EndLevelBossTest : public GameDataFixture {};

TEST_F(EndLevelBossTest, BeatingTheBossFadesAfterAQuarterSecondAndOpensTheNextStoryScene) {
  // Empty scenes are enough here, because only the name of the active scene is compared. A name
  // that is already registered is left as it is.
  for (const char* scene : {"Dialogues", "ComicTheEnd"}) {
    if (!engine::SceneManager::IsRegistered(scene)) engine::SceneManager::Register(scene, [] {});
  }
  const BossEndCase cases[] = {{0, true, "Dialogues"}, {3, false, "Dialogues"}, {4, true, "ComicTheEnd"}};
  for (const BossEndCase& c : cases) {
    SCOPED_TRACE(c.nextScene);
    Stats().SetCurrentChapter(c.chapter);
    // Phrase 5 is the entry whose flag is read back from the saved records after the touch.
    Stats().SetIndexOfCurrentPhrase(5);
    // Writing the defaults again keeps what one case saved from reaching the next.
    Store().SaveRecord(SaveFiles::PhrasesByChapters, DefaultDataGenerator::DefaultPhrasesByChapters());
    EndLevelBoss* end = nullptr;
    Load("BossEnd.Test", [&] {
      Object::Create("Game").AddComponent<GameManager>().startGameCountdown = 0;
      Object::Create("Scenes").AddComponent<GameSceneManager>();
      // The fade starts disabled, so its turning enabled marks the moment it begins.
      Object::Create("WhiteFadeOut").AddComponent<engine::Animator>().SetEnabled(false);
      Object::Create("Wall");
      if (c.withBuildings) Object::Create("Buildings");
      Object& boss = Object::Create("Boss");
      boss.SetTag("BossAnimator");
      boss.AddComponent<engine::Animator>(TriggeredBy("EndLevel"));
      Object& heart = Object::Create("Heart");
      auto& heartAnimator = heart.AddComponent<engine::Animator>(TriggeredBy("HeartEnd"));
      BuildPlayer();
      Object& endObject = Object::Create("EndLevelBoss");
      endObject.GetTransform().SetPosition({1.5f, 1, 0});
      endObject.AddComponent<engine::BoxCollider2D>(engine::Vec2(1, 12)).SetTrigger(true);
      end = &endObject.AddComponent<EndLevelBoss>();
      end->bossHeartAnimator = &heartAnimator;
    });
    // Stays null in the case without buildings, which the check further down allows for.
    Object* buildings = engine::Find::ByName("Buildings");
    Object& player = engine::Find::ObjectOfType<OmbrelController>()->GetObject();
    auto* fade = engine::Find::ByName("WhiteFadeOut")->GetComponent<engine::Animator>();
    ASSERT_TRUE(backend->StepUntil([&] { return engine::Find::ByName("Wall") == nullptr; }, 120));
    const double touched = world->GameTime();
    // The fight is won: its phrase is used from then on.
    ChapterPhrases phrases{};
    ASSERT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PhrasesByChapters), phrases));
    EXPECT_TRUE(phrases[static_cast<size_t>(c.chapter)].lockedPhrasesInChapters[5]);

    EXPECT_FALSE(player.GetComponent<engine::Collider2D>()->Enabled());
    EXPECT_FALSE(GameManager::Instance()->IsLevelGenerationEnded());
    EXPECT_FALSE(fade->Enabled());
    // The animators act on their triggers when they next advance, so their states are read one
    // frame after the touch.
    backend->Step(1);
    EXPECT_TRUE(engine::Find::WithTag("BossAnimator")->GetComponent<engine::Animator>()->IsInState("Done"));
    EXPECT_TRUE(end->bossHeartAnimator->IsInState("Done"));

    ASSERT_TRUE(backend->StepUntil([&] { return fade->Enabled(); }, 60));
    // The margin is one and a half frames of 1/60 s, as the condition is tested only once per
    // frame.
    EXPECT_NEAR(world->GameTime() - touched, 0.25, 1.5 / 60);
    EXPECT_FALSE(GameManager::Instance()->IsGameActive());
    if (buildings != nullptr) {
      EXPECT_FALSE(buildings->ActiveSelf());
    }
    ASSERT_TRUE(backend->StepUntil([&] { return world->ActiveSceneName() == c.nextScene; }, 240));
    // Counted from the touch as well: 0.25 s up to the fade and 2.5 s more until the scene
    // changes.
    EXPECT_NEAR(world->GameTime() - touched, 2.75, 2.5 / 60);
  }
}

}  // namespace
