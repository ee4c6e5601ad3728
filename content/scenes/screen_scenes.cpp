// The level introduction ("PlayChapter") and the score screen ("ScoreLevel").
#include "content/scenes/screen_scenes.hpp"

#include <string>

#include "content/scenes/award_popups.hpp"
#include "content/scenes/ui_kit.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/story/achievements_winner.hpp"
#include "game/story/dupin_winner.hpp"
#include "game/words/phrases_manager.hpp"
#include "game/words/score_level_manager.hpp"

using engine::Object;

namespace {

const char* const kChapterArt[5] = {"chapter_paris", "chapter_london", "chapter_sea", "chapter_maelstrom",
                                    "chapter_castle"};

// The services every screen carries.
void ScreenServices() {
  Object& services = Object::Create("Services");
  services.AddComponent<SoundManager>();
  services.AddComponent<GameSceneManager>();
}

// The five chapter pictures, one shown at a time by the screen's manager.
std::array<Object*, 5> ChapterPictures(Object& canvas, engine::Vec2 center, engine::Vec2 size) {
  std::array<Object*, 5> pictures{};
  for (int c = 0; c < 5; ++c) {
    pictures[static_cast<size_t>(c)] =
        &ui_kit::Image(canvas, std::string("ChapterImage") + std::to_string(c), kChapterArt[c], center, size).GetObject();
  }
  return pictures;
}

void BuildPlayChapter() {
  ScreenServices();
  Object::Create("DefaultData").AddComponent<DefaultDataGenerator>();

  Object& canvas = ui_kit::Canvas("Canvas");
  ui_kit::Image(canvas, "Backdrop", "white", {640, 360}, {1280, 720}, engine::Color::Hex("#1b1726"));
  auto pictures = ChapterPictures(canvas, {330, 360}, {520, 520});
  ui_kit::Image(canvas, "Panel", "panel_parchment", {900, 360}, {700, 640});

  Object& normal = ui_kit::Group(canvas, "NormalLevel");
  Object& boss = ui_kit::Group(canvas, "FinalBoss");
  ui_kit::Text(boss, "BossTitle", {900, 110}, {600, 40}, 30, "UI_BossLevel");

  auto& manager = Object::Create("PhrasesManager").AddComponent<PhrasesManager>();
  manager.chapterImages = pictures;
  manager.normalLevelContainer = &normal;
  manager.finalBossContainer = &boss;
  manager.chapterTitleText = &ui_kit::Text(canvas, "ChapterTitle", {900, 90}, {620, 60}, 48);
  manager.chapterNumberText = &ui_kit::Text(canvas, "LevelNumber", {900, 160}, {300, 60}, 44);
  manager.chapterWordText = &ui_kit::Text(canvas, "ChapterCaption", {900, 240}, {620, 80}, 28);
  manager.phraseText = &ui_kit::Text(canvas, "Phrase", {900, 340}, {620, 120}, 34);
  ui_kit::Text(canvas, "FishLabel", {860, 460}, {300, 40}, 28, "UI_FishFound");
  manager.fishesByLevelText = &ui_kit::Text(canvas, "FishCount", {1040, 460}, {120, 40}, 32);
  ui_kit::Text(canvas, "HowToPlay", {900, 525}, {620, 70}, 28, "UI_HowToPlay");
  manager.buttonSound = MakeSound("button");
  PhrasesManager* m = &manager;
  ui_kit::Button(canvas, "PlayButton", {900, 620}, {260, 80}, "UI_Play", [m] { m->LoadLevelForCurrentChapter(); });
  // The way back to the chapter's levels, where the levels menu has its own back control;
  // Escape and a phone's back gesture press it.
  ui_kit::Button(canvas, "BackButton", {190, 670}, {240, 64}, "UI_Back", [m] {
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneWithSound("LevelsMenu", m->buttonSound);
  }).SetBackControl(true);
}

void BuildScoreLevel() {
  ScreenServices();
  Object& canvas = ui_kit::Canvas("Canvas");
  ui_kit::Image(canvas, "Backdrop", "white", {640, 360}, {1280, 720}, engine::Color::Hex("#1b1726"));
  Object& normal = ui_kit::Group(canvas, "NormalLevel");
  auto pictures = ChapterPictures(normal, {330, 360}, {520, 520});
  ui_kit::Image(normal, "Panel", "panel_parchment", {900, 360}, {700, 640});

  auto& score = Object::Create("ScoreLevelManager").AddComponent<ScoreLevelManager>();
  score.normalLevelContainer = &normal;
  score.chapterImages = pictures;
  score.chapterTitleText = &ui_kit::Text(normal, "ChapterTitle", {900, 90}, {620, 60}, 48);
  score.chapterNumberText = &ui_kit::Text(normal, "LevelNumber", {900, 160}, {300, 60}, 44);
  Object& win = ui_kit::Group(normal, "Win");
  ui_kit::Text(win, "WinTitle", {900, 240}, {620, 60}, 36, "UI_LevelWon");
  Object& lose = ui_kit::Group(normal, "Lose");
  ui_kit::Text(lose, "LoseTitle", {900, 240}, {620, 60}, 36, "UI_LevelLost");
  score.winContainer = &win;
  score.loseContainer = &lose;
  score.phraseText = &ui_kit::Text(normal, "Phrase", {900, 340}, {620, 120}, 34);
  for (int i = 0; i < 3; ++i) {
    const engine::Vec2 at{780.0f + 120.0f * static_cast<float>(i), 470};
    score.fishesOn.push_back(&ui_kit::Image(normal, "FishOn" + std::to_string(i), "icon_fish_full", at, {90, 60}).GetObject());
    score.fishesOff.push_back(&ui_kit::Image(normal, "FishOff" + std::to_string(i), "icon_fish_empty", at, {90, 60}).GetObject());
  }
  score.buttonRavenSound = MakeSound("button_raven");
  score.buttonMenuSound = MakeSound("button_page");
  ScoreLevelManager* s = &score;
  // Escape presses Continue: the one way on from this screen.
  ui_kit::Button(normal, "ContinueButton", {780, 620}, {240, 80}, "UI_Continue", [s] { s->LoadMainMenuWithSound(); })
      .SetBackControl(true);
  ui_kit::Button(normal, "ReportsButton", {1030, 620}, {240, 80}, "UI_Reports", [s] { s->LoadDupinWithSound(); });

  AwardPopUps awards = BuildAwardPopUps();
  awards.achievements->achievementWinSound = MakeSound("victory");
  awards.reports->dupinWinSound = MakeSound("victory");
}

}  // namespace

void RegisterScreenScenes() {
  engine::SceneManager::Register("PlayChapter", BuildPlayChapter);
  engine::SceneManager::Register("ScoreLevel", BuildScoreLevel);
}
