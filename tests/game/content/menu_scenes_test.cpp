// The menus as the player meets them: the splash, the main menu and its views, the chapter and
// levels menu, the story end of a chapter and the thanks screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/scenes.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/find.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/platform.hpp"
#include "engine/random.hpp"
#include "engine/ui/rate_prompt.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/menus_music_manager.hpp"
#include "game/persistence/save_files.hpp"
#include "game/scenes/web_addresses.hpp"
#include "game/story/chapter_manager.hpp"
#include "game/story/levels_manager.hpp"
#include "game/story/main_menu_animations_manager.hpp"
#include "game/story/story_end_manager.hpp"
#include "tests/game/support/analytics_recorder.hpp"
#include "tests/game/support/game_scenes_fixture.hpp"

namespace {

using engine::Object;

// Plays the menu scenes frame by frame: a test sets the player's statistics, opens a scene, clicks
// or presses back, lets time pass and looks at what is shown, saved or logged. Statistics,
// settings and web addresses are read when a scene opens, so tests set them before Open and open
// the scene again to see a change. Clicks act at once, but a change of scene needs a frame to
// happen. The addresses, the analytics recorder and the platform's switches outlive a scene, and
// the fixture puts the first two back after each test.
class MenuScenesTest : public GameScenesFixture {
 protected:
  // Filled by the analytics recorder between SetUp and TearDown, which holds on to this vector in
  // the meantime.
  std::vector<SentAnalyticsEvent> sent;

  void SetUp() override {
    GameScenesFixture::SetUp();
    // Filled in so that the controls that depend on an address are present; tests about their
    // absence clear it themselves before opening a scene.
    WebAddresses::Current() = {"https://maker.test/", "https://other.test/", "https://rate.test/"};
    // A fixed seed makes each run draw the same random numbers.
    engine::Random::Seed(5);
    RecordAnalyticsInto(sent);
  }
  void TearDown() override {
    // Comes first so that nothing sent while the engine closes is written into this test's list.
    StopRecordingAnalytics();
    // The addresses are shared by the whole process, so the next test would otherwise start with
    // the ones set here.
    WebAddresses::Current() = WebAddresses::OfThisBuild();
    GameScenesFixture::TearDown();
  }

