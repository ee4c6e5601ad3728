#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/end_wall_prefab.hpp"
#include "content/prefabs/item_prefabs.hpp"
#include "content/prefabs/player_prefabs.hpp"
#include "content/prefabs/red_dead_prefab.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/random.hpp"
#include "engine/trace.hpp"
#include "game/audio/sound.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/level_items_generator.hpp"
#include "game/level/pool_manager.hpp"
#include "game/level/red_dead_controller.hpp"
#include "game/words/word_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

// A level scene cut down to what pickups and hazards meet: the game manager (its countdown kept
// from ending, so each test switches play on itself), the sound manager, the real pools and item
// templates, the word manager with a word of the test's choosing, the letters generator, the
// Red Death and the player. The player flies level (no gravity) so it goes only where a test puts
// it. Static buildings, markers and a cleaner are added by the tests.
class LevelPiecesFixture : public TracedGameDataFixture {
 protected:
  GameManager* game = nullptr;
  SoundManager* sounds = nullptr;
  PoolManager* pools = nullptr;
  WordManager* words = nullptr;
  LevelItemsGenerator* generator = nullptr;
  RedDeadController* redDead = nullptr;
  OmbrelController* player = nullptr;
  // Leaves the generator's first letters and items in play.
  bool keepWindow = false;

  void SetUp() override {
    TracedGameDataFixture::SetUp();
    engine::AudioMixer::Global().Reset();
    engine::AudioMixer::Global().SetDeviceAttached(false);
  }

  void TearDown() override {
    TracedGameDataFixture::TearDown();
    engine::AudioMixer::Global().Reset();
  }

  // Builds the scene and runs its first frame (the generator draws the level then).
  // `beforeFirstFrame` runs once the scene is built and awake, before anything starts.
  void BuildLevel(const std::string& word = "LEVEL", unsigned seed = 11,
                  const std::function<void()>& beforeFirstFrame = {}) {
    engine::Random::Seed(seed);
    Load("Test.LevelPieces", [this] {
      engine::Object& managers = engine::Object::Create("Managers");
      sounds = &managers.AddComponent<SoundManager>();
      game = &managers.AddComponent<GameManager>();
      game->startGameCountdown = 100000;
      pools = &managers.AddComponent<PoolManager>();
      auto& setup = managers.AddComponent<ItemsPoolManager>();
      AssignItemPrefabs(setup);
      setup.levelEndWallPrefab = &EndLevelWallPrefab();
      setup.deathOmbrelPrefab = &DeathOmbrelPrefab();
      words = &engine::Object::Create("Word").AddComponent<WordManager>();
      generator = &engine::Object::Create("Generator").AddComponent<LevelItemsGenerator>();
      AssignItemPrefabs(*generator);
      redDead = &BuildRedDead();
      player = BuildPlayer({}).GetComponent<OmbrelController>();
    });
    words->word = word;
    if (beforeFirstFrame) beforeFirstFrame();
    backend->Step(1);
    ASSERT_NE(player, nullptr);
    // Level flight: nothing pulls the player anywhere a test did not put it.
    player->defaultGravityScale = 0;
    player->myRigidbody->SetGravityScale(0);
    if (!keepWindow) ClearWindow();
  }

  // Takes the generator's first letters and items out of play (without asking for successors),
  // so the pools hand their free clones out before any a test is watching.
  void ClearWindow() {
    for (const char* name : {"Letter", "LaudanoBottle", "InkBottle", "Mine", "Fish"}) {
      for (engine::Object* o : ActiveNamed(name)) o->SetActive(false);
    }
  }

  void SetActive(bool active) { game->SetIsGameActive(active); }

  // Runs frames until `steps` more physics steps have happened.
  void StepPhysics(int steps = 1) {
    const auto target = world->PhysicsStepCount() + static_cast<std::uint64_t>(steps);
    while (world->PhysicsStepCount() < target) backend->Step(1);
  }
  // Runs frames for about `seconds` of game time.
  void StepSeconds(double seconds) {
    const double until = world->GameTime() + seconds;
    while (world->GameTime() + 1e-9 < until) backend->Step(1);
  }

  void PutPlayerAt(engine::Vec3 at) {
    player->GetTransform().SetPosition(at);
    player->myRigidbody->SetVelocity({0, 0});
  }

  // A clone from the scene's pool, parked where the test wants it.
  engine::Object& Take(const engine::Template& prefab, engine::Vec3 at) {
    engine::Object* o = pools->GetObjectFromPool(prefab, at);
    EXPECT_NE(o, nullptr);
    return *o;
  }

  // A static solid box tagged "Building" with its bottom-left corner at `corner`.
  engine::Object& AddBuilding(engine::Vec2 corner, engine::Vec2 size) {
    engine::Object& b = engine::Object::Create("TestBuilding");
    b.SetTag(GameTags::Building);
    b.GetTransform().SetPosition({corner.x + size.x / 2, corner.y + size.y / 2, 0});
    b.AddComponent<engine::BoxCollider2D>(size);
    return b;
  }
  // A static trigger carrying `tag` (the markers).
  engine::Object& AddZone(const char* tag, engine::Vec2 center, engine::Vec2 size) {
    engine::Object& z = engine::Object::Create(tag);
    z.SetTag(tag);
    z.GetTransform().SetPosition({center.x, center.y, 0});
    z.AddComponent<engine::BoxCollider2D>(size).SetTrigger(true);
    return z;
  }
  // The cleaner rides on a kinematic body, as in a level.
  engine::Object& AddCleaner(engine::Vec2 center) {
    engine::Object& c = engine::Object::Create("Cleaner");
    c.SetTag(GameTags::Cleaner);
    c.GetTransform().SetPosition({center.x, center.y, 0});
    c.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
    c.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 12}).SetTrigger(true);
    return c;
  }

  // A sound with a clip of its own, so a test can tell whether it plays.
  static Sound TestSound(const std::string& name, float seconds = 2) {
    Sound s;
    s.clip = std::make_shared<engine::AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * engine::AudioClip::kSampleRate) * 2, 0.1f));
    return s;
  }
  bool IsPlaying(const Sound& sound) const {
    for (engine::AudioSource* source : sounds->fxAudioSources) {
      if (source->Clip() == sound.clip && source->IsPlaying()) return true;
    }
    return false;
  }

  // Active objects of the scene with this name (pooled clones keep their template's name).
  std::vector<engine::Object*> ActiveNamed(const std::string& name) const {
    std::vector<engine::Object*> out;
    for (const auto& o : world->Objects()) {
      if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->Name() == name) out.push_back(o.get());
    }
    return out;
  }
  int CountEvents(const std::string& name) const {
    int n = 0;
    for (const auto& e : engine::Trace::Events()) {
      if (e.value("event", "") == name) ++n;
    }
    return n;
  }
};
