// What every boss scene holds: one controller, the boss's animator, the objects the end of a boss
// level looks for, and traps that kill, return to their pool at the cleaner and have their art.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/scenes.hpp"
#include "engine/anim/animator.hpp"
#include "engine/find.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/audio/audio_clip.hpp"
#include "game/audio/gameplay_music_player.hpp"
#include "game/bosses/bestia_controller.hpp"
#include "game/bosses/boss_controller.hpp"
#include "game/bosses/row_boss_controller.hpp"
#include "game/bosses/fish_generator_for_bosses.hpp"
#include "game/level/boss_item_skill.hpp"
#include "game/level/items_pool_manager_for_bosses.hpp"
#include "tests/game/support/game_data_fixture.hpp"

namespace {

// Loads each boss scene by name and inspects the live objects for what a boss fight relies on.
// Both tests register the scenes, load the one given as the parameter and step two frames before
// looking anything up, because the trap pools do not exist until the first frame has run. One test
// then checks the boss, its animator and the traps, and the other follows the clips held by the
// boss and the music player. Lookups go by type, tag and object name, so renaming a tagged or
// named object in a scene breaks them.
class BossSceneContentTest : public GameDataFixture, public ::testing::WithParamInterface<const char*> {};

// Takes the bare art name, without folder or extension, as sprites hold it.
bool ArtExists(const std::string& art) {
  return std::filesystem::exists(std::filesystem::path(OMBREL_SOURCE_CONTENT_DIR) / "art" / (art + ".svg"));
}

TEST_P(BossSceneContentTest, HoldsItsBossTheObjectsTheEndNeedsAndTrapsThatKill) {
  RegisterScenes();
  const char* scene = GetParam();
  // Stops here on an unknown name, so a misspelt parameter is told apart from a scene that fails
  // to load.
  ASSERT_TRUE(engine::SceneManager::IsRegistered(scene));
  ASSERT_TRUE(world->LoadSceneNow(scene));
  backend->Step(2);  // the pools are made on the first frame

  EXPECT_EQ(engine::Find::ObjectsOfType<BossController>().size(), 1u);
  EXPECT_EQ(engine::Find::ObjectsOfType<FishGeneratorForBosses>().size(), 1u);
  engine::Object* boss = engine::Find::WithTag("BossAnimator");
  ASSERT_NE(boss, nullptr);
  auto* animator = boss->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->Controller(), nullptr);
  // An index of 0 or more counts as found. The names are plain strings, so they must match the
  // controller's parameters letter for letter.
  for (const char* parameter : {"PrimarySkill", "SecondarySkill", "EndLevel"}) {
    EXPECT_GE(animator->Controller()->FindParameter(parameter), 0) << parameter;
  }
  for (const char* name : {"Wall", "WhiteFadeOut", "BossHeart"}) EXPECT_NE(engine::Find::ByName(name), nullptr) << name;
  const ItemsPoolManagerForBosses* items = ItemsPoolManagerForBosses::Instance();
  ASSERT_NE(items, nullptr);
  EXPECT_NE(items->levelEndWallPrefab, nullptr);
  EXPECT_NE(items->fishPrefab, nullptr);
  EXPECT_NE(items->pickupObjectPrefab, nullptr);
  EXPECT_NE(items->deathOmbrelPrefab, nullptr);

