/*
 * Builds small scenes in a fresh engine and checks two things: how a camera maps world units to
 * the 1280 x 720 screen, and which items the render system lists, in what order and with what
 * values. Objects made with Object::Create land in the fixture's engine, and CollectWorld then
 * fills a reusable list straight from their current state. No test here runs a frame, so what a
 * test sets has to show at the next collect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/world_text.hpp"

using engine::Camera;
using engine::Color;
using engine::Engine;
using engine::Object;
using engine::RenderItem;
using engine::RenderSystem;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using engine::WorldText;

namespace {

class RenderTest : public ::testing::Test {
 protected:
  Engine world;
  // Takes the engine by reference, so it has to be declared after it: members are built in
  // declaration order and destroyed in reverse.
  engine::HeadlessBackend backend{world};
  std::vector<RenderItem> items;

  // The name serves as both object name and art name, so a test can tell items apart by name
  // alone. Each sprite is 1 x 1 unit before scaling.
  SpriteRenderer& Sprite(const char* name, Vec3 at, int order = 0) {
    Object& o = Object::Create(name);
    o.GetTransform().SetPosition(at);
    return o.AddComponent<SpriteRenderer>(name, Vec2{1, 1}, order);
  }
  // Collects afresh and returns the names in draw order, first drawn first. It overwrites items,
  // so earlier contents are gone after the call.
  std::vector<std::string> Names() {
    RenderSystem::Of(world).CollectWorld(items);
    std::vector<std::string> names;
    for (const RenderItem& i : items) names.push_back(i.source->GetObject().Name());
    return names;
  }
};

TEST_F(RenderTest, CameraViewRectIsSixteenByNineAroundItsObject) {
  Object& o = Object::Create("Main Camera");
  o.GetTransform().SetPosition({3, 2, -10});
  Camera& cam = o.AddComponent<Camera>(5.0f);
  const engine::Rect r = cam.ViewRect();
  EXPECT_FLOAT_EQ(r.Size().y, 10.0f);
  EXPECT_FLOAT_EQ(r.Size().x, 10.0f * 16.0f / 9.0f);
  EXPECT_FLOAT_EQ(r.Center().x, 3.0f);
  EXPECT_FLOAT_EQ(r.Center().y, 2.0f);
  cam.SetOrthographicSize(0);  // refused: a view needs a height
  EXPECT_FLOAT_EQ(cam.OrthographicSize(), 5.0f);
}

TEST_F(RenderTest, CameraConvertsBetweenWorldAndScreen) {
  Object& o = Object::Create("Main Camera");
  o.GetTransform().SetPosition({3, 2, -10});
  Camera& cam = o.AddComponent<Camera>(5.0f);
  const engine::Rect r = cam.ViewRect();
  struct Case {
    Vec3 world;
    Vec2 screen;
  };
  // One unit is 720 / 10 = 72 pixels and screen y runs downwards, so world y 7, five units above
  // the centre, lands at 360 - 5 * 72 = 0. Points outside the view are not clamped: 17.78 units to
  // the right gives x 1920.
  const Case cases[] = {
      {{3, 2, 0}, {640, 360}},
      {{r.min.x, r.max.y, 0}, {0, 0}},        // top left
      {{r.max.x, r.min.y, 0}, {1280, 720}},   // bottom right
      {{3, 7, 0}, {640, 0}},
      {{3 + 10 * 16.0f / 9.0f, 2, 0}, {640 + 1280, 360}},  // a view's width to the right
  };
  for (const Case& c : cases) {
    const Vec2 s = cam.WorldToScreen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2);
    EXPECT_NEAR(s.y, c.screen.y, 1e-2);
    const Vec3 back = cam.ScreenToWorld(c.screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
  }
  // Viewport y runs upwards, unlike screen y: the bottom left corner is (0, 0) here but (0, 720)
  // on screen.
  const Vec2 v = cam.WorldToViewport({r.min.x, r.min.y, 0});
  EXPECT_NEAR(v.x, 0, 1e-5);
  EXPECT_NEAR(v.y, 0, 1e-5);
  // It follows its object.
  o.GetTransform().Translate({1, 0, 0});
  EXPECT_NEAR(cam.WorldToScreen({4, 2, 0}).x, 640, 1e-2);
}

// The tag wins over creation order, and an untagged camera is the fallback. Both an inactive
// object and a disabled component take a camera out of the choice, and with none left the result
// is null.
TEST_F(RenderTest, MainCameraPrefersTheTaggedOne) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Object& other = Object::Create("Other");
  Camera& first = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &first);
  Object& tagged = Object::Create("Main Camera");
  tagged.SetTag("MainCamera");
  Camera& main = tagged.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &main);
  tagged.SetActive(false);
  EXPECT_EQ(Camera::Main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

// Sorting order decides first, so -10 comes before the zeros and 5 and 6 after them. Within order
// 0 a larger z is farther and drawn earlier: 3, then 0, then -1. The two at z 0 keep the order
// they were made in. Text is sorted in the same list as sprites.
TEST_F(RenderTest, OrderIsSortingOrderThenDepthThenCreation) {
  Sprite("front", {0, 0, 0}, 5);
  Sprite("sky", {0, 0, 0}, -10);
  Sprite("near", {0, 0, -1}, 0);
  Sprite("far", {0, 0, 3}, 0);
  Sprite("firstAtZero", {0, 0, 0}, 0);
  Sprite("secondAtZero", {0, 0, 0}, 0);
  Object& letter = Object::Create("letter");
  letter.AddComponent<WorldText>("A", 0.8f, 6);
  EXPECT_EQ(Names(), (std::vector<std::string>{"sky", "far", "firstAtZero", "secondAtZero", "near", "front", "letter"}));
}

TEST_F(RenderTest, OnlyWhatIsShownIsListed) {
  Sprite("shown", {0, 0, 0});
  Sprite("inactive", {0, 0, 0}).GetObject().SetActive(false);
  Sprite("disabled", {0, 0, 0}).SetEnabled(false);
  Sprite("hidden", {0, 0, 0}).SetVisible(false);
  // Look holds the state that animation drives, apart from the sprite's own SetVisible flag;
  // either one being off hides the sprite.
  Sprite("animatedOff", {0, 0, 0}).Look().visible = false;
  Sprite("transparent", {0, 0, 0}).SetTint(Color::Clear());
  Sprite("zeroScale", {0, 0, 0}).GetTransform().SetLocalScale({0, 0, 1});
  Object& parent = Object::Create("parent");
  Object& child = Object::Create("childOfInactive", &parent.GetTransform());
  child.AddComponent<SpriteRenderer>("x");
  parent.SetActive(false);
  Object::Create("emptyText").AddComponent<WorldText>("");
  Sprite("destroyed", {0, 0, 0});
  // No frame follows to free the object, so it has to drop out of the list as soon as it is marked
  // for destruction.
  Object::Destroy(*world.FindObject("destroyed"));
  EXPECT_EQ(Names(), std::vector<std::string>{"shown"});
  // The child's own active flag was never touched, so waking the parent is enough to bring it
  // back.
  parent.SetActive(true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"shown", "childOfInactive"}));
}

// The world position is 10 + 2 * 1 = 12. The size is 3 * 2 * 1 = 6 by 4 * 2 * 1.5 = 12, kept
// positive with the mirroring moved to flipX. The tints multiply channel by channel: (1, 0.5, 1,
// 1) times (0, 1, 0, 0.5) gives (0, 0.5, 0, 0.5).
TEST_F(RenderTest, ItemsCarryWorldTransformSizeAndAnimatedTint) {
  auto c = std::make_shared<engine::AnimatorController>("Glow");
  c->AddState("Glow", 1.0f).Tint({{0.0f, Color{0, 1, 0, 0.5f}}});
  Object& parent = Object::Create("row");
  parent.GetTransform().SetPosition({10, 1, 0});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  Object& o = Object::Create("building", &parent.GetTransform());
  o.GetTransform().SetLocalPosition({1, 0, 0});
  o.GetTransform().SetLocalScale({-1, 1.5f, 1});
  auto& s = o.AddComponent<SpriteRenderer>("building_paris", Vec2{3, 4});
  s.SetTint(Color{1, 0.5f, 1, 1});
  o.AddComponent<engine::Animator>(c);

  RenderSystem::Of(world).CollectWorld(items);
  ASSERT_EQ(items.size(), 1u);
  const RenderItem& i = items[0];
  EXPECT_EQ(i.kind, RenderItem::Kind::Sprite);
  EXPECT_EQ(*i.art, "building_paris");
  EXPECT_NEAR(i.position.x, 12.0f, 1e-4);
  EXPECT_NEAR(i.position.y, 1.0f, 1e-4);
  EXPECT_NEAR(i.size.x, 6.0f, 1e-4);
  EXPECT_NEAR(i.size.y, 12.0f, 1e-4);
  EXPECT_TRUE(i.flipX) << "a negative scale mirrors";
  EXPECT_EQ(i.color, (Color{0, 0.5f, 0, 0.5f}));
}

// The text height follows the world y scale: 0.5 * 2 = 1. The letter is more than one byte in
// UTF-8 and has to arrive whole.
TEST_F(RenderTest, WorldTextCarriesItsLetterColourAndHeight) {
  Object& o = Object::Create("letter");
  o.GetTransform().SetPosition({4, 2, 0});
  o.GetTransform().SetLocalScale({1, 2, 1});
  WorldText& t = o.AddComponent<WorldText>("Ó", 0.5f);
  t.SetColor(Color::Hex("#5fd068"));
  RenderSystem::Of(world).CollectWorld(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, RenderItem::Kind::Text);
  EXPECT_EQ(*items[0].text, "Ó");
  EXPECT_FLOAT_EQ(items[0].size.y, 1.0f);
  EXPECT_EQ(items[0].color, Color::Hex("#5fd068"));
}

// Culling goes by the sprite's extent, not its centre: the one at 9.3 starts at 8.8, just inside
// the view, though its centre is outside.
TEST_F(RenderTest, CullingLeavesOutWhatIsOffView) {
  Sprite("inView", {0, 0, 0});
  Sprite("edge", {9.3f, 0, 0});  // half a unit wide: overlaps the edge at 8.89
  Sprite("behind", {-30, 0, 0});
  const engine::Rect view{{-8.89f, -5}, {8.89f, 5}};
  RenderSystem::Of(world).CollectWorld(items, view);
  std::vector<std::string> names;
  for (const RenderItem& i : items) names.push_back(i.source->GetObject().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"inView", "edge"}));
}

// An unchanged data pointer shows that the second collect reused the buffer, so collecting an
// unchanged scene each frame need not allocate. The three mixed sorting orders make the sort do
// real work.
TEST_F(RenderTest, CollectingAgainKeepsTheListsCapacity) {
  for (int i = 0; i < 50; ++i) Sprite("s", {static_cast<float>(i), 0, 0}, i % 3);
  RenderSystem::Of(world).CollectWorld(items);
  const auto* data = items.data();
  RenderSystem::Of(world).CollectWorld(items);
  EXPECT_EQ(items.size(), 50u);
  EXPECT_EQ(items.data(), data);
}

}  // namespace
