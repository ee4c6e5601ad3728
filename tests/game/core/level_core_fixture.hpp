#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/camera_prefabs.hpp"
#include "content/prefabs/player_prefabs.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/gameplay_music_player.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/pool_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

namespace level_core_test {

// What the player does at one physics step, as it leaves the step to the physics.
struct StepRecord {
  std::uint64_t frame = 0;
  bool active = false;
  bool movingUp = false;
  float gravityScale = 0;
  engine::Vec2 velocity{};
  engine::Vec2 position{};
  engine::Vec2 cameraVelocity{};
};

// Runs its steps after the player's and the camera's, so it sees what they set.
class StepProbe : public engine::Component {
 public:
  static constexpr int executionOrder = 500;
  std::vector<StepRecord> steps;

  void FixedUpdate() override {
    auto* player = engine::Find::ObjectOfType<OmbrelController>();
    const GameManager* manager = GameManager::Instance();
    StepRecord r;
    r.frame = engine::Time::FrameCount();
    r.active = manager != nullptr && manager->IsGameActive();
    if (player != nullptr && player->myRigidbody != nullptr) {
      r.movingUp = player->isMovingUp;
      r.gravityScale = player->myRigidbody->GravityScale();
      r.velocity = player->myRigidbody->Velocity();
      r.position = player->myRigidbody->Position();
    }
    if (engine::Object* camera = engine::Find::ByName("Main Camera")) {
      if (auto* body = camera->GetComponent<engine::RigidBody2D>()) r.cameraVelocity = body->Velocity();
    }
    steps.push_back(r);
  }
};

enum class Obstacle { None, Building, Mine };

struct LevelCoreOptions {
  int countdown = 3;
  bool withPlayer = true;
  Obstacle obstacle = Obstacle::None;
  // Where the obstacle's centre stands.
  engine::Vec2 obstacleAt{3, 0};
  engine::AudioClipPtr music;
};

// A small level: sound manager (and music), countdown and word display, main camera, pools
// with the death object, the player, "Pause", "BlackFadeOut" and maybe one obstacle.
inline void BuildLevelCoreScene(const LevelCoreOptions& o) {
  using engine::Object;
  Object& audio = Object::Create("Audio");
  audio.AddComponent<SoundManager>();
  if (o.music) {
    Sound track;
    track.clip = o.music;
    track.loop = true;
    audio.AddComponent<GameplayMusicPlayer>().bossesSounds = {track};
  }

  Object& canvas = Object::Create("Canvas");
  canvas.AddComponent<engine::Canvas>();
  Object& countdown = engine::CreateUiObject("Countdown", &canvas.GetTransform(), {640, 360}, {200, 200});
  auto& countdownText = countdown.AddComponent<engine::UiText>("");
  Object& word = engine::CreateUiObject("WordToComplete", &canvas.GetTransform(), {640, 60}, {600, 80});
  word.AddComponent<engine::UiText>("");
  word.SetActive(false);
  engine::CreateUiObject("Pause", &canvas.GetTransform(), {1220, 60}, {80, 80});
  Object& fade = engine::CreateUiObject("BlackFadeOut", &canvas.GetTransform(), {640, 360}, {1280, 720});
  static const auto fadeController = [] {
    auto c = std::make_shared<engine::AnimatorController>("TestFade");
    c->AddState("Fade", 0.5f);
    return c;
  }();
  fade.AddComponent<engine::Animator>(fadeController).SetEnabled(false);

  BuildMainCamera();

  Object& manager = Object::Create("GameManager");
  auto& gm = manager.AddComponent<GameManager>();
  gm.startGameCountdown = o.countdown;
  gm.startCountdownText = &countdownText;
  gm.textWordToComplete = &word;

  Object& pools = Object::Create("Pools");
  pools.AddComponent<PoolManager>();
  pools.AddComponent<ItemsPoolManager>().deathOmbrelPrefab = &DeathOmbrelPrefab();

  // A body of unit mass under full gravity: these scenes check the controller's own rules (the
  // gravity it switches, the speed bounds it keeps), which hold for any feel the levels choose.
  PlayerSettings unitBody;
  unitBody.gravityScale = 1;
  unitBody.mass = 1;
  unitBody.position = {0, 0, 0};  // mid-sky: a second's rise or fall meets neither roof nor ceiling
  if (o.withPlayer) BuildPlayer(unitBody);

  if (o.obstacle != Obstacle::None) {
    Object& obstacle = Object::Create("Obstacle");
    obstacle.GetTransform().SetPosition({o.obstacleAt.x, o.obstacleAt.y, 0});
    auto& box = obstacle.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 3});
    if (o.obstacle == Obstacle::Building) {
      obstacle.SetTag("Building");
    } else {
      obstacle.SetTag("Mine");
      obstacle.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
      box.SetTrigger(true);
    }
  }

  Object::Create("Probe").AddComponent<StepProbe>();
}

class LevelCoreTest : public TracedGameDataFixture {
 protected:
  static constexpr const char* kScene = "L1.Level";

  void SetUp() override {
    TracedGameDataFixture::SetUp();
    engine::Random::Seed(7);
  }
  void TearDown() override {
    engine::Input::SetPrimaryHeld(false);
    TracedGameDataFixture::TearDown();
  }

  void LoadLevel(const LevelCoreOptions& options = {}) {
    Load(kScene, [options] { BuildLevelCoreScene(options); });
    // Play runs faster than real time, as the scene loader sets it.
    world->SetTimeScale(1.3f);
  }

  GameManager& Manager() { return *GameManager::Instance(); }
  OmbrelController& Player() { return *engine::Find::ObjectOfType<OmbrelController>(); }
  engine::RigidBody2D& PlayerBody() { return *Player().myRigidbody; }
  StepProbe& Probe() { return *engine::Find::ObjectOfType<StepProbe>(); }
  engine::Object& Camera() { return *engine::Find::ByName("Main Camera"); }

  void Step(int frames = 1) { backend->Step(frames); }
  // Steps whole frames until `seconds` of game time have passed.
  void StepSeconds(double seconds) {
    const double until = world->GameTime() + seconds;
    while (world->GameTime() + 1e-9 < until) backend->Step();
  }
  bool StepUntilActive(int maxFrames = 400) {
    return backend->StepUntil([] { return GameManager::Instance() != nullptr && GameManager::Instance()->IsGameActive(); },
                              maxFrames);
  }

  static int CountEvents(const std::string& name) {
    int n = 0;
    for (const auto& e : engine::Trace::Events()) n += e.value("event", "") == name ? 1 : 0;
    return n;
  }
  static const nlohmann::ordered_json* FindEvent(const std::string& name) {
    for (const auto& e : engine::Trace::Events()) {
      if (e.value("event", "") == name) return &e;
    }
    return nullptr;
  }

  // A trigger far from everything, tagged `tag`, to hand to the player's contact handlers.
  engine::Collider2D& Touchable(const std::string& tag) {
    engine::Object& o = engine::Object::Create("Touch." + tag);
    o.SetTag(tag);
    o.GetTransform().SetPosition({0, 500 + static_cast<float>(touchables++) * 10, 0});
    auto& box = o.AddComponent<engine::BoxCollider2D>(engine::Vec2{0.5f, 0.5f});
    box.SetTrigger(true);
    return box;
  }

  int touchables = 0;
};

}  // namespace level_core_test
