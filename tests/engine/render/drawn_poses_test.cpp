#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawn_poses.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"

using engine::Camera;
using engine::DrawnPoses;
using engine::Engine;
using engine::Object;
using engine::RenderItem;
using engine::RenderSystem;
using engine::RigidBody2D;
using engine::SpriteRenderer;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kGameScale = 1.3f;  // the game's own time scale
constexpr float kSpeed = 10.0f;     // units per second of game time

// Calls a function at one of the moments, for tests that act or look from inside a frame.
class Hook : public engine::Component {
 public:
  std::function<void()> onUpdate;
  std::function<void()> onFixedUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void FixedUpdate() override {
    if (onFixedUpdate) onFixedUpdate();
  }
};

class DrawnPosesTest : public ::testing::Test {
 protected:
  Engine engine;

  void SetUp() override { engine.SetTimeScale(kGameScale); }

  // A body on its own at a constant velocity, with no gravity.
  Object& Mover(const std::string& name, Vec2 at, Vec2 velocity,
                RigidBody2D::BodyType type = RigidBody2D::BodyType::Kinematic) {
    Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(Vec3(at));
    o.AddComponent<engine::BoxCollider2D>(Vec2{1, 1});
    auto& body = o.AddComponent<RigidBody2D>(type);
    body.SetGravityScale(0);
    body.SetVelocity(velocity);
    return o;
  }

  // Where the frame just run draws `t`.
  Vec3 Drawn(const Transform& t) {
    const DrawnPoses drawn(engine);
    return t.Position();
  }
  float DrawnRotation(const Transform& t) {
    const DrawnPoses drawn(engine);
    return t.Rotation();
  }
};

// What one frame moved a value by, frame after frame.
std::vector<float> Steps(const std::vector<float>& values) {
  std::vector<float> out;
  for (std::size_t i = 1; i < values.size(); ++i) out.push_back(values[i] - values[i - 1]);
  return out;
}
float Spread(const std::vector<float>& v) {
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return *hi - *lo;
}

struct DisplayCase {
  const char* name;
  double hertz;
};

class EvenMotion : public DrawnPosesTest, public ::testing::WithParamInterface<DisplayCase> {};