  // Any object of the scene by name, inactive ones included.
  Object* AnyNamed(const std::string& name) {
    // Returns the first match in the world's order. Destroyed objects can still be in the list,
    // for instance after a change of scene, and are passed over.
    for (const auto& o : world->Objects()) {
      if (!o->IsDestroyed() && o->Name() == name) return o.get();
    }
    return nullptr;
  }
  bool Shown(const std::string& name) {
    Object* o = AnyNamed(name);
    // A missing object fails the test and also reads as hidden, so EXPECT_FALSE(Shown(...))
    // demands an object that exists but is not active. For one that should not exist, compare
    // AnyNamed with nullptr.
    EXPECT_NE(o, nullptr) << name;
    return o != nullptr && o->ActiveInHierarchy();
  }
  // Presses the button itself without a screen position, so something drawn over it does not get
  // in the way; tests about what a tap reaches use UiSystem::ClickAt. The asserts leave just this
  // helper, and the calling test carries on after a failure.
  void Click(const std::string& button) {
    Object* o = engine::Find::ByName(button);
    ASSERT_NE(o, nullptr) << button;
    ASSERT_TRUE(o->GetComponent<engine::UiButton>()->Click()) << button;
  }
  // After a frame: the scene was opened, or, when another part of the game has not registered
  // it in this build, it was asked for by name.
  bool Requested(const std::string& scene) {
    // Steps the frame in which the requested scene opens, so callers do not step before asking.
    backend->Step();
    return world->ActiveSceneName() == scene || engine::Log::Contains("Scene '" + scene + "'");
  }
  std::string TextOf(const std::string& name) {
    Object* o = AnyNamed(name);
    EXPECT_NE(o, nullptr) << name;
    return o == nullptr ? "" : o->GetComponent<engine::UiText>()->Text();
  }
  bool MenuMusicPlaying() {
    MenusMusicManager* music = MenusMusicManager::Instance();
    // No music manager counts as no music, so this can be asked in any scene.
    return music != nullptr && music->menusMusicAudioSource->IsPlaying();
  }
  void SaveSound(bool on) {
    // Writes the settings file directly, which a menu picks up when it opens; call it after SetUp
    // and before Open. It also sets the language to English.
    ASSERT_TRUE(Store().SaveRecord(SaveFiles::PlayerSettings, _PlayerSettings{"English", on}));
  }
};

// ------------------------------------------------------------------ the way in

TEST_F(MenuScenesTest, TheGameOpensOnTheSplashWhichLeadsToTheMainMenu) {
  EXPECT_EQ(FirstSceneName(), "Splash");
  Open("Splash");
  // The change has to fall between 2.5 and 3.1 seconds: still the splash here, the main menu after
  // 0.6 more.
  RunSeconds(2.5);
  EXPECT_EQ(world->ActiveSceneName(), "Splash");
  RunSeconds(0.6);
  EXPECT_EQ(world->ActiveSceneName(), "MainMenu");
  EXPECT_TRUE(MenuMusicPlaying());
}

TEST_F(MenuScenesTest, APlayerWalksFromTheMainMenuToTheFirstLevel) {
  Open("MainMenu");
  Click("PlayButton");
  backend->Step();
  ASSERT_EQ(world->ActiveSceneName(), "LevelsMenu");
  Click("ChapterButton0");
  backend->Step();
  // Picking a chapter leads back to the same scene, now for the chosen chapter, so the name stays
  // the same and CurrentChapter is what tells.
  ASSERT_EQ(world->ActiveSceneName(), "LevelsMenu");
  EXPECT_EQ(Stats().CurrentChapter(), 0);
  Click("LevelButton0");
  // In a new game the first chapter's comic is unseen, so it comes before the level. The level is
  // already recorded by then.
  EXPECT_TRUE(Requested("ComicIntro"));
  EXPECT_EQ(Stats().CurrentLevelOfChapter(), 0);

  // With the comic seen, the level's introduction follows at once.
  Stats().comics.lockedComics[0] = true;
  Open("LevelsMenu");
  Click("LevelButton0");
  backend->Step();
  EXPECT_EQ(world->ActiveSceneName(), "PlayChapter");
}

// ------------------------------------------------------------------ main menu

TEST_F(MenuScenesTest, MainMenuStartsTheMusicUnlessSoundIsOff) {
  Open("MainMenu");
  EXPECT_TRUE(MenuMusicPlaying());
  EXPECT_TRUE(Shown("MainView"));
  EXPECT_FALSE(Shown("OptionsView"));
  EXPECT_FALSE(Shown("LearningView"));

  // Closes and rebuilds the fixture by hand; the framework's own TearDown then ends the second
  // engine. The sound setting has to be saved between SetUp and Open.
  TearDown();  // a new engine, sound now off
  SetUp();
  SaveSound(false);
  Open("MainMenu");
  EXPECT_FALSE(MenuMusicPlaying());
}

TEST_F(MenuScenesTest, OptionsViewSlidesInAndIsHiddenHalfASecondAfterLeaving) {
  Open("MainMenu");
  auto* views = engine::Find::ObjectOfType<MainMenuAnimationsManager>();
  // Both animators are followed as pointers below, so a view that was not wired up ends the test
  // here.
  ASSERT_NE(views->mainMenuAnimator, nullptr);
  ASSERT_NE(views->optionsMenuAnimator, nullptr);
  Click("OptionsButton");
  backend->Step();
  EXPECT_TRUE(Shown("OptionsView"));
  EXPECT_TRUE(views->mainMenuAnimator->IsInState("MenuOut"));
  // Long enough for the moving state to finish and hand over to its resting state.
  RunSeconds(0.6);
  EXPECT_TRUE(views->mainMenuAnimator->IsInState("MenuOutRest"));

  Click("OptionsBackButton");
  backend->Step();
  EXPECT_TRUE(views->mainMenuAnimator->IsInState("MenuIn"));
  EXPECT_TRUE(views->optionsMenuAnimator->IsInState("MenuOut"));
  // The view must outlast its slide: at 0.4 seconds after leaving it is still there, and 0.2 later
  // the half second has passed and it is hidden.
  RunSeconds(0.4);
  EXPECT_TRUE(Shown("OptionsView"));
  RunSeconds(0.2);
  EXPECT_FALSE(Shown("OptionsView"));
  EXPECT_TRUE(Shown("MainView"));
}

// Leaving and coming back within the half second must not hide the view the player is on.
TEST_F(MenuScenesTest, ViewShownAgainBeforeItsHideStaysShown) {
  Open("MainMenu");
  auto* views = engine::Find::ObjectOfType<MainMenuAnimationsManager>();
  views->ShowMenuOptions();
  RunSeconds(0.6);
  views->HideMenuOptions();
  RunSeconds(0.2);
  views->ShowMenuOptions();
  // The hide asked for earlier would fall due 0.5 seconds after leaving, that is 0.3 into this
  // wait, so a hide that was not called off would show up here.
  RunSeconds(1.0);
  EXPECT_TRUE(Shown("OptionsView"));

  // Shown and left with no frame between, the tightest order of the two calls, before coming back
  // within the half second.
  views->ShowLearningMenu();
  views->HideLearningMenu();
  RunSeconds(0.1);
  views->ShowLearningMenu();
  RunSeconds(1.0);
  EXPECT_TRUE(Shown("LearningView"));
}

// A double tap sets a trigger twice; the repeat must not fire after the next move and undo it.
TEST_F(MenuScenesTest, RepeatedTriggerDoesNotUndoTheNextMove) {
  Open("MainMenu");
  auto* views = engine::Find::ObjectOfType<MainMenuAnimationsManager>();
  views->ShowMenuOptions();
  // A frame between the two calls makes the second a separate tap on a view that is already
  // leaving.
  backend->Step();
  views->ShowMenuOptions();
  RunSeconds(0.7);
  views->HideMenuOptions();
  // Leaves time for the way back to finish and for a leftover trigger to push the menu out again,
  // which would end in another state than MenuInRest.
  RunSeconds(1.2);
  EXPECT_TRUE(views->mainMenuAnimator->IsInState("MenuInRest"));
  EXPECT_FALSE(Shown("OptionsView"));
}

TEST_F(MenuScenesTest, LearningViewComesAndGoesAndOpensTheLanguagesSite) {
  Open("MainMenu");
  auto* views = engine::Find::ObjectOfType<MainMenuAnimationsManager>();
  Click("LearnButton");
  backend->Step();
  EXPECT_TRUE(Shown("LearningView"));
  EXPECT_TRUE(views->mainMenuAnimator->IsInState("LearningIn"));
  EXPECT_TRUE(views->learningMenuAnimator->IsInState("LearningIn"));
  std::string opened;
  // Catches the address instead of opening a browser; returning true reports it as opened.
  engine::Platform::SetUrlOpener([&opened](const std::string& url) {
    opened = url;
    return true;
  });
  Click("VisitButton");
  // The opener holds a reference to the local string above, so it is removed as soon as the click
  // is done.
  engine::Platform::SetUrlOpener(nullptr);
  EXPECT_FALSE(opened.empty());
  Click("LearningBackButton");
  RunSeconds(0.6);
  EXPECT_FALSE(Shown("LearningView"));
  EXPECT_TRUE(views->mainMenuAnimator->IsInState("LearningOutRest"));
}

TEST_F(MenuScenesTest, TheSettingsSwitchTheMenusLanguageAndSoundAtOnce) {
  Open("MainMenu");
  Click("OptionsButton");
  backend->Step();
  Click("SpanishButton");
  ASSERT_EQ(engine::Localization::CurrentLanguage(), "Spanish");
  // Compared with the localization table and not with a written word, so rewording the translation
  // does not break the test.
  EXPECT_EQ(AnyNamed("PlayButton")->GetComponent<engine::UiButton>()->Label()->Text(),
            engine::Localization::Get("UI_Start"));
  Click("SoundOffButton");
  EXPECT_FALSE(MenuMusicPlaying());
  // Read back from the store's own text, which shows that both choices were saved and not merely
  // applied.
  _PlayerSettings saved;
  ASSERT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PlayerSettings), saved));
  EXPECT_EQ(saved.systemLanguage, "Spanish");
  EXPECT_FALSE(saved.systemSound);

  // The next menu opens in the saved state.
  Open("LevelsMenu");
  EXPECT_FALSE(MenuMusicPlaying());
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "Spanish");
  EXPECT_EQ(TextOf("ChapterTitle"), engine::Localization::Get("Chapter_title00"));
}

