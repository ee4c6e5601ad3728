/*
 * Loads the game's "Dialogues" scene on a headless engine and checks how a chapter's lines are
 * timed, advanced, voiced and ended. Each test goes through Open, which sets the chapter, loads
 * the scene, finds its DialoguesManager and steps one frame. After that, time passes only through
 * Run, StepUntil and Step, so a check reads the state left by the last stepped frame. Taps mostly
 * call the manager directly, while one test sends real clicks and keys through the engine's input.
 * The scene may be opened several times in a test, and `dialogues` then points at the newest
 * manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/scenes.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/find.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/platform.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/story/dialogues_manager.hpp"
#include "tests/game/support/analytics_recorder.hpp"
#include "tests/game/support/game_data_fixture.hpp"

namespace {

// The game's dialogue scene, with voice clips of the test's own.
class DialoguesSceneTest : public GameDataFixture {
 protected:
  // Set by Open and replaced at each further Open; null until the first one.
  DialoguesManager* dialogues = nullptr;
  std::vector<SentAnalyticsEvent> events;

  void SetUp() override {
    GameDataFixture::SetUp();
    RegisterScenes();
    // The sink keeps a reference to `events`, so TearDown has to remove it before the fixture
    // goes.
    RecordAnalyticsInto(events);
  }
  void TearDown() override {
    StopRecordingAnalytics();
    GameDataFixture::TearDown();
  }
  static engine::AudioClipPtr Clip(const std::string& name, float seconds) {
    // Every sample is the same non-zero value, two floats per sample period: a clip of 0.2 s holds
    // 0.4 * kSampleRate of them.
    return std::make_shared<engine::AudioClip>(
        name, std::vector<float>(static_cast<size_t>(2 * engine::AudioClip::kSampleRate * seconds), 0.05f));
  }
  // Opens "Dialogues" in `chapter`; `voices` replace the scene's own before its first frame.
  void Open(int chapter, std::vector<engine::AudioClipPtr> voices = {}) {
    // The chapter is stored before the load because the scene acts on it as it starts: with
    // Open(2), the LevelPassed event already carries "2" after the first frame.
    Stats().SetCurrentChapter(chapter);
    ASSERT_TRUE(world->LoadSceneNow("Dialogues"));
    dialogues = engine::Find::ObjectOfType<DialoguesManager>();
    ASSERT_NE(dialogues, nullptr);
    // An empty list keeps the scene's own clips.
    if (!voices.empty()) dialogues->gramophoneSounds = std::move(voices);
    backend->Step(1);
  }
  void Run(double seconds) {
    // Whole frames are stepped, so the run can end up to one frame late; the time checks in the
    // tests leave room on both sides for that.
    const double until = world->GameTime() + seconds;
    while (world->GameTime() < until) backend->Step(1);
  }
  // Waits for the raven, then taps it.
  void Tap() {
    // The limit of 600 frames turns a raven that never comes into a failure instead of an endless
    // wait.
    ASSERT_TRUE(backend->StepUntil([&] { return dialogues->buttonRaven->ActiveSelf(); }, 600));
    dialogues->ChangeToNextDialogue();
  }
  engine::AudioSource& Voice() { return *dialogues->dialoguesAudioSource; }
};

TEST_F(DialoguesSceneTest, TheExclamationShowsInTheFirstChapterOnlyAndGoesAtTheFirstTap) {
  Open(0);
  // Together the two runs place the exclamation between about 2.8 s and 3.1 s after the scene
  // opens.
  Run(2.8);
  EXPECT_FALSE(dialogues->ombrelExclamation->ActiveSelf());
  Run(0.3);
  EXPECT_TRUE(dialogues->ombrelExclamation->ActiveSelf());
  Tap();
  EXPECT_FALSE(dialogues->ombrelExclamation->ActiveSelf());

  // Six seconds is about twice the time the exclamation took in chapter 0, so its absence here is
  // not a matter of being early.
  Open(2);
  Run(6);
  EXPECT_FALSE(dialogues->ombrelExclamation->ActiveSelf());
}

TEST_F(DialoguesSceneTest, FiveLinesOneByOneThenTheWhiteFadeAndTheStoryEnd) {
  Open(2);
  // The event goes out as the scene opens, before any line is shown or tapped.
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "LevelPassed");
  EXPECT_EQ(events[0].parameters.at("CurrentLevel"), "2");

  // The first line is expected about 4 s in: still hidden after 3.9 s, shown after 4.1 s. The
  // speaker changes from standing by to talking along with it.
  Run(3.9);
  EXPECT_FALSE(dialogues->dialogueText->GetObject().ActiveSelf());
  EXPECT_TRUE(dialogues->speakerStandBy->ActiveSelf());
  Run(0.2);
  EXPECT_TRUE(dialogues->dialogueText->GetObject().ActiveSelf());
  EXPECT_FALSE(dialogues->buttonRaven->ActiveSelf());  // it comes 0.75 s after the line
  EXPECT_TRUE(dialogues->speakerTalking->ActiveSelf());
  EXPECT_FALSE(dialogues->speakerStandBy->ActiveSelf());

  for (int line = 0; line < 5; ++line) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(backend->StepUntil([&] { return dialogues->buttonRaven->ActiveSelf(); }, 600));
    // The index names the line on show and moves at the tap, so it runs from 0 to 4 here and the
    // keys from Dialogue2_00 to Dialogue2_04.
    EXPECT_EQ(dialogues->indexOfDialogues, line);
    const std::string key = "Dialogue2_0" + std::to_string(line);
    // The next check compares two results of the same lookup, so the key's existence is checked on
    // its own.
    EXPECT_TRUE(engine::Localization::Has(key)) << key;
    EXPECT_EQ(dialogues->dialogueText->Text(), engine::Localization::Get(key));
    EXPECT_FALSE(dialogues->textAnimator->GetBool("TextOut"));
    dialogues->ChangeToNextDialogue();
    // A tap starts the old text's way out and hides the raven in the same call, with no frame in
    // between.
    EXPECT_TRUE(dialogues->textAnimator->GetBool("TextOut"));
    EXPECT_FALSE(dialogues->buttonRaven->ActiveSelf());
  }
  // The fifth tap has no line to follow it, so it starts the fade. The scene changes about a
  // second later, after 0.9 s but before 1.1 s.
  auto* fade = engine::Find::ByName("WhiteFadeOut")->GetComponent<engine::Animator>();
  EXPECT_TRUE(fade->Enabled());
  Run(0.9);
  EXPECT_EQ(world->ActiveSceneName(), "Dialogues");
  Run(0.2);
  EXPECT_EQ(world->ActiveSceneName(), "StoryEnd");
}

// Besides the raven: a click or tap on the speech box or anywhere else, Space (a press where the
// pointer is) and Enter. A press while the next line is still on its way does nothing, so a
// double tap cannot skip a line unread.
TEST_F(DialoguesSceneTest, AClickAnywhereSpaceAndEnterMoveTheDialogueOnOnceALineIsShown) {
  struct Way {
    const char* name;
    std::function<void(engine::Engine&, engine::HeadlessBackend&)> press;
  };
  // Builds a press that clicks at a fixed point. The point is captured by value because the press
  // runs after this call has returned. ClickAt goes through the UI system, so whatever lies at
  // that point in the scene's layout receives the click.
  auto clickAt = [](engine::Vec2 at) {
    return [at](engine::Engine& world, engine::HeadlessBackend&) { engine::UiSystem::Of(world).ClickAt(at); };
  };
  const Way ways[] = {
      {"a click on the speech box", clickAt({640, 130})},
      {"a click on the sky", clickAt({500, 640})},
      {"a click on the gramophone", clickAt({960, 450})},
      {"Space", [](engine::Engine&, engine::HeadlessBackend& backend) {
         // The press is held for one frame and then released; the caller's next Step sees the
         // release.
         engine::Input::SetPrimary(true, {300, 300});
         backend.Step(1);
         engine::Input::SetPrimary(false, {300, 300});
       }},
      {"Enter", [](engine::Engine&, engine::HeadlessBackend&) { engine::Input::PressConfirm(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Each way gets a newly loaded scene, so the index starts again at 0.
    Open(1);
    way.press(*world, *backend);
    backend->Step(1);
    EXPECT_EQ(dialogues->indexOfDialogues, 0) << "nothing to move on from before the first line";
    ASSERT_TRUE(backend->StepUntil([&] { return dialogues->LineShown(); }, 400));
    way.press(*world, *backend);
    backend->Step(1);
    EXPECT_EQ(dialogues->indexOfDialogues, 1);
    // The index is already 1 while the first line's text is still leaving, which is the gap in
    // which a further press must be ignored.
    EXPECT_TRUE(dialogues->textAnimator->GetBool("TextOut"));
    // At once again: the second line is not skipped before it was shown.
    way.press(*world, *backend);
    backend->Step(1);
    EXPECT_EQ(dialogues->indexOfDialogues, 1);
    ASSERT_TRUE(backend->StepUntil([&] { return dialogues->LineShown(); }, 400));
    EXPECT_EQ(dialogues->dialogueText->Text(), engine::Localization::Get("Dialogue1_01"));
  }
}

// With the raven comes a line that says how to go on, worded for the control in use.
TEST_F(DialoguesSceneTest, AHintSaysHowToGoOnWhileTheRavenShows) {
  for (const char* language : {"English", "Spanish"}) {
    SCOPED_TRACE(language);
    // Set before Open so that the scene starts in this language.
    engine::Localization::SetCurrentLanguage(language);
    Open(0);
    engine::Object* hint = nullptr;
    // The hint has to be found while it is still hidden, so all the world's objects are searched.
    // Destroyed ones are passed over, since the second language loads the scene again and the old
    // hint has the same name.
    for (const auto& o : world->Objects()) {
      if (!o->IsDestroyed() && o->Name() == "DialogueHint") hint = o.get();
    }
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->ActiveInHierarchy());
    Tap();
    EXPECT_FALSE(hint->ActiveInHierarchy()) << "it goes with the raven";
    ASSERT_TRUE(backend->StepUntil([&] { return dialogues->buttonRaven->ActiveSelf(); }, 600));
    // One more frame after the raven lets the hint follow it.
    backend->Step(1);
    EXPECT_TRUE(hint->ActiveInHierarchy());
    for (const char* key : {"UI_DialogueHint", "UI_DialogueHint_Mouse", "UI_DialogueHint_Keyboard", "UI_DialogueHint_Controller"}) {
      EXPECT_TRUE(engine::Localization::Has(key)) << key;
    }
    EXPECT_FALSE(hint->GetComponent<engine::UiText>()->Text().empty());
  }
}

// A desktop player goes on with a click, Space or Enter as it comes: the hint names all three
// whichever was used last, so a key press does not take the click out of it.
TEST_F(DialoguesSceneTest, TheHintKeepsItsWordsWhenADesktopPlayerChangesHands) {
  for (const char* language : {"English", "Spanish"}) {
    SCOPED_TRACE(language);
    engine::Localization::SetCurrentLanguage(language);
    // The pass before ended on Touch, so each language has to start again from the mouse.
    engine::Input::SetLastDevice(engine::InputDevice::Mouse);
    Open(0);
    ASSERT_TRUE(backend->StepUntil([&] { return dialogues->buttonRaven->ActiveSelf(); }, 600));
    backend->Step(1);
    const engine::Object* hint = engine::Find::ByName("DialogueHint");
    ASSERT_NE(hint, nullptr);
    // A copy of the words, so the later checks compare against them and not against the label's
    // current text.
    const std::string withTheMouse = hint->GetComponent<engine::UiText>()->Text();
    engine::Input::SetLastDevice(engine::InputDevice::Keyboard);
    backend->Step(1);
    EXPECT_EQ(hint->GetComponent<engine::UiText>()->Text(), withTheMouse);
    engine::Input::SetLastDevice(engine::InputDevice::Touch);
    backend->Step(1);
    EXPECT_NE(hint->GetComponent<engine::UiText>()->Text(), withTheMouse) << "a touch screen is tapped, not clicked";
  }
}

TEST_F(DialoguesSceneTest, TheVoicesRotateInTheirShuffledOrder) {
  Open(1, {Clip("s1", 0.2f), Clip("s2", 0.2f), Clip("s3", 0.2f)});
  // Read after Open's first frame, when the order has been settled. Taking it from the manager
  // keeps the test free of any particular shuffle.
  const std::vector<engine::AudioClipPtr> shuffled = dialogues->gramophoneSounds;
  ASSERT_EQ(shuffled.size(), 3u);
  std::vector<std::string> heard;
  for (int line = 0; line < 5; ++line) {
    ASSERT_TRUE(backend->StepUntil([&] { return dialogues->buttonRaven->ActiveSelf(); }, 600));
    heard.push_back(Voice().Clip()->Name());
    Run(0.3);  // the voice has ended before the tap
    dialogues->ChangeToNextDialogue();
  }
  // Five lines over three voices: the queue goes round once and then begins again with the first
  // and second.
  const std::vector<std::string> expected{shuffled[0]->Name(), shuffled[1]->Name(), shuffled[2]->Name(),
                                          shuffled[0]->Name(), shuffled[1]->Name()};
  EXPECT_EQ(heard, expected);
}

TEST_F(DialoguesSceneTest, ATapStopsTheVoiceAndTheNextLineStartsOneOnlyWhenNoneIsPlaying) {
  // Thirty seconds each, so that the silence after the tap comes from the tap and not from a clip
  // running out.
  Open(3, {Clip("long", 30), Clip("other", 30)});
  ASSERT_TRUE(backend->StepUntil([&] { return Voice().IsPlaying(); }, 600));
  Tap();
  EXPECT_FALSE(Voice().IsPlaying());

  // A voice still going when the next line comes is left alone, and the rotation waits.
  Voice().SetClip(Clip("still", 30));
  Voice().Play();
  // The name is kept before the next line comes; finding it still at the front afterwards shows
  // that no voice was taken from the queue.
  const std::string nextInQueue = dialogues->soundsQueue.front()->Name();
  ASSERT_TRUE(backend->StepUntil([&] { return dialogues->buttonRaven->ActiveSelf(); }, 600));
  EXPECT_EQ(dialogues->indexOfDialogues, 1);
  EXPECT_EQ(Voice().Clip()->Name(), "still");
  EXPECT_TRUE(Voice().IsPlaying());
  EXPECT_EQ(dialogues->soundsQueue.front()->Name(), nextInQueue);
}

TEST_F(DialoguesSceneTest, WithoutVoicesTheLinesStillCome) {
  Open(0);
  // Open has stepped one frame, but the first line is still seconds away, so not even that line
  // finds a voice.
  dialogues->soundsQueue.clear();
  Tap();
  Tap();
  EXPECT_EQ(dialogues->indexOfDialogues, 2);
}

}  // namespace
