// The level introduction ("PlayChapter") and the score screen ("ScoreLevel").
#include "content/scenes/screen_scenes.hpp"

#include <string>
#include <vector>

#include "content/scenes/award_popups.hpp"
#include "content/scenes/menu_layout.hpp"
#include "content/scenes/ui_kit.hpp"
#include "content/sound/game_sounds.hpp"
#include "content/sound/scene_music.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/chapter_table.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/story/achievements_winner.hpp"
#include "game/story/dupin_winner.hpp"
#include "game/words/phrases_manager.hpp"
#include "game/words/score_level_manager.hpp"

using engine::Object;

namespace {

// A chapter's picture, "chapter_<city>".
std::string ChapterArt(int chapter) { return "chapter_" + ChapterTable::Of(chapter).city; }

// The services every screen carries.
void ScreenServices() {
  Object& services = Object::Create("Services");
  services.AddComponent<SoundManager>();
  services.AddComponent<GameSceneManager>();
}

// The five chapter pictures, one shown at a time by the screen's manager, at their art's 16:9.
std::array<Object*, 5> ChapterPictures(Object& canvas, engine::Vec2 center, engine::Vec2 size) {
  std::array<Object*, 5> pictures{};
  for (int c = 0; c < 5; ++c) {
    pictures[static_cast<size_t>(c)] =
        &ui_kit::Image(canvas, std::string("ChapterImage") + std::to_string(c), ChapterArt(c), center, size).GetObject();
  }
  return pictures;
}

// The introduction and the score screen share a panel and its rows (canvas y), so the one
// follows the other. Everything stays inside the panel's inked frame and clear of its corner curls.
constexpr engine::Vec2 kPanelAt{900, 360};
constexpr engine::Vec2 kPanelSize{720, 680};
constexpr float kPanelX = 900;
constexpr float kTitleY = 130;
constexpr float kLevelY = 190;
constexpr float kCaptionY = 255;
constexpr float kPhraseY = 350;
constexpr float kFishY = 445;
constexpr float kButtonY = 605;
constexpr engine::Vec2 kButtonSize{230, 76};

int ShownChapter() {
  const PlayerStatsManager* stats = PlayerStatsManager::Instance();
  const int c = stats != nullptr ? stats->CurrentChapter() : 0;
  return c >= 0 && c < 5 ? c : 0;
}

void BuildPlayChapter() {
  const MenuLayout layout("PlayChapter");
  const MenuLayout::Place picture = layout.Box("ChapterImage", {300, 360}, {448, 252});
  const MenuLayout::Place panel = layout.Box("Panel", kPanelAt, kPanelSize);
  const MenuLayout::Place title = layout.Box("ChapterTitle", {kPanelX, kTitleY}, {600, 60});
  const MenuLayout::Place level = layout.Box("LevelNumber", {kPanelX, kLevelY}, {300, 50});
  const MenuLayout::Place caption = layout.Box("ChapterCaption", {kPanelX, kCaptionY}, {600, 70});
  const MenuLayout::Place phrase = layout.Box("Phrase", {kPanelX, kPhraseY}, {600, 114});
  const MenuLayout::Place fishCount = layout.Box("FishCount", {kPanelX, kFishY}, {600, 40});
  const MenuLayout::Place howToPlay = layout.Box("HowToPlay", {kPanelX, 515}, {620, 104});
  const MenuLayout::Place bossTitle = layout.Box("BossTitle", {kPanelX, kCaptionY}, {600, 50});
  const MenuLayout::Place bossPicture = layout.Box("BossPicture", {kPanelX, 350}, {140, 140});
  const MenuLayout::Place bossName = layout.Box("BossName", {kPanelX, 448}, {600, 56});
  const MenuLayout::Place bossGoal = layout.Box("BossGoal", {kPanelX, 508}, {600, 72});
  const MenuLayout::Place play = layout.Box("PlayButton", {kPanelX, kButtonY}, {260, 76});
  const MenuLayout::Place back = layout.Box("BackButton", {190, 670}, {240, 64});
  ScreenServices();
  Object::Create("DefaultData").AddComponent<DefaultDataGenerator>();
  // The storyteller's theme while the phrase is read: the city's own track is kept for the
  // flight, which starts it from the top.
  CreateSceneMusic("music_story");

  Object& canvas = ui_kit::Canvas("Canvas");
  ui_kit::Image(canvas, "Backdrop", "white", {640, 360}, {1280, 720}, engine::Color::Hex("#1b1726"));
  auto pictures = ChapterPictures(canvas, picture.at, picture.size);
  ui_kit::Panel(canvas, "Panel", panel.at, panel.size);

  auto& manager = Object::Create("PhrasesManager").AddComponent<PhrasesManager>();
  manager.chapterImages = pictures;
  manager.chapterTitleText = &ui_kit::Text(canvas, "ChapterTitle", title.at, title.size, 40);
  manager.chapterNumberText = &ui_kit::Text(canvas, "LevelNumber", level.at, level.size, 36);

  // An ordinary level asks for the missing word of a phrase and has fish to find.
  Object& normal = ui_kit::Group(canvas, "NormalLevel");
  manager.chapterWordText = &ui_kit::Text(normal, "ChapterCaption", caption.at, caption.size, 28);
  manager.phraseText = &ui_kit::Text(normal, "Phrase", phrase.at, phrase.size, 32);
  // "Fish found 0/3" as one line: the words and the count a single space apart.
  manager.fishesByLevelText = &ui_kit::Text(normal, "FishCount", fishCount.at, fishCount.size, 28);
  manager.fishesByLevelLabelKey = "UI_FishFound";
  ui_kit::Text(normal, "HowToPlay", howToPlay.at, howToPlay.size, 28, "UI_HowToPlay");

  // A boss level has no letters: the chapter's boss, and what the fight asks.
  Object& boss = ui_kit::Group(canvas, "FinalBoss");
  const int chapter = ShownChapter();
  ui_kit::Text(boss, "BossTitle", bossTitle.at, bossTitle.size, 34, "UI_BossLevel");
  ui_kit::Image(boss, "BossPicture", ChapterTable::Of(chapter).bossArt, bossPicture.at, bossPicture.size);
  ui_kit::Text(boss, "BossName", bossName.at, bossName.size, 40, "UI_BossName" + std::to_string(chapter));
  ui_kit::Text(boss, "BossGoal", bossGoal.at, bossGoal.size, 28, "UI_BossGoal");
  manager.normalLevelContainer = &normal;
  manager.finalBossContainer = &boss;

  manager.buttonSound = MakeSound("button");
  PhrasesManager* m = &manager;
  ui_kit::Button(canvas, "PlayButton", play.at, play.size, "UI_Play", [m] { m->LoadLevelForCurrentChapter(); });
  // The way back to the chapter's levels, where the levels menu has its own back control;
  // Escape and a phone's back gesture press it.
  ui_kit::Button(canvas, "BackButton", back.at, back.size, "UI_Back", [m] { m->GoBackToLevelsMenu(); })
      .SetBackControl(true);
}

void BuildScoreLevel() {
  const MenuLayout layout("ScoreLevel");
  const MenuLayout::Place picture = layout.Box("ChapterImage", {300, 360}, {448, 252});
  const MenuLayout::Place panel = layout.Box("Panel", kPanelAt, kPanelSize);
  const MenuLayout::Place title = layout.Box("ChapterTitle", {kPanelX, kTitleY}, {600, 60});
  const MenuLayout::Place level = layout.Box("LevelNumber", {kPanelX, kLevelY}, {300, 50});
  const MenuLayout::Place winTitle = layout.Box("WinTitle", {kPanelX, kCaptionY}, {600, 60});
  const MenuLayout::Place loseTitle = layout.Box("LoseTitle", {kPanelX, kCaptionY}, {600, 60});
  // Over the buttons, what Continue leads to: the next level, or this one again.
  const MenuLayout::Place next = layout.Box("NextStep", {kPanelX, 530}, {620, 40});
  const MenuLayout::Place phrase = layout.Box("Phrase", {kPanelX, kPhraseY}, {600, 114});
  std::vector<MenuLayout::Place> builtIn;
  for (int i = 0; i < 3; ++i) builtIn.push_back({{780.0f + 120.0f * static_cast<float>(i), 465}, {90, 60}});
  const std::vector<MenuLayout::Place> fishes = layout.Boxes("Fishes", builtIn);
  const MenuLayout::Place continuePlace = layout.Box("ContinueButton", {775, kButtonY}, kButtonSize);
  const MenuLayout::Place reports = layout.Box("ReportsButton", {1025, kButtonY}, kButtonSize);
  ScreenServices();
  // The menus' theme comes in slowly under the level's last sound, carried over the load.
  CreateSceneMusic("music_menu", 2);
  Object& canvas = ui_kit::Canvas("Canvas");
  ui_kit::Image(canvas, "Backdrop", "white", {640, 360}, {1280, 720}, engine::Color::Hex("#1b1726"));
  Object& normal = ui_kit::Group(canvas, "NormalLevel");
  auto pictures = ChapterPictures(normal, picture.at, picture.size);
  ui_kit::Panel(normal, "Panel", panel.at, panel.size);

  auto& score = Object::Create("ScoreLevelManager").AddComponent<ScoreLevelManager>();
  score.normalLevelContainer = &normal;
  score.chapterImages = pictures;
  score.chapterTitleText = &ui_kit::Text(normal, "ChapterTitle", title.at, title.size, 40);
  score.chapterNumberText = &ui_kit::Text(normal, "LevelNumber", level.at, level.size, 36);
  Object& win = ui_kit::Group(normal, "Win");
  ui_kit::Text(win, "WinTitle", winTitle.at, winTitle.size, 36, "UI_LevelWon");
  ui_kit::Text(win, "WinNext", next.at, next.size, 28, "UI_LevelWonNext");
  Object& lose = ui_kit::Group(normal, "Lose");
  ui_kit::Text(lose, "LoseTitle", loseTitle.at, loseTitle.size, 36, "UI_LevelLost");
  ui_kit::Text(lose, "LoseNext", next.at, next.size, 28, "UI_LevelLostNext");
  score.winContainer = &win;
  score.loseContainer = &lose;
  score.phraseText = &ui_kit::Text(normal, "Phrase", phrase.at, phrase.size, 32);
  for (int i = 0; i < 3; ++i) {
    const MenuLayout::Place& fish = fishes[static_cast<size_t>(i)];
    score.fishesOn.push_back(
        &ui_kit::Image(normal, "FishOn" + std::to_string(i), "icon_fish_full", fish.at, fish.size).GetObject());
    score.fishesOff.push_back(
        &ui_kit::Image(normal, "FishOff" + std::to_string(i), "icon_fish_empty", fish.at, fish.size).GetObject());
  }
  score.buttonRavenSound = MakeSound("button_raven");
  score.buttonMenuSound = MakeSound("button_page");
  ScoreLevelManager* s = &score;
  // Escape presses Continue: the one way on from this screen.
  ui_kit::Button(normal, "ContinueButton", continuePlace.at, continuePlace.size, "UI_Continue",
                 [s] { s->LoadMainMenuWithSound(); })
      .SetBackControl(true);
  ui_kit::Button(normal, "ReportsButton", reports.at, reports.size, "UI_Reports", [s] { s->LoadDupinWithSound(); });

  AwardPopUps awards = BuildAwardPopUps();
  awards.achievements->achievementWinSound = MakeSound("victory");
  awards.reports->dupinWinSound = MakeSound("victory");
}

}  // namespace

void RegisterScreenScenes() {
  engine::SceneManager::Register("PlayChapter", BuildPlayChapter);
  engine::SceneManager::Register("ScoreLevel", BuildScoreLevel);
}
