/*
 * Checks how a body moves under gravity, forces, set velocities, transform writes and pauses, by
 * running whole fixed steps and comparing positions with hand-computed motion. The expected values
 * take 50 steps as one second, so a step is 0.02 s. Values that must act on each step are set from
 * a StepHook, which runs in FixedUpdate; the others are set once between Steps calls. Results are
 * read both from the body and from the transform it writes back to.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_scene.hpp"

namespace physics_test {
namespace {

constexpr float kDt = Engine::kFixedStep;
constexpr float kG = 9.81f;

using RigidBody2DTest = PhysicsScene;

TEST_F(RigidBody2DTest, FallsHalfGTSquaredWithinTheStepError) {
  Object& ball = engine.CreateObject("ball");
  ball.GetTransform().SetPosition({0, 10, 0});
  ball.AddComponent<engine::CircleCollider2D>(0.5f);
  auto& rb = ball.AddComponent<RigidBody2D>();
  Object& child = engine.CreateObject("child", &ball.GetTransform());
  child.GetTransform().SetLocalPosition({1, 0, 0});

  // These are totals, not increments: the steps already run are subtracted, so the rounds run 10,
  // 15 and 25 steps and t ends at 1 s.
  for (int n : {10, 25, 50}) {
    Steps(n - static_cast<int>(engine.PhysicsStepCount()));
    const float t = static_cast<float>(engine.PhysicsStepCount()) * kDt;
    // Semi-implicit Euler falls g·dt·t/2 further than the exact curve after t seconds.
    const float exact = 10 - 0.5f * kG * t * t;
    // The tolerance is the known integration error plus a little rounding. At t = 1 it is 0.5 *
    // 9.81 * 0.02 = 0.0981 plus 0.001, so the expected overshoot only just fits.
    const float stepError = 0.5f * kG * kDt * t + 1e-3f;
    EXPECT_NEAR(ball.GetTransform().Position().y, exact, stepError) << "t = " << t;
    EXPECT_NEAR(rb.Position().y, ball.GetTransform().Position().y, 1e-5f);
    EXPECT_NEAR(rb.Velocity().y, -kG * t, 1e-3f);
    // Children follow the body's write-back.
    EXPECT_NEAR(child.GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child.GetTransform().Position().y, ball.GetTransform().Position().y, 1e-5f);
  }
}

TEST_F(RigidBody2DTest, ForceOfTenOnMassOneAcceleratesAtTen) {
  Object& o = engine.CreateObject("pushed");
  o.AddComponent<BoxCollider2D>(Vec2{1, 2});  // mass is the body's, not the shape's area
  auto& rb = o.AddComponent<RigidBody2D>();
  rb.SetGravityScale(0);
  rb.SetMass(1);
  // The hook captures this flag by reference, so clearing it later stops the push without removing
  // the component.
  bool pushing = true;
  o.AddComponent<StepHook>([&] {
    if (pushing) rb.AddForce({0, 10});
  });

  Steps(50);
  EXPECT_NEAR(rb.Velocity().y, 10.0f, 1e-3f);
  // Stepping lands at 5.1 rather than the exact 5, because each step moves with the already raised
  // velocity. The allowed error of 0.1 plus 0.001 covers that.
  EXPECT_NEAR(rb.Position().y, 0.5f * 10 * 1 * 1, 0.5f * 10 * kDt + 1e-3f);

  // A force lasts one step: without new pushes the speed stays.
  pushing = false;
  Steps(10);
  EXPECT_NEAR(rb.Velocity().y, 10.0f, 1e-3f);
}

TEST_F(RigidBody2DTest, MassScalesTheAccelerationOfAForce) {
  Object& o = engine.CreateObject("heavy");
  o.AddComponent<BoxCollider2D>(Vec2{1, 1});
  auto& rb = o.AddComponent<RigidBody2D>();
  rb.SetGravityScale(0);
  rb.SetMass(4);
  EXPECT_FLOAT_EQ(rb.Mass(), 4);
  o.AddComponent<StepHook>([&] { rb.AddForce({10, 0}); });
  Steps(50);
  // A force of 10 on mass 4 accelerates at 2.5, so one second of pushing gives a speed of 2.5.
  EXPECT_NEAR(rb.Velocity().x, 2.5f, 1e-3f);
}

struct HeldVelocityCase {
  const char* name;
  float gravityScale;
  Vec2 velocity;
};

// PhysicsScene is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class HeldVelocity : public PhysicsScene, public ::testing::WithParamInterface<HeldVelocityCase> {};

TEST_P(HeldVelocity, VelocitySetEveryStepHolds) {
  const HeldVelocityCase& c = GetParam();
  Object& o = engine.CreateObject("flyer");
  o.AddComponent<engine::CircleCollider2D>(0.3f);
  auto& rb = o.AddComponent<RigidBody2D>();
  rb.SetGravityScale(c.gravityScale);
  o.AddComponent<StepHook>([&] { rb.SetVelocity(c.velocity); });

  Steps(50);
  // The velocity set in FixedUpdate is the one the step moves the body with.
  EXPECT_NEAR(o.GetTransform().Position().x, c.velocity.x * 1.0f, 1e-3f);
  EXPECT_NEAR(rb.Velocity().x, c.velocity.x, 1e-5f);
  // The hook overwrites the velocity before each step, so gravity never builds up and just one
  // step of it is left to read. For ClimbingAgainstGravity that is 5 - 9.81 * 0.02 = 4.8038.
  EXPECT_NEAR(rb.Velocity().y, c.velocity.y - c.gravityScale * kG * kDt, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, HeldVelocity,
                         ::testing::Values(HeldVelocityCase{"NoGravity", 0, {4, 0}},
                                           HeldVelocityCase{"Gravity", 1, {4, 0}},
                                           HeldVelocityCase{"ClimbingAgainstGravity", 1, {3, 5}},
                                           HeldVelocityCase{"InvertedGravity", -1, {-2, -5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBody2DTest, VelocitySetBeforeTheFirstStepIsKept) {
  Object& o = engine.CreateObject("early");
  auto& rb = o.AddComponent<RigidBody2D>(RigidBody2D::BodyType::Kinematic);
  rb.SetVelocity({2, -1});
  // Read back before any step has run, so the value must be held from the moment it is set.
  EXPECT_EQ(rb.Velocity(), Vec2(2, -1));
  Steps(50);
  EXPECT_NEAR(rb.Position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(rb.Position().y, -1.0f, 1e-3f);
  EXPECT_EQ(rb.GetBodyType(), RigidBody2D::BodyType::Kinematic);
}

TEST_F(RigidBody2DTest, WritingTheTransformTeleportsTheBodyKeepingItsVelocity) {
  Object& o = engine.CreateObject("jumper");
  auto& rb = o.AddComponent<RigidBody2D>();
  rb.SetGravityScale(0);
  rb.SetVelocity({1, 0});
  Steps(10);
  o.GetTransform().SetPosition({100, 50, 3});
  // The body reports the new place at once, with no step in between; the step that follows then
  // adds 1 * 0.02 to x.
  EXPECT_EQ(rb.Position(), Vec2(100, 50));
  Steps(1);
  EXPECT_NEAR(o.GetTransform().Position().x, 100 + kDt, 1e-4f);
  EXPECT_NEAR(o.GetTransform().Position().y, 50, 1e-4f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().z, 3);  // depth is the transform's own
  EXPECT_NEAR(rb.Velocity().x, 1, 1e-5f);
}

TEST_F(RigidBody2DTest, MovingTheParentOfABodyTeleportsTheBody) {
  Object& root = engine.CreateObject("pool-root");
  Object& o = engine.CreateObject("item", &root.GetTransform());
  o.GetTransform().SetLocalPosition({1, 1, 0});
  auto& rb = o.AddComponent<RigidBody2D>(RigidBody2D::BodyType::Kinematic);
  Steps(2);
  // Only the parent is written. The item keeps its local offset of (1, 1), so its body has to end
  // at (21, 1).
  root.GetTransform().SetPosition({20, 0, 0});
  Steps(2);
  EXPECT_NEAR(rb.Position().x, 21, 1e-4f);
  EXPECT_NEAR(rb.Position().y, 1, 1e-4f);
}

TEST_F(RigidBody2DTest, MovePositionArrivesInTheNextStepAndKeepsTheVelocity) {
  for (auto type : {RigidBody2D::BodyType::Kinematic, RigidBody2D::BodyType::Dynamic}) {
    Object& o = engine.CreateObject("floater");
    o.AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    auto& rb = o.AddComponent<RigidBody2D>(type);
    rb.SetVelocity({0, 0});
    Steps(1);
    // Taken after one step, so for the dynamic body it already holds one step of gravity. The step
    // that carries out the move must not add another.
    const Vec2 velocityBefore = rb.Velocity();
    rb.MovePosition({0.5f, 0.25f});
    EXPECT_NEAR(rb.Position().x, 0, 1e-5f);  // not before the step
    Steps(1);
    EXPECT_NEAR(rb.Position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(rb.Position().y, 0.25f, 1e-4f);
    EXPECT_NEAR(rb.Velocity().x, velocityBefore.x, 1e-5f);
    EXPECT_NEAR(rb.Velocity().y, velocityBefore.y, 1e-5f);
    // The moved box spans x 0.25 to 0.75 and the next one starts at -0.25 to 0.25, so leaving it
    // would let the two touch.
    engine::Object::Destroy(o);
    Steps(1);
  }
}

TEST_F(RigidBody2DTest, FrozenRotationNeverSpinsAndFreeBodiesDo) {
  // A box landing on a corner: a free body tips over, a frozen one does not.
  Box("ground", {0, -1}, {20, 1}, false, false);
  // The two boxes stand 6 apart on the same ground, so neither can disturb the other.
  Object& frozen = engine.CreateObject("frozen");
  frozen.GetTransform().SetPosition({-3, 1, 0});
  frozen.GetTransform().SetRotation(30);
  frozen.AddComponent<BoxCollider2D>(Vec2{1, 1});
  frozen.AddComponent<RigidBody2D>().SetFreezeRotation(true);
  Object& free = engine.CreateObject("free");
  free.GetTransform().SetPosition({3, 1, 0});
  free.GetTransform().SetRotation(30);
  free.AddComponent<BoxCollider2D>(Vec2{1, 1});
  free.AddComponent<RigidBody2D>();

  // Turned by 30 degrees, a unit box reaches about 0.68 below its centre and falls about 0.82 to
  // the ground top at -0.5. That takes some 0.4 s, which leaves most of the 2 s for tipping over.
  Steps(100);
  EXPECT_FLOAT_EQ(frozen.GetTransform().Rotation(), 30);
  EXPECT_GT(std::fabs(free.GetTransform().Rotation() - 30), 5);
}

TEST_F(RigidBody2DTest, InactiveBodyHoldsStillAndResumes) {
  Object& o = engine.CreateObject("pooled");
  auto& rb = o.AddComponent<RigidBody2D>();
  rb.SetGravityScale(0);
  rb.SetVelocity({1, 0});
  Steps(10);
  const float x = o.GetTransform().Position().x;
  o.SetActive(false);
  Steps(10);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, x);
  o.SetActive(true);
  Steps(10);
  // The ten inactive steps add nothing and are not caught up later: only the ten after
  // reactivation count, 0.2 at the kept speed of 1.
  EXPECT_NEAR(o.GetTransform().Position().x, x + 10 * kDt, 1e-4f);
}

TEST_F(RigidBody2DTest, NoStepRunsAtTimeScaleZero) {
  Object& o = engine.CreateObject("paused");
  o.AddComponent<RigidBody2D>();
  engine.SetTimeScale(0);
  backend.Step(30);
  // Default gravity is left on, so a single step would already move the body off zero. The same
  // call at scale 1 then shows that it does.
  EXPECT_FLOAT_EQ(o.GetTransform().Position().y, 0);
  engine.SetTimeScale(1);
  backend.Step(30);
  EXPECT_LT(o.GetTransform().Position().y, 0);
}

}  // namespace
}  // namespace physics_test
