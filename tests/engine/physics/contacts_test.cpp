/*
 * Checks which contact messages the physics world sends, in what order, and what handlers may do
 * meanwhile. Tests place boxes through the PhysicsScene helpers, run fixed steps and compare the
 * journal: "a +T b" means a was told that it entered b, "-T" marks the exit, and "C" replaces "T"
 * for a collision between solids. Entries are found by a step, so a moved, reparented or
 * reactivated collider shows up after the next Steps call, while a removal is told by the end of
 * the frame even without one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.hpp"
#include "engine/scene_manager.hpp"
#include "tests/engine/physics/physics_scene.hpp"

namespace physics_test {
namespace {

using Kind = RigidBody2D::BodyType;
using ContactsTest = PhysicsScene;

// Buildings are 1 wide and the cleaner 0.5, so they touch from 0.75 before a building's centre to
// 0.75 after it. The exit from b1 at x = 3.75 thus comes well before the entry to b2 at 5.25,
// which makes the order of the lines definite.
TEST_F(ContactsTest, KinematicTriggerSweepsThreeStaticBuildingsInOrder) {
  Box("b1", {3, 0}, {1, 4}, false);
  Box("b2", {6, 0}, {1, 4}, false);
  Box("b3", {9, 0}, {1, 4}, false);
  Object& cleaner = BodyBox("cleaner", {0, 0}, {0.5f, 1}, true, Kind::Kinematic);
  Body(cleaner).SetVelocity({5, 0});

  ASSERT_TRUE(StepUntil([&] { return cleaner.GetTransform().Position().x > 11; }, 200));
  EXPECT_EQ(Of("cleaner"), (Lines{"cleaner +T b1", "cleaner -T b1", "cleaner +T b2", "cleaner -T b2", "cleaner +T b3",
                                  "cleaner -T b3"}));
  for (const char* b : {"b1", "b2", "b3"}) {
    EXPECT_EQ(Of(b), (Lines{std::string(b) + " +T cleaner", std::string(b) + " -T cleaner"}));
  }
}

// meet is true when at least one of the two is a trigger; two solid kinematic bodies pass through
// each other unreported.
struct KinematicPairCase {
  const char* name;
  bool firstTrigger;
  bool secondTrigger;
  bool meet;
};

class KinematicPairs : public PhysicsScene, public ::testing::WithParamInterface<KinematicPairCase> {};

TEST_P(KinematicPairs, TwoKinematicBodiesMeetWhenOneIsATrigger) {
  const auto& c = GetParam();
  Object& left = BodyBox("left", {0, 0}, {1, 1}, c.firstTrigger, Kind::Kinematic);
  Object& right = BodyBox("right", {4, 0}, {1, 1}, c.secondTrigger, Kind::Kinematic);
  Body(left).SetVelocity({2, 0});
  Body(right).SetVelocity({-2, 0});
  // The centres start 4 apart and close at 4 per second, so the boxes overlap from 0.75 s to 1.25
  // s; 100 steps are 2 s.
  Steps(100);  // they cross and part
  if (c.meet) {
    EXPECT_EQ(Of("left"), (Lines{"left +T right", "left -T right"}));
    EXPECT_EQ(Of("right"), (Lines{"right +T left", "right -T left"}));
  } else {
    EXPECT_TRUE(journal.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, KinematicPairs,
                         ::testing::Values(KinematicPairCase{"BothTriggers", true, true, true},
                                           KinematicPairCase{"TriggerAndSolid", true, false, true},
                                           KinematicPairCase{"SolidAndTrigger", false, true, true},
                                           KinematicPairCase{"BothSolid", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, CollidersWithoutBodiesNeverTouch) {
  Box("trigger", {0, 0}, {2, 2}, true);
  Object& solid = Box("solid", {0.5f, 0}, {2, 2}, false);
  Box("other-trigger", {-0.5f, 0}, {2, 2}, true);
  Steps(5);
  // Moving the solid must not start a contact either, as a transform write gives it no body.
  solid.GetTransform().SetPosition({-0.5f, 0.5f, 0});
  Steps(5);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(engine.System<engine::PhysicsWorld>().ContactCount(), 0);
}

TEST_F(ContactsTest, StaticColliderMovedInOneWriteExitsTheOldPlaceAndEntersTheNew) {
  BodyBox("near", {0, 0}, {1, 1}, true, Kind::Kinematic);
  BodyBox("far", {10, 0}, {1, 1}, true, Kind::Kinematic);
  Object& building = Box("building", {0, 0}, {1, 1}, false);
  Steps(1);
  ASSERT_EQ(Of("building"), (Lines{"building +T near"}));
  journal.clear();

  // One write takes the building from near to far with no step between, so a single step has to
  // report both the exit and the entry, the exit first.
  building.GetTransform().SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_EQ(Of("building"), (Lines{"building -T near", "building +T far"}));
  EXPECT_EQ(Of("near"), (Lines{"near -T building"}));
  EXPECT_EQ(Of("far"), (Lines{"far +T building"}));
}

struct FirstToldCase {
  const char* name;
  bool triggerOnBody;  // else the solid one carries the body
  Kind kind;
};

class FirstTold : public PhysicsScene, public ::testing::WithParamInterface<FirstToldCase> {};

TEST_P(FirstTold, TheTriggersSideIsToldFirst) {
  const auto& c = GetParam();
  // The solid side is created first and runs early: neither may put it before the trigger.
  Object& solid = engine.CreateObject("solid");
  solid.AddComponent<BoxCollider2D>(Vec2{1, 1});
  solid.AddComponent<EarlyContactRecorder>(journal);
  Object& trigger = Box("trigger", {0.2f, 0}, {1, 1}, true);
  Object& moving = c.triggerOnBody ? trigger : solid;
  // Without gravity a dynamic body stays where it is put, so the contact ends just when the test
  // moves it.
  moving.AddComponent<RigidBody2D>(c.kind).SetGravityScale(0);

  Steps(1);
  EXPECT_EQ(journal, (Lines{"trigger +T solid", "solid +T trigger"}));
  journal.clear();
  moving.GetTransform().SetPosition({30, 0, 0});
  Steps(1);
  EXPECT_EQ(journal, (Lines{"trigger -T solid", "solid -T trigger"}));
}

INSTANTIATE_TEST_SUITE_P(Physics, FirstTold,
                         ::testing::Values(FirstToldCase{"PickupMeetsDynamicPlayer", false, Kind::Dynamic},
                                           FirstToldCase{"DynamicSensorMeetsBuilding", true, Kind::Dynamic},
                                           FirstToldCase{"CleanerMeetsBuilding", true, Kind::Kinematic}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, BothTriggersOrNeitherAreToldInExecutionOrder) {
  Object& late = BodyBox("late", {0, 0}, {1, 1}, true, Kind::Kinematic);
  Object& early = Box("early", {0, 0}, {1, 1}, true, false);
  early.AddComponent<EarlyContactRecorder>(journal);
  (void)late;
  Steps(1);
  // late was created first, so early leading shows that execution order outranks creation order
  // when both sides are triggers. SolidHit covers two solids, where creation order breaks the tie.
  EXPECT_EQ(journal, (Lines{"early +T late", "late +T early"}));
}

// Four ways for a collider to drop out while it overlaps a zone. DisableCollider leaves the item's
// object active, so it still hears of its own exit; in the other three it is inactive or destroyed
// and only the zone is told.
enum class Removal { DisableCollider, DeactivateObject, DestroyObject, DeactivateParent };

struct RemovalCase {
  const char* name;
  Removal removal;
  bool ownSideTold;  // the removed collider's object is still active
};

class RemovedInsideTrigger : public PhysicsScene, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovedInsideTrigger, ReportsTheExitOnce) {
  const auto& c = GetParam();
  BodyBox("zone", {0, 0}, {4, 4}, true, Kind::Kinematic);
  Object& holder = engine.CreateObject("holder");
  Object& item = Box("item", {0, 0}, {1, 1}, false);
  item.GetTransform().SetParent(&holder.GetTransform());
  Steps(1);
  ASSERT_EQ(journal, (Lines{"zone +T item", "item +T zone"}));
  journal.clear();

  switch (c.removal) {
    case Removal::DisableCollider: Shape(item).SetEnabled(false); break;
    case Removal::DeactivateObject: item.SetActive(false); break;
    case Removal::DestroyObject: Object::Destroy(item); break;
    case Removal::DeactivateParent: holder.SetActive(false); break;
  }
  // Three steps instead of one, so an exit told again on a later step would show up.
  Steps(3);
  Lines expected{"zone -T item"};
  if (c.ownSideTold) expected.push_back("item -T zone");
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(engine.System<engine::PhysicsWorld>().ContactCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Physics, RemovedInsideTrigger,
                         ::testing::Values(RemovalCase{"DisableCollider", Removal::DisableCollider, true},
                                           RemovalCase{"DeactivateObject", Removal::DeactivateObject, false},
                                           RemovalCase{"DestroyObject", Removal::DestroyObject, false},
                                           RemovalCase{"DeactivateParent", Removal::DeactivateParent, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, ExitOfAColliderRemovedBetweenStepsIsToldBeforeTheFrameEnds) {
  // Destroyed objects are freed at the end of the frame: the other side must hear of it first.
  BodyBox("zone", {0, 0}, {4, 4}, true, Kind::Kinematic);
  Object& item = Box("item", {0, 0}, {1, 1}, false);
  Steps(1);
  journal.clear();
  class Destroyer : public engine::Component {
   public:
    explicit Destroyer(Object& t) : target(&t) {}
    void Update() override {
      // Destroy is called once and the pointer then dropped, since the item is freed at the end of
      // the frame and a later Update would otherwise use a dead pointer.
      if (target != nullptr) Object::Destroy(*target);
      target = nullptr;
    }
    Object* target;
  };
  engine.CreateObject("destroyer").AddComponent<Destroyer>(item);
  engine.Frame(Engine::kFixedStep / 4);  // no physics step in this frame
  EXPECT_EQ(journal, (Lines{"zone -T item"}));
}

TEST_F(ContactsTest, ReenabledColliderEntersAgain) {
  BodyBox("zone", {0, 0}, {4, 4}, true, Kind::Kinematic);
  Object& item = Box("item", {0, 0}, {1, 1}, false);
  Steps(1);
  item.SetActive(false);
  Steps(1);
  item.SetActive(true);
  Steps(1);
  EXPECT_EQ(Of("zone"), (Lines{"zone +T item", "zone -T item", "zone +T item"}));
}

class SolidHit : public PhysicsScene, public ::testing::WithParamInterface<bool> {};

TEST_P(SolidHit, DynamicBodyHittingAStaticSolidCollidesOnBothSides) {
  const bool circle = GetParam();
  Object& ground = Box("ground", {0, 0}, {20, 1}, false);
  Object& box = engine.CreateObject("box");
  box.GetTransform().SetPosition({0, 3, 0});
  if (circle) {
    box.AddComponent<engine::CircleCollider2D>(0.5f);
  } else {
    box.AddComponent<BoxCollider2D>(Vec2{1, 1});
  }
  box.AddComponent<RigidBody2D>().SetFreezeRotation(true);
  auto& boxRec = box.AddComponent<ContactRecorder>(journal);
  auto& groundRec = *ground.GetComponent<ContactRecorder>();

  ASSERT_TRUE(StepUntil([&] { return !journal.empty(); }, 200));
  // Neither is a trigger: execution order, then creation order.
  EXPECT_EQ(journal, (Lines{"ground +C box", "box +C ground"}));
  // A collision describes the other side as the receiver sees it: the box gets the ground's
  // collider and a null rigidbody, as the ground has no body.
  EXPECT_EQ(boxRec.lastCollision.collider, &Shape(ground));
  EXPECT_EQ(boxRec.lastCollision.rigidbody, nullptr);
  EXPECT_EQ(&boxRec.lastCollision.GetObject(), &ground);
  // The normal points from the receiver to the other object: down for the box, up for the ground.
  // The contact point lies on the ground's top face, at y = 0.5.
  EXPECT_NEAR(boxRec.lastCollision.normal.y, -1, 1e-3f);
  EXPECT_NEAR(boxRec.lastCollision.point.y, 0.5f, 0.05f);
  EXPECT_EQ(groundRec.lastCollision.rigidbody, &Body(box));
  EXPECT_NEAR(groundRec.lastCollision.normal.y, 1, 1e-3f);

  // It lands and rests: solid, and no exit while it lies there.
  Steps(100);
  // The ground's top at 0.5 plus a half height, or radius, of 0.5.
  EXPECT_NEAR(box.GetTransform().Position().y, 1.0f, 0.02f);
  EXPECT_EQ(journal.size(), 2u);

  box.GetTransform().SetPosition({0, 10, 0});
  Steps(1);
  EXPECT_EQ(Of("box").back(), "box -C ground");
  EXPECT_EQ(Of("ground").back(), "ground -C box");
}

INSTANTIATE_TEST_SUITE_P(Physics, SolidHit, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Circle" : "Box"); });

// The player has the body but no collider, the sensor has the collider but no body of its own. A
// contact of the sensor is therefore told to both objects, while the building hears of the sensor
// alone.
TEST_F(ContactsTest, TriggerOnAChildTellsTheChildAndTheBodysObject) {
  Object& player = engine.CreateObject("player");
  player.AddComponent<RigidBody2D>(Kind::Kinematic).SetVelocity({4, 0});
  auto& playerRec = player.AddComponent<ContactRecorder>(journal);
  playerRec.SetEnabled(false);  // disabled components hear contacts too
  Object& sensor = Box("sensor", {0, 0}, {0.5f, 0.5f}, true);
  sensor.GetTransform().SetParent(&player.GetTransform(), false);
  sensor.GetTransform().SetLocalPosition({0, 1, 0});
  Box("building", {2, 1}, {1, 1}, false);
  Box("below", {2, 0}, {1, 1}, false);  // level with the body, not with its sensor

  ASSERT_TRUE(StepUntil([&] { return player.GetTransform().Position().x > 4; }, 100));
  EXPECT_EQ(Shape(sensor).AttachedRigidbody(), &Body(player));
  // Within a side, execution order and then creation order (the body's object came first).
  EXPECT_EQ(journal, (Lines{"player +T building", "sensor +T building", "building +T sensor", "player -T building",
                            "sensor -T building", "building -T sensor"}));
}

class MovedThere : public PhysicsScene, public ::testing::WithParamInterface<const char*> {};

// Each way brings the letter's centre from x = 0 to x = 10, where the cleaner waits, and has to
// give the same two lines. The letter has no body, so the physics world must pick up the change
// from its transform, its activation or its parents.
TEST_P(MovedThere, StaticColliderIsMetAtItsNewPlace) {
  const std::string how = GetParam();
  BodyBox("cleaner", {10, 0}, {1, 1}, true, Kind::Kinematic);
  Object& row = engine.CreateObject("row");
  row.GetTransform().SetPosition({10, 0, 0});
  Object& letter = Box("letter", {0, 0}, {0.5f, 0.5f}, true);
  Steps(2);
  ASSERT_TRUE(journal.empty());

  if (how == "Write") {
    letter.GetTransform().SetPosition({10, 0, 0});
  } else if (how == "PoolTake") {
    letter.SetActive(false);
    Steps(1);
    letter.GetTransform().SetPosition({10, 0, 0});
    letter.SetActive(true);
  } else if (how == "Reparent") {
    // Local (0, 0) is kept, so the letter jumps to the row at x = 10.
    letter.GetTransform().SetParent(&row.GetTransform(), false);
  } else if (how == "ParentMoved") {
    letter.GetTransform().SetParent(&row.GetTransform(), true);  // still at 0
    Steps(1);
    // Keeping the world position above made the letter's local x -10; with the row at 20 that
    // gives 10.
    row.GetTransform().SetPosition({20, 0, 0});  // takes the letter to 10
  }
  Steps(1);
  // Both are triggers: creation order.
  EXPECT_EQ(journal, (Lines{"cleaner +T letter", "letter +T cleaner"}));
  EXPECT_NEAR(Shape(letter).Bounds().Center().x, 10, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, MovedThere, ::testing::Values("Write", "PoolTake", "Reparent", "ParentMoved"));

TEST_F(ContactsTest, ColliderRidesTheNearestBodyAsTheTreeChanges) {
  Object& carrier = engine.CreateObject("carrier");
  carrier.GetTransform().SetPosition({0, 5, 0});
  carrier.AddComponent<RigidBody2D>(Kind::Kinematic);
  Object& sensor = Box("sensor", {0, 0}, {0.5f, 0.5f}, true);
  Box("building", {5, 5}, {1, 1}, false);
  Steps(1);
  EXPECT_EQ(Shape(sensor).AttachedRigidbody(), nullptr);

  // Local (0, 0) is kept, so the sensor jumps to (0, 5), level with the building. The attached
  // body is read before any step, so it has to follow the tree at once.
  sensor.GetTransform().SetParent(&carrier.GetTransform(), false);
  EXPECT_EQ(Shape(sensor).AttachedRigidbody(), &Body(carrier));
  Body(carrier).SetVelocity({5, 0});
  // Contact starts when the sensor's centre is 0.75 short of the building's, at x = 4.25, after
  // about 0.85 s at speed 5. The wait ends there, so the two still touch when the sensor is taken
  // off.
  ASSERT_TRUE(StepUntil([&] { return !journal.empty(); }, 100));
  EXPECT_EQ(journal, (Lines{"sensor +T building", "building +T sensor"}));
  EXPECT_NEAR(Shape(sensor).Bounds().Center().x, carrier.GetTransform().Position().x, 1e-5f);

  // Taken off the body inside the building: two static colliders do not touch.
  Body(carrier).SetVelocity({0, 0});
  sensor.GetTransform().SetParent(nullptr, true);
  Steps(1);
  EXPECT_EQ(Of("sensor"), (Lines{"sensor +T building", "sensor -T building"}));

  // A body added at run time carries the colliders already on its object.
  sensor.AddComponent<RigidBody2D>(Kind::Kinematic);
  Steps(1);
  EXPECT_EQ(Of("sensor").back(), "sensor +T building");
  // And when it goes, they are static again.
  engine::DestroyComponent(Body(sensor));
  Steps(1);
  EXPECT_EQ(Of("sensor").back(), "sensor -T building");
  EXPECT_EQ(Shape(sensor).AttachedRigidbody(), nullptr);
  Steps(2);  // the destroyed body is freed at the end of the frame
  // Enter, exit, enter, exit: freeing the body must not add a fifth line.
  EXPECT_EQ(Of("sensor").size(), 4u);
}

TEST_F(ContactsTest, ColliderFollowsItsScaleAndOffset) {
  BodyBox("probe", {3, 0}, {0.2f, 0.2f}, true, Kind::Kinematic);
  Object& building = Box("building", {0, 0}, {1, 1}, false);
  Steps(1);
  ASSERT_TRUE(journal.empty());
  building.GetTransform().SetLocalScale({8, 1, 1});  // reaches x = 4
  Steps(1);
  EXPECT_EQ(Of("probe"), (Lines{"probe +T building"}));
  // Both writes come before one step. With the scale alone reset, the box covers x from -0.5 to
  // 0.5 and misses the probe, so a step between the two would report an exit; with the offset it
  // covers 2.5 to 3.5 and still touches.
  building.GetTransform().SetLocalScale({1, 1, 1});
  Shape(building).SetOffset({3, 0});
  Steps(1);
  EXPECT_EQ(Of("probe"), (Lines{"probe +T building"}));  // still touching, nothing new
  Shape(building).SetOffset({0, 0});
  Steps(1);
  EXPECT_EQ(Of("probe"), (Lines{"probe +T building", "probe -T building"}));
}

TEST_F(ContactsTest, BoundsAreInWorldSpace) {
  Object& parent = engine.CreateObject("parent");
  parent.GetTransform().SetPosition({5, 5, 0});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  Object& child = engine.CreateObject("child", &parent.GetTransform());
  auto& box = child.AddComponent<BoxCollider2D>(Vec2{2, 1});
  box.SetOffset({1, 0});
  // The parent's scale doubles both size and offset: the box is 4 by 2 with its centre at 5 + 2 =
  // 7, so x runs from 5 to 9 and y from 4 to 6.
  engine::Rect r = box.Bounds();
  EXPECT_NEAR(r.min.x, 5, 1e-5f);
  EXPECT_NEAR(r.max.x, 9, 1e-5f);
  EXPECT_NEAR(r.min.y, 4, 1e-5f);
  EXPECT_NEAR(r.max.y, 6, 1e-5f);

  parent.GetTransform().SetRotation(90);
  // A quarter turn swings the scaled offset from (2, 0) to (0, 2) and swaps width and height. r is
  // a value taken before the turn, so it has to be read afresh.
  r = box.Bounds();
  EXPECT_NEAR(r.Center().x, 5, 1e-4f);
  EXPECT_NEAR(r.Center().y, 7, 1e-4f);
  EXPECT_NEAR(r.Size().x, 2, 1e-4f);
  EXPECT_NEAR(r.Size().y, 4, 1e-4f);

  Object& ball = engine.CreateObject("ball");
  ball.GetTransform().SetLocalScale({3, 1, 1});
  auto& circle = ball.AddComponent<engine::CircleCollider2D>(0.5f);
  // A circle cannot become an ellipse: the larger scale, 3, applies to both axes, so a diameter of
  // 1 becomes 3.
  EXPECT_NEAR(circle.Bounds().Size().x, 3, 1e-5f);
  EXPECT_NEAR(circle.Bounds().Size().y, 3, 1e-5f);
}

// Reads what a handler is given: the other's object and its bounds at that moment.
class BoundsReader : public engine::Component {
 public:
  void OnTriggerEnter(Collider2D& other) override {
    tag = other.GetObject().Tag();
    bounds = other.Bounds();
    position = other.GetObject().GetTransform().Position().xy();
  }
  std::string tag;
  engine::Rect bounds{};
  Vec2 position{};
};

TEST_F(ContactsTest, HandlerSeesTheOtherObjectAndItsBoundsNow) {
  Object& player = BodyBox("player", {0, 0}, {1, 1}, false, Kind::Dynamic, false);
  auto& reader = player.AddComponent<BoundsReader>();
  Object& ink = Box("ink", {0.5f, 0.25f}, {0.5f, 0.5f}, true, false);
  ink.SetTag("InkBottle");
  Steps(1);
  EXPECT_EQ(reader.tag, "InkBottle");
  EXPECT_NEAR(reader.bounds.Center().x, 0.5f, 1e-5f);
  EXPECT_NEAR(reader.bounds.Size().y, 0.5f, 1e-5f);
  EXPECT_EQ(reader.position, Vec2(0.5f, 0.25f));
}

class Thrower : public engine::Component {
 public:
  void OnTriggerEnter(Collider2D&) override { throw std::runtime_error("pickup broke"); }
};

TEST_F(ContactsTest, HandlerExceptionIsLoggedAndTheOthersAreStillTold) {
  // Drops messages of earlier tests, which could satisfy the Contains checks below.
  engine::Log::Clear();
  Object& pickup = Box("pickup", {0, 0}, {1, 1}, true, false);
  // The thrower goes on before the recorder of the same object, so the journal shows that neither
  // this object's next component nor the player misses its call.
  pickup.AddComponent<Thrower>();
  pickup.AddComponent<ContactRecorder>(journal);
  BodyBox("player", {0, 0}, {1, 1}, false, Kind::Dynamic);
  Steps(1);
  EXPECT_EQ(journal, (Lines{"pickup +T player", "player +T pickup"}));
  EXPECT_TRUE(engine::Log::Contains("OnTriggerEnter"));
  EXPECT_TRUE(engine::Log::Contains("pickup broke"));
}

// Deactivates or destroys a named object when its own object enters something.
class Retirer : public engine::Component {
 public:
  Retirer(std::string victim, bool destroy) : victim_(std::move(victim)), destroy_(destroy) {}
  void OnTriggerEnter(Collider2D&) override {
    Object* o = GetObject().GetEngine().FindObject(victim_);
    if (o == nullptr) return;
    if (destroy_) {
      Object::Destroy(*o);
    } else {
      o->SetActive(false);
    }
  }

 private:
  std::string victim_;
  bool destroy_;
};

// The cleaner overlaps a and b from the start, so both contacts arise in the same step. The one
// with a is told first and retires b; the contact with b must then be dropped on both sides, with
// no entry and no later exit.
TEST_F(ContactsTest, ObjectRetiredByAnEarlierHandlerOfTheStepIsNeverEntered) {
  for (bool destroy : {false, true}) {
    journal.clear();
    Box("a", {0, 0}, {1, 1}, false);
    Box("b", {0, 0}, {1, 1}, false);
    Object& cleaner = BodyBox("cleaner", {0, 0}, {1, 1}, true, Kind::Kinematic);
    cleaner.AddComponent<Retirer>("b", destroy);
    Steps(3);
    EXPECT_EQ(journal, (Lines{"cleaner +T a", "a +T cleaner"})) << "destroy " << destroy;
    for (const char* name : {"a", "b", "cleaner"}) {
      if (Object* o = engine.FindObject(name)) Object::Destroy(*o);
    }
    if (Object* b = engine.FindObject("b")) Object::Destroy(*b);
    // Destroyed objects are freed at the end of a frame, so this frame clears them away before the
    // next pass reuses their names.
    Steps(1);
  }
}

TEST_F(ContactsTest, NoExitsAreToldWhileASceneUnloads) {
  engine::SceneManager::Register("Physics.Contacts.A", [this] {
    BodyBox("zone", {0, 0}, {4, 4}, true, Kind::Kinematic);
    Box("item", {0, 0}, {1, 1}, false);
    Object& keeper = BodyBox("keeper", {0, 0}, {1, 1}, true, Kind::Kinematic);
    // keeper survives the change while the item it touches does not, so it is a listener that
    // could still be told of an exit.
    keeper.MarkPersistent();
  });
  engine::SceneManager::Register("Physics.Contacts.B", [] {});
  ASSERT_TRUE(engine.LoadSceneNow("Physics.Contacts.A"));
  Steps(1);
  ASSERT_EQ(Count("keeper +T item"), 1);
  journal.clear();

  engine.LoadScene("Physics.Contacts.B");
  Steps(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(engine.System<engine::PhysicsWorld>().ContactCount(), 0);
  // The persistent body carries on in the new scene.
  Box("newcomer", {0, 0}, {1, 1}, false);
  Steps(1);
  EXPECT_EQ(Count("keeper +T newcomer"), 1);
}

// Replaces the scene at once from inside a contact handler.
class SceneSwitcher : public engine::Component {
 public:
  // The load replaces the scene that holds this component, so nothing here may touch a member
  // after the call.
  void OnTriggerEnter(Collider2D&) override { GetObject().GetEngine().LoadSceneNow("Physics.Contacts.Empty"); }
};

TEST_F(ContactsTest, SceneReplacedAtOnceFromAHandlerStopsTheDelivery) {
  engine::SceneManager::Register("Physics.Contacts.Empty", [] {});
  engine::SceneManager::Register("Physics.Contacts.Switch", [this] {
    Object& pickup = Box("pickup", {0, 0}, {1, 1}, true, false);
    // Added before the recorder, so that the scene is gone when the recorder's turn comes. The
    // empty journal then shows that neither it, the player nor the other trigger was told of
    // anything.
    pickup.AddComponent<SceneSwitcher>();
    pickup.AddComponent<ContactRecorder>(journal);
    BodyBox("player", {0, 0}, {1, 1}, false, Kind::Dynamic);
    Box("other", {0, 0}, {1, 1}, true);
  });
  ASSERT_TRUE(engine.LoadSceneNow("Physics.Contacts.Switch"));
  Steps(3);  // freed components are never reached (the sanitizer build checks)
  EXPECT_EQ(engine.ActiveSceneName(), "Physics.Contacts.Empty");
  EXPECT_TRUE(journal.empty());
}

class LateSystem : public engine::EngineSystem {
 public:
  explicit LateSystem(Engine&) {}
};

class NextSystem : public engine::EngineSystem {
 public:
  explicit NextSystem(Engine&) {}
  void FixedStep(float) override { ++steps; }
  int steps = 0;
};

class SystemMaker : public engine::Component {
 public:
  void OnTriggerEnter(Collider2D&) override { GetObject().GetEngine().System<LateSystem>(); }
};

TEST_F(ContactsTest, HandlerMayBringUpAnotherEngineSystem) {
  // Handlers run inside the engine's loop over its systems.
  Object& pickup = Box("pickup", {0, 0}, {1, 1}, true);
  pickup.AddComponent<SystemMaker>();
  BodyBox("player", {0, 0}, {1, 1}, false, Kind::Dynamic);
  // A system behind the physics world would be skipped or run twice if adding LateSystem upset the
  // loop; a count of 2 after 2 steps rules that out. The reference is held while LateSystem is
  // added, so a system's address must not change.
  auto& next = engine.System<NextSystem>();  // after the physics world in the engine's list
  Steps(2);
  EXPECT_NE(engine.FindSystem<LateSystem>(), nullptr);
  EXPECT_EQ(next.steps, 2);
  EXPECT_EQ(Count("pickup +T player"), 1);
}

}  // namespace
}  // namespace physics_test
