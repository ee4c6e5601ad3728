// The scenes between the screens and play: the loading screen that picks the tutorial, the level
// or the boss; the two tutorials; the loading screen of the story endings.
#include "content/scenes/flow_scenes.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/prefabs/building_prefabs.hpp"
#include "content/prefabs/player_prefabs.hpp"
#include "content/scenes/level_difficulty.hpp"
#include "content/scenes/level_scene.hpp"
#include "content/scenes/menu_layout.hpp"
#include "content/scenes/ui_kit.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/chapter_table.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pause_manager.hpp"
#include "game/core/tutorial_hints.hpp"
#include "game/core/tutorial_manager.hpp"
#include "game/core/tuning_file.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/level_buildings_generator.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/loading_endings.hpp"
#include "game/scenes/loading_level.hpp"

using engine::Object;

namespace {

// A loading screen: the backdrop in the current chapter's silhouette colour, the game's figure
// bobbing and a "Loading..." line.
Object& LoadingScreen() {
  const PlayerStatsManager* stats = PlayerStatsManager::Instance();
  const ChapterFacts& chapter = ChapterTable::Of(stats != nullptr ? stats->CurrentChapter() : 0);
  const MenuLayout layout("Loading");
  const MenuLayout::Place figurePlace = layout.Box("Figure", {640, 300}, {160, 160});
  const MenuLayout::Place text = layout.Box("LoadingText", {640, 470}, {600, 60});
  Object& canvas = ui_kit::Canvas("Canvas");
  ui_kit::Image(canvas, "Backdrop", "white", {640, 360}, {1280, 720}, engine::Color::Hex(chapter.buildings.c_str()));
  auto& figure = ui_kit::Image(canvas, "Figure", "ombrel_fly_0", figurePlace.at, figurePlace.size);
  auto bob = std::make_shared<engine::AnimatorController>("LoadingFigure");
  bob->AddState("Bob", 1.2f, /*loop=*/true)
      .Offset({{0, {0, 0}}, {0.6f, {0, -18}}, {1.2f, {0, 0}}})
      .Frames({{0, "ombrel_fly_0"}, {0.3f, "ombrel_fly_1"}, {0.6f, "ombrel_fly_0"}, {0.9f, "ombrel_fly_1"}});
  figure.GetObject().AddComponent<engine::Animator>(bob);
  ui_kit::Text(canvas, "LoadingText", text.at, text.size, 40, "UI_Loading", ui_kit::kParchment);
  // The screen stays, the figure still bobbing, while the next scene's art is made behind it.
  canvas.MarkLoadingCover();
  return canvas;
}

void BuildLoading() {
  LoadingScreen();
  Object::Create("LoadingLevel").AddComponent<LoadingLevel>();
}

void BuildLoadingStory() {
  LoadingScreen();
  Object::Create("LoadingEndings").AddComponent<LoadingEndings>();
}

constexpr float kTutorialStartHeight = 3.0f;
// The tutorials' first building stands this far in, over open street: a first flight that only
// reads the hint falls to the street and runs along it for five seconds of play (four of real
// time) before the first wall, and holding in the first three or so still clears that wall's
// roof, so the control is found before any roof can end the flight. After a crash the same
// stretch opens the next attempt.
constexpr float kTutorialFirstBuildingX = 22.0f;
// The first tutorial teaches rising and letting go over a longer street, before any roof comes
// into view (at 4 units a second, with the view reaching 14 units ahead of the figure, the roofs
// show 9.5 s into play): its roof warning comes on its own clock, ahead of the roofs, for a
// player who first holds within a second and a half; a later first hold brings the warning as
// the roofs come, cutting the hint on letting go short.
constexpr float kFlightLessonFirstBuildingX = 54.0f;
constexpr float kStreetTop = -4.75f;  // where every building stands

struct TutorialPlan {
  Level chapter;
  const char* titleKey;
  std::vector<const char*> hintKeys;  // shown one after another, then the continue control
  bool hazards;                       // spikes and toxic bubbles on the roofs
  bool teachesControl;                // the first hint says how to rise, and waits for a hold
  float firstBuildingX;               // where the open street ends
  const char* roofWarning;            // the hint on the roofs, shown before they are in view; or null
};

// The hints card high in the sky, ahead of the figure: the camera keeps the figure in its own
// column at the left (about x 330-430), so a card from x 470 rightwards hides only sky, while
// low on the screen it hid the roofs and the street the figure runs on. Walked through by
// TutorialHints, which also brings out the continue control under it.
void TutorialHintsCard(Object& canvas, const MenuLayout& layout, const TutorialPlan& plan, Object& continueButton,
                       Object& figure) {
  const MenuLayout::Place cardPlace = layout.Box("TutorialHints", {815, 92}, {690, 164});
  const MenuLayout::Place title = layout.Box("TutorialTitle", {0, -56}, {650, 40});
  const MenuLayout::Place hintPlace = layout.Box("Hint", {0, 22}, {650, 110});
  Object& card = engine::CreateUiObject("TutorialHints", &canvas.GetTransform(), cardPlace.at, cardPlace.size);
  // An ink band with parchment letters, dense enough to read over the lit windows behind it.
  engine::Color band = ui_kit::kInk;
  band.a = ui_kit::kBandOpacity;
  card.AddComponent<engine::UiImage>("white", band);
  auto& titleText = ui_kit::Text(card, "TutorialTitle", title.at, title.size, 36, plan.titleKey, ui_kit::kParchment);
  auto& hints = card.AddComponent<TutorialHints>();
  hints.title = &titleText.GetObject();
  hints.figure = &figure;
  hints.groundTop = kStreetTop;
  hints.firstHintWaitsForHold = plan.teachesControl;
  for (size_t i = 0; plan.roofWarning != nullptr && i < plan.hintKeys.size(); ++i) {
    if (std::string_view(plan.hintKeys[i]) == plan.roofWarning) hints.warningHint = static_cast<int>(i);
  }
  hints.dangerX = plan.firstBuildingX;
  for (size_t i = 0; i < plan.hintKeys.size(); ++i) {
    auto& hint = ui_kit::Text(card, "Hint" + std::to_string(i), hintPlace.at, hintPlace.size, 30, plan.hintKeys[i],
                              ui_kit::kParchment);
    hint.GetObject().SetActive(i == 0);
    hints.hints.push_back(&hint);
    hints.hintKeys.emplace_back(plan.hintKeys[i]);
  }
  hints.continueButton = &continueButton;
  continueButton.SetActive(false);
}

// The plan is kept by value: the build outlives the call that starts it.
// What a tutorial's build makes sounds of, fetched behind the loading screen.
std::vector<std::string> TutorialClips() { return LevelStageClips(); }

engine::SceneBuild BuildTutorial(TutorialPlan plan) {
  LevelStage stage;
  co_await BuildLevelStage(stage, plan.chapter, /*bossLevel=*/false);
  co_yield engine::kBuildStep;
  // Higher than in a level: a first flight that only reads the hint through the countdown still
  // has about a second of fall to find the control before the roofs.
  stage.player->GetTransform().SetPosition({0, kTutorialStartHeight, 0});
  // No word to gather here: the word display stays hidden.
  stage.gameManager->textWordToComplete = nullptr;
  stage.pauseManager->textWordToComplete = nullptr;

  // Only the death is needed from the level's pools: a crash replays the tutorial.
  auto& itemPools = stage.pools->AddComponent<ItemsPoolManager>();
  itemPools.deathOmbrelPrefab = &DeathOmbrelPrefab();
  co_yield engine::kBuildStep;

  Object& generators = Object::Create("Generators");
  auto& buildings = generators.AddComponent<LevelBuildingsGenerator>();
  ConfigureBuildingsGenerator(buildings, plan.chapter);
  TuneBuildingsGenerator(TuningFile::Read("levels.json").Section("buildings"), buildings);
  buildings.firstBuildingPositionX = plan.firstBuildingX;
  // The open street is solid and harmless (no "Building" tag): the figure lands and runs on it.
  Object& street = Object::Create("OpenStreet");
  constexpr float kStreetFrom = -12.0f;  // behind the view's left edge at the start
  street.GetTransform().SetPosition({(kStreetFrom + plan.firstBuildingX) * 0.5f, kStreetTop - 0.5f, 0});
  street.AddComponent<engine::BoxCollider2D>(engine::Vec2{plan.firstBuildingX - kStreetFrom, 1.0f});
  if (!plan.hazards) {
    buildings.lowBuildingsTrapProbability = 0;
    buildings.mediumBuildingsTrapProbability = 0;
    buildings.highBuildingsTrapProbability = 0;
    buildings.lowBuildingsToxicItemsProbability = 0;
    buildings.mediumBuildingsToxicItemsProbability = 0;
    buildings.highBuildingsToxicItemsProbability = 0;
  }

  co_yield engine::kBuildStep;

  auto& tutorial = Object::Create("TutorialManager").AddComponent<TutorialManager>();
  tutorial.buttonSound = MakeSound("button");
  TutorialManager* t = &tutorial;
  // Under the level's own canvas, so the pause panel covers the hints and the continue control.
  const MenuLayout layout("Tutorial");
  const MenuLayout::Place nextPlace = layout.Box("ContinueButton", {1040, 214}, {240, 72});
  Object& canvas = ui_kit::Canvas("TutorialCanvas", 5);
  auto& next = ui_kit::Button(canvas, "ContinueButton", nextPlace.at, nextPlace.size, "UI_Continue",
                              [t] { t->LoadLevelForCurrentChapter(); });
  TutorialHintsCard(canvas, layout, plan, next.GetObject(), *stage.player);
}

}  // namespace

void RegisterFlowScenes() {
  engine::SceneManager::Register("Loading", BuildLoading);
  engine::SceneManager::Register("LoadingStory", BuildLoadingStory);
  engine::SceneManager::RegisterInSteps(
      "Tutorial",
      [] {
        return BuildTutorial({Level::Paris,
                              "Tutorial_Title",
                              {"Tutorial_Rise", "Tutorial_Fall", "Tutorial_Buildings", "Tutorial_Letters", "Tutorial_Ready"},
                              /*hazards=*/false, /*teachesControl=*/true, kFlightLessonFirstBuildingX, "Tutorial_Buildings"});
      },
      TutorialClips);
  engine::SceneManager::RegisterInSteps(
      "Tutorial2",
      [] {
        return BuildTutorial({Level::London,
                              "Tutorial2_Title",
                              {"Tutorial2_Spikes", "Tutorial2_Bubbles", "Tutorial2_Fog", "Tutorial_Ready"},
                              /*hazards=*/true, /*teachesControl=*/false, kTutorialFirstBuildingX, nullptr});
      },
      TutorialClips);
}
