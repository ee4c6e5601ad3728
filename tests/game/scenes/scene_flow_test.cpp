// The way between screens and play: the loading scene's choice, the tutorials, the story endings'
// loading scene, the timed loads and the scene service.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "content/scenes/boss_scenes.hpp"
#include "content/scenes/flow_scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/audio/audio_clips.hpp"
#include "game/audio/gameplay_music_player.hpp"
#include "content/scenes/level_scene.hpp"
#include "content/scenes/menu_scenes.hpp"
#include "content/scenes/screen_scenes.hpp"
#include "engine/find.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/platform.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/tutorial_hints.hpp"
#include "game/level/level_buildings_generator.hpp"
#include "game/persistence/records.hpp"
#include "game/persistence/save_files.hpp"
#include "game/scenes/auto_load_scene.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/scenes/loading_endings.hpp"
#include "game/scenes/loading_level.hpp"
#include "tests/game/support/analytics_recorder.hpp"
#include "tests/game/support/game_data_fixture.hpp"

namespace {

using engine::Object;

// Any object by name below `root`, inactive ones included.
Object* FindBelow(Object& root, const std::string& name) {
  if (root.Name() == name) return &root;
  for (engine::Transform* child : root.GetTransform().Children()) {
    if (Object* found = FindBelow(child->GetObject(), name)) return found;
  }
  return nullptr;
}

class SceneFlowTest : public GameDataFixture {
 protected:
  std::vector<SentAnalyticsEvent> sent;
  std::vector<std::string> scenesSeen;

  void SetUp() override {
    GameDataFixture::SetUp();
    RegisterScreenScenes();
    RegisterLevelScenes();
    RegisterFlowScenes();
    RecordAnalyticsInto(sent);
  }
  void TearDown() override {
    StopRecordingAnalytics();
    GameDataFixture::TearDown();
  }

  // Steps until `scene` is the active scene, noting each scene passed through.
  bool StepUntilScene(const std::string& scene, int maxFrames) {
    return backend->StepUntil(
        [&] {
          const std::string& now = world->ActiveSceneName();
          if (scenesSeen.empty() || scenesSeen.back() != now) scenesSeen.push_back(now);
          return now == scene;
        },
        maxFrames);
  }

