/*
 * The comics are tested at two levels. ComicWindowTest moves markers by hand through a trigger
 * window, where ComicsManager turns entries and exits into sound players and animators being
 * switched on or off. ComicScenesTest opens the real scenes and follows input through
 * ComicScroller to the strip's position, which decides the caption, the reading hint and the end
 * controls. Leaving a comic depends on the current chapter and its seen flag, so the tests set
 * these before opening a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/scenes.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/find.hpp"
#include "engine/input.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/time.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/audio/sound_player.hpp"
#include "game/core/collision_type.hpp"
#include "game/persistence/records.hpp"
#include "game/persistence/save_files.hpp"
#include "game/story/comic_scroller.hpp"
#include "game/story/comics_manager.hpp"
#include "tests/game/support/game_data_fixture.hpp"

using engine::Object;

namespace {

// A strip built for the test: a window 3 units tall at the origin, and markers on a kinematic
// strip that the test moves by hand.
class ComicWindowTest : public GameDataFixture {
 protected:
  SoundManager* sound = nullptr;
  ComicsManager* comics = nullptr;
  Object* strip = nullptr;
  // Markers share this one clip, and Playing() recognises it by pointer among the sources of the
  // sound manager.
  engine::AudioClipPtr clip = std::make_shared<engine::AudioClip>("comic_loop", std::vector<float>(2 * 48000, 0.1f));

  // The pointers do not own anything; they hold while the test scene stays loaded.
  struct Marker {
    Object* object;
    SoundPlayer* player;
  };

  // The callback runs inside the scene load and after the strip exists, because AddMarker parents
  // its objects to the strip. The two frames at the end let a physics step pass before the first
  // check.
  void Build(const std::function<void()>& markers) {
    Load("Test.ComicWindow", [&] {
      sound = &Object::Create("Services").AddComponent<SoundManager>();
      Object& viewer = Object::Create("Viewer");
      // The window spans y -1.5 to 1.5. A marker one unit tall overlaps it while its centre is
      // less than 2 from the origin, so -1, 1 and -1.2 are inside, and 5, -5 and -6 are outside.
      viewer.AddComponent<engine::BoxCollider2D>(engine::Vec2{14, 3}).SetTrigger(true);
      comics = &viewer.AddComponent<ComicsManager>();
      strip = &Object::Create("Strip");
      // A kinematic body ignores gravity and stays where PlaceMarker puts it.
      strip->AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
      markers();
    });
    Frames(2);
  }
  // A sound marker 1 x 1 at `y` below the strip's root; `enabled` is its player's first state.
  Marker AddMarker(TypeOfCollisionAction action, float y, bool enabled) {
    Object& o = Object::Create("Marker", &strip->GetTransform());
    o.SetTag("Sound");
    o.GetTransform().SetLocalPosition({0, y, 0});
    o.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}).SetTrigger(true);
    o.AddComponent<CollisionType>().typeOfCollision = action;
    auto& player = o.AddComponent<SoundPlayer>();
    player.sound.clip = clip;
    // Looping keeps the clip from running out, so silence in a test means that the player was
    // switched off.
    player.sound.loop = true;
    player.SetEnabled(enabled);
    return {&o, &player};
  }
  // Physics steps are 0.02 s: two frames always hold one.
  void Frames(int n) { backend->Step(n); }
  // Puts the strip so that its marker at local y `local` sits at world y `world`.
  void PlaceMarker(float local, float world) {
    // For a marker at local -6 wanted at world -1, the strip goes to -1 - (-6) = 5. The strip
    // jumps there, so a marker moved from -1 to 5 makes one exit and no entry on the way.
    strip->GetTransform().SetPosition({0, world - local, 0});
    Frames(3);
  }
  bool Playing() const {
    for (const engine::AudioSource* s : sound->fxAudioSources) {
      // Both conditions are needed, since a source that has stopped may still hold the clip.
      if (s->Clip() == clip && s->IsPlaying()) return true;
    }
    return false;
  }
};

// This action is a toggle on entry: the first entry turns the player on, the second turns it off,
// and the exit between them changes nothing.
TEST_F(ComicWindowTest, AnEnableSoundMarkerSwitchesItsSoundOnEachEntry) {
  Marker m{};
  Build([&] { m = AddMarker(TypeOfCollisionAction::EnableSound, -6, false); });
  EXPECT_FALSE(Playing());
  PlaceMarker(-6, -1);  // in
  EXPECT_TRUE(m.player->Enabled());
  EXPECT_TRUE(Playing());
  PlaceMarker(-6, 5);  // out at the top: nothing
  EXPECT_TRUE(m.player->Enabled());
  EXPECT_TRUE(Playing());
  PlaceMarker(-6, 1);  // back in: off
  EXPECT_FALSE(m.player->Enabled());
  EXPECT_FALSE(Playing());
}

// Entries toggle here as well, but the side of the exit matters. Leaving at 5, above the entry at
// -1, keeps the sound on; leaving at -5, below that entry, switches it off.
TEST_F(ComicWindowTest, AnEnableDisableMarkerFallsSilentWhenReadBackOutOfTheWindow) {
  Marker m{};
  Build([&] { m = AddMarker(TypeOfCollisionAction::EnableDisableSound, -6, false); });
  PlaceMarker(-6, -1);
  EXPECT_TRUE(Playing());
  PlaceMarker(-6, 5);  // read on, out at the top: it keeps playing
  EXPECT_TRUE(m.player->Enabled());
  EXPECT_TRUE(Playing());

  PlaceMarker(-6, 1);  // back in: switched off by the entry
  // Still inside the window, so this move is no new entry and the player stays off.
  PlaceMarker(-6, -1.2f);
  EXPECT_FALSE(Playing());
  PlaceMarker(-6, 5);
  PlaceMarker(-6, -1);  // in again: on
  EXPECT_TRUE(Playing());
  PlaceMarker(-6, -5);  // scrolled back out at the bottom, further from the centre: off
  EXPECT_FALSE(m.player->Enabled());
  EXPECT_FALSE(Playing());
}

// The reverse of the other markers: this sound plays from the start, entry silences it, and
// leaving at the bottom brings it back.
TEST_F(ComicWindowTest, AFirstSoundStopsOnEntryAndReturnsWhenScrolledBack) {
  Marker m{};
  Build([&] { m = AddMarker(TypeOfCollisionAction::FirstSound, -6, true); });
  EXPECT_TRUE(Playing());
  PlaceMarker(-6, -1);
  EXPECT_FALSE(m.player->Enabled());
  EXPECT_FALSE(Playing());
  PlaceMarker(-6, -5);  // back out at the bottom
  EXPECT_TRUE(m.player->Enabled());
  EXPECT_TRUE(Playing());
}

TEST_F(ComicWindowTest, AFirstSoundWhosePlayerIsOffStaysSilentOnEntry) {
  Marker m{};
  Build([&] { m = AddMarker(TypeOfCollisionAction::FirstSound, -6, false); });
  PlaceMarker(-6, -1);
  EXPECT_FALSE(m.player->Enabled());
  EXPECT_FALSE(Playing());
  // The manager keeps the marker's height at entry, -1, and how far that is from the window's
  // centre at 0, which gives 1. The height at the exit, 5, is recorded further down even though
  // the player is off.
  EXPECT_FLOAT_EQ(comics->enterCollisionPosition, -1);
  EXPECT_FLOAT_EQ(comics->enterValueOfCenter, 1);
  PlaceMarker(-6, 5);  // read on, out at the top
  EXPECT_FALSE(Playing());
  EXPECT_FLOAT_EQ(comics->exitCollisionPosition, 5);
}

TEST_F(ComicWindowTest, AnAnimatedPanelStartsItsAnimatorOnEntry) {
  engine::Animator* animator = nullptr;
  Build([&] {
    Object& panel = Object::Create("Panel", &strip->GetTransform());
    panel.SetTag("AnimOn");
    panel.GetTransform().SetLocalPosition({0, -9, 0});
    // Seven units tall at -9, the panel reaches up to -5.5 and starts clear of the window, whose
    // lower edge is at -1.5.
    panel.AddComponent<engine::BoxCollider2D>(engine::Vec2{14, 7}).SetTrigger(true);
    auto controller = std::make_shared<engine::AnimatorController>("Test.Panel");
    controller->AddState("Play", 1, true);
    animator = &panel.AddComponent<engine::Animator>(controller);
    // Switched off while building, so that the entry is what turns it on.
    animator->SetEnabled(false);
  });
  EXPECT_FALSE(animator->Enabled());
  PlaceMarker(-9, 0);
  EXPECT_TRUE(animator->Enabled());
}

// The game's comic scenes.
class ComicScenesTest : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    RegisterScenes();
  }
  void TearDown() override {
    // The pressed state belongs to engine::Input, not to the scene. A drag test that stops at a
    // failed ASSERT would otherwise leave the finger down for the next test.
    engine::Input::SetPrimary(false, {640, 360});
    GameDataFixture::TearDown();
  }
  // The reference is valid until another scene is loaded, so a test that opens a comic again has
  // to take the new one.
  ComicsManager& Open(const std::string& scene) {
    EXPECT_TRUE(world->LoadSceneNow(scene));
    backend->Step(2);
    ComicsManager* manager = engine::Find::ObjectOfType<ComicsManager>();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  _Comics SavedComics() {
    _Comics saved;
    EXPECT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::Comics), saved));
    return saved;
  }
};

TEST_F(ComicScenesTest, TheFirstFinishMarksTheComicSeenAndOpensTheLevelTheNextOnlyGoesBack) {
  Stats().SetCurrentChapter(2);
  Stats().comics.lockedComics = {};
  // Saved as cleared, so the flag found on disk after the finish must have been written by it.
  Stats().SaveComicsData();
  engine::Time::SetTimeScale(1);
  Open("ComicAnnabel").LoadLevelOrGoBackToMenu();
  // The time scale changes within the call itself, while the new scene is active only after the
  // next frame.
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
  backend->Step(1);
  EXPECT_EQ(world->ActiveSceneName(), "PlayChapter");
  EXPECT_TRUE(SavedComics().lockedComics[2]);

  Stats().comics.lockedComics[4] = true;  // held, not saved: a save would write it
  auto& again = Open("ComicAnnabel");
  again.LoadLevelOrGoBackToMenu();
  again.LoadLevelOrGoBackToMenu();
  backend->Step(1);
  EXPECT_EQ(world->ActiveSceneName(), "LevelsMenu");
  // Flag 4 was set in memory alone. It is still false on disk, which shows that finishing a comic
  // already seen goes back without saving.
  EXPECT_FALSE(SavedComics().lockedComics[4]);
}

// The first finish marks the comic as seen. A second call that looked at the flag afresh would
// take the comic for an old one and go to the levels menu, so the first choice has to stand.
TEST_F(ComicScenesTest, ADoubleTapOnTheFirstFinishStillOpensTheLevel) {
  Stats().SetCurrentChapter(0);
  Stats().comics.lockedComics = {};
  auto& comics = Open("ComicIntro");
  comics.LoadLevelOrGoBackToMenu();
  comics.LoadLevelOrGoBackToMenu();
  backend->Step(1);
  EXPECT_EQ(world->ActiveSceneName(), "PlayChapter");
}

TEST_F(ComicScenesTest, DraggingReadsTheStripToItsEndWhereTheContinueControlAppears) {
  for (const char* scene : {"ComicIntro", "ComicLondon", "ComicAnnabel", "ComicMaelstrom", "ComicCastle", "ComicTheEnd"}) {
    SCOPED_TRACE(scene);
    // Cleared per scene, so the two log checks at the end speak of this comic and not of an
    // earlier one.
    engine::Log::Clear();
    Open(scene);
    auto* scroller = engine::Find::ObjectOfType<ComicScroller>();
    ASSERT_NE(scroller, nullptr);
    ASSERT_NE(scroller->endControls, nullptr);
    EXPECT_FALSE(scroller->endControls->ActiveSelf());
    const float start = scroller->GetTransform().Position().y;
    // Drag the finger up the screen, 40 px a frame.
    for (int i = 0; i < 40; ++i) {
      // The finger's y falls by 15 a frame, from 700 to 115, and the strip must rise with it.
      engine::Input::SetPrimary(true, {640, 700.0f - 15.0f * static_cast<float>(i % 40)});
      backend->Step(1);
    }
    engine::Input::SetPrimary(false, {640, 100});
    backend->Step(1);
    EXPECT_GT(scroller->GetTransform().Position().y, start);
    // Longer strokes of 30 a frame follow until the end is reached, at most twenty of them. The
    // finger is lifted after each, so that its return to 700 is not read as a drag backwards.
    for (int round = 0; round < 20 && !scroller->AtEnd(); ++round) {
      for (int i = 0; i < 20; ++i) {
        engine::Input::SetPrimary(true, {640, 700.0f - 30.0f * static_cast<float>(i)});
        backend->Step(1);
      }
      engine::Input::SetPrimary(false, {640, 100});
      backend->Step(1);
    }
    EXPECT_TRUE(scroller->AtEnd());
    // The last stroke may ask for more than is left; the strip has to stop exactly at topY.
    EXPECT_FLOAT_EQ(scroller->GetTransform().Position().y, scroller->topY);
    EXPECT_TRUE(scroller->endControls->ActiveInHierarchy());
    EXPECT_FALSE(engine::Log::Contains("Missing localization key"));
    EXPECT_FALSE(engine::Log::Contains("no sound named"));
  }
}

TEST_F(ComicScenesTest, TheWheelReadsOnAndBackAndTheHintLeavesOnceThereIsNothingMore) {
  Open("ComicLondon");
  auto* scroller = engine::Find::ObjectOfType<ComicScroller>();
  ASSERT_NE(scroller, nullptr);
  ASSERT_NE(scroller->readingHint, nullptr);
  // Without automatic scrolling the wheel alone moves the strip, so the distances can be compared
  // exactly.
  scroller->autoScrollSpeed = 0;
  // Far more than the strip can go back, so it ends at bottomY, which the test then takes as its
  // start.
  scroller->Scroll(-100);  // back to the first panel
  EXPECT_TRUE(scroller->readingHint->ActiveInHierarchy());
  const float start = scroller->bottomY;
  struct Turn {
    float notches;
    float expectedMove;  // positive reads on
  };
  // Towards the reader reads on, away goes back; the strip stays within its ends.
  const float notch = scroller->unitsPerWheelNotch;
  // Two notches towards the reader raise the strip by 2, one away brings it to 1, and three more
  // away can take back just the one that remains. The third turn therefore expects one notch, not
  // three.
  for (const Turn t : {Turn{-2, 2 * notch}, Turn{1, -notch}, Turn{3, -notch}}) {
    const float before = scroller->GetTransform().Position().y;
    engine::Input::TurnWheel(t.notches);
    backend->Step(1);
    EXPECT_NEAR(scroller->GetTransform().Position().y - before, t.expectedMove, 1e-4f) << t.notches;
  }
  EXPECT_FLOAT_EQ(scroller->GetTransform().Position().y, start);
  for (int i = 0; i < 40 && !scroller->AtEnd(); ++i) {
    engine::Input::TurnWheel(-1);
    backend->Step(1);
  }
  ASSERT_TRUE(scroller->AtEnd());
  EXPECT_FALSE(scroller->readingHint->ActiveInHierarchy());
  EXPECT_TRUE(scroller->endControls->ActiveInHierarchy());
}

// The caption beside the strip follows the pictures: it tells what the one nearest to the window
// shows, reading on and reading back, in the reader's language.
TEST_F(ComicScenesTest, TheCaptionTellsOfThePictureInTheWindow) {
  Open("ComicAnnabel");
  auto* scroller = engine::Find::ObjectOfType<ComicScroller>();
  ASSERT_NE(scroller, nullptr);
  ASSERT_NE(scroller->caption, nullptr);
  scroller->autoScrollSpeed = 0;
  const float spacing = scroller->panelSpacing;
  struct Step {
    float y;  // the strip's height above its start
    const char* key;
  };
  // The caption changes halfway between two pictures: 0.45 of the spacing still belongs to picture
  // 0 and 0.55 to picture 1. The last step goes back from 2 to 0.2, so reading backwards is
  // covered too.
  const Step steps[] = {
      {0, "Comic_Caption_annabel_0"},
      {0.45f * spacing, "Comic_Caption_annabel_0"},
      {0.55f * spacing, "Comic_Caption_annabel_1"},
      {2 * spacing, "Comic_Caption_annabel_2"},
      {0.2f * spacing, "Comic_Caption_annabel_0"},
  };
  std::vector<std::string> shown;
  for (const Step& step : steps) {
    // Scroll takes a distance, not a position, so the current height is subtracted from the
    // target. From 2 spacings to 0.2 this gives a move of -1.8 spacings.
    scroller->Scroll(scroller->bottomY + step.y - scroller->GetTransform().Position().y);
    backend->Step(1);
    EXPECT_EQ(scroller->caption->Key(), step.key) << "at " << step.y;
    shown.push_back(scroller->caption->Text());
  }
  // The keys were compared above; these two lines make sure that the displayed words change with
  // them, from picture 0 to 1 and from 1 to 2.
  EXPECT_NE(shown[0], shown[2]);
  EXPECT_NE(shown[2], shown[3]);
  EXPECT_FALSE(engine::Log::Contains("Missing localization key"));
}

// The reading hint speaks of the control in use, and changes when the reader changes hands.
TEST_F(ComicScenesTest, TheReadingHintNamesTheControlInUse) {
  struct Case {
    engine::InputDevice device;
    const char* key;
  };
  // Touch stands at both ends, so the hint must also return to a wording it has shown before.
  const Case cases[] = {
      {engine::InputDevice::Touch, "UI_ComicHint"},
      {engine::InputDevice::Mouse, "UI_ComicHint_Mouse"},
      {engine::InputDevice::Keyboard, "UI_ComicHint_Keyboard"},
      {engine::InputDevice::Controller, "UI_ComicHint_Controller"},
      {engine::InputDevice::Touch, "UI_ComicHint"},
  };
  // Set before the scene opens, since the first wording must already follow the device in use.
  engine::Input::SetLastDevice(engine::InputDevice::Mouse);
  Open("ComicLondon");
  Object* hintObject = engine::Find::ByName("ScrollHint");
  ASSERT_NE(hintObject, nullptr);
  auto* hint = hintObject->GetComponent<engine::UiText>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->Key(), "UI_ComicHint_Mouse") << "worded from the first frame";
  for (const Case& c : cases) {
    engine::Input::SetLastDevice(c.device);
    backend->Step(1);
    EXPECT_EQ(hint->Key(), c.key);
  }
  EXPECT_FALSE(engine::Log::Contains("Missing localization key"));
}

TEST_F(ComicScenesTest, TheClosingComicEndsOnTheThanksScreen) {
  Stats().SetCurrentChapter(4);
  // With this flag set an ordinary comic would go back to the levels menu. The closing comic must
  // reach the thanks screen all the same.
  Stats().comics.lockedComics[4] = true;  // the castle's own comic was seen long ago
  Open("ComicTheEnd");
  auto* scroller = engine::Find::ObjectOfType<ComicScroller>();
  // More than the strip has left; it stops at its end, where the continue control becomes
  // available.
  scroller->Scroll(100);
  backend->Step(1);
  engine::Object* button = engine::Find::ByName("ContinueButton");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->GetComponent<engine::UiButton>()->Click());
  backend->Step(1);
  EXPECT_EQ(world->ActiveSceneName(), "ThanksForPlaying");
}

TEST_F(ComicScenesTest, TheStoriesPanelOpensClosesAndHoldsTheStrip) {
  auto& comics = Open("ComicLondon");
  auto* scroller = engine::Find::ObjectOfType<ComicScroller>();
  comics.ShowStoriesPanel();
  EXPECT_TRUE(comics.panelStories->ActiveSelf());
  EXPECT_FALSE(comics.mainPanel->ActiveSelf());
  const float y = scroller->GetTransform().Position().y;
  backend->Step(30);
  EXPECT_FLOAT_EQ(scroller->GetTransform().Position().y, y);  // no reading under the panel
  comics.HideStoriesPanel();
  // The main panel returns at once, while the stories panel stays active until its sliding
  // animation is over.
  EXPECT_TRUE(comics.mainPanel->ActiveSelf());
  backend->Step(5);
  EXPECT_TRUE(comics.panelStories->ActiveSelf());  // sliding away
  backend->Step(40);
  EXPECT_FALSE(comics.panelStories->ActiveSelf());

  // Opened again while it slides away: it comes back in and stays.
  comics.ShowStoriesPanel();
  backend->Step(30);
  comics.HideStoriesPanel();
  backend->Step(5);
  comics.ShowStoriesPanel();
  // Long enough to outlast the hiding begun by the HideStoriesPanel call above. If reopening did
  // not cancel that, the panel would vanish during these frames.
  backend->Step(60);
  EXPECT_TRUE(comics.panelStories->ActiveSelf());
  EXPECT_TRUE(comics.panelStoriesAnimator->IsInState("Show"));
}

}  // namespace

TEST_F(ComicScenesTest, EscapeLeavesAComicBeforeItsEndForWhereItsEndLeads) {
  struct Case {
    const char* scene;
    int chapter;
    bool seenBefore;
    const char* label;  // the leaving control's label
    const char* next;
  };
  // A comic not yet seen offers Skip and leads on to the chapter; one already seen offers Back and
  // leads to the menu. The closing comic keeps Skip and its own destination although its flag is
  // set.
  for (const Case k : {Case{"ComicIntro", 0, false, "UI_Skip", "PlayChapter"},
                       Case{"ComicMaelstrom", 3, true, "UI_Back", "LevelsMenu"},
                       Case{"ComicTheEnd", 4, true, "UI_Skip", "ThanksForPlaying"}}) {
    SCOPED_TRACE(k.scene);
    Stats().SetCurrentChapter(k.chapter);
    Stats().comics.lockedComics = {};
    Stats().comics.lockedComics[static_cast<size_t>(k.chapter)] = k.seenBefore;
    // Written to disk as well, because the last check of the loop reads the file. For the unseen
    // comic that check therefore proves that Escape itself saved the flag.
    Stats().SaveComicsData();
    Open(k.scene);
    auto* scroller = engine::Find::ObjectOfType<ComicScroller>();
    ASSERT_FALSE(scroller->AtEnd());
    Object* skip = engine::Find::ByName("SkipButton");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->GetComponent<engine::UiButton>()->Label()->Key(), k.label);
    engine::Input::PressBack();
    backend->Step(2);
    EXPECT_EQ(world->ActiveSceneName(), k.next);
    // Skipping the comic on the way to the chapter counts as reading it: the next level picked
    // goes straight in, and the levels menu offers the comic again.
    EXPECT_TRUE(SavedComics().lockedComics[static_cast<size_t>(k.chapter)]);
  }
}

// Escape goes to whatever is in front: first the stories panel, and once that is gone the comic
// itself.
TEST_F(ComicScenesTest, TheLeavingControlGivesWayToContinueAtTheEndAndSleepsUnderTheStories) {
  Stats().SetCurrentChapter(1);
  Stats().comics.lockedComics = {};
  auto& comics = Open("ComicLondon");
  auto* scroller = engine::Find::ObjectOfType<ComicScroller>();
  Object* skip = engine::Find::ByName("SkipButton");
  ASSERT_NE(skip, nullptr);

  // Under the stories panel Escape closes the panel and the comic stays.
  comics.ShowStoriesPanel();
  backend->Step(30);
  engine::Input::PressBack();
  backend->Step(40);
  EXPECT_EQ(world->ActiveSceneName(), "ComicLondon");
  EXPECT_FALSE(comics.panelStories->ActiveSelf());
  EXPECT_TRUE(skip->ActiveInHierarchy());

  // At the end the leaving control makes room for Continue, and Escape still works there. As
  // chapter 1's comic is unseen, it opens the level just as finishing would.
  scroller->Scroll(100);
  backend->Step(1);
  EXPECT_FALSE(skip->ActiveInHierarchy());
  EXPECT_TRUE(engine::Find::ByName("ContinueButton")->ActiveInHierarchy());
  engine::Input::PressBack();
  backend->Step(2);
  EXPECT_EQ(world->ActiveSceneName(), "PlayChapter");
}
