// The player's share of a frame of play: the controller's input and physics step, the camera
// following it, parallax layers, the game manager, and the timed effects starting and ending.
// None of it may allocate once warm.
#include <benchmark/benchmark.h>

#include "bench/bench_support.hpp"
#include "content/prefabs/camera_prefabs.hpp"
#include "content/prefabs/player_prefabs.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/scene_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ombrel_controller.hpp"

using engine::Object;

namespace {

void BuildFlight() {
  Object::Create("Audio").AddComponent<SoundManager>();
  Object& camera = BuildMainCamera();
  for (int i = 0; i < 3; ++i) {
    Object& layer = BuildParallaxLayer("Layer", "sky_paris", {0, 0, 10.0f + i}, {36, 11}, -0.1f * (i + 1), -100 + i);
    layer.GetTransform().SetParent(&camera.GetTransform());
  }
  Object::Create("GameManager").AddComponent<GameManager>().startGameCountdown = 0;
  BuildPlayer();
  for (const char* tag : {"SpeedReducer", "ToxicBubble"}) {
    Object& zone = Object::Create(tag);
    zone.SetTag(tag);
    zone.GetTransform().SetPosition({0, 900, 0});
    zone.AddComponent<engine::BoxCollider2D>().SetTrigger(true);
  }
}

// Holds and releases the pointer, and walks into and out of the effect zones now and then.
void Steer(std::uint64_t frame) {
  engine::Input::SetPrimaryHeld((frame / 20) % 2 == 0);
  auto* player = engine::Find::ObjectOfType<OmbrelController>();
  if (player == nullptr) return;
  auto* reducer = engine::Find::ByName("SpeedReducer")->GetComponent<engine::Collider2D>();
  auto* bubble = engine::Find::ByName("ToxicBubble")->GetComponent<engine::Collider2D>();
  if (frame % 240 == 0) player->OnTriggerEnter(*reducer);
  if (frame % 240 == 60) player->OnTriggerExit(*reducer);
  if (frame % 480 == 120) player->OnTriggerEnter(*bubble);
}

void BM_PlayerFlightFrame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine world;
  engine::SceneManager::Register("Bench.PlayerFlight", BuildFlight);
  world.LoadSceneNow("Bench.PlayerFlight");
  world.SetTimeScale(1.3f);
  engine::HeadlessBackend backend(world);
  backend.SetBeforeFrame([&world] { Steer(world.FrameCount()); });
  backend.Step(1000);  // warm: every effect started and ended, every animator state entered
  StepFramesCountingAllocations(state, backend);
  state.counters["active"] = GameManager::Instance()->IsGameActive() ? 1 : 0;
}

BENCHMARK(BM_PlayerFlightFrame);

}  // namespace

BENCHMARK_MAIN();