  engine::UiButton& ButtonNamed(const std::string& name) {
    Object* o = engine::Find::ByName(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<engine::UiButton>();
  }

  // Brings the tutorial's hints to their last one (rather than flying through them for hundreds
  // of frames) and returns its continue control.
  engine::UiButton& TutorialContinue() {
    backend->Step();  // the hints take their place on the tutorial's first frame
    Object* card = engine::Find::ByName("TutorialHints");
    EXPECT_NE(card, nullptr);
    auto* hints = card->GetComponent<TutorialHints>();
    Object* canvas = engine::Find::ByName("TutorialCanvas");
    Object* button = FindBelow(*canvas, "ContinueButton");
    EXPECT_FALSE(button->ActiveSelf()) << "the continue control waits for the last hint";
    hints->ShowHint(hints->HintCount() - 1);
    EXPECT_TRUE(button->ActiveSelf());
    return *button->GetComponent<engine::UiButton>();
  }

  // A scene with nothing in it, registered only when the game has none of that name yet.
  static void StubSceneIfMissing(const std::string& name) {
    if (!engine::SceneManager::IsRegistered(name)) engine::SceneManager::Register(name, [] {});
  }
};

struct ChoiceCase {
  int chapter;
  int level;
  bool tutorial1Done;
  bool tutorial2Done;
  const char* expected;
  bool tutorial1After;
  bool tutorial2After;
};

TEST_F(SceneFlowTest, TheLoadingSceneChoosesTutorialLevelOrBossAndMarksATutorialOnce) {
  const ChoiceCase cases[] = {
      {0, 0, false, false, "Tutorial", true, false},       {0, 0, true, false, "LevelParis", true, false},
      {0, 4, false, false, "Orangutan", false, false},     {0, 4, true, false, "Orangutan", true, false},
      {1, 4, true, false, "Automata", true, false},        {0, 2, false, false, "Tutorial", true, false},
      {1, 0, true, false, "Tutorial2", true, true},        {1, 0, false, false, "Tutorial2", false, true},
      {1, 2, true, true, "LevelLondon", true, true},       {1, 4, true, true, "Automata", true, true},
      {2, 1, true, true, "LevelSea", true, true},          {2, 4, true, true, "AnnabelLee", true, true},
      {3, 2, false, false, "LevelMaelstrom", false, false}, {3, 4, false, false, "Bestia", false, false},
      {4, 3, true, true, "LevelCastle", true, true},       {4, 4, true, true, "Templario", true, true},
  };
  for (const ChoiceCase& c : cases) {
    Stats().SetCurrentChapter(c.chapter);
    Stats().SetCurrentLevelOfChapter(c.level);
    Stats().SetIsTutorial1Completed(c.tutorial1Done);
    Stats().SetIsTutorial2Completed(c.tutorial2Done);
    Stats().playerStats.tutorial1Completed = c.tutorial1Done;
    Stats().playerStats.tutorial2Completed = c.tutorial2Done;
    Stats().SavePlayerData();
    const std::string where = "chapter " + std::to_string(c.chapter) + " level " + std::to_string(c.level);
    EXPECT_EQ(LoadingLevel::ChooseSceneToLoad(), c.expected) << where;
    // The flags are saved at once: read back from the file.
    Stats().InitializeData();
    EXPECT_EQ(Stats().IsTutorial1Completed(), c.tutorial1After) << where;
    EXPECT_EQ(Stats().IsTutorial2Completed(), c.tutorial2After) << where;
  }
}

TEST_F(SceneFlowTest, ChaptersOutsideTheGameLoadParis) {
  for (const int chapter : {-1, 5, 42}) {
    for (const int level : {0, 4}) EXPECT_EQ(LoadingLevel::GetLevelNameToLoad(chapter, level), "LevelParis") << chapter;
  }
}

TEST_F(SceneFlowTest, TheLevelNameFollowsTheCurrentLevelOfTheChapter) {
  Stats().SetCurrentLevelOfChapter(4);
  EXPECT_EQ(LoadingLevel::GetLevelNameToLoad(3), "Bestia");
  Stats().SetCurrentLevelOfChapter(2);
  EXPECT_EQ(LoadingLevel::GetLevelNameToLoad(3), "LevelMaelstrom");
}

TEST_F(SceneFlowTest, ANewGameGoesFromThePlayControlThroughTheTutorialToParis) {
  ASSERT_TRUE(world->LoadSceneNow("PlayChapter"));
  backend->Step();
  engine::Time::SetTimeScale(1);
  ASSERT_TRUE(ButtonNamed("PlayButton").Click());
  ASSERT_TRUE(StepUntilScene("Tutorial", 10));
  EXPECT_EQ(scenesSeen, (std::vector<std::string>{"PlayChapter", "Loading", "Tutorial"}));
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), GameSceneManager::playTimeScale);
  EXPECT_TRUE(Stats().IsTutorial1Completed());
  EXPECT_EQ(world->FindObjectOfType<LevelBuildingsGenerator>()->currentLevel, Level::Paris);
  EXPECT_TRUE(sent.empty());

  backend->Step(5);
  ASSERT_TRUE(TutorialContinue().Click());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "LevelStarted");
  EXPECT_EQ(sent[0].parameters, (engine::Platform::AnalyticsParameters{{"CurrentLevel", "0"}}));
  scenesSeen.clear();
  ASSERT_TRUE(StepUntilScene("LevelParis", 10));
  EXPECT_EQ(scenesSeen, (std::vector<std::string>{"Tutorial", "Loading", "LevelParis"}));
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), GameSceneManager::playTimeScale);
}

