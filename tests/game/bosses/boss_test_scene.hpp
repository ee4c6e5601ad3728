#pragma once

#include <deque>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/object.hpp"
#include "engine/template.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/level/items_pool_manager_for_bosses.hpp"
#include "game/level/pool_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

namespace boss_test {

// Draws handed out in order.
class ScriptedDraws {
 public:
  std::deque<float> reals;
  std::deque<int> wholes;
  // The ranges of the real draws, in the order asked.
  std::vector<std::pair<float, float>> asked;

  float Real(float min, float max) {
    asked.emplace_back(min, max);
    if (reals.empty()) return min;  // the earliest moment a range allows
    const float v = reals.front();
    reals.pop_front();
    EXPECT_GE(v, min - 1e-4f) << "scripted draw below its range";
    EXPECT_LE(v, max + 1e-4f) << "scripted draw above its range";
    return v;
  }
  int Whole(int min, int max) {
    // An empty queue gives the top of the range: the largest count, the bottom lane, and a chance
    // that holds only at 100.
    if (wholes.empty()) return max;
    const int v = wholes.front();
    wholes.pop_front();
    EXPECT_GE(v, min);
    EXPECT_LE(v, max);
    return v;
  }
};

// A component whose real draws come from a script (or, without one, the engine's random source).
template <class Drawer>
class ScriptedReals : public Drawer {
 public:
  ScriptedDraws* draws = nullptr;

 protected:
  float RandomRange(float min, float max) override {
    return draws != nullptr ? draws->Real(min, max) : Drawer::RandomRange(min, max);
  }
};

// A boss controller whose real and whole draws come from a script.
template <class Boss>
class Scripted : public ScriptedReals<Boss> {
 protected:
  int RandomWhole(int min, int max) override {
    return this->draws != nullptr ? this->draws->Whole(min, max) : Boss::RandomWhole(min, max);
  }
};

// Plain templates that only name their clones, so a test can find them.
inline const engine::Template& MarkerTemplate(const std::string& name) {
  static std::vector<std::unique_ptr<engine::Template>> made;
  for (const auto& t : made) {
    if (t->Name() == name) return *t;
  }
  made.push_back(std::make_unique<engine::Template>(name, [name]() -> engine::Object& {
    engine::Object& o = engine::Object::Create(name);
    o.SetTag("BossTrap");
    return o;
  }));
  return *made.back();
}

inline std::shared_ptr<const engine::AnimatorController> BossBools() {
  auto c = std::make_shared<engine::AnimatorController>("TestBoss");
  c->Bool("PrimarySkill").Bool("SecondarySkill").Trigger("EndLevel");
  c->AddState("Idle", 1, true);
  return c;
}

// What every boss controller needs around it: pools, the boss pool set-up with an end object,
// the player, the boss's animator and the red overlay. Times are read from the trace.
class BossSceneFixture : public GameDataFixture {
 protected:
  engine::Animator* bossAnimator = nullptr;
  engine::Object* redEffect = nullptr;
  engine::Object* player = nullptr;
  GameManager* game = nullptr;
  ItemsPoolManagerForBosses* bossPools = nullptr;

  void SetUp() override {
    GameDataFixture::SetUp();
    engine::Trace::KeepInMemory(true);
    engine::Trace::ClearEvents();
    engine::Time::SetTimeScale(1);
  }
  void TearDown() override {
    engine::Trace::KeepInMemory(false);
    engine::Trace::ClearEvents();
    GameDataFixture::TearDown();
  }

  // Builds the surroundings into the scene being built; `withPlayer` false leaves the player out.
  void BuildSurroundings(bool withPlayer = true, float playerX = 10) {
    engine::Object& pools = engine::Object::Create("Pools");
    pools.AddComponent<PoolManager>();
    bossPools = &pools.AddComponent<ItemsPoolManagerForBosses>();
    bossPools->levelEndWallPrefab = &MarkerTemplate("TestEndObject");
    game = &engine::Object::Create("GameManager").AddComponent<GameManager>();
    game->startGameCountdown = 0;
    if (withPlayer) {
      player = &engine::Object::Create("Ombrel");
      player->GetTransform().SetPosition({playerX, 0, 0});
      player->AddComponent<OmbrelController>();
    }
    engine::Object& boss = engine::Object::Create("Boss");
    boss.SetTag("BossAnimator");
    bossAnimator = &boss.AddComponent<engine::Animator>(BossBools());
    redEffect = &engine::Object::Create("ScreenRedEffect");
    redEffect->SetActive(false);
  }

  // The controller on its own object, wired to the surroundings; `draws` null leaves it the
  // engine's random source.
  template <class Boss>
  Scripted<Boss>& AddBoss(ScriptedDraws* draws) {
    auto& boss = engine::Object::Create("Boss Controller").AddComponent<Scripted<Boss>>();
    boss.draws = draws;
    boss.screenRedEffect = redEffect;
    boss.bossAnimator = bossAnimator;
    return boss;
  }

  engine::Object& Point(const std::string& name, engine::Vec3 at) {
    engine::Object& o = engine::Object::Create(name);
    o.GetTransform().SetPosition(at);
    return o;
  }

  // Steps until game time `seconds` after the boss's first frame (its "boss_start" line).
  void RunUntil(double seconds) {
    if (!HasStarted()) backend->Step();
    const double start = StartTime();
    backend->StepUntil([&] { return world->GameTime() >= start + seconds; }, 20000);
  }
  bool HasStarted() const {
    for (const auto& e : engine::Trace::Events()) {
      if (e["event"] == "boss_start") return true;
    }
    return false;
  }
  double StartTime() const {
    for (const auto& e : engine::Trace::Events()) {
      if (e["event"] == "boss_start") return e["t"].get<double>();
    }
    return 0;
  }
  // The events of one name, with their times from the boss's first frame.
  std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
    std::vector<nlohmann::ordered_json> out;
    const double start = StartTime();
    for (auto e : engine::Trace::Events()) {
      if (e["event"] != name) continue;
      e["at"] = e["t"].get<double>() - start;
      out.push_back(e);
    }
    return out;
  }
  std::vector<double> Times(const std::string& name) const {
    std::vector<double> out;
    for (const auto& e : Events(name)) out.push_back(e["at"].get<double>());
    return out;
  }
  // Active clones of a marker template, by their name.
  std::vector<engine::Vec3> ActivePositions(const std::string& name) const {
    std::vector<engine::Vec3> out;
    for (const auto& o : world->Objects()) {
      if (o->IsDestroyed() || o->Name() != name || !o->ActiveInHierarchy()) continue;
      out.push_back(o->GetTransform().Position());
    }
    return out;
  }
};

// A few frames: each of the nested waits resumes on the first frame at or after its deadline.
inline constexpr double kTimeSlack = 0.07;

}  // namespace boss_test
