// Every line of the story, every report, every phrase and every chapter's words fit the box that
// shows them, in both languages, measured in the game's real font by the layout check. The screen
// tour looks at each screen once; these texts change on one screen (a dialogue's five lines, the
// nine reports, the 75 phrases), so each of them is put in its box in turn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/lib/screen_tour.hpp"
#include "tests/app/game_run_fixture.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/ui/layout_check.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/story/achievements_winner.hpp"
#include "game/story/comic_scroller.hpp"
#include "game/story/comics_manager.hpp"
#include "game/story/dupin_manager.hpp"
#include "game/words/phrase_text.hpp"
#include "tests/support/real_font_measurer.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// Everything open, nothing left to award: no pop-up covers the texts looked at.
void EverythingSeen(PlayerStatsManager& stats) {
  _PlayerStats& s = stats.playerStats;
  s.unlockedChapters = 4;
  for (int c = 0; c < 5; ++c) *s.ProgressOfChapter(c) = 5;
  s.achievemenents.fill(true);
  s.dupinReports.fill(true);
  s.tutorial1Completed = true;
  s.tutorial2Completed = true;
  stats.SetIsTutorial1Completed(true);
  stats.SetIsTutorial2Completed(true);
  stats.SavePlayerData();
}

// One box and the texts it must hold: the text object's name, and for each text a label for the
// failure message and the text itself, read in the language of the run.
struct TextsInABox {
  std::string screen;  // scene
  int chapter = 0;
  int level = 0;
  std::string textObject;
  // Opens what must be open on the screen before the box is seen (a panel), given the text's index.
  std::function<void(engine::Engine&, size_t)> open;
  std::function<std::vector<std::pair<std::string, std::string>>()> texts;
  // Frames before the first look (a dialogue's first line comes after 4 s) and after opening.
  int frames = 30;
  int settle = 1;
};

std::vector<std::pair<std::string, std::string>> Keys(const std::vector<std::string>& keys) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const std::string& key : keys) texts.emplace_back(key, engine::Localization::Get(key));
  return texts;
}

std::vector<std::pair<std::string, std::string>> Dialogue(int chapter) {
  std::vector<std::string> keys;
  for (int line = 0; line < 5; ++line) keys.push_back("Dialogue" + std::to_string(chapter) + "_0" + std::to_string(line));
  return Keys(keys);
}

const char* const kReports[] = {"reddeath", "inmateria", "london", "fish", "smoke", "doctor", "bomb", "laudano", "feather"};

std::vector<std::pair<std::string, std::string>> Reports(const std::string& prefix) {
  std::vector<std::string> keys;
  for (const char* report : kReports) keys.push_back(prefix + report);
  return Keys(keys);
}

// The phrases as the introduction shows them (a blank) or as the score screen does (the word).
std::vector<std::pair<std::string, std::string>> Phrases(int chapter, bool withWord) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (int p = 0; p < 15; ++p) {
    const auto [before, after] = SplitPhrase(engine::Localization::Get(PhraseKey(chapter, p)));
    const std::string middle = withWord ? engine::Localization::Get(WordKey(chapter, p)) : "______";
    texts.emplace_back(PhraseKey(chapter, p), PhraseWithWord(before, middle, after));
  }
  return texts;
}

