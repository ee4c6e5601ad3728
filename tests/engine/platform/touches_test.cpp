/*
 * Replays short scripts of finger events on a Touches object and checks the single pointer it
 * derives from them. Each case starts with a new object, feeds its steps in order, and compares
 * only the final state: whether it is held, where it is, and which finger leads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/touches.hpp"

using engine::Touches;
using engine::Vec2;

namespace {

struct Step {
  char kind;  // 'd' down, 'm' move, 'u' up
  int finger;
  // Left empty for an up, which passes only the finger; the pointer then stays at its last known
  // place.
  Vec2 at;
};

struct Case {
  std::string name;
  std::vector<Step> steps;
  bool held;
  Vec2 position;
  int primary;  // -1: none down
};

TEST(TouchesTest, TheFirstFingerDownIsThePrimaryPointer) {
  // On hand-over the order of going down decides: with 1, 2 and 3 down, lifting 1 makes 2 the
  // primary at (500, 300), not the newer 3.
  const std::vector<Case> cases = {
      {"one finger held where it moved", {{'d', 1, {10, 20}}, {'m', 1, {30, 40}}}, true, {30, 40}, 1},
      {"a tap lifts where it was", {{'d', 1, {10, 20}}, {'u', 1, {}}}, false, {10, 20}, -1},
      {"a second finger neither moves nor takes the pointer",
       {{'d', 1, {10, 20}}, {'d', 2, {500, 300}}, {'m', 2, {600, 310}}}, true, {10, 20}, 1},
      {"the second finger lifting changes nothing",
       {{'d', 1, {10, 20}}, {'d', 2, {500, 300}}, {'u', 2, {}}, {'m', 1, {12, 22}}}, true, {12, 22}, 1},
      {"the first finger lifting hands over to the earliest left",
       {{'d', 1, {10, 20}}, {'d', 2, {500, 300}}, {'d', 3, {700, 100}}, {'u', 1, {}}}, true, {500, 300}, 2},
      {"held until the last finger lifts, released where the primary was",
       {{'d', 1, {10, 20}}, {'d', 2, {500, 300}}, {'u', 1, {}}, {'m', 2, {520, 310}}, {'u', 2, {}}}, false,
       {520, 310}, -1},
      {"a move of a finger never seen down is ignored", {{'m', 9, {1, 1}}}, false, {0, 0}, -1},
      {"an up never seen down is ignored", {{'d', 1, {10, 20}}, {'u', 9, {}}}, true, {10, 20}, 1},
      {"a repeated down keeps the finger's place",
       {{'d', 1, {10, 20}}, {'d', 2, {500, 300}}, {'d', 1, {15, 25}}}, true, {15, 25}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Touches t;
    for (const Step& s : c.steps) {
      if (s.kind == 'd') t.Down(s.finger, s.at);
      if (s.kind == 'm') t.Move(s.finger, s.at);
      if (s.kind == 'u') t.Up(s.finger);
    }
    EXPECT_EQ(t.Held(), c.held);
    EXPECT_FLOAT_EQ(t.Position().x, c.position.x);
    EXPECT_FLOAT_EQ(t.Position().y, c.position.y);
    // The range covers the finger numbers used in the cases, including the unseen 9. With -1
    // expected, none of them may be primary.
    for (int f = 1; f <= 9; ++f) EXPECT_EQ(t.IsPrimary(f), f == c.primary) << "finger " << f;
  }
}

}  // namespace