TEST_F(MenuScenesTest, DeletingAllDataAsksFirstThenResetsAndReopensTheMainMenu) {
  // Saved as well as set, so the deletion has a stored progress to remove.
  Stats().playerStats.unlockedChapters = 3;
  Stats().SavePlayerData();
  Open("MainMenu");
  Click("OptionsButton");
  backend->Step();
  Click("DeleteButton");
  ASSERT_TRUE(Shown("DeleteConfirm"));
  Click("NoButton");
  EXPECT_FALSE(Shown("DeleteConfirm"));
  EXPECT_EQ(Stats().playerStats.unlockedChapters, 3);

  Click("DeleteButton");
  Click("YesButton");
  // The reset happens in the click itself; the reopened menu needs the frame that follows.
  EXPECT_EQ(Stats().playerStats.unlockedChapters, 0);
  backend->Step();
  EXPECT_EQ(world->ActiveSceneName(), "MainMenu");
  EXPECT_FALSE(Shown("OptionsView"));
}

TEST_F(MenuScenesTest, EscapeClosesTheQuestionThenTheOptionsThenLeavesTheLevelsMenu) {
  Open("MainMenu");
  Click("OptionsButton");
  backend->Step();
  Click("DeleteButton");
  // A press is handled in the next frame, and one press closes one layer: first the question, then
  // the options under it.
  engine::Input::PressBack();
  backend->Step();
  EXPECT_FALSE(Shown("DeleteConfirm"));
  EXPECT_TRUE(Shown("OptionsView"));
  engine::Input::PressBack();
  // The options slide out and are hidden after half a second, so one frame would be too early to
  // check.
  RunSeconds(0.6);
  EXPECT_FALSE(Shown("OptionsView"));

  Open("LevelsMenu");
  engine::Input::PressBack();
  // Two frames: one to handle the press and one for the scene it asks for to open.
  backend->Step();
  backend->Step();
  EXPECT_EQ(world->ActiveSceneName(), "MainMenu");
}

