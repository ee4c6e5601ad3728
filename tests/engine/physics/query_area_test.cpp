/*
 * Places named boxes in a headless scene, steps the physics, then asks the world which colliders a
 * rectangle touches. Found turns the returned pointers into a set of names, so the order of the
 * results does not matter, and it fails the test on a null or repeated entry. Answers show the
 * state of the last completed step, so a change to the scene needs a Steps call before it can be
 * seen.
 */
#include <set>

#include "tests/engine/physics/physics_scene.hpp"

namespace physics_test {
namespace {

class QueryAreaTest : public PhysicsScene {
 protected:
  std::set<std::string> Found(engine::Rect area) {
    std::vector<Collider2D*> out{nullptr};  // a stale entry: the query clears it
    engine.System<engine::PhysicsWorld>().QueryArea(area, out);
    std::set<std::string> names;
    for (Collider2D* c : out) {
      if (c == nullptr) {
        ADD_FAILURE() << "a null collider";
        continue;
      }
      EXPECT_TRUE(names.insert(c->GetObject().Name()).second) << "listed twice";
    }
    return names;
  }
};

TEST_F(QueryAreaTest, FindsWhatLiesInTheAreaAsTheLastStepLeftIt) {
  Box("Roof0", {0, 0}, {2, 2}, false, false);
  Box("Roof5", {5, 0}, {2, 2}, false, false);
  Box("Mine5High", {5, 20}, {1, 1}, true, false);
  BodyBox("Chaser10", {10, 0}, {2, 2}, true, RigidBody2D::BodyType::Kinematic, false);
  Object& off = Box("Off", {5, 0}, {1, 1}, false, false);
  Object& hidden = Box("Hidden", {5, 0}, {1, 1}, false, false);
  Steps();
  // Both boxes are switched off only after a step has taken them in, so the next step has to drop
  // them again. They overlap Roof5 and would appear beside it if they stayed.
  Shape(off).SetEnabled(false);
  hidden.SetActive(false);
  Steps();

  struct Case {
    engine::Rect area;
    std::set<std::string> found;
  };
  // Overlap is enough: the slice from x 9.5 to 9.6 lies wholly inside Chaser10, which spans 9 to
  // 11.
  const Case cases[] = {
      {{{4, -1}, {6, 1}}, {"Roof5"}},
      {{{4, -100}, {6, 100}}, {"Roof5", "Mine5High"}},
      {{{-100, -100}, {100, 100}}, {"Roof0", "Roof5", "Mine5High", "Chaser10"}},
      {{{9.5f, -1}, {9.6f, 1}}, {"Chaser10"}},
      {{{20, -100}, {30, 100}}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Found(c.area), c.found) << c.area.min.x << ".." << c.area.max.x;
  }

  // A move shows in the broad phase once a step has taken it.
  engine.FindObject("Roof0")->GetTransform().SetPosition({50, 0, 0});
  EXPECT_EQ(Found({{49, -1}, {51, 1}}), std::set<std::string>{});
  Steps();
  EXPECT_EQ(Found({{49, -1}, {51, 1}}), std::set<std::string>{"Roof0"});
  EXPECT_EQ(Found({{-1, -1}, {1, 1}}), std::set<std::string>{});
}

}  // namespace
}  // namespace physics_test
