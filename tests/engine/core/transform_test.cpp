/*
 * Checks that world and local transform values stay consistent when a parent moves, turns, scales
 * or changes. Each test builds an engine and a small tree, writes transforms and reads them back
 * at once, with no frame run in between.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"

using engine::Object;
using engine::Vec3;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, ChildFollowsParentPositionRotationAndScale) {
  engine::Engine world;
  Object& parent = Object::Create("parent");
  Object& child = Object::Create("child", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({1, 0, 0});
  parent.GetTransform().SetPosition({10, 5, 0});
  parent.GetTransform().SetRotation(90);
  parent.GetTransform().SetLocalScale({2, 2, 1});
  // Scale, then rotation, then position: local (1, 0) becomes (2, 0), turns to (0, 2) and lands at
  // (10, 7).
  ExpectNear(child.GetTransform().Position(), {10, 7, 0});
  EXPECT_NEAR(child.GetTransform().Rotation(), 90, 1e-4);
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 1});
}

TEST(TransformTest, ReparentingKeepsWorldOrLocalValues) {
  engine::Engine world;
  Object& a = Object::Create("a");
  a.GetTransform().SetPosition({3, 4, 0});
  Object& b = Object::Create("b");
  b.GetTransform().SetPosition({1, 1, 0});
  b.GetTransform().SetParent(&a.GetTransform(), true);
  ExpectNear(b.GetTransform().Position(), {1, 1, 0});
  // The world position is kept, so local becomes (1 - 3, 1 - 4).
  ExpectNear(b.GetTransform().LocalPosition(), {-2, -3, 0});
  Object& c = Object::Create("c");
  c.GetTransform().SetPosition({1, 1, 0});
  c.GetTransform().SetParent(&a.GetTransform(), false);
  // Here local (1, 1) is kept and the parent's (3, 4) is added.
  ExpectNear(c.GetTransform().Position(), {4, 5, 0});
  c.GetTransform().SetParent(nullptr);
  ExpectNear(c.GetTransform().Position(), {4, 5, 0});
  // Only b is left, as c was detached.
  EXPECT_EQ(a.GetTransform().ChildCount(), 1);
}

TEST(TransformTest, WritingAPositionMovesChildrenNowAndBumpsTheirVersion) {
  engine::Engine world;
  Object& a = Object::Create("a");
  Object& b = Object::Create("b", &a.GetTransform());
  const auto v = b.GetTransform().Version();
  a.GetTransform().Translate({2, 0, 0});
  EXPECT_NE(b.GetTransform().Version(), v);
  ExpectNear(b.GetTransform().Position(), {2, 0, 0});
}

}  // namespace