// Every gallery and menu off the main menu goes back on Escape, as its Back button does.
TEST_F(MenuScenesTest, EscapeOnTheScreensOffTheMainMenuGoesBackToIt) {
  for (const char* scene : {"Achievements", "Dupin", "LevelsMenu"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    RunSeconds(0.2);
    engine::Input::PressBack();
    RunSeconds(1);
    EXPECT_EQ(world->ActiveSceneName(), "MainMenu");
  }
}

// On a desktop Quit and Escape on the main menu ask before closing; No (or Escape again) stays.
TEST_F(MenuScenesTest, OnADesktopQuitAndEscapeAskBeforeTheGameCloses) {
  // Set before the scene opens, because the menu is built with or without its Quit controls
  // according to it.
  engine::Platform::SetCanQuit(true);
  Open("MainMenu");
  ASSERT_TRUE(Shown("QuitButton"));
  EXPECT_FALSE(Shown("QuitConfirm"));
  EXPECT_EQ(TextOf("QuitConfirmText"), engine::Localization::Get("UI_QuitConfirm"));

  engine::Input::PressBack();
  backend->Step();
  ASSERT_TRUE(Shown("QuitConfirm"));
  engine::Input::PressBack();
  backend->Step();
  EXPECT_FALSE(Shown("QuitConfirm"));
  Click("QuitButton");
  ASSERT_TRUE(Shown("QuitConfirm"));
  Click("QuitNoButton");
  EXPECT_FALSE(Shown("QuitConfirm"));
  // Waits to see that No has not merely delayed the closing.
  RunSeconds(1);
  EXPECT_FALSE(engine::Platform::QuitRequested());

  // Escape under the options closes them, not the game.
  Click("OptionsButton");
  backend->Step();
  engine::Input::PressBack();
  RunSeconds(0.6);
  EXPECT_FALSE(Shown("OptionsView"));
  EXPECT_FALSE(Shown("QuitConfirm"));

  engine::Input::PressBack();
  backend->Step();
  Click("QuitYesButton");
  EXPECT_TRUE(engine::Platform::QuitRequested());
  EXPECT_FALSE(Shown("QuitConfirm"));
}

// A page in a browser cannot close itself: no Quit, and Escape on the main menu does nothing.
TEST_F(MenuScenesTest, InABrowserTheMainMenuHasNoQuit) {
  engine::Platform::SetCanQuit(false);
  Open("MainMenu");
  // The controls are not built at all, so this asks for the object itself; Shown would fail on a
  // missing name.
  EXPECT_EQ(AnyNamed("QuitButton"), nullptr);
  EXPECT_EQ(AnyNamed("QuitConfirm"), nullptr);
  engine::Input::PressBack();
  RunSeconds(0.6);
  EXPECT_EQ(world->ActiveSceneName(), "MainMenu");
  EXPECT_TRUE(Shown("MainView"));
  EXPECT_FALSE(Shown("OptionsView"));
  // Even a direct call is ignored while the platform cannot quit.
  engine::Platform::Quit();
  EXPECT_FALSE(engine::Platform::QuitRequested());
}

// ------------------------------------------------------------------ levels menu

TEST_F(MenuScenesTest, FreshGameShowsOnlyTheFirstChapterAndItsFirstLevel) {
  // A position other than zero, so that the menu setting it back can be seen. The default of -1 in
  // the check below tells a stored zero from a missing key.
  engine::Prefs::SetFloat("MusicTime", 37.5f);
  Open("LevelsMenu");
  EXPECT_EQ(engine::Prefs::GetFloat("MusicTime", -1), 0.0f);
  auto* chapters = engine::Find::ObjectOfType<ChapterManager>();
  auto* levels = engine::Find::ObjectOfType<LevelsManager>();
  // Four locks for five chapters, since the first chapter is open from the start. Levels work the
  // same way: entry j of levelsOn and levelsOff stands for level j + 1.
  ASSERT_EQ(chapters->chaptersLocked.size(), 4u);
  for (Object* lock : chapters->chaptersLocked) EXPECT_TRUE(lock->ActiveInHierarchy());
  for (int j = 0; j < 4; ++j) {
    EXPECT_FALSE(levels->levelsOn[static_cast<size_t>(j)]->ActiveInHierarchy()) << j;
    EXPECT_TRUE(levels->levelsOff[static_cast<size_t>(j)]->ActiveInHierarchy()) << j;
  }
  EXPECT_TRUE(Shown("LevelButton0"));
  EXPECT_EQ(TextOf("FishCount"), "0 /15");
  EXPECT_EQ(levels->fishProgressBar->LocalScale().x, 0.0f);
  EXPECT_FALSE(Shown("ComicButton"));
  EXPECT_EQ(TextOf("ChapterTitle"), engine::Localization::Get("Chapter_title00"));
  EXPECT_EQ(TextOf("ChapterDescription"), engine::Localization::Get("Chapter_description00"));
  // The texts of all five chapters are loaded, though one chapter is shown.
  ASSERT_EQ(levels->textChaptersTitles.size(), 5u);
  EXPECT_EQ(levels->textChaptersDescriptions[4], engine::Localization::Get("Chapter_description04"));
  EXPECT_TRUE(MenuMusicPlaying());

  // A locked chapter's button cannot be reached under its lock: the tap is the lock's.
  Object* locked = AnyNamed("ChapterButton1");
  const engine::Vec2 at = locked->GetComponent<engine::RectTransform>()->ScreenRect().Center();
  // A tap by position goes to whatever lies on top there, which is how the lock shields the button
  // below it.
  engine::UiButton* reached = engine::UiSystem::Of(*world).ClickAt(at);
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached->GetObject().Name(), "ChapterLockTap1");
  EXPECT_EQ(Stats().CurrentChapter(), 0);

  Click("LevelButton0");
  // Checked before any frame has passed: the music stops with the click, not with the change of
  // scene.
  EXPECT_FALSE(MenuMusicPlaying());
  EXPECT_TRUE(Requested("ComicIntro"));
}

TEST_F(MenuScenesTest, ChapterLocksFollowTheUnlockedChapters) {
  struct Case {
    int unlocked;
    int locksShown;
  };
  // Locks shown are 4 minus the chapters unlocked: with 3 unlocked, one is left.
  for (const Case c : {Case{0, 4}, Case{1, 3}, Case{3, 1}, Case{4, 0}}) {
    SCOPED_TRACE(c.unlocked);
    Stats().playerStats.unlockedChapters = c.unlocked;
    Open("LevelsMenu");
    auto* chapters = engine::Find::ObjectOfType<ChapterManager>();
    int shown = 0;
    for (size_t i = 0; i < chapters->chaptersLocked.size(); ++i) {
      const bool on = chapters->chaptersLocked[i]->ActiveInHierarchy();
      // Lock i covers chapter i + 1, so with 1 unlocked lock 0 is gone and lock 1 remains.
      EXPECT_EQ(on, static_cast<int>(i) >= c.unlocked) << i;
      shown += on ? 1 : 0;
    }
    EXPECT_EQ(shown, c.locksShown);
  }
}