// The phrase an introduction draws is used up only by winning its level; a player who leaves
// before (back from the introduction, Levels from the pause panel, or the window closed in the
// middle of the level, when no code runs on the way out) has not played it, and it may be drawn
// again. Starting the level again keeps it the level's phrase.
TEST_F(SceneFlowTest, APhraseStaysFreeWhenThePlayerLeavesBeforeTheLevelsEnd) {
  StubSceneIfMissing("LevelsMenu");
  struct Exit {
    const char* what;
    bool fromTheLevel;    // through the level, else from the introduction
    const char* control;  // null: the window closes (the scene is left where it is)
    const char* leadsTo;
  };
  const Exit exits[] = {
      {"back from the introduction", false, "BackButton", "LevelsMenu"},
      {"levels from the pause panel", true, "LevelsButton", "LevelsMenu"},
      {"restart from the pause panel", true, "RestartButton", "LevelLondon"},
      {"the window closed mid-level", true, nullptr, "LevelLondon"},
  };
  Stats().SetIsTutorial1Completed(true);
  Stats().SetIsTutorial2Completed(true);
  for (const Exit& exit : exits) {
    SCOPED_TRACE(exit.what);
    Store().SaveRecord(SaveFiles::PhrasesByChapters, DefaultDataGenerator::DefaultPhrasesByChapters());
    Stats().SetCurrentChapter(1);
    Stats().SetCurrentLevelOfChapter(2);
    ASSERT_TRUE(world->LoadSceneNow("PlayChapter"));
    backend->Step();
    const int phrase = Stats().IndexOfCurrentPhrase();
    ASSERT_NE(phrase, 0);
    const auto used = [&](int p) {
      ChapterPhrases saved{};
      EXPECT_TRUE(FromJsonText(Store().LoadJSON(SaveFiles::PhrasesByChapters), saved));
      return saved[1].lockedPhrasesInChapters[static_cast<size_t>(p)];
    };
    ASSERT_FALSE(used(phrase)) << "only a win takes the phrase";
    if (exit.fromTheLevel) {
      ASSERT_TRUE(ButtonNamed("PlayButton").Click());
      ASSERT_TRUE(StepUntilScene("LevelLondon", 20));
      ASSERT_TRUE(backend->StepUntil([] { return GameManager::Instance()->IsGameActive(); }, 400));
      if (exit.control != nullptr) {
        ASSERT_TRUE(ButtonNamed("Pause").Click());
      }
    }
    if (exit.control != nullptr) {
      ASSERT_TRUE(ButtonNamed(exit.control).Click());
    }
    backend->Step(10);
    EXPECT_EQ(world->ActiveSceneName(), exit.leadsTo);
    EXPECT_FALSE(used(phrase));
    EXPECT_EQ(Stats().IndexOfCurrentPhrase(), phrase);
    EXPECT_TRUE(used(0)) << "phrase 0 stays kept for the game's first level";
  }
}

// Fish and bottles gathered in a level count for the chapter and the lifetime counters however
// the player leaves it: through the pause panel, by closing the window (which leaves the scene
// where it is and runs what the game does on its way out), or by closing a browser tab, which
// hides the page and so pauses the level first. Closing elsewhere writes nothing.
TEST_F(SceneFlowTest, WhatALevelGaveIsKeptHoweverThePlayerLeavesIt) {
  StubSceneIfMissing("LevelsMenu");
  struct Exit {
    const char* what;
    const char* control;  // null: the window closes; "": only the pause, as a hidden page asks it
  };
  const Exit exits[] = {
      {"levels from the pause panel", "LevelsButton"},
      {"restart from the pause panel", "RestartButton"},
      {"the window closed mid-level", nullptr},
      {"the page hidden, then its tab closed", ""},
  };
  Stats().SetIsTutorial1Completed(true);
  Stats().SetIsTutorial2Completed(true);
  for (const Exit& exit : exits) {
    SCOPED_TRACE(exit.what);
    DefaultDataGenerator::WriteAllDefaults(Store());
    Stats().InitializeData();
    Stats().SetCurrentChapter(1);
    Stats().SetCurrentLevelOfChapter(2);
    ASSERT_TRUE(world->LoadSceneNow("LevelLondon"));
    ASSERT_TRUE(backend->StepUntil([] { return GameManager::Instance()->IsGameActive(); }, 400));
    // What a fish's and a bottle's contacts do.
    Stats().CollectFishInCurrentChapter();
    Stats().CollectLaudano();
    Stats().CollectInk();
    if (exit.control != nullptr && *exit.control == '\0') {
      engine::Input::PressPause();
      backend->Step();
      ASSERT_EQ(engine::Time::TimeScale(), 0.0f) << "the pause did not pause";
    } else if (exit.control != nullptr) {
      ASSERT_TRUE(ButtonNamed("Pause").Click());
      backend->Step();
      ASSERT_TRUE(ButtonNamed(exit.control).Click());
      backend->Step(10);
    } else {
      GameManager::KeepProgressOnClose();
    }
    const _PlayerStats saved = Store().LoadRecord(SaveFiles::PlayerStats, _PlayerStats{});
    EXPECT_EQ(saved.fishesChapter1, 1);
    EXPECT_EQ(saved.fishesCounter, 1);
    EXPECT_EQ(saved.laudanoCounter, 1);
    EXPECT_EQ(saved.inkCounter, 1);
    EXPECT_EQ(Store().LoadRecord(SaveFiles::FishesInLevels, ChapterFishes{})[1].fishesInLevel[2], 1);
  }

  // On the introduction no level is up: what is on disk stays as it was.
  DefaultDataGenerator::WriteAllDefaults(Store());
  Stats().InitializeData();
  ASSERT_TRUE(world->LoadSceneNow("PlayChapter"));
  backend->Step();
  Stats().CollectLaudano();
  const std::string before = Store().LoadJSON(SaveFiles::PlayerStats);
  GameManager::KeepProgressOnClose();
  EXPECT_EQ(Store().LoadJSON(SaveFiles::PlayerStats), before);
}