  int traps = 0;
  for (const auto& o : world->Objects()) {
    if (o->IsDestroyed() || !o->CompareTag("BossTrap")) continue;
    // The ray is a scene object, switched on and off by its boss; the rest are pooled traps.
    const bool pooled = o->Name() != "Rayo";
    // The ray skips the count, the inactive check and the `BossItemSkill` check, but like the
    // pooled traps it must still have a trigger collider and existing art.
    if (pooled) {
      ++traps;
      EXPECT_FALSE(o->ActiveSelf()) << o->Name() << " waits in its pool";
      EXPECT_NE(o->GetComponent<BossItemSkill>(), nullptr) << o->Name();
    }
    const auto* collider = o->GetComponent<engine::Collider2D>();
    ASSERT_NE(collider, nullptr) << o->Name();
    EXPECT_TRUE(collider->IsTrigger()) << o->Name();
    // Pooled traps are inactive at this point, so the search has to include inactive objects to
    // reach their sprites.
    const auto* sprite = o->GetComponentInChildren<engine::SpriteRenderer>(/*includeInactive=*/true);
    ASSERT_NE(sprite, nullptr) << o->Name();
    EXPECT_TRUE(ArtExists(sprite->Art())) << sprite->Art();
  }
  // Also guards the loop above, which would pass without checking anything if no object carried
  // the tag.
  EXPECT_GE(traps, 6) << "every lane's pool is made on the first frame";
  EXPECT_TRUE(ArtExists(boss->GetComponent<engine::SpriteRenderer>()->Art()));
}

// A sound without a clip gets the marker "(none)", which fails the name patterns and is looked for
// explicitly among the trap sounds.
std::string ClipName(const Sound& sound) { return sound.clip != nullptr ? sound.clip->Name() : "(none)"; }

// A player hears the fight change: the boss's own start and part sounds, one sound for each count
// of traps or stains, and the boss fight's own track.
TEST_P(BossSceneContentTest, SpeaksWithItsOwnVoiceAndPlaysItsOwnTrack) {
  RegisterScenes();
  ASSERT_TRUE(world->LoadSceneNow(GetParam()));
  backend->Step(2);
  const auto bosses = engine::Find::ObjectsOfType<BossController>();
  ASSERT_EQ(bosses.size(), 1u);
  const BossController& boss = *bosses.front();
  const std::string start = ClipName(boss.startSound);
  const std::string part = ClipName(boss.soundStandardAnimation);
  EXPECT_TRUE(start.starts_with("boss_") && start.ends_with("_start")) << start;
  // Dropping the five letters of "start" leaves the boss's own prefix: "boss_x_start" gives
  // "boss_x_", so the part sound must be "boss_x_..._part" or "boss_x_part". One boss cannot
  // borrow another's part sound.
  EXPECT_TRUE(part.starts_with(start.substr(0, start.size() - 5)) && part.ends_with("_part")) << part;

  // Points into the boss's own lists, so it is valid only while the scene stays loaded. A boss of
  // neither type below leaves it empty, and the checks on it then pass.
  std::vector<const Sound*> byCount;
  if (const auto* row = dynamic_cast<const RowBossController*>(&boss)) {
    for (const Sound& sound : row->trapsSounds) byCount.push_back(&sound);
  }
  if (const auto* bestia = dynamic_cast<const BestiaController*>(&boss)) {
    for (const Sound& sound : bestia->manchasSounds) byCount.push_back(&sound);
  }
  std::set<std::string> names;
  for (const Sound* sound : byCount) names.insert(ClipName(*sound));
  // The set merges equal names, so three sounds of which two share a clip name give 2 against 3. A
  // single missing clip would still be unique, which is why "(none)" is checked separately.
  EXPECT_EQ(names.size(), byCount.size()) << "each count of traps has its own sound";
  EXPECT_FALSE(names.contains("(none)"));

  const auto players = engine::Find::ObjectsOfType<GameplayMusicPlayer>();
  ASSERT_EQ(players.size(), 1u);
  // An assertion rather than an expectation, because `front` on an empty list is undefined. Only
  // the first track is checked.
  ASSERT_FALSE(players.front()->bossesSounds.empty());
  EXPECT_TRUE(ClipName(players.front()->bossesSounds.front()).ends_with("_boss"));
}

// These are the registered scene names, passed unchanged to the loader; each one runs both tests.
INSTANTIATE_TEST_SUITE_P(Bosses, BossSceneContentTest,
                         ::testing::Values("Orangutan", "Automata", "AnnabelLee", "Bestia", "Templario"));

}  // namespace