TEST_F(MenuScenesTest, ATapOnALockShakesItAndSaysWhatOpensIt) {
  struct Case {
    const char* button;  // what lies under the lock
    const char* lock;
    const char* hintKey;
  };
  // One case for each kind of hint: a chapter's own text, the text for ordinary levels, and the
  // one for level 4, the boss.
  for (const Case k : {Case{"ChapterButton2", "ChapterLocked2", "UI_LockedChapter2"},
                       Case{"LevelButton1", "LevelLocked1", "UI_LockedLevel"},
                       Case{"LevelButton4", "LevelLocked4", "UI_LockedBoss"}}) {
    SCOPED_TRACE(k.lock);
    Open("LevelsMenu");
    EXPECT_FALSE(Shown("LockedHint"));
    Object* lock = AnyNamed(k.lock);
    ASSERT_NE(lock, nullptr);
    // Taken before the tap, as the place the lock has to come back to.
    const engine::Vec3 rest = lock->GetTransform().LocalPosition();
    const engine::Vec2 at = lock->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    engine::UiSystem::Of(*world).ClickAt(at);
    EXPECT_TRUE(Shown("LockedHint"));
    EXPECT_EQ(TextOf("LockedHint"), engine::Localization::Get(k.hintKey));
    // The largest sideways distance over ten frames. A single frame could catch the lock as it
    // crosses its resting place and miss the shake.
    float widest = 0;
    for (int i = 0; i < 10; ++i) {
      backend->Step();
      widest = std::max(widest, std::abs(lock->GetTransform().LocalPosition().x - rest.x));
      EXPECT_EQ(lock->GetTransform().LocalPosition().y, rest.y);
    }
    EXPECT_GT(widest, 2.0f);
    RunSeconds(0.5);
    EXPECT_EQ(lock->GetTransform().LocalPosition().x, rest.x);  // back where it rests
    // The hint outlives the shake: it is still there after half a second and gone three seconds
    // later.
    EXPECT_TRUE(Shown("LockedHint"));
    RunSeconds(3);
    EXPECT_FALSE(Shown("LockedHint"));
    EXPECT_EQ(world->ActiveSceneName(), "LevelsMenu");
    EXPECT_EQ(Stats().CurrentChapter(), 0);
    EXPECT_EQ(Stats().CurrentLevelOfChapter(), 0);
    // A missing text would appear on both sides of the comparison above, so the log is asked
    // whether the key exists.
    EXPECT_FALSE(engine::Log::Contains("Missing localization key"));
  }

  // Tapped again mid-shake, a lock still comes to rest where it was.
  Open("LevelsMenu");
  Object* lock = AnyNamed("LevelLocked2");
  const engine::Vec3 rest = lock->GetTransform().LocalPosition();
  const engine::Vec2 at = lock->GetComponent<engine::RectTransform>()->ScreenRect().Center();
  // Three frames apart, so the second and third taps find the lock out of place. Taking that as
  // the new resting position would leave it shifted for good.
  for (int tap = 0; tap < 3; ++tap) {
    engine::UiSystem::Of(*world).ClickAt(at);
    backend->Step(3);
  }
  RunSeconds(1);
  EXPECT_EQ(lock->GetTransform().LocalPosition().x, rest.x);
}

TEST_F(MenuScenesTest, PickingAChapterShowsItsLevelsFishAndTitle) {
  Stats().playerStats.unlockedChapters = 1;
  Stats().playerStats.progressChapter1 = 2;
  Stats().playerStats.fishesChapter1 = 7;
  Open("LevelsMenu");
  const engine::Vec2 at =
      AnyNamed("ChapterButton1")->GetComponent<engine::RectTransform>()->ScreenRect().Center();
  // Tapped by position on purpose: with chapter 1 unlocked, no lock may stand in the way of its
  // button.
  ASSERT_NE(engine::UiSystem::Of(*world).ClickAt(at), nullptr);
  backend->Step();
  ASSERT_EQ(world->ActiveSceneName(), "LevelsMenu");
  backend->Step();  // the reopened menu's first frame
  EXPECT_EQ(Stats().CurrentChapter(), 1);
  auto* levels = engine::Find::ObjectOfType<LevelsManager>();
  EXPECT_EQ(levels->currentChapter, 1);
  EXPECT_EQ(levels->progressOfCurrentChapter, 2);
  // A progress of 2 opens levels 1 and 2, which are entries 0 and 1.
  const bool open[4] = {true, true, false, false};
  for (size_t j = 0; j < 4; ++j) {
    EXPECT_EQ(levels->levelsOn[j]->ActiveInHierarchy(), open[j]) << j;
    EXPECT_EQ(levels->levelsOff[j]->ActiveInHierarchy(), !open[j]) << j;
  }
  EXPECT_EQ(TextOf("FishCount"), "7 /15");
  // Each fish widens the bar by 0.53: 7 give 3.71, and all 15 give the 7.95 checked below. The
  // height stays at 1.
  EXPECT_FLOAT_EQ(levels->fishProgressBar->LocalScale().x, 7 * 0.53f);
  EXPECT_FLOAT_EQ(levels->fishProgressBar->LocalScale().y, 1.0f);
  EXPECT_EQ(TextOf("ChapterTitle"), engine::Localization::Get("Chapter_title01"));
  EXPECT_EQ(levels->chapterImage->Art(), "chapter_london");

  levels->SetFishInCurrentChapter(15);
  EXPECT_FLOAT_EQ(levels->fishProgressBar->LocalScale().x, 7.95f);
}

TEST_F(MenuScenesTest, ASeenComicCanBeWatchedAgainAndEveryLevelGoesToTheIntroduction) {
  Stats().playerStats.unlockedChapters = 2;
  Stats().playerStats.progressChapter2 = 4;
  // The progress, the chapter and the seen comic all have to be in place before the menu opens,
  // since it lays out its levels and the comic button from them.
  Stats().SetCurrentChapter(2);
  Stats().comics.lockedComics[2] = true;
  Open("LevelsMenu");
  auto* levels = engine::Find::ObjectOfType<LevelsManager>();
  for (Object* on : levels->levelsOn) EXPECT_TRUE(on->ActiveInHierarchy());
  ASSERT_TRUE(Shown("ComicButton"));
  // The boss level goes straight to the introduction too, because this chapter's comic has been
  // seen.
  Click("LevelButton4");
  backend->Step();
  EXPECT_EQ(world->ActiveSceneName(), "PlayChapter");
  EXPECT_EQ(Stats().CurrentLevelOfChapter(), 4);

  Open("LevelsMenu");
  ASSERT_TRUE(MenuMusicPlaying());
  Click("ComicButton");
  EXPECT_FALSE(MenuMusicPlaying());
  EXPECT_TRUE(Requested("ComicAnnabel"));
}