TEST_F(SceneFlowTest, TheFirstVisitToLondonShowsTheSecondTutorialOnceThenLondon) {
  Stats().SetCurrentChapter(1);
  Stats().SetTutorial1Completed();
  ASSERT_TRUE(world->LoadSceneNow("Loading"));
  ASSERT_TRUE(StepUntilScene("Tutorial2", 10));
  EXPECT_EQ(world->FindObjectOfType<LevelBuildingsGenerator>()->currentLevel, Level::London);
  EXPECT_TRUE(Stats().IsTutorial2Completed());

  ASSERT_TRUE(TutorialContinue().Click());
  scenesSeen.clear();
  ASSERT_TRUE(StepUntilScene("LevelLondon", 10));
  EXPECT_EQ(scenesSeen, (std::vector<std::string>{"Tutorial2", "Loading", "LevelLondon"}));
}

// A tutorial asked for again from its chapter's levels: through the loading scene to it, then
// its continue control back to the levels, every save file as it was. Going on to play after it
// takes the chapter's level again, not the tutorial.
TEST_F(SceneFlowTest, ATutorialReplayedFromTheLevelsMenuLeavesProgressAsItWas) {
  RegisterMenuScenes();
  StubSceneIfMissing("PlayChapter");
  struct Case {
    int chapter;
    const char* tutorial;
    const char* level;
  };
  for (const Case& c : {Case{0, "Tutorial", "LevelParis"}, Case{1, "Tutorial2", "LevelLondon"}}) {
    SCOPED_TRACE(c.tutorial);
    Stats().SetCurrentChapter(c.chapter);
    Stats().SetCurrentLevelOfChapter(2);
    Stats().SetTutorial1Completed();
    Stats().SetTutorial2Completed();
    Stats().playerStats.inkCounter = 7;
    Stats().SavePlayerData();
    std::vector<std::string> before;
    for (const char* file : SaveFiles::All) before.push_back(Store().LoadJSON(file));

    ASSERT_TRUE(world->LoadSceneNow("LevelsMenu"));
    backend->Step();
    scenesSeen.clear();
    ASSERT_TRUE(ButtonNamed("TutorialButton").Click());
    ASSERT_TRUE(StepUntilScene(c.tutorial, 10));
    EXPECT_EQ(scenesSeen, (std::vector<std::string>{"LevelsMenu", "Loading", c.tutorial}));
    ASSERT_TRUE(TutorialContinue().Click());
    scenesSeen.clear();
    ASSERT_TRUE(StepUntilScene("LevelsMenu", 10));
    EXPECT_EQ(scenesSeen, (std::vector<std::string>{c.tutorial, "LevelsMenu"}));
    EXPECT_TRUE(sent.empty()) << "no level was started";

    std::vector<std::string> after;
    for (const char* file : SaveFiles::All) after.push_back(Store().LoadJSON(file));
    EXPECT_EQ(after, before);
    EXPECT_EQ(Stats().CurrentChapter(), c.chapter);
    EXPECT_EQ(Stats().CurrentLevelOfChapter(), 2);
    EXPECT_EQ(LoadingLevel::ChooseSceneToLoad(), c.level);
  }
}

TEST_F(SceneFlowTest, AReplayOfAnUnseenTutorialMarksItAsAFirstVisitWouldAndOthersAreRefused) {
  LoadingLevel::RequestTutorialReplay("LevelCastle");
  EXPECT_EQ(LoadingLevel::ChooseSceneToLoad(), "Tutorial");
  EXPECT_FALSE(LoadingLevel::IsReplayingTutorial()) << "only the tutorials can be asked for";

  Stats().SetCurrentChapter(2);
  LoadingLevel::RequestTutorialReplay("Tutorial2");
  EXPECT_EQ(LoadingLevel::ChooseSceneToLoad(), "Tutorial2");
  EXPECT_TRUE(LoadingLevel::IsReplayingTutorial());
  Stats().InitializeData();
  EXPECT_TRUE(Stats().IsTutorial2Completed());
  EXPECT_EQ(Stats().CurrentChapter(), 2);
  // The next trip through the loading scene is an ordinary one.
  EXPECT_EQ(LoadingLevel::ChooseSceneToLoad(), "LevelSea");
  EXPECT_FALSE(LoadingLevel::IsReplayingTutorial());
}

