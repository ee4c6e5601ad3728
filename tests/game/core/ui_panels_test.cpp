/*
 * Checks that ShowOnly switches on one panel of a list and the others off, and that PlayOut has no
 * time to wait for when given no animator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/ui_panels.hpp"

using engine::Object;

namespace {

TEST(UiPanelsTest, ShowOnlyLeavesJustTheChosenEntryOnAndPassesOverMissingOnes) {
  engine::Engine world;
  engine::SceneManager::Register("UiPanels.ShowOnly", [] {
    for (const char* name : {"A", "B", "C"}) Object::Create(name);
  });
  ASSERT_TRUE(world.LoadSceneNow("UiPanels.ShowOnly"));
  Object* a = engine::Find::ByName("A");
  Object* b = engine::Find::ByName("B");
  Object* c = engine::Find::ByName("C");
  ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
  const std::vector<Object*> panels{a, nullptr, b, c};

  // Indices count the null slot, so 3 is C and 1 picks nothing; -1 and 4 fall outside the list.
  // The cases share the same objects: C, switched off by the first, must come on again in the
  // second.
  const struct {
    int index;
    bool a, b, c;
  } cases[] = {{0, true, false, false}, {3, false, false, true}, {1, false, false, false}, {-1, false, false, false},
               {4, false, false, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.index);
    ShowOnly(panels, k.index);
    EXPECT_EQ(a->ActiveSelf(), k.a);
    EXPECT_EQ(b->ActiveSelf(), k.b);
    EXPECT_EQ(c->ActiveSelf(), k.c);
  }
}

TEST(UiPanelsTest, WithoutAnAnimatorThePanelGoesOffAtOnce) { EXPECT_EQ(PlayOut(nullptr), 0.0f); }

}  // namespace
