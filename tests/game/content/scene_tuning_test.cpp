// The tuning files of content/tuning edited as a designer would: the next build of a scene shows
// the edit, and a slip is named with its file, key and range while the built-in value stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/find.hpp"
#include "engine/log.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/core/parallax_movement.hpp"
#include "game/level/red_dead_controller.hpp"
#include "tests/game/support/editable_tuning.hpp"
#include "tests/game/support/game_scenes_fixture.hpp"

namespace {

class SceneTuningTest : public GameScenesFixture {
 protected:
  EditableTuning tuning;

  void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = tuning.Read(file);
    edit(j);
    tuning.Write(file, j);
  }
  void Build(const std::string& scene) {
    engine::Log::Clear();
    ASSERT_TRUE(world->LoadSceneNow(scene)) << scene;
    backend->Step();
  }
  std::vector<std::string> TuningErrors() const {
    std::vector<std::string> out;
    for (const engine::Log::Line& line : engine::Log::Lines()) {
      if (line.text.find("Tuning: ") != std::string::npos) out.push_back(line.text);
    }
    return out;
  }
};

engine::Object& RedDeathFigure() {
  engine::Object* figure = engine::Find::WithTag(GameTags::RedDead);
  EXPECT_NE(figure, nullptr);
  return *figure;
}

TEST_F(SceneTuningTest, TheRedDeathIsBuiltFromItsFile) {
  Edit("red_death.json", [](nlohmann::json& j) {
    j["appearsTimeThreshold"] = 3;
    j["triggerHalfWidth"] = 0.5;
    j["figureSize"] = {2, 2.5};
  });
  Build("LevelParis");
  EXPECT_TRUE(TuningErrors().empty());
  const auto* chaser = world->FindObjectOfType<RedDeadController>();
  ASSERT_NE(chaser, nullptr);
  EXPECT_FLOAT_EQ(chaser->appearsTimeThreshold, 3);
  // The figure starts hidden; its parts are looked at as built.
  chaser->redDead->SetActive(true);
  EXPECT_FLOAT_EQ(RedDeathFigure().GetComponent<engine::BoxCollider2D>()->Size().x, 1.0f);
  EXPECT_FLOAT_EQ(chaser->redDeadIddle->GetComponent<engine::SpriteRenderer>()->Size().y, 2.5f);

  // Wider than leaves a player 2 units ahead out of reach: named, and the built-in width stays.
  Edit("red_death.json", [](nlohmann::json& j) { j["triggerHalfWidth"] = 1.9; });
  Build("LevelParis");
  const std::vector<std::string> errors = TuningErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("tuning/red_death.json: \"triggerHalfWidth\" is 1.9, must be a number from 0.2 to 1.4"),
            std::string::npos)
      << errors[0];
  world->FindObjectOfType<RedDeadController>()->redDead->SetActive(true);
  EXPECT_FLOAT_EQ(RedDeathFigure().GetComponent<engine::BoxCollider2D>()->Size().x, 1.4f);
}

TEST_F(SceneTuningTest, ThePlayersFeelIsBuiltFromItsFileInLevelsAndBossFights) {
  Edit("player.json", [](nlohmann::json& j) {
    j["mass"] = 1.5;
    j["gravityScale"] = 0.6;
    j["startHeight"] = 3;
    j["colliderRadius"] = 0.35;
  });
  for (const char* scene : {"LevelSea", "AnnabelLee"}) {
    SCOPED_TRACE(scene);
    Build(scene);
    EXPECT_TRUE(TuningErrors().empty());
    engine::Object* player = engine::Find::WithTag(GameTags::Player);
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->GetComponent<engine::RigidBody2D>()->Mass(), 1.5f);
    // Held at 0 through the countdown; the controller keeps the body's own to give back.
    EXPECT_FLOAT_EQ(player->GetComponent<OmbrelController>()->defaultGravityScale, 0.6f);
    EXPECT_FLOAT_EQ(player->GetComponent<engine::CircleCollider2D>()->Radius(), 0.35f);
    // One frame of the countdown has passed: the figure has not left its start.
    EXPECT_NEAR(player->GetTransform().Position().y, 3, 0.05);
  }

  // A start height outside the view is named, and the built-in one is used.
  Edit("player.json", [](nlohmann::json& j) { j["startHeight"] = 9; });
  Build("LevelSea");
  const std::vector<std::string> errors = TuningErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("tuning/player.json: \"startHeight\" is 9, must be a number from -3 to 4.5; the built-in 2 is used"),
            std::string::npos)
      << errors[0];
  EXPECT_NEAR(engine::Find::WithTag(GameTags::Player)->GetTransform().Position().y, 2, 0.05);
}