// The levels of Paris and London offer their tutorial again; the later chapters have none.
TEST_F(SceneFlowTest, OnlyTheChaptersWithATutorialOfferIt) {
  RegisterMenuScenes();
  for (int chapter = 0; chapter < 5; ++chapter) {
    SCOPED_TRACE(chapter);
    Stats().SetCurrentChapter(chapter);
    ASSERT_TRUE(world->LoadSceneNow("LevelsMenu"));
    backend->Step();
    Object* button = engine::Find::ByName("TutorialButton");
    EXPECT_EQ(button != nullptr && button->ActiveInHierarchy(), chapter < 2);
  }
}

// In play the word's blanks stand with the phrase they complete, in the player's language; the
// tutorials have no word and show no phrase.
TEST_F(SceneFlowTest, ALevelShowsThePhraseWithTheWordsBlanksAndATutorialNone) {
  Stats().SetCurrentChapter(0);
  Stats().SetIndexOfCurrentPhrase(3);
  for (const char* language : {"English", "Spanish"}) {
    SCOPED_TRACE(language);
    engine::Localization::SetCurrentLanguage(language);
    const std::string phrase = engine::Localization::Get("Phrase_0_3");
    const std::string word = engine::Localization::Get("Word_0_3");
    const size_t star = phrase.find('*');
    ASSERT_NE(star, std::string::npos);
    ASSERT_TRUE(world->LoadSceneNow("LevelParis"));
    ASSERT_TRUE(backend->StepUntil([] { return engine::Find::ByName("WordToComplete") != nullptr; }, 400));
    Object* shown = engine::Find::ByName("PhraseText");
    ASSERT_NE(shown, nullptr) << "the phrase comes with the word";
    const std::string text = shown->GetComponent<engine::UiText>()->Text();
    EXPECT_EQ(text.find(phrase.substr(0, star - 1)), 0u) << text;
    EXPECT_NE(text.find(phrase.substr(star + 1)), std::string::npos) << text;
    EXPECT_EQ(text.find('*'), std::string::npos) << text;
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '_')), word.size()) << text;
  }
  ASSERT_TRUE(world->LoadSceneNow("Loading"));
  ASSERT_TRUE(StepUntilScene("Tutorial", 10));
  backend->Step(200);
  EXPECT_EQ(engine::Find::ByName("PhraseText"), nullptr);
}

// The loading screen has the chosen scene's music made before the scene is built (on a first
// start it is synthesised, off the main thread): it must be the track the scene then plays, and
// the build must not have to make it itself. Nor any other clip the build makes a sound of: each
// is fetched with the music, so no step of the build reads one on the main thread.
TEST_F(SceneFlowTest, TheMusicMadeBehindTheLoadingScreenIsTheOneTheSceneStartsWith) {
  RegisterBossScenes();
  struct Case {
    int chapter;
    int level;
    bool tutorialsDone;
    const char* scene;
  };
  const Case cases[] = {{0, 0, false, "Tutorial"},  {1, 0, false, "Tutorial2"}, {0, 1, true, "LevelParis"},
                        {1, 2, true, "LevelLondon"}, {2, 0, true, "LevelSea"},    {3, 3, true, "LevelMaelstrom"},
                        {4, 0, true, "LevelCastle"}, {0, 4, true, "Orangutan"},   {1, 4, true, "Automata"},
                        {2, 4, true, "AnnabelLee"},  {3, 4, true, "Bestia"},      {4, 4, true, "Templario"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    std::vector<std::string> fetched;
    std::vector<std::string> madeByTheBuild;
    auto silent = [](const std::string& name) { return std::make_shared<engine::AudioClip>(name, std::vector<float>(4, 0.0f)); };
    UseSoundProvider([&](const std::string& name) {
      madeByTheBuild.push_back(name);
      return silent(name);
    });
    engine::AudioClips::SetFetcher([&](const std::string& name, bool) {
      fetched.push_back(name);
      return silent(name);
    });
    Stats().SetCurrentChapter(c.chapter);
    Stats().SetCurrentLevelOfChapter(c.level);
    if (c.tutorialsDone) {
      Stats().SetTutorial1Completed();
      Stats().SetTutorial2Completed();
    }
    ASSERT_TRUE(world->LoadSceneNow("Loading"));
    madeByTheBuild.clear();  // the loading screen's own
    ASSERT_TRUE(StepUntilScene(c.scene, 10));
    ASSERT_FALSE(fetched.empty());
    EXPECT_EQ(fetched[0], LoadingLevel::MusicOfScene(c.scene));
    std::string made;
    for (const std::string& name : madeByTheBuild) made += " " + name;
    EXPECT_TRUE(madeByTheBuild.empty()) << "made by the build:" << made;
    std::vector<std::string> once = fetched;
    std::sort(once.begin(), once.end());
    EXPECT_EQ(std::adjacent_find(once.begin(), once.end()), once.end()) << "a clip fetched twice";
    const GameplayMusicPlayer* music = GameplayMusicPlayer::Instance();
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->bossesSounds.size(), 1u);
    ASSERT_NE(music->bossesSounds[0].clip, nullptr);
    EXPECT_EQ(music->bossesSounds[0].clip->Name(), fetched[0]);
    EXPECT_EQ(std::count(madeByTheBuild.begin(), madeByTheBuild.end(), fetched[0]), 0);
    engine::AudioClips::Clear();
  }
}