std::vector<TextsInABox> Boxes() {
  std::vector<TextsInABox> boxes;
  const auto none = [](engine::Engine&, size_t) {};
  for (int c = 0; c < 5; ++c) {
    boxes.push_back({"Dialogues", c, 4, "DialogueText", none, [c] { return Dialogue(c); }, 300});
    boxes.push_back({"PlayChapter", c, 1, "Phrase", none, [c] { return Phrases(c, false); }});
    boxes.push_back({"ScoreLevel", c, 1, "Phrase", none, [c] { return Phrases(c, true); }});
    boxes.push_back({"StoryEnd", c, 4, "StoryNext", none, [c] { return Keys({"Story_text_next" + std::to_string(c)}); }});
    boxes.push_back({"LevelsMenu", c, 0, "ChapterDescription", none,
                     [c] { return Keys({"Chapter_description0" + std::to_string(c)}); }});
  }
  const auto report = [](engine::Engine& world, size_t i) {
    world.FindObjectOfType<DupinManager>()->ShowDupinReportPanel(static_cast<int>(i));
  };
  boxes.push_back({"Dupin", 0, 0, "ReportText", report, [] { return Reports("Dupin_Text_"); }, 30, 40});
  boxes.push_back({"Dupin", 0, 0, "ReportTitle", report, [] { return Reports("Dupin_Title_"); }, 30, 40});
  const auto stories = [](engine::Engine& world, size_t) { world.FindObjectOfType<ComicsManager>()->ShowStoriesPanel(); };
  const std::pair<const char*, const char*> comics[] = {{"ComicIntro", "intro"},         {"ComicLondon", "london"},
                                                        {"ComicAnnabel", "annabel"},     {"ComicMaelstrom", "maelstrom"},
                                                        {"ComicCastle", "castle"},       {"ComicTheEnd", "theend"}};
  for (const auto& [scene, id] : comics) {
    const std::string key = std::string("Comic_Stories_") + id;
    boxes.push_back({scene, 4, 0, "StoriesText", stories, [key] { return Keys({key}); }, 30, 40});
  }
  // Each caption of a comic in the box beside the strip, its picture in the window, and the
  // reading hint in each of its wordings.
  const auto picture = [](engine::Engine& world, size_t i) {
    auto* scroller = world.FindObjectOfType<ComicScroller>();
    scroller->autoScrollSpeed = 0;
    scroller->Scroll(scroller->bottomY + scroller->panelSpacing * static_cast<float>(i) - scroller->GetTransform().Position().y);
  };
  for (const auto& [scene, id] : comics) {
    std::vector<std::string> captions;
    for (int n = 0; n < 3; ++n) captions.push_back(std::string("Comic_Caption_") + id + "_" + std::to_string(n));
    boxes.push_back({scene, 4, 0, "Caption", picture, [captions] { return Keys(captions); }});
  }
  boxes.push_back({"ComicIntro", 4, 0, "ScrollHint", none, [] {
                     return Keys({"UI_ComicHint", "UI_ComicHint_Mouse", "UI_ComicHint_Keyboard", "UI_ComicHint_Controller"});
                   }});
  // The achievements, on their cards in the gallery and in the pop-up that announces them.
  for (int i = 0; i < 10; ++i) {
    const std::string key = "Title_achievement" + std::to_string(i);
    boxes.push_back({"Achievements", 0, 0, "Name" + std::to_string(i), none, [key] { return Keys({key}); }});
  }
  const auto award = [](engine::Engine& world, size_t i) {
    auto* winner = world.FindObjectOfType<AchievementsWinner>();
    winner->WinAchievement(static_cast<int>(i));
    winner->CheckForWonAchievements();
  };
  std::vector<std::string> titles, descriptions;
  for (int i = 0; i < 10; ++i) {
    titles.push_back("Title_achievement" + std::to_string(i));
    descriptions.push_back("Text_achievement" + std::to_string(i));
  }
  boxes.push_back({"StoryEnd", 0, 4, "AchievementTitle", award, [titles] { return Keys(titles); }, 30, 40});
  boxes.push_back({"StoryEnd", 0, 4, "AchievementDescription", award, [descriptions] { return Keys(descriptions); }, 30, 40});
  boxes.push_back({"PlayChapter", 0, 1, "HowToPlay", none, [] { return Keys({"UI_HowToPlay"}); }});
  // Looked at before the rating prompt comes over them (0.55 s).
  boxes.push_back({"ThanksForPlaying", 4, 4, "ThanksText", none, [] { return Keys({"UI_Thanks_text"}); }, 5});
  boxes.push_back({"ThanksForPlaying", 4, 4, "Credits", none, [] { return Keys({"UI_Credits"}); }, 5});
  boxes.push_back({"Tutorial", 0, 0, "Hint0", none, [] {
                     return Keys({"Tutorial_Rise", "Tutorial_Fall", "Tutorial_Buildings", "Tutorial_Letters",
                                  "Tutorial_Ready", "Tutorial_Rise_Mouse", "Tutorial_Rise_Keyboard",
                                  "Tutorial_Rise_Touch", "Tutorial_Rise_Controller", "Tutorial_Fall_Mouse",
                                  "Tutorial_Fall_Keyboard", "Tutorial_Fall_Touch", "Tutorial_Fall_Controller"});
                   }});
  boxes.push_back({"Tutorial2", 1, 0, "Hint0", none,
                   [] { return Keys({"Tutorial2_Spikes", "Tutorial2_Bubbles", "Tutorial2_Fog", "Tutorial_Ready"}); }});
  return boxes;
}

class StoryTextsFitTest : public GameRunFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    GameRunFixture::SetUp();
    ASSERT_TRUE(measurer.Open());
  }

  RealFontMeasurer measurer;
};

TEST_P(StoryTextsFitTest, EachTextFitsItsBox) {
  const std::string language = GetParam();
  for (const TextsInABox& box : Boxes()) {
    TempDir data;
    engine::Engine world;
    ScreenVisit visit;
    visit.name = box.screen;
    visit.scene = box.screen;
    visit.chapter = box.chapter;
    visit.level = box.level;
    visit.frames = box.frames;
    visit.saves = EverythingSeen;
    std::string error;
    ASSERT_TRUE(StageScreen(visit, world, data.Path(), language, false, &error)) << error;
    engine::HeadlessBackend stepper(world);
    const auto texts = box.texts();
    for (size_t i = 0; i < texts.size(); ++i) {
      box.open(world, i);
      stepper.Step(box.settle);  // a panel's entry animation
      engine::Object* object = world.FindObject(box.textObject);
      ASSERT_NE(object, nullptr) << box.screen << " shows no " << box.textObject;
      object->GetComponent<engine::UiText>()->SetText(texts[i].second);
      stepper.Step(1);
      for (const std::string& fault : engine::CheckLayout(world, measurer.Texts(), {language})) {
        if (fault.find(box.textObject) == std::string::npos) continue;  // another text of the screen
        ADD_FAILURE() << language << ", " << box.screen << ", " << texts[i].first << ": " << fault;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, StoryTextsFitTest, ::testing::Values("English", "Spanish"));

}  // namespace
