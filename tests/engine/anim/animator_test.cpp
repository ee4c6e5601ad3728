/*
 * Checks how an Animator plays the states, transitions, events and property tracks that an
 * AnimatorController describes. A test builds a controller, or takes the character's one, and puts
 * it on an object, usually through the fixture. Time then moves in one of two ways: whole engine
 * frames through the headless backend, or a direct Advance that hands one animator an exact amount
 * in a single call. Parameters are set between those moves, and the state, the log, or what the
 * sprite and transform show is read afterwards. Tests that look at the log clear it first, because
 * it is reached through static calls and is not part of the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/log.hpp"
#include "engine/render/sprite_renderer.hpp"

using engine::AnimatorController;
using engine::Animator;
using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Transform;
using engine::Vec3;

namespace {

// Play divides by this and rounds to the nearest frame, so 0.45 s is 27 steps. The added half
// keeps a quotient that lands just under a whole number from losing a frame.
constexpr float kFrame = 1.0f / 60.0f;

// The character's animator, much as content builds it: a loop, a boost on a trigger that plays
// once, a lowered pose on a bool.
std::shared_ptr<AnimatorController> CharacterController() {
  auto c = std::make_shared<AnimatorController>("Character");
  c->Bool("Up").Bool("LowSpeed").Trigger("Boost");
  c->AddState("Idle", 1.0f, true);
  c->AddState("Up", 0.5f, true);
  c->AddState("Boost", 0.5f);
  // The speed divides the length: 2 s at speed 2 last 1 s.
  c->AddState("Slow", 2.0f).speed = 2;
  c->AddTransition("Idle", "Up").When("Up", true);
  c->AddTransition("Up", "Idle").When("Up", false);
  // The source state is left empty, yet the tests reach Boost from Idle through this transition,
  // so it is not tied to one named state.
  c->AddTransition("", "Boost").OnTrigger("Boost");
  // Without this way out Boost would hold at its end and the character would not come back to
  // Idle.
  c->AddTransition("Boost", "Idle").AtEnd();
  c->AddTransition("Idle", "Slow").When("LowSpeed", true);
  c->AddTransition("Slow", "Idle").When("LowSpeed", false);
  return c;
}

// The backend is built on the world, so the world has to stay declared before it: members are made
// in this order and destroyed in reverse.
class AnimatorTest : public ::testing::Test {
 protected:
  Engine world;
  engine::HeadlessBackend backend{world};

  Animator& Make(std::shared_ptr<const AnimatorController> controller, const char* name = "animated") {
    Object& o = Object::Create(name);
    // The sprite is added before the animator because the entry pose is applied as soon as the
    // animator is there, and tests read it from the sprite without a step. The pointer follows the
    // latest call, so with two animators it shows the second one's sprite.
    sprite = &o.AddComponent<engine::SpriteRenderer>("ombrel", Vec2{1, 1});
    return o.AddComponent<Animator>(std::move(controller));
  }
  // Steps whole frames until `seconds` of game time have passed.
  void Play(float seconds) { backend.Step(static_cast<int>(seconds / kFrame + 0.5f)); }

  engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(AnimatorTest, ReportsTheCurrentStateLengthAtItsSpeed) {
  Animator& a = Make(CharacterController());
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FLOAT_EQ(a.CurrentStateLength(), 1.0f);
  a.SetBool("LowSpeed", true);
  backend.Step();
  ASSERT_TRUE(a.IsInState("Slow"));
  EXPECT_FLOAT_EQ(a.CurrentStateLength(), 1.0f);  // 2 s at double speed
  // The animator's speed multiplies the state's: 0.5 times 2 is 1, which gives the state its plain
  // 2 s again.
  a.SetSpeed(0.5f);
  EXPECT_FLOAT_EQ(a.CurrentStateLength(), 2.0f);
}

TEST_F(AnimatorTest, NoControllerReportsNothing) {
  Animator& a = Make(nullptr);
  backend.Step(3);
  EXPECT_EQ(a.CurrentStateLength(), 0.0f);
  EXPECT_EQ(a.CurrentStateName(), "");
  // The name reads as empty without a controller, but asking for the empty name must still say no,
  // since there is no state to be in.
  EXPECT_FALSE(a.IsInState(""));
}

// A parameter holds its new value at once, while the transition that depends on it waits for the
// next step. Both directions are tried, Idle to Up and back.
TEST_F(AnimatorTest, BoolChangesTakeEffectAtTheNextUpdate) {
  Animator& a = Make(CharacterController());
  backend.Step();
  a.SetBool("Up", true);
  EXPECT_TRUE(a.GetBool("Up"));
  EXPECT_TRUE(a.IsInState("Idle")) << "a read right after the change sees the current state";
  backend.Step();
  EXPECT_TRUE(a.IsInState("Up"));
  a.SetBool("Up", false);
  EXPECT_TRUE(a.IsInState("Up"));
  backend.Step();
  EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, ParametersSetByAComponentDuringTheFrameAreSeenInThatFrame) {
  // Game components update before animators (execution order), as the player sets "Up".
  struct Setter : engine::Component {
    // Has to be assigned before the first step, since Update uses it unchecked.
    Animator* target = nullptr;
    void Update() override { target->SetBool("Up", true); }
  };
  Animator& a = Make(CharacterController());
  // The setter is created after the animator, so creation order alone would not let its change be
  // seen in the same step.
  Object::Create("setter").AddComponent<Setter>().target = &a;
  backend.Step();
  EXPECT_TRUE(a.IsInState("Up"));
}

TEST_F(AnimatorTest, ParameterSetInASiblingsAwakeSurvivesTheAnimatorWaking) {
  struct Waker : engine::Component {
    void Awake() override { GetComponent<Animator>()->SetBool("Up", true); }
  };
  Animator* a = nullptr;
  // Both components are added in one batch with the animator first, so the sibling's Awake can
  // find it. The value set there must not be wiped when the animator sets up its defaults.
  world.BuildBatch([&] {
    Object& o = Object::Create("character");
    a = &o.AddComponent<Animator>(CharacterController());
    o.AddComponent<Waker>();
  });
  EXPECT_TRUE(a->GetBool("Up"));
  backend.Step();
  EXPECT_TRUE(a->IsInState("Up"));
}

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
  Animator& a = Make(CharacterController());
  backend.Step();
  a.SetTrigger("Boost");
  EXPECT_TRUE(a.IsInState("Idle"));
  backend.Step();
  ASSERT_TRUE(a.IsInState("Boost"));
  EXPECT_FALSE(a.GetBool("Up"));
  // Boost plays once, returns to Idle at its end and does not fire again by itself.
  Play(0.45f);
  EXPECT_TRUE(a.IsInState("Boost"));
  // The two plays make 33 frames, about 0.55 s, which passes Boost's 0.5 s end. The further second
  // shows that the trigger was used up, as a trigger still set would start Boost again.
  Play(0.1f);
  EXPECT_TRUE(a.IsInState("Idle"));
  Play(1.0f);
  EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, ResetTriggerBeforeTheUpdateCancelsIt) {
  Animator& a = Make(CharacterController());
  a.SetTrigger("Boost");
  a.ResetTrigger("Boost");
  backend.Step(2);
  EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, EndOfStateTransitionCarriesTheRemainingTime) {
  auto c = std::make_shared<AnimatorController>("Intro");
  c->AddState("Intro", 0.25f);
  c->AddState("Hold", 1.0f);
  c->AddState("Gone", 1.0f);
  c->AddTransition("Intro", "Hold").AtEnd();
  Animator& a = Make(c);
  Play(0.2f);
  EXPECT_TRUE(a.IsInState("Intro"));
  // 0.2 s played and 0.15 s more make 0.35 s. Intro takes 0.25 s of that, and the remaining 0.1 s
  // must count as time already spent in Hold.
  a.Advance(0.15f);
  ASSERT_TRUE(a.IsInState("Hold"));
  EXPECT_NEAR(a.CurrentStateTime(), 0.2f + 0.15f - 0.25f, 1e-4f);
  // A state without a way out holds at its end.
  a.Advance(5.0f);
  EXPECT_TRUE(a.IsInState("Hold"));
  EXPECT_FLOAT_EQ(a.CurrentStateNormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, ChainedEndTransitionsWithinOneLongUpdate) {
  auto c = std::make_shared<AnimatorController>("Chain");
  c->AddState("A", 0.1f);
  c->AddState("B", 0.1f);
  c->AddState("C", 1.0f);
  c->AddTransition("A", "B").AtEnd();
  c->AddTransition("B", "C").AtEnd();
  Animator& a = Make(c);
  // One call crosses two ends: 0.1 s goes to A, 0.1 s to B, and C starts with the last 0.05 s.
  a.Advance(0.25f);
  EXPECT_TRUE(a.IsInState("C"));
  EXPECT_NEAR(a.CurrentStateTime(), 0.05f, 1e-4f);
}

TEST_F(AnimatorTest, ZeroLengthCycleDoesNotHang) {
  auto c = std::make_shared<AnimatorController>("Cycle");
  c->AddState("A", 0);
  c->AddState("B", 0);
  c->AddTransition("A", "B").AtEnd();
  c->AddTransition("B", "A").AtEnd();
  Animator& a = Make(c);
  // Each end leads straight to another end without using any time, so following them until time
  // runs out would never return. Which state it rests in is left open; the point is that the steps
  // come back.
  backend.Step(3);
  EXPECT_TRUE(a.IsInState("A") || a.IsInState("B"));
}

TEST_F(AnimatorTest, ReactivationRestartsFromEntryWithDefaults) {
  Animator& a = Make(CharacterController());
  a.SetBool("Up", true);
  Play(0.3f);
  ASSERT_TRUE(a.IsInState("Up"));
  a.GetObject().SetActive(false);
  backend.Step(2);
  a.GetObject().SetActive(true);
  // Read with no step in between: state, parameters and time are already reset when SetActive
  // returns.
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FALSE(a.GetBool("Up"));
  EXPECT_FLOAT_EQ(a.CurrentStateTime(), 0.0f);
}

TEST_F(AnimatorTest, ReactivationOfAParentRestartsToo) {
  Object& parent = Object::Create("pooled");
  Object& child = Object::Create("effect", &parent.GetTransform());
  Animator& a = child.AddComponent<Animator>(CharacterController());
  a.SetTrigger("Boost");
  backend.Step();
  ASSERT_TRUE(a.IsInState("Boost"));
  // The child's own active flag is not touched here, and no frame passes between off and on; the
  // change in the parent alone must restart it.
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsStillAndGoesOnWhenEnabled) {
  Animator& a = Make(CharacterController());
  Play(0.5f);
  const float held = a.CurrentStateTime();
  a.SetEnabled(false);
  // A disabled animator still takes parameter changes but does not act on them until it is
  // enabled. That differs from deactivating the object, which puts the defaults back.
  a.SetBool("Up", true);
  Play(1.0f);
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FLOAT_EQ(a.CurrentStateTime(), held);
  a.SetEnabled(true);
  EXPECT_TRUE(a.GetBool("Up")) << "enabling the component is no restart";
  backend.Step();
  EXPECT_TRUE(a.IsInState("Up"));
}

TEST_F(AnimatorTest, AnimatorStartsFromEntryWhenFirstEnabledLate) {
  // A comic panel's animator is disabled until the panel shows.
  auto c = std::make_shared<AnimatorController>("Panel");
  c->AddState("Play", 1.0f);
  c->AddState("Done", 1.0f);
  c->AddTransition("Play", "Done").AtEnd();
  Animator& a = Make(c);
  a.SetEnabled(false);
  // These 2 s are twice the length of Play and must not count. After enabling, 0.5 s leaves it
  // halfway through and 0.6 s more takes it past the end.
  Play(2.0f);
  EXPECT_TRUE(a.IsInState("Play"));
  a.SetEnabled(true);
  Play(0.5f);
  EXPECT_TRUE(a.IsInState("Play"));
  Play(0.6f);
  EXPECT_TRUE(a.IsInState("Done"));
}

TEST_F(AnimatorTest, NormalAnimatorStopsAtTimeScaleZeroAndUnscaledRuns) {
  Animator& scaled = Make(CharacterController(), "scaled");
  Animator& menu = Make(CharacterController(), "menu");
  menu.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  backend.Step();
  world.SetTimeScale(0);
  const float before = scaled.CurrentStateTime();
  // The backend still steps 30 frames here; only scaled time stands still, so the menu animator
  // gains about half a second.
  Play(0.5f);
  EXPECT_FLOAT_EQ(scaled.CurrentStateTime(), before);
  EXPECT_GT(menu.CurrentStateTime(), 0.4f);
  // Parameters still work with no time passing.
  scaled.SetBool("Up", true);
  backend.Step();
  EXPECT_TRUE(scaled.IsInState("Up"));
}

TEST_F(AnimatorTest, UnknownParameterIsLoggedOnceAndIgnored) {
  engine::Log::Clear();
  Animator& a = Make(CharacterController());
  a.SetBool("Jump", true);
  // The repeat must not add a second message, and neither must the read of the same name that
  // follows.
  a.SetBool("Jump", true);
  a.SetTrigger("Up");  // a bool, not a trigger
  EXPECT_FALSE(a.GetBool("Jump"));
  EXPECT_EQ(engine::Log::Count("no parameter 'Jump'"), 1);
  EXPECT_EQ(engine::Log::Count("no parameter 'Up'"), 1);
  backend.Step();
  EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, BadTransitionsAreLoggedAndLeftOut) {
  engine::Log::Clear();
  auto c = std::make_shared<AnimatorController>("Broken");
  c->Bool("Open");
  c->AddState("A", 1);
  c->AddState("B", 1);
  c->AddTransition("A", "Nowhere").When("Open", true);
  c->AddTransition("A", "B").OnTrigger("Open");  // a bool used as a trigger
  Animator& a = Make(c);
  // With this set, either transition could have taken the animator out of A had it been kept, so
  // staying in A shows that both were dropped.
  a.SetBool("Open", true);
  backend.Step(2);
  EXPECT_TRUE(a.IsInState("A"));
  EXPECT_TRUE(engine::Log::Contains("unknown states 'A' -> 'Nowhere'"));
  EXPECT_TRUE(engine::Log::Contains("mistyped parameter 'Open'"));
}

// ---------------------------------------------------------------- events

struct EventCase {
  // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  bool loop;
  // Seconds into a state that is 1 s long.
  float eventTime;
  float played;
  int expected;
};

class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEventTest, FiresOnceEachTimeItsMomentIsPassed) {
  const EventCase& p = GetParam();
  // An event can be heard in two ways, through the function given with it in the controller and
  // through a handler bound by name on the animator. Each is counted separately, and both must run
  // the same number of times.
  int calls = 0;
  int bound = 0;
  auto c = std::make_shared<AnimatorController>("Events");
  c->AddState("Play", 1.0f, p.loop).Event(p.eventTime, "Hit", [&calls](Animator&) { ++calls; });
  Animator& a = Make(c);
  a.OnEvent("Hit", [&bound] { ++bound; });
  a.OnEvent("Other", [] { FAIL() << "a handler of another event ran"; });
  Play(p.played);
  EXPECT_EQ(calls, p.expected);
  EXPECT_EQ(bound, p.expected);
}

// Looping for 1.7 s passes the 0.5 s mark at 0.5 and 1.5, hence two calls. An event at 0 in a loop
// played for 2.5 s fires at 0, 1 and 2, hence three. A state that does not loop fires once, even
// at its very end or while it is held there.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorEventTest,
                         ::testing::Values(EventCase{"before", false, 0.5f, 0.4f, 0},
                                           EventCase{"after", false, 0.5f, 0.6f, 1},
                                           EventCase{"held_at_end", false, 0.5f, 3.0f, 1},
                                           EventCase{"at_start", false, 0.0f, 0.5f, 1},
                                           EventCase{"at_end", false, 1.0f, 2.0f, 1},
                                           EventCase{"looped_twice", true, 0.5f, 1.7f, 2},
                                           EventCase{"looped_start", true, 0.0f, 2.5f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EventCallsAComponentOperation) {
  struct Death : engine::Component {
    int overs = 0;
    void GameOverManagement() { ++overs; }
  };
  auto c = std::make_shared<AnimatorController>("Death");
  // The event carries only a name, so nothing would happen without the handler bound below. It
  // sits exactly at the state's end and must still fire.
  c->AddState("Die", 0.5f).Event(0.5f, "GameOverManagement");
  Animator& a = Make(c);
  Death& d = a.GetObject().AddComponent<Death>();
  a.OnEvent("GameOverManagement", [&d] { d.GameOverManagement(); });
  Play(1.0f);
  EXPECT_EQ(d.overs, 1);
}

TEST_F(AnimatorTest, ThrowingEventIsLoggedAndPlayGoesOn) {
  engine::Log::Clear();
  auto c = std::make_shared<AnimatorController>("Throws");
  c->AddState("A", 0.2f).Event(0.1f, "Boom", [](Animator&) { throw std::runtime_error("boom"); });
  c->AddState("B", 1.0f);
  c->AddTransition("A", "B").AtEnd();
  Animator& a = Make(c);
  // The throw comes at 0.1 s, and A must still run on to its end at 0.2 s and hand over to B.
  Play(0.5f);
  EXPECT_TRUE(engine::Log::Contains("boom"));
  EXPECT_TRUE(a.IsInState("B"));
}

TEST_F(AnimatorTest, EventThatDeactivatesItsObjectStopsThePlay) {
  int after = 0;
  auto c = std::make_shared<AnimatorController>("Off");
  c->AddState("A", 1.0f)
      .Event(0.2f, "Off", [](Animator& a) { a.GetObject().SetActive(false); })
      .Event(0.3f, "Later", [&after](Animator&) { ++after; });
  Animator& a = Make(c);
  // A single call spans both events, so the one at 0.3 s would fire within it if the play did not
  // stop when the first switches the object off.
  a.Advance(0.5f);
  EXPECT_FALSE(a.GetObject().ActiveSelf());
  EXPECT_EQ(after, 0) << "an inactive animator fires nothing more";
  a.GetObject().SetActive(true);
  EXPECT_TRUE(a.IsInState("A"));
  EXPECT_FLOAT_EQ(a.CurrentStateTime(), 0.0f);
}

// ---------------------------------------------------------------- property tracks

TEST_F(AnimatorTest, TracksGiveInterpolatedValuesMidState) {
  auto c = std::make_shared<AnimatorController>("Pop");
  c->AddState("Pop", 1.0f)
      .Alpha({{0.0f, 0.0f}, {1.0f, 1.0f}})
      .Scale({{0.0f, {0, 0}}, {0.5f, {2, 2}}, {1.0f, {1, 1}}})
      .Offset({{0.0f, {0, 0}}, {1.0f, {0, 2}}})
      .Visibility({{0.0f, false}, {0.25f, true}})
      .Frames({{0.0f, "wing_a"}, {0.6f, "wing_b"}});
  Animator& a = Make(c);
  Transform& t = a.GetTransform();
  EXPECT_FALSE(sprite->Look().visible) << "the entry pose shows at once";
  EXPECT_FLOAT_EQ(t.LocalScale().x, 0.0f);

  // A quarter of the way, alpha is 0.25 and the offset 0.5. Scale is halfway between its keys at 0
  // and 0.5, so 1. Visibility and frames do not blend: they switch at their key, and visibility
  // does so exactly at 0.25.
  a.Advance(0.25f);
  EXPECT_NEAR(sprite->ShownTint().a, 0.25f, 1e-4f);
  EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-4f);
  EXPECT_TRUE(sprite->Look().visible);
  EXPECT_EQ(sprite->ShownArt(), "wing_a");

  // At 0.75 s the scale is halfway back from 2 to 1, and the frame key at 0.6 has been passed.
  a.Advance(0.5f);
  EXPECT_NEAR(sprite->ShownTint().a, 0.75f, 1e-4f);
  EXPECT_NEAR(t.LocalScale().y, 1.5f, 1e-4f);
  EXPECT_EQ(sprite->ShownArt(), "wing_b");
  EXPECT_EQ(sprite->Art(), "ombrel") << "the renderer's own art is kept";
}

TEST_F(AnimatorTest, OffsetAddsToPositionsThatCodeWrites) {
  auto c = std::make_shared<AnimatorController>("Bob");
  c->AddState("Bob", 1.0f).Offset({{0.0f, {0, 0}}, {1.0f, {0, 1}}});
  Animator& a = Make(c);
  Transform& t = a.GetTransform();
  t.SetLocalPosition({10, 0, 0});
  a.Advance(0.5f);
  EXPECT_NEAR(t.LocalPosition().x, 10.0f, 1e-4f);
  EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-4f);
  t.Translate({5, 0, 0});  // the game moves it on
  a.Advance(0.5f);
  EXPECT_NEAR(t.LocalPosition().x, 15.0f, 1e-4f);
  // The offset is 1 here, not 1 on top of the earlier 0.5: the last offset is taken out before the
  // new one is added, while the 5 moved by code stays.
  EXPECT_NEAR(t.LocalPosition().y, 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, ScaleMultipliesTheScaleCodeSets) {
  auto c = std::make_shared<AnimatorController>("Pulse");
  c->AddState("Pulse", 1.0f).Scale({{0.0f, {2, 2}}, {1.0f, {2, 2}}});
  Animator& a = Make(c);
  Transform& t = a.GetTransform();
  EXPECT_FLOAT_EQ(t.LocalScale().x, 2.0f);
  // What code writes counts as the object's own scale, even though 2 was showing before. The track
  // then doubles it: 3 times 2 is 6.
  t.SetLocalScale({3, 3, 1});
  a.Advance(0.1f);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 6.0f);
}

TEST_F(AnimatorTest, PropertiesReturnToNeutralInStatesThatDoNotDriveThem) {
  auto c = std::make_shared<AnimatorController>("Fade");
  c->Bool("Out");
  c->AddState("Shown", 1.0f);
  c->AddState("Out", 0.5f).Tint({{0.0f, Color{1, 0, 0, 1}}, {0.5f, Color{1, 0, 0, 0}}});
  c->AddTransition("Shown", "Out").When("Out", true);
  c->AddTransition("Out", "Shown").When("Out", false);
  Animator& a = Make(c);
  a.SetBool("Out", true);
  a.Advance(0.25f);
  EXPECT_EQ(sprite->ShownTint().g, 0.0f);
  a.SetBool("Out", false);
  // Shown has no tint track, so the red must be cleared when it is entered and not linger from
  // Out.
  a.Advance(0.01f);
  EXPECT_EQ(sprite->ShownTint(), Color::White());
}

TEST_F(AnimatorTest, TracksReachNamedDescendants) {
  auto c = std::make_shared<AnimatorController>("Flap");
  // The path is read from the animator's object downwards, one child name per slash.
  c->AddState("Flap", 1.0f).Visibility({{0.0f, false}}, "Body/Smoke");
  Object& root = Object::Create("ombrel");
  Object& body = Object::Create("Body", &root.GetTransform());
  Object& smoke = Object::Create("Smoke", &body.GetTransform());
  auto& smokeSprite = smoke.AddComponent<engine::SpriteRenderer>("smoke");
  auto& rootSprite = root.AddComponent<engine::SpriteRenderer>("ombrel");
  // Added last so that Body and Smoke exist when the entry pose is applied; the checks below run
  // without a step.
  root.AddComponent<Animator>(c);
  EXPECT_FALSE(smokeSprite.Look().visible);
  EXPECT_TRUE(rootSprite.Look().visible);
}

TEST_F(AnimatorTest, OneControllerSharedByManyAnimators) {
  auto c = CharacterController();
  // Parameters and current state belong to each animator, and the controller is only a shared
  // description, so a change in one must not show in the other.
  Animator& a = Make(c, "a");
  Animator& b = Make(c, "b");
  a.SetBool("Up", true);
  backend.Step();
  EXPECT_TRUE(a.IsInState("Up"));
  EXPECT_TRUE(b.IsInState("Idle"));
}

// A pool clones its templates inactive; the animator is made before the parts it drives and
// wakes only at the clone's first activation, in play.
TEST_F(AnimatorTest, AnInactiveCloneBuiltBeforeItsTargetsDrivesThemFromItsFirstActivation) {
  auto c = std::make_shared<AnimatorController>("Pop");
  c->AddState("Pop", 0.5f)
      .Frames({{0.0f, "effect_pop_frame_number_one"}, {0.25f, "effect_pop_frame_number_two"}}, "Figure")
      .Visibility({{0.0f, true}}, "Missing");
  engine::Log::Clear();
  Object& clone = Object::Create("clone");
  // Must come before the animator is added, or it would wake at once and look for Figure before it
  // exists.
  clone.SetActive(false);
  clone.AddComponent<Animator>(c);
  Object& figure = Object::Create("Figure", &clone.GetTransform());
  auto& art = figure.AddComponent<engine::SpriteRenderer>("effect");
  // Nothing is looked up while the clone is inactive, so not even the target that is really
  // missing is reported yet.
  EXPECT_EQ(engine::Log::Count("finds no object"), 0);

  clone.SetActive(true);
  EXPECT_EQ(art.ShownArt(), "effect_pop_frame_number_one");
  EXPECT_EQ(engine::Log::Count("finds no object 'Missing'"), 1);
  Play(0.3f);
  EXPECT_EQ(art.ShownArt(), "effect_pop_frame_number_two");

  // A second activation starts again at the first frame, and the missing target is not reported a
  // second time.
  clone.SetActive(false);
  clone.SetActive(true);
  EXPECT_EQ(art.ShownArt(), "effect_pop_frame_number_one");
  EXPECT_EQ(engine::Log::Count("finds no object"), 1);
}

}  // namespace
