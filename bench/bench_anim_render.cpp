// A level's worth of drawing work each frame: animators playing their tracks, the world render
// list (buildings, items, letters) and the canvas draw list. None of it may allocate once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/world_text.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"

using engine::Object;
using engine::Vec2;

namespace {

// Three states driven by one switch and one trigger: Up chooses between Idle and Up for as long as
// it holds its value, while Boost plays once and falls back to Idle. Between them the tracks cover
// offset, frames, scale and alpha.
std::shared_ptr<engine::AnimatorController> Bobbing() {
  auto c = std::make_shared<engine::AnimatorController>("Bob");
  c->Bool("Up").Trigger("Boost");
  // The first and last offsets are equal, so the loop closes without a jump; the scale keys of Up
  // do the same.
  c->AddState("Idle", 0.6f, true)
      .Offset({{0.0f, {0, 0}}, {0.3f, {0, 0.2f}}, {0.6f, {0, 0}}})
      .Frames({{0.0f, "item_a"}, {0.3f, "item_b"}});
  c->AddState("Up", 0.4f, true).Scale({{0.0f, {1, 1}}, {0.2f, {1.2f, 1.2f}}, {0.4f, {1, 1}}});
  c->AddState("Boost", 0.5f).Alpha({{0.0f, 1}, {0.25f, 0.5f}, {0.5f, 1}});
  c->AddTransition("Idle", "Up").When("Up", true);
  c->AddTransition("Up", "Idle").When("Up", false);
  c->AddTransition("", "Boost").OnTrigger("Boost");
  // Boost does not loop, so its end is the way out; if Up is still true, Idle then passes on to
  // Up.
  c->AddTransition("Boost", "Idle").AtEnd();
  return c;
}

// Works the controller by frame number, so the changes do not depend on timing. Up is true for 20
// frames and false for 20: frame 39 gives 39 / 20 = 1, odd, so false. The trigger fires at
// multiples of 90, which meet both phases: frame 90 gives 4, true, and frame 180 gives 9, false.
class Flapper : public engine::Component {
 public:
  engine::Animator* animator = nullptr;
  void Start() override { animator = GetComponent<engine::Animator>(); }
  void Update() override {
    const auto f = GetObject().GetEngine().FrameCount();
    animator->SetBool("Up", (f / 20) % 2 == 0);
    if (f % 90 == 0) animator->SetTrigger("Boost");
  }
};

void BuildLevel() {
  auto controller = Bobbing();
  Object& cam = Object::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, 0, -10});
  cam.AddComponent<engine::Camera>(5.0f);
  for (int i = 0; i < 200; ++i) {
    Object& b = Object::Create("building");
    // From x = -100 to 199 * 1.5 - 100 = 198.5, with gaps of 0.1 between sprites 1.4 wide. Depth
    // cycles through 3 values and the sprite's last argument through 4, which gives 12
    // combinations.
    b.GetTransform().SetPosition({static_cast<float>(i) * 1.5f - 100, -3, static_cast<float>(i % 3)});
    b.AddComponent<engine::SpriteRenderer>("building_paris", Vec2{1.4f, 4}, i % 4);
  }
  for (int i = 0; i < 40; ++i) {
    Object& item = Object::Create("item");
    item.GetTransform().SetPosition({static_cast<float>(i) - 20, 1, 0});
    item.AddComponent<engine::SpriteRenderer>("item_a", Vec2{0.6f, 0.6f}, 10);
    item.AddComponent<engine::WorldText>("A", 0.5f, 11);
    // The 40 items share one controller; Flapper looks up this Animator in Start, so an item needs
    // both.
    item.AddComponent<engine::Animator>(controller);
    item.AddComponent<Flapper>();
  }
  Object& canvas = Object::Create("canvas");
  canvas.AddComponent<engine::Canvas>();
  for (int i = 0; i < 10; ++i) {
    Object& panel = engine::CreateUiObject("panel", &canvas.GetTransform(), {100.0f + 100 * i, 100}, {90, 90});
    panel.AddComponent<engine::UiImage>("parchment");
    Object& button = engine::CreateUiObject("button", &panel.GetTransform(), {0, 20}, {80, 40});
    button.AddComponent<engine::UiButton>("stamp").AddOnClick([] {});
    Object& label = engine::CreateUiObject("label", &button.GetTransform(), {0, 0}, {80, 40});
    label.AddComponent<engine::UiText>("Go", 28);
  }
}

void BM_AnimatedLevelFrameWithDrawLists(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine world;
  engine::SceneManager::Register("Bench.AnimRender", BuildLevel);
  world.LoadSceneNow("Bench.AnimRender");
  engine::HeadlessBackend backend(world);
  std::vector<engine::RenderItem> worldItems;
  std::vector<engine::UiDrawItem> uiItems;
  auto& render = engine::RenderSystem::Of(world);
  auto& ui = engine::UiSystem::Of(world);
  // 300 steps hold seven full 40-frame cycles of Up and at least three Boost triggers.
  for (int i = 0; i < 300; ++i) {  // warm: every state entered, lists at full size
    backend.Step(1);
    render.CollectWorld(worldItems, engine::Camera::Main()->ViewRect());
    ui.CollectDraws(uiItems);
  }
  // Taken after the warm-up, so first-time growth of the lists is left out of the count.
  const auto before = AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    backend.Step(1);
    render.CollectWorld(worldItems, engine::Camera::Main()->ViewRect());
    ui.CollectDraws(uiItems);
    benchmark::DoNotOptimize(worldItems.data());
    benchmark::DoNotOptimize(uiItems.data());
    ++frames;
  }
  // The divisor is at least 1, so a run with no frames does not divide by zero.
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCount() - before) / static_cast<double>(std::max(frames, 1L));
  state.counters["world_items"] = static_cast<double>(worldItems.size());
  state.counters["ui_items"] = static_cast<double>(uiItems.size());
}

BENCHMARK(BM_AnimatedLevelFrameWithDrawLists);

}  // namespace

BENCHMARK_MAIN();