TEST_F(SceneTuningTest, TheCameraAndItsSkylinesAreBuiltFromTheirFile) {
  Edit("camera.json", [](nlohmann::json& j) {
    j["lookAhead"] = 5;
    j["parallaxNear"] = -0.2;
    j["cleanerBeyondEdge"] = 2;
    j["levelViewRise"] = 0.3;
  });
  Build("LevelMaelstrom");
  EXPECT_TRUE(TuningErrors().empty());
  engine::Object* camera = engine::Find::WithTag(GameTags::MainCamera);
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->GetTransform().Position().x, 5, 0.05);
  EXPECT_NEAR(camera->GetTransform().Position().y, 0.3, 0.05);
  const engine::Object* cleaner = engine::Find::WithTag(GameTags::Cleaner);
  ASSERT_NE(cleaner, nullptr);
  const float halfWidth = 5.5f * 16 / 9;
  EXPECT_NEAR(cleaner->GetTransform().Position().x - camera->GetTransform().Position().x, -halfWidth - 2, 0.05);
  int nearLayers = 0;
  for (const ParallaxMovement* layer : engine::Find::ObjectsOfType<ParallaxMovement>()) {
    if (layer->GetObject().Name() != "SkylineNear") continue;
    ++nearLayers;
    EXPECT_FLOAT_EQ(layer->parallaxSpeed, -0.2f);
  }
  EXPECT_EQ(nearLayers, 2);

  // A boss stage is laid out around the view's centre: a level's rise leaves it where it is.
  Build("Bestia");
  EXPECT_TRUE(TuningErrors().empty());
  camera = engine::Find::WithTag(GameTags::MainCamera);
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->GetTransform().Position().y, 0, 0.05);

  Edit("camera.json", [](nlohmann::json& j) { j["parallaxFar"] = 0.3; });
  Build("LevelMaelstrom");
  const std::vector<std::string> errors = TuningErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("tuning/camera.json: \"parallaxFar\" is 0.3, must be a number from -0.5 to 0"), std::string::npos)
      << errors[0];
}

// The skylines stand over the whole view from the first frame, and reach far enough that two
// minutes of game time (four times a level whose word is completed) slide none off its right end.
TEST_F(SceneTuningTest, EachCitysSkylinesCoverTheViewForAWholeLevel) {
  const float halfWidth = 5.5f * 16 / 9;
  for (const char* scene : {"LevelParis", "LevelLondon", "LevelSea", "LevelMaelstrom", "LevelCastle"}) {
    SCOPED_TRACE(scene);
    Build(scene);
    const engine::Object* camera = engine::Find::WithTag(GameTags::MainCamera);
    ASSERT_NE(camera, nullptr);
    const float viewLeft = camera->GetTransform().Position().x - halfWidth;
    for (const char* name : {"SkylineFar", "SkylineNear"}) {
      SCOPED_TRACE(name);
      float left = 1e9f, right = -1e9f, speed = 0;
      for (const ParallaxMovement* layer : engine::Find::ObjectsOfType<ParallaxMovement>()) {
        if (layer->GetObject().Name() != name) continue;
        const auto* sprite = layer->GetObject().GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        const float x = layer->GetTransform().Position().x;
        left = std::min(left, x - sprite->Size().x / 2);
        right = std::max(right, x + sprite->Size().x / 2);
        speed = layer->parallaxSpeed;
      }
      EXPECT_LE(left, viewLeft);
      EXPECT_GE(right + speed * 120, viewLeft + 2 * halfWidth);
    }
  }
}

}  // namespace