// The figure, the camera that keeps pace with it and the still city behind: at 50 steps a second of
// game time, a 60 Hz frame holds one step or two and a 144 Hz frame none or one, so the poses the
// last step left move unevenly from frame to frame; drawn between the last two steps, they move by
// the frame's own time.
TEST_P(EvenMotion, DrawnMotionMovesByTheFramesTimeWhateverTheStepsItHeld) {
  const double frame = 1.0 / GetParam().hertz;
  Object& figure = Mover("figure", {0, 0}, {kSpeed, 0}, RigidBody2D::BodyType::Dynamic);
  Object& view = Mover("camera", {3, 0}, {kSpeed, 0});
  Camera& camera = view.AddComponent<Camera>(5.0f);
  Object& roof = engine.CreateObject("roof");  // static: no body
  roof.GetTransform().SetPosition({40, 0, 0});

  for (int i = 0; i < 3; ++i) engine.Frame(frame);
  std::vector<float> trueX, drawnX, figureOnScreen, roofOnScreen;
  std::vector<int> stepsPerFrame;
  for (int i = 0; i < 120; ++i) {
    engine.Frame(frame);
    stepsPerFrame.push_back(engine.PhysicsStepsThisFrame());
    trueX.push_back(figure.GetTransform().Position().x);
    const DrawnPoses drawn(engine);
    drawnX.push_back(figure.GetTransform().Position().x);
    figureOnScreen.push_back(camera.WorldToScreen(figure.GetTransform().Position()).x);
    roofOnScreen.push_back(camera.WorldToScreen(roof.GetTransform().Position()).x);
  }

  // The steps a frame holds vary, and so do the true poses' moves: what was drawn before.
  const auto [fewest, most] = std::minmax_element(stepsPerFrame.begin(), stepsPerFrame.end());
  EXPECT_EQ(*most - *fewest, 1);
  const float stepLength = kSpeed * Engine::kFixedStep;
  EXPECT_NEAR(Spread(Steps(trueX)), stepLength, 1e-3f);

  const float perFrame = kSpeed * kGameScale * static_cast<float>(frame);
  for (float d : Steps(drawnX)) ASSERT_NEAR(d, perFrame, 1e-3f);
  // A pixel is 1/72 of a unit: the figure holds its place on screen and the roof slides evenly.
  EXPECT_LT(Spread(figureOnScreen), 0.01f);
  const float pixelsPerUnit = Camera::kScreenWidth / (2 * 5.0f * Camera::kAspect);
  for (float d : Steps(roofOnScreen)) ASSERT_NEAR(d, -perFrame * pixelsPerUnit, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Displays, EvenMotion,
                         ::testing::Values(DisplayCase{"60Hz", 60}, DisplayCase{"120Hz", 120},
                                           DisplayCase{"144Hz", 144}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body put somewhere is drawn there: never at a pose between where it was and where it went.
struct PutCase {
  const char* name;
  // Called once, at the frame of the put, with the body's object and a way to put it.
  std::function<void(Object&, Hook&, const std::function<void()>&)> put;
};

class PutBody : public DrawnPosesTest, public ::testing::WithParamInterface<PutCase> {};

TEST_P(PutBody, IsDrawnWhereItWasPutAndGoesOnEvenlyFromThere) {
  constexpr double kFrame = 1.0 / 60;
  constexpr float kThere = 100;
  Object& body = Mover("body", {0, 0}, {kSpeed, 0});
  Hook& hook = body.AddComponent<Hook>();
  bool put = false;  // once: a frame may hold two steps
  const std::function<void()> putThere = [&body, &put] {
    if (!put) body.GetTransform().SetPosition({kThere, 0, 0});
    put = true;
  };

  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  ASSERT_LT(Drawn(body.GetTransform()).x, 10);
  GetParam().put(body, hook, putThere);
  std::vector<float> drawnX;
  for (int i = 0; i < 12; ++i) {
    engine.Frame(kFrame);
    hook.onUpdate = nullptr;
    hook.onFixedUpdate = nullptr;
    drawnX.push_back(Drawn(body.GetTransform()).x);
  }
  const float perFrame = kSpeed * kGameScale * static_cast<float>(kFrame);
  EXPECT_GE(drawnX.front(), kThere - 1e-3f);
  EXPECT_LE(drawnX.front(), kThere + perFrame + 1e-3f);
  // The step after a put starts from the place put, so the first move after it may fall short by
  // the time the put came after that step; from then on the body moves by the frame's time.
  const std::vector<float> moves = Steps(drawnX);
  EXPECT_GE(moves.front(), 0);
  for (std::size_t i = 1; i < moves.size(); ++i) EXPECT_NEAR(moves[i], perFrame, 1e-3f) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PutBody,
    ::testing::Values(
        PutCase{"BetweenFrames", [](Object&, Hook&, const std::function<void()>& put) { put(); }},
        PutCase{"InItsUpdate", [](Object&, Hook& h, const std::function<void()>& put) { h.onUpdate = put; }},
        PutCase{"InAFixedUpdate", [](Object&, Hook& h, const std::function<void()>& put) { h.onFixedUpdate = put; }},
        PutCase{"WhileInactiveThenActivated",
                [](Object& o, Hook& h, const std::function<void()>& put) {
                  o.SetActive(false);
                  put();
                  // Woken again in the next frame's Update, by another object.
                  Object& waker = Object::Create("waker");
                  waker.AddComponent<Hook>().onUpdate = [&o] { o.SetActive(true); };
                  (void)h;
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A new body (a scene's first frame, a clone taken in play) is drawn where it was made.
TEST_F(DrawnPosesTest, ANewBodyIsDrawnWhereItWasMadeFromItsFirstFrame) {
  constexpr double kFrame = 1.0 / 60;
  Mover("earlier", {0, 0}, {kSpeed, 0});
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  Object& late = Mover("late", {50, 0}, {kSpeed, 0});
  EXPECT_FLOAT_EQ(Drawn(late.GetTransform()).x, 50);
  float last = 50;
  for (int i = 0; i < 5; ++i) {
    engine.Frame(kFrame);
    const float x = Drawn(late.GetTransform()).x;
    EXPECT_GE(x, last - 1e-4f);
    EXPECT_LE(x, 50 + kSpeed * kGameScale * static_cast<float>(kFrame) * static_cast<float>(i + 1) + 1e-3f);
    last = x;
  }
}

// The children of a moving body, a sprite among them, are drawn with it, turned with it too.
TEST_F(DrawnPosesTest, ChildrenAreDrawnWithTheirBodyTurnAndAll) {
  constexpr double kFrame = 1.0 / 60;
  constexpr float kSpin = 2.0f;  // radians per second
  Object& body = Mover("body", {0, 0}, {kSpeed, 0}, RigidBody2D::BodyType::Dynamic);
  Object& child = engine.CreateObject("child", &body.GetTransform());
  child.GetTransform().SetLocalPosition({2, 0, 0});
  child.AddComponent<SpriteRenderer>("child_art", Vec2{1, 1});
  engine.Frame(kFrame);  // the body exists in Box2D after its first step
  b2Body* box2d = engine.System<engine::PhysicsWorld>().Box2DWorld().GetBodyList();
  ASSERT_NE(box2d, nullptr);
  box2d->SetAngularVelocity(kSpin);

  std::vector<float> turn;
  std::vector<RenderItem> items;
  for (int i = 0; i < 30; ++i) {
    engine.Frame(kFrame);
    const DrawnPoses drawn(engine);
    const Vec3 at = body.GetTransform().Position();
    const float degrees = body.GetTransform().Rotation();
    turn.push_back(degrees);
    RenderSystem::Of(engine).CollectWorld(items);
    ASSERT_EQ(items.size(), 1u);
    const float r = degrees * engine::kDegToRad;
    EXPECT_NEAR(items[0].position.x, at.x + 2 * std::cos(r), 1e-4f);
    EXPECT_NEAR(items[0].position.y, at.y + 2 * std::sin(r), 1e-4f);
    EXPECT_NEAR(items[0].rotation, degrees, 1e-3f);
  }
  const float perFrame = kSpin * kGameScale * static_cast<float>(kFrame) * engine::kRadToDeg;
  for (float d : Steps(turn)) EXPECT_NEAR(d, perFrame, 1e-2f);
}

// Game code never sees a drawn pose: Update and FixedUpdate read the body's own, colliders sit
// there, and once the frame is drawn every transform holds exactly what it held, version and all.
TEST_F(DrawnPosesTest, LogicAndCollidersSeeTheTruePoseAndDrawingLeavesNoTrace) {
  constexpr double kFrame = 1.0 / 60;
  Object& body = Mover("body", {0, 0}, {kSpeed, 0}, RigidBody2D::BodyType::Dynamic);
  Object& child = engine.CreateObject("child", &body.GetTransform());
  child.GetTransform().SetLocalPosition({0, 1, 0});
  Hook& hook = body.AddComponent<Hook>();
  b2Body* box2d = nullptr;
  int seen = 0;
  auto check = [&](const char* moment) {
    if (box2d == nullptr) box2d = engine.System<engine::PhysicsWorld>().Box2DWorld().GetBodyList();
    if (box2d == nullptr) return;
    ++seen;
    const float physicsX = box2d->GetPosition().x;
    EXPECT_FLOAT_EQ(body.GetTransform().Position().x, physicsX) << moment;
    EXPECT_FLOAT_EQ(child.GetTransform().Position().x, physicsX) << moment;
    EXPECT_NEAR(body.GetComponent<engine::BoxCollider2D>()->Bounds().Center().x, physicsX, 1e-4f) << moment;
  };
  hook.onUpdate = [&] { check("Update"); };
  hook.onFixedUpdate = [&] { check("FixedUpdate"); };

  int behind = 0;
  for (int i = 0; i < 30; ++i) {
    engine.Frame(kFrame);
    const Transform& t = body.GetTransform();
    const Vec3 local = t.LocalPosition();
    const auto version = t.Version();
    const float drawnX = Drawn(t).x;
    // Drawn up to a step behind, so the checks above mean something.
    EXPECT_LE(drawnX, local.x);
    if (drawnX < local.x) ++behind;
    EXPECT_EQ(t.LocalPosition().x, local.x);
    EXPECT_EQ(t.LocalPosition().y, local.y);
    EXPECT_EQ(t.Version(), version);
  }
  EXPECT_GT(seen, 50);
  EXPECT_GT(behind, 20);
}

// With the game paused (time scale 0) nothing drawn moves, and on resuming it goes on from where it
// stood without a jump.
TEST_F(DrawnPosesTest, PausedTimeDrawsStillAndResumingGoesOnWithoutAJump) {
  constexpr double kFrame = 1.0 / 60;
  Object& body = Mover("body", {0, 0}, {kSpeed, 0}, RigidBody2D::BodyType::Dynamic);
  for (int i = 0; i < 7; ++i) engine.Frame(kFrame);
  const float before = Drawn(body.GetTransform()).x;
  engine.SetTimeScale(0);
  for (int i = 0; i < 20; ++i) {
    engine.Frame(kFrame);
    ASSERT_EQ(Drawn(body.GetTransform()).x, before) << "paused frame " << i;
  }
  engine.SetTimeScale(kGameScale);
  engine.Frame(kFrame);
  EXPECT_NEAR(Drawn(body.GetTransform()).x - before, kSpeed * kGameScale * static_cast<float>(kFrame), 1e-3f);
}

// A body that does not move in a step, and one written by game code every frame, are drawn where
// their transforms say.
TEST_F(DrawnPosesTest, StillAndHandMovedBodiesAreDrawnAtTheirTransform) {
  constexpr double kFrame = 1.0 / 60;
  Object& still = Mover("still", {5, 5}, {0, 0});
  Object& carried = Mover("carried", {0, 0}, {0, 0});
  float x = 0;
  carried.AddComponent<Hook>().onUpdate = [&] {
    x += 0.25f;
    carried.GetTransform().SetPosition({x, 0, 0});
  };
  for (int i = 0; i < 10; ++i) {
    engine.Frame(kFrame);
    EXPECT_EQ(Drawn(still.GetTransform()).x, 5);
    EXPECT_EQ(Drawn(carried.GetTransform()).x, x);
  }
}

}  // namespace