TEST_F(SceneFlowTest, TheBossLevelOfAChapterAsksForItsBossScene) {
  Stats().SetCurrentChapter(3);
  Stats().SetCurrentLevelOfChapter(4);
  ASSERT_TRUE(world->LoadSceneNow("Loading"));
  backend->Step();
  auto* loading = world->FindObjectOfType<LoadingLevel>();
  if (loading != nullptr) {
    EXPECT_EQ(loading->SceneBeingLoaded(), "Bestia");
  } else {
    EXPECT_EQ(world->ActiveSceneName(), "Bestia");
  }
  if (!engine::SceneManager::IsRegistered("Bestia")) {
    // Until the boss scene is part of the build, the load is refused and logged, and the loading
    // screen does not spin on a load that can never finish.
    backend->Step(10);
    EXPECT_TRUE(engine::Log::Contains("Scene 'Bestia' couldn't be loaded"));
    EXPECT_EQ(world->ActiveSceneName(), "Loading");
    EXPECT_EQ(world->RunningSequences(), 0);
  }
}

TEST_F(SceneFlowTest, ADeathInTheTutorialReplaysTheTutorial) {
  ASSERT_TRUE(world->LoadSceneNow("Loading"));
  ASSERT_TRUE(StepUntilScene("Tutorial", 10));
  engine::Trace::KeepInMemory(true);
  engine::Trace::ClearEvents();
  // Nobody holds the screen: the figure falls to the open street and runs into the first wall.
  backend->SetPointerHeld(false);
  std::vector<std::string> story;
  const bool reloaded = backend->StepUntil(
      [&] {
        story.clear();
        for (const auto& e : engine::Trace::Events()) {
          const std::string name = e["event"].get<std::string>();
          if (name == "death" || name == "game_over") story.push_back(name);
          if (name == "scene_loaded") story.push_back(e["name"].get<std::string>());
        }
        return !story.empty() && story.back() == "Tutorial";
      },
      1500);
  engine::Trace::KeepInMemory(false);
  engine::Trace::ClearEvents();
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(story, (std::vector<std::string>{"death", "game_over", "Tutorial"}));
  EXPECT_TRUE(sent.empty());
}

TEST_F(SceneFlowTest, EveryTextOfTheFlowScenesAndThePauseMenuExistsInBothLanguages) {
  for (const char* scene : {"Loading", "LoadingStory", "Tutorial", "Tutorial2"}) {
    ASSERT_TRUE(world->LoadSceneNow(scene));
    std::vector<engine::UiText*> texts;
    for (const auto& o : world->Objects()) {
      if (o->GetTransform().Parent() == nullptr) o->GetComponentsInChildren(texts, /*includeInactive=*/true);
    }
    int keyed = 0;
    for (engine::UiText* text : texts) {
      if (!text->FollowsKey()) continue;
      ++keyed;
      for (const char* language : {"English", "Spanish"}) {
        engine::Localization::SetCurrentLanguage(language);
        EXPECT_TRUE(engine::Localization::Has(text->Key())) << scene << ": " << text->Key() << " in " << language;
      }
    }
    EXPECT_GT(keyed, 0) << scene;
  }
}