TEST_F(MenuScenesTest, ComicScenesByChapterAndBadChaptersRefused) {
  const char* const expected[] = {"ComicIntro", "ComicLondon", "ComicAnnabel", "ComicMaelstrom", "ComicCastle"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(LevelsManager::GetComicSceneName(c), expected[c]);
  // A chapter outside 0 to 4 gives an empty name instead of reading past the list.
  EXPECT_EQ(LevelsManager::GetComicSceneName(-1), "");
  EXPECT_EQ(LevelsManager::GetComicSceneName(5), "");

  Open("LevelsMenu");
  // One past the last chapter: the call is refused with a log line, and the chosen chapter stays
  // as it was.
  engine::Find::ObjectOfType<ChapterManager>()->SetCurrentChapter(5);
  backend->Step();
  EXPECT_EQ(Stats().CurrentChapter(), 0);
  EXPECT_TRUE(engine::Log::Contains("between 0 and 4"));
  EXPECT_EQ(world->ActiveSceneName(), "LevelsMenu");
}

TEST_F(MenuScenesTest, BackFromTheLevelsMenuReturnsToTheMainMenu) {
  Open("LevelsMenu");
  Click("BackButton");
  backend->Step();
  EXPECT_EQ(world->ActiveSceneName(), "MainMenu");
}

// ------------------------------------------------------------------ level introduction

TEST_F(MenuScenesTest, TheIntroductionOfABossLevelShowsItsBossAndWhatTheFightAsksInsteadOfLetters) {
  for (int chapter = 0; chapter < 5; ++chapter) {
    // Level 1 stands for the ordinary levels and level 4 is the boss, so each chapter is checked
    // in both forms.
    for (int level : {1, 4}) {
      SCOPED_TRACE(std::to_string(chapter) + "/" + std::to_string(level));
      Stats().SetCurrentChapter(chapter);
      Stats().SetCurrentLevelOfChapter(level);
      Open("PlayChapter");
      const bool boss = level == 4;
      // Shown fails on a missing object, so both sets of elements have to exist in either form,
      // with one of them hidden.
      EXPECT_EQ(Shown("BossName"), boss);
      EXPECT_EQ(Shown("BossGoal"), boss);
      EXPECT_EQ(Shown("BossPicture"), boss);
      for (const char* letters : {"ChapterCaption", "Phrase", "FishCount", "HowToPlay"}) {
        EXPECT_EQ(Shown(letters), !boss) << letters;
      }
      EXPECT_TRUE(Shown("ChapterTitle"));
      if (boss) {
        EXPECT_EQ(TextOf("BossName"), engine::Localization::Get("UI_BossName" + std::to_string(chapter)));
      }
    }
  }
}

// The fish found so far read as one line, the words and the count one space apart.
TEST_F(MenuScenesTest, TheIntroductionSaysTheFishFoundInOneLineInEitherLanguage) {
  struct Case {
    const char* language;
    int found;
    const char* shown;
  };
  const Case cases[] = {{"English", 0, "Fish found 0/3"}, {"Spanish", 2, "Peces encontrados 2/3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    engine::Localization::SetRunLanguage(c.language);
    Stats().SetCurrentChapter(1);
    Stats().SetCurrentLevelOfChapter(2);
    // Indexed by chapter and then by level, matching the two set just above.
    Stats().fishesInLevel[1].fishesInLevel[2] = c.found;
    Open("PlayChapter");
    EXPECT_EQ(TextOf("FishCount"), c.shown);
  }
  engine::Localization::SetRunLanguage("");
}

// ------------------------------------------------------------------ story end

TEST_F(MenuScenesTest, StoryEndOfParisUnlocksLondonAndAnnouncesTheInmateriaReport) {
  // The state right after winning the first chapter's boss: progress 4, level 4, and two of that
  // level's three fish.
  Stats().playerStats.progressChapter0 = 4;
  Stats().SetCurrentLevelOfChapter(4);
  Stats().fishesInLevel[0].fishesInLevel[4] = 2;
  Open("StoryEnd");
  EXPECT_EQ(Stats().playerStats.unlockedChapters, 1);
  // Moving the level on from 4 to 5 marks the chapter as finished; a later visit to this screen
  // finds 5 and does not move it on again.
  EXPECT_EQ(Stats().CurrentLevelOfChapter(), 5);
  EXPECT_TRUE(Stats().playerStats.dupinReports[1]);
  for (bool won : Stats().playerStats.achievemenents) EXPECT_FALSE(won);
  // Each fish has a lit and an unlit picture. With two found, pictures 0 and 1 are lit and 2 is
  // unlit.
  EXPECT_TRUE(Shown("FishOn0"));
  EXPECT_TRUE(Shown("FishOn1"));
  EXPECT_FALSE(Shown("FishOn2"));
  EXPECT_FALSE(Shown("FishOff1"));
  EXPECT_TRUE(Shown("FishOff2"));
  EXPECT_TRUE(Shown("ChapterImage0"));
  EXPECT_FALSE(Shown("ChapterImage1"));
  EXPECT_EQ(TextOf("ChapterTitle"), engine::Localization::Get("Chapter_title00"));
  EXPECT_EQ(TextOf("StoryNext"), engine::Localization::Get("Story_text_next0"));

  // The saved statistics hold the unlock.
  Stats().InitializeData();
  EXPECT_EQ(Stats().playerStats.unlockedChapters, 1);
}

TEST_F(MenuScenesTest, StoryEndAwardsByChapterOnlyWhatIsNotYetWon) {
  struct Case {
    int chapter;
    bool wonBefore;
    int achievement;  // -1: none
    int report;       // -1: none
  };
  for (const Case c : {Case{1, false, 1, 3}, Case{3, false, 2, 7}, Case{3, true, 2, 7}, Case{2, false, -1, -1}}) {
    SCOPED_TRACE(std::to_string(c.chapter) + (c.wonBefore ? " again" : " first"));
    // A new game for each case, so that awards and unlocks from the one before do not count.
    TearDown();
    SetUp();
    Stats().SetCurrentChapter(c.chapter);
    Stats().SetCurrentLevelOfChapter(4);
    *Stats().playerStats.ProgressOfChapter(c.chapter) = 4;
    // When the chapter was won before, the next one is already open. Both kinds of case must end
    // at chapter + 1, so a repeat opens nothing further.
    Stats().playerStats.unlockedChapters = c.wonBefore ? c.chapter + 1 : c.chapter;
    if (c.wonBefore) {
      Stats().playerStats.achievemenents[static_cast<size_t>(c.achievement)] = true;
      Stats().playerStats.dupinReports[static_cast<size_t>(c.report)] = true;
    }
    engine::Log::Clear();
    Open("StoryEnd");
    EXPECT_EQ(Stats().playerStats.unlockedChapters, c.chapter + 1);
    const int shown = engine::Log::Count("Achievement won");
    if (c.achievement < 0 || c.wonBefore) {
      EXPECT_EQ(shown, 0);
    } else {
      // One achievement and no more; the next line checks that it is the right one.
      EXPECT_EQ(shown, 1);
      EXPECT_TRUE(engine::Log::Contains("Achievement won: " + std::to_string(c.achievement)));
      EXPECT_TRUE(Stats().playerStats.achievemenents[static_cast<size_t>(c.achievement)]);
      // The report is announced once the player has closed the achievement.
      EXPECT_FALSE(Stats().playerStats.dupinReports[static_cast<size_t>(c.report)]);
      Click("AchievementClose");
      RunSeconds(1);
      EXPECT_TRUE(Stats().playerStats.dupinReports[static_cast<size_t>(c.report)]);
    }
    // Counting all reports also catches one given by mistake, which looking at the expected one
    // alone would miss.
    int reports = 0;
    for (bool r : Stats().playerStats.dupinReports) reports += r ? 1 : 0;
    // The first report is there from the start.
    EXPECT_EQ(reports, c.report < 0 ? 1 : 2);
  }
}

TEST_F(MenuScenesTest, StoryEndButtonsLeadToTheMainMenuAndTheReports) {
  Stats().SetCurrentLevelOfChapter(4);
  Open("StoryEnd");
  Click("ReportsButton");
  EXPECT_TRUE(Requested("Dupin"));
  Open("StoryEnd");
  Click("MainMenuButton");
  backend->Step();
  EXPECT_EQ(world->ActiveSceneName(), "MainMenu");
}

TEST_F(MenuScenesTest, BackFromTheReportsGalleryReturnsToTheScreenThatOpenedIt) {
  Stats().playerStats.progressChapter0 = 4;
  Stats().SetCurrentLevelOfChapter(4);
  // Holds the statistics as the story end leaves them, to compare with after that screen has been
  // shown a second time.
  _PlayerStats afterStoryEnd;
  for (const char* opener : {"StoryEnd", "ScoreLevel", "MainMenu"}) {
    SCOPED_TRACE(opener);
    Open(opener);
    RunSeconds(1);
    if (std::string(opener) == "StoryEnd") afterStoryEnd = Stats().playerStats;
    Click("ReportsButton");
    RunSeconds(1);
    ASSERT_EQ(world->ActiveSceneName(), "Dupin");
    Click("BackButton");
    RunSeconds(1);
    // The gallery has three ways in and one Back button, so it has to remember which screen opened
    // it.
    EXPECT_EQ(world->ActiveSceneName(), opener);
  }
  // The story end came round twice, but moved the chapter on once.
  EXPECT_EQ(Stats().CurrentLevelOfChapter(), 5);
  EXPECT_EQ(Stats().playerStats.unlockedChapters, 1);
  EXPECT_EQ(Stats().playerStats.progressChapter0, afterStoryEnd.progressChapter0);
}

// ------------------------------------------------------------------ thanks screen

TEST_F(MenuScenesTest, FirstThanksAwardsTheLegendAndAsksNothing) {
  Stats().SetCurrentChapter(2);
  Open("ThanksForPlaying");
  EXPECT_TRUE(Stats().playerStats.achievemenents[9]);
  EXPECT_TRUE(engine::Log::Contains("Achievement won: 9"));
  EXPECT_TRUE(MenuMusicPlaying());
  // Well past the moment at which a later visit asks for a rating, so the prompt is absent and not
  // just late.
  RunSeconds(2);
  EXPECT_EQ(engine::RatePrompt::Current(), nullptr);
  // The loop would pass without a word if no such event had been sent, so finding one is checked
  // separately.
  bool passed = false;
  for (const SentAnalyticsEvent& e : sent) {
    if (e.name == "LevelPassed") {
      passed = true;
      EXPECT_EQ(e.parameters.at("CurrentLevel"), "4");
    }
  }
  EXPECT_TRUE(passed);
}

TEST_F(MenuScenesTest, TheThanksScreenAnnouncesTheLastReportAfterTheLegendAndOnlyThen) {
  struct Case {
    const char* what;
    bool legendBefore;
    bool featherBefore;
    bool legendShown;
    bool featherShown;
  };
  // The cases share one fixture: the two flags are set by hand and the log is cleared each time,
  // so what a former case won does not matter.
  const Case cases[] = {
      {"the first end: the Legend, then the feather report", false, false, true, true},
      {"the screen was left under the Legend: the report comes now", true, false, false, true},
      {"the report is known: the Legend alone", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stats().playerStats.achievemenents[9] = c.legendBefore;
    Stats().playerStats.dupinReports[8] = c.featherBefore;
    engine::Log::Clear();
    Open("ThanksForPlaying");
    EXPECT_EQ(engine::Log::Contains("Achievement won: 9"), c.legendShown);
    // The report waits for a click just when both are announced; with the Legend already won it
    // comes as the scene opens.
    if (c.legendShown && c.featherShown) {
      // Not before the player has closed the Legend.
      EXPECT_FALSE(Stats().playerStats.dupinReports[8]);
      Click("AchievementClose");
      RunSeconds(1);
    }
    EXPECT_EQ(engine::Log::Contains("Report unlocked: 8"), c.featherShown);
    // However the visit began, both are held at its end.
    EXPECT_TRUE(Stats().playerStats.dupinReports[8]);
    EXPECT_TRUE(Stats().playerStats.achievemenents[9]);
    // A visit that awards something asks for no rating.
    RunSeconds(1);
    EXPECT_EQ(engine::RatePrompt::Current(), nullptr);
  }
}

TEST_F(MenuScenesTest, LaterThanksAsksForARatingAfterAMoment) {
  // With both already held there is nothing to award, which is what lets the screen ask for a
  // rating.
  Stats().playerStats.achievemenents[9] = true;
  Stats().playerStats.dupinReports[8] = true;
  Open("ThanksForPlaying");
  // No prompt at 0.45 seconds and one at 0.65, so the wait lies between the two.
  RunSeconds(0.45);
  EXPECT_EQ(engine::RatePrompt::Current(), nullptr);
  RunSeconds(0.2);
  engine::RatePrompt* prompt = engine::RatePrompt::Current();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->Title().Text(), engine::Localization::Get("Rate_game"));
  EXPECT_EQ(prompt->Message().Text(), engine::Localization::Get("Rate_moment"));
  EXPECT_EQ(prompt->RateButton().Label()->Text(), engine::Localization::Get("Rate"));
  EXPECT_EQ(prompt->LaterButton().Label()->Text(), engine::Localization::Get("Rate_later"));
  EXPECT_FALSE(engine::Log::Contains("Achievement won"));
  // Choosing later closes the prompt at once, without a frame in between.
  prompt->LaterButton().Click();
  EXPECT_EQ(engine::RatePrompt::Current(), nullptr);

  Click("MainMenuButton");
  backend->Step();
  EXPECT_EQ(world->ActiveSceneName(), "MainMenu");
}

// Without the maker's pages the learning panel has no visit control, and no hole where it would
// be: the back control stands as far below the text as the visit control does, with the panel's
// same margin under it, and the panel stays centred.
TEST_F(MenuScenesTest, TheLearningPanelClosesUpWhereAHiddenVisitControlWouldBe) {
  // Looks among the direct children of the learning view, because a name such as Panel need not be
  // unique in the scene and AnyNamed would return the first. An element that is not found fails
  // the test and gives an empty rectangle.
  const auto rectIn = [&](const std::string& name) {
    Object* view = AnyNamed("LearningView");
    EXPECT_NE(view, nullptr);
    if (view != nullptr) {
      for (engine::Transform* child : view->GetTransform().Children()) {
        if (child->GetObject().Name() == name) return child->GetObject().GetComponent<engine::RectTransform>()->ScreenRect();
      }
    }
    ADD_FAILURE() << name;
    return engine::Rect{};
  };
  const auto visitShown = [&] {
    Object* visit = AnyNamed("VisitButton");
    // Asks for the control's own switch: the learning view around it is hidden while the main view
    // is up, so ActiveInHierarchy would be false in both layouts.
    return visit != nullptr && visit->ActiveSelf();
  };
  WebAddresses::Current().makerWebsite = "https://example.org/";
  Open("MainMenu");
  ASSERT_TRUE(visitShown());
  // Copied out as values, since opening the menu again below replaces the objects they were
  // measured on.
  const engine::Rect text = rectIn("LearningText");
  const engine::Rect visit = rectIn("VisitButton");
  const engine::Rect back = rectIn("LearningBackButton");
  const engine::Rect panel = rectIn("Panel");

  WebAddresses::Current() = {};
  Open("MainMenu");
  ASSERT_FALSE(visitShown());
  const engine::Rect textAlone = rectIn("LearningText");
  const engine::Rect backAlone = rectIn("LearningBackButton");
  const engine::Rect panelAlone = rectIn("Panel");
  // The back control takes over the visit control's distance from the text, so no gap is left
  // between them.
  EXPECT_FLOAT_EQ(backAlone.Center().y - textAlone.Center().y, visit.Center().y - text.Center().y);
  // The margins below the back control and above the text must match the full panel's. With the
  // centre unchanged, the panel therefore gives up its height equally at top and bottom.
  EXPECT_FLOAT_EQ(panelAlone.max.y - backAlone.max.y, panel.max.y - back.max.y);
  EXPECT_FLOAT_EQ(panelAlone.min.y - textAlone.min.y, panel.min.y - text.min.y);
  EXPECT_FLOAT_EQ(panelAlone.Center().y, panel.Center().y);
  EXPECT_LT(panelAlone.Size().y, panel.Size().y);
}

TEST_F(MenuScenesTest, WithoutWebAddressesTheirControlsAreHiddenAndNoRatingIsAsked) {
  WebAddresses::Current() = {};
  Open("MainMenu");
  EXPECT_FALSE(Shown("VisitButton"));
  // The same state in which the screen would ask for a rating, so the missing address is what
  // keeps the prompt away.
  Stats().playerStats.achievemenents[9] = true;
  Stats().playerStats.dupinReports[8] = true;
  Open("ThanksForPlaying");
  // The rate button is still built here and merely hidden, as Shown would fail if it did not
  // exist.
  EXPECT_FALSE(Shown("RateButton"));
  EXPECT_TRUE(Shown("MainMenuButton"));
  RunSeconds(1);
  EXPECT_EQ(engine::RatePrompt::Current(), nullptr);
}

}  // namespace