TEST_F(SceneFlowTest, EscapeOnTheIntroductionGoesBackToTheLevelsAndOnTheScoreScreenContinues) {
  StubSceneIfMissing("LevelsMenu");
  struct Case {
    const char* scene;
    int level;
    const char* expected;
  };
  for (const Case& c : {Case{"PlayChapter", 1, "LevelsMenu"}, Case{"PlayChapter", 4, "LevelsMenu"},
                        Case{"ScoreLevel", 2, "PlayChapter"}}) {
    SCOPED_TRACE(std::string(c.scene) + " at level " + std::to_string(c.level));
    Stats().SetCurrentLevelOfChapter(c.level);
    ASSERT_TRUE(world->LoadSceneNow(c.scene));
    backend->Step(2);
    engine::Time::SetTimeScale(1);
    engine::Input::PressBack();
    scenesSeen.clear();
    ASSERT_TRUE(StepUntilScene(c.expected, 5));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), GameSceneManager::playTimeScale);
    // A lost level stays the level to play: Continue does not move on past it.
    EXPECT_EQ(Stats().CurrentLevelOfChapter(), c.level);
  }
}

// The score screen says, over Continue, where it leads: the next level after a win, the same
// level again after a loss; and Continue does go there.
TEST_F(SceneFlowTest, TheScoreScreenSaysWhereContinueLeads) {
  struct Case {
    const char* what;
    bool won;
    const char* shown;
    const char* hidden;
    int levelAfter;
  };
  for (const Case& c : {Case{"a loss", false, "LoseNext", "WinNext", 1}, Case{"a win", true, "WinNext", "LoseNext", 2}}) {
    SCOPED_TRACE(c.what);
    Stats().SetCurrentChapter(0);
    Stats().SetCurrentLevelOfChapter(1);
    Stats().SetIndexOfCurrentPhrase(3);
    Stats().SetWordPickedUpByPlayer(c.won ? engine::Localization::Get("Word_0_3") : "");
    ASSERT_TRUE(world->LoadSceneNow("ScoreLevel"));
    backend->Step(2);
    const Object* shown = engine::Find::ByName(c.shown);
    ASSERT_NE(shown, nullptr) << c.shown << " is not on the screen";
    EXPECT_EQ(engine::Find::ByName(c.hidden), nullptr);
    for (const char* language : {"English", "Spanish"}) {
      EXPECT_TRUE(engine::Localization::HasIn(language, shown->GetComponent<engine::UiText>()->Key())) << language;
    }
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(ButtonNamed("ContinueButton").Click());
    scenesSeen.clear();
    ASSERT_TRUE(StepUntilScene("PlayChapter", 5));
    EXPECT_EQ(Stats().CurrentLevelOfChapter(), c.levelAfter);
  }
}

struct EndingCase {
  int chapter;
  const char* expected;
};

TEST_F(SceneFlowTest, TheStoryEndingsLoadTheClosingComicAfterTheLastChapterElseTheDialogues) {
  for (const EndingCase& c : {EndingCase{0, "Dialogues"}, EndingCase{3, "Dialogues"}, EndingCase{4, "ComicTheEnd"}}) {
    EXPECT_EQ(LoadingEndings::GetEndingSceneName(c.chapter), c.expected);
  }
  StubSceneIfMissing("Dialogues");
  StubSceneIfMissing("ComicTheEnd");
  for (const EndingCase& c : {EndingCase{2, "Dialogues"}, EndingCase{4, "ComicTheEnd"}}) {
    Stats().SetCurrentChapter(c.chapter);
    engine::Time::SetTimeScale(1.3f);
    ASSERT_TRUE(world->LoadSceneNow("LoadingStory"));
    // 1.5 s of game time at play speed is about 69 frames of 1/60 s.
    backend->Step(66);
    EXPECT_EQ(world->ActiveSceneName(), "LoadingStory") << c.chapter;
    EXPECT_TRUE(StepUntilScene(c.expected, 8)) << c.chapter;
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
  }
}

class AutoLoadSceneTest : public GameDataFixture {
 protected:
  void LoadAutoScene(float seconds, std::string target) {
    engine::SceneManager::Register("FlowAutoTarget", [] {});
    Load("FlowAutoSource", [seconds, target] {
      auto& autoLoad = Object::Create("AutoLoad").AddComponent<AutoLoadScene>();
      autoLoad.timeToLoadScene = seconds;
      autoLoad.sceneToLoad = target;
    });
  }
};

TEST_F(AutoLoadSceneTest, LoadsItsSceneAfterItsTimeInGameTimeLeavingTheTimeScale) {
  engine::Time::SetTimeScale(0.5f);
  LoadAutoScene(1.0f, "FlowAutoTarget");
  // One second at half speed is two seconds, 120 frames.
  backend->Step(117);
  EXPECT_EQ(world->ActiveSceneName(), "FlowAutoSource");
  backend->Step(6);
  EXPECT_EQ(world->ActiveSceneName(), "FlowAutoTarget");
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
}

TEST_F(AutoLoadSceneTest, WithoutASceneNameItLogsAndStays) {
  LoadAutoScene(0.5f, "");
  backend->Step(60);
  EXPECT_EQ(world->ActiveSceneName(), "FlowAutoSource");
  EXPECT_TRUE(engine::Log::Contains("AutoLoadScene on 'AutoLoad' has no scene to load"));
}

class GameSceneManagerFlowTest : public GameDataFixture {
 protected:
  GameSceneManager* scenes = nullptr;
  std::vector<std::string> opened;

  void SetUp() override {
    GameDataFixture::SetUp();
    engine::Platform::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    engine::SceneManager::Register("FlowTarget", [] {});
    Load("FlowSource", [] { Object::Create("Services").AddComponent<GameSceneManager>(); });
    scenes = GameSceneManager::Instance();
  }
  void TearDown() override {
    engine::Platform::SetUrlOpener(nullptr);
    GameDataFixture::TearDown();
  }
};

TEST_F(GameSceneManagerFlowTest, ADelayedLoadWaitsGameTimeAndKeepsTheTimeScale) {
  engine::Time::SetTimeScale(1.3f);
  scenes->LoadSceneAfterTime("FlowTarget", 1.3f);
  // 1.3 s of game time at 1.3 is one second of real time.
  backend->Step(58);
  EXPECT_EQ(world->ActiveSceneName(), "FlowSource");
  backend->Step(4);
  EXPECT_EQ(world->ActiveSceneName(), "FlowTarget");
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
}

TEST_F(GameSceneManagerFlowTest, ADelayedLoadIsLostWhenItsSceneIsLeftFirst) {
  engine::SceneManager::Register("FlowOther", [] {});
  scenes->LoadSceneAfterTime("FlowTarget", 0.5f);
  scenes->LoadScene("FlowOther");
  backend->Step(90);
  EXPECT_EQ(world->ActiveSceneName(), "FlowOther");
}

TEST_F(GameSceneManagerFlowTest, ImmediateLoadsSetThePlaySpeedAndNeedNoMenuMusic) {
  engine::Time::SetTimeScale(0);
  scenes->LoadSceneWithSound("FlowTarget", Sound{});
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.3f);
  backend->Step();
  EXPECT_EQ(world->ActiveSceneName(), "FlowTarget");
}

TEST_F(GameSceneManagerFlowTest, TheLearningPageDependsOnTheLanguage) {
  scenes->makerWebsiteURL = "https://maker.test/";
  scenes->otherGameURL = "https://other.test/";
  engine::Localization::SetCurrentLanguage("Spanish");
  scenes->OpenLearningURL();
  engine::Localization::SetCurrentLanguage("English");
  scenes->OpenLearningURL();
  EXPECT_EQ(opened, (std::vector<std::string>{scenes->makerWebsiteURL, scenes->otherGameURL}));
}

TEST_F(GameSceneManagerFlowTest, AMissingLearningPageFallsBackToTheOtherOrOpensNothing) {
  struct Case {
    const char* maker;
    const char* other;
    const char* language;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"", "https://other.test/", "Spanish", {"https://other.test/"}},
      {"https://maker.test/", "", "English", {"https://maker.test/"}},
      {"", "", "English", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.maker + c.other);
    opened.clear();
    scenes->makerWebsiteURL = c.maker;
    scenes->otherGameURL = c.other;
    engine::Localization::SetCurrentLanguage(c.language);
    EXPECT_EQ(scenes->HasLearningURL(), !c.opened.empty());
    scenes->OpenLearningURL();
    EXPECT_EQ(opened, c.opened);
  }
}

}  // namespace
