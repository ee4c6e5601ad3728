// One builder serves the five level scenes: the same level, each chapter with its own city,
// sky, music and buildings.
#include "content/scenes/level_scene.hpp"

#include <memory>
#include <string>

#include "content/prefabs/background_animations.hpp"
#include "content/prefabs/building_prefabs.hpp"
#include "content/prefabs/camera_prefabs.hpp"
#include "content/prefabs/end_wall_prefab.hpp"
#include "content/prefabs/item_prefabs.hpp"
#include "content/prefabs/player_prefabs.hpp"
#include "content/prefabs/red_dead_prefab.hpp"
#include "content/scenes/level_difficulty.hpp"
#include "content/scenes/menu_layout.hpp"
#include "content/scenes/pause_menu.hpp"
#include "content/scenes/ui_kit.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/gameplay_music_player.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/chapter_table.hpp"
#include "game/core/crash_feedback.hpp"
#include "game/core/start_line.hpp"
#include "game/core/game_manager.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/level_buildings_generator.hpp"
#include "game/level/level_items_generator.hpp"
#include "game/level/pool_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/words/word_manager.hpp"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {


// A full-screen fade that plays once its animator is enabled.
Object& Fade(Object& canvas, const std::string& name, engine::Color color, float seconds) {
  auto& image = ui_kit::Image(canvas, name, "white", {640, 360}, {1280, 720}, color);
  image.Look().tint.a = 0;  // clear until it plays
  auto controller = std::make_shared<engine::AnimatorController>(name);
  controller->AddState("Fade", seconds).Alpha({{0, 0}, {seconds, 1}});
  auto& animator = image.GetObject().AddComponent<engine::Animator>(controller);
  animator.SetEnabled(false);
  return image.GetObject();
}

// What a crash shows (CrashFeedback): a flash over the play and a caption that names what was
// hit, both over the fade to black so they read as the screen darkens, and the advice that
// stands under the next attempt's countdown.
void BuildCrashFeedback(const MenuLayout& layout) {
  const MenuLayout::Place captionPlace = layout.Box("CrashCaption", {640, 270}, {960, 100});
  const MenuLayout::Place captionTextPlace = layout.Box("CrashCaptionText", {0, 0}, {920, 90});
  const MenuLayout::Place advicePlace = layout.Box("CrashAdvice", {640, 460}, {1160, 72});
  const MenuLayout::Place adviceTextPlace = layout.Box("CrashAdviceText", {0, 0}, {1120, 64});
  Object& canvas = ui_kit::Canvas("CrashCanvas", 25);
  auto& flash = ui_kit::Image(canvas, "CrashFlash", "white", {640, 360}, {1280, 720}, engine::Color::Hex("#fff1e0"));
  engine::Color band = ui_kit::kInk;
  band.a = ui_kit::kBandOpacity;
  auto& caption = ui_kit::Image(canvas, "CrashCaption", "white", captionPlace.at, captionPlace.size, band);
  auto& captionText = ui_kit::Text(caption.GetObject(), "CrashCaptionText", captionTextPlace.at, captionTextPlace.size,
                                   48, "", ui_kit::kParchment);
  auto& advice = ui_kit::Image(canvas, "CrashAdvice", "white", advicePlace.at, advicePlace.size, band);
  auto& adviceText = ui_kit::Text(advice.GetObject(), "CrashAdviceText", adviceTextPlace.at, adviceTextPlace.size, 30,
                                  "", ui_kit::kParchment);
  // Under the falling figure, over everything else in the world.
  Object& star = Object::Create("CrashImpact");
  auto& starArt = star.AddComponent<engine::SpriteRenderer>("pickup_sparkle", Vec2{2.6f, 2.6f}, 19);
  auto& feedback = Object::Create("CrashFeedback").AddComponent<CrashFeedback>();
  feedback.impactMark = &starArt;
  feedback.flash = &flash;
  feedback.caption = &caption.GetObject();
  // The caption stands high, low or between, wherever it hides neither the figure nor what it
  // flew into: across the middle it covered both at most roof heights.
  const float half = captionPlace.size.y / 2;
  feedback.captionRows = {half + 28, captionPlace.at.y, 450, 720 - half - 28};
  feedback.captionText = &captionText;
  feedback.advice = &advice.GetObject();
  feedback.adviceText = &adviceText;
}

void BuildBackground(Object& camera, const ChapterFacts& look, bool bossLevel, const CameraRigSettings& rig) {
  const std::string city = look.city;
  // The street under the building row, in the buildings' own colour, so no skyline shows below it.
  Object& street = Object::Create("Street", &camera.GetTransform());
  street.GetTransform().SetLocalPosition({0, -5.2f, 5});
  street.AddComponent<engine::SpriteRenderer>("white", Vec2{20.0f, 1.0f}, -70).SetTint(engine::Color::Hex(look.buildings.c_str()));
  // The sky rides with the camera; the skylines slide slower than the street, the far one slowest.
  Object& sky = Object::Create("Sky", &camera.GetTransform());
  sky.GetTransform().SetLocalPosition({0, 0, 30});
  sky.AddComponent<engine::SpriteRenderer>("sky_" + city, Vec2{20.0f, 11.3f}, -100);
  if (!bossLevel) {
    // The near skyline's foot stands above the street; until the row of buildings fills the view
    // (at a level's start, with the first roofs a few units in), bare sky showed under it as a
    // pale block. Its colour carried down to the street hides that, behind every building.
    const engine::Color buildings = engine::Color::Hex(look.buildings.c_str());
    const engine::Color skyBottom = engine::Color::Hex(look.skyBottom.c_str());
    constexpr float kNearShare = 0.3f;  // the near skyline's mix of the sky into the buildings' colour
    engine::Color base = buildings;
    base.r += (skyBottom.r - buildings.r) * kNearShare;
    base.g += (skyBottom.g - buildings.g) * kNearShare;
    base.b += (skyBottom.b - buildings.b) * kNearShare;
    constexpr float kTop = -2.0f;      // a little over the near skyline's foot (0.15 - 4.5 / 2)
    constexpr float kBottom = -4.8f;   // into the street
    Object& foot = Object::Create("SkylineFoot", &camera.GetTransform());
    foot.GetTransform().SetLocalPosition({0, (kTop + kBottom) * 0.5f, 12});
    foot.AddComponent<engine::SpriteRenderer>("white", Vec2{20.0f, kTop - kBottom}, -81).SetTint(base);
  }
  // Two copies from just past the view's left edge (half-width 9.78), so no bare sky shows at the
  // left on the first frame nor at the right after minutes of play (the near one slides 0.35 a second).
  for (int copy = 0; copy < 2; ++copy) {
    const float x = -10 + 35.6f * static_cast<float>(copy) + 17.8f;
    Object& far = BuildParallaxLayer("SkylineFar", "skyline_" + city + "_far", {0, 0, 20}, {35.6f, 6.0f}, rig.parallaxFar, -90);
    far.GetTransform().SetParent(&camera.GetTransform(), false);
    // Over a row of buildings both skylines rise above the tallest roofs (about 1.4 over the
    // view's centre), the far one higher still, so the city has depth behind the row; their feet
    // stay behind the low roofs. A boss stage has no row: there they stand on its street.
    far.GetTransform().SetLocalPosition({x, bossLevel ? -2.5f : 0.4f, 20});
    Object& near = BuildParallaxLayer("SkylineNear", "skyline_" + city + "_near", {0, 0, 10}, {35.6f, 4.5f}, rig.parallaxNear, -80);
    near.GetTransform().SetParent(&camera.GetTransform(), false);
    near.GetTransform().SetLocalPosition({x, bossLevel ? -3.3f : 0.15f, 10});
  }
}

// The line under a first chapter's countdown that tells a first-time player to hold as the count
// ends. It stands low, over the buildings' fronts where the word shows in flight (the word is
// hidden through the count): higher up it hid the first roofs the player has to judge.
void BuildStartLine(engine::Object& canvas, Level chapter) {
  const MenuLayout layout("Level");
  const MenuLayout::Place place = layout.Box("StartLine", {640, 606}, {1160, 72});
  const MenuLayout::Place textPlace = layout.Box("StartLineText", {0, 0}, {1120, 64});
  engine::Color band = ui_kit::kInk;
  band.a = ui_kit::kBandOpacity;
  auto& line = ui_kit::Image(canvas, "StartLine", "white", place.at, place.size, band);
  ui_kit::Text(line.GetObject(), "StartLineText", textPlace.at, textPlace.size, 36, StartLine::kKey, ui_kit::kParchment);
  line.GetObject().SetActive(false);
  auto& startLine = Object::Create("StartLineManager").AddComponent<StartLine>();
  startLine.line = &line.GetObject();
  startLine.chapter = static_cast<int>(chapter);
}

// What a level's build makes sounds of: the stage's, the pickups', the end wall's and the Red
// Death's. Fetched behind the loading screen, so no step of the build reads a clip.
std::vector<std::string> LevelClips() {
  std::vector<std::string> clips = LevelStageClips();
  for (const char* clip : {"pickup_letter", "word_complete", "letter_wrong", "pickup_laudano", "pickup_ink",
                           "mine_explosion", "mine_hum", "pickup_fish", "victory", "red_death_presence", "red_death_appear",
                           "red_death_scream1", "red_death_scream2"}) {
    clips.emplace_back(clip);
  }
  return clips;
}

engine::SceneBuild BuildLevel(Level chapter) {
  LevelStage stage;
  co_await BuildLevelStage(stage, chapter, /*bossLevel=*/false);
  co_yield engine::kBuildStep;
  BuildStartLine(*stage.canvas, chapter);

  auto& itemPools = stage.pools->AddComponent<ItemsPoolManager>();
  AssignItemPrefabs(itemPools);
  itemPools.levelEndWallPrefab = &EndLevelWallPrefab();
  itemPools.deathOmbrelPrefab = &DeathOmbrelPrefab();
  // Its clones a pool a step, rather than all of them in the frame that wakes the scene.
  for (const ItemsPoolManager::PoolSize& pool : itemPools.Pools()) {
    stage.pools->GetComponent<PoolManager>()->CreatePool(pool.prefab, pool.size);
    co_yield engine::kBuildStep;
  }

  auto& words = stage.gameManager->GetObject().AddComponent<WordManager>();
  words.textWordToComplete = stage.wordDisplay;
  words.textPhrase = stage.phraseDisplay;
  co_yield engine::kBuildStep;

  BuildRedDead();
  co_yield engine::kBuildStep;

  Object& generators = Object::Create("Generators");
  auto& buildings = generators.AddComponent<LevelBuildingsGenerator>();
  ConfigureBuildingsGenerator(buildings, chapter);
  auto& items = generators.AddComponent<LevelItemsGenerator>();
  AssignItemPrefabs(items);
  items.ombrelTransform = &stage.player->GetTransform();
  const PlayerStatsManager* stats = PlayerStatsManager::Instance();
  // content/tuning/levels.json, read at each build, so an edit shows at the next load (F5 in a --dev run).
  TuneLevelGenerators(chapter, stats != nullptr ? stats->CurrentLevelOfChapter() : 0, buildings, items);
}

}  // namespace

std::vector<std::string> LevelStageClips() { return {"countdown", "button", "death", "rise", "rise_2", "rise_3", "rise_4"}; }

engine::SceneBuild BuildLevelStage(LevelStage& stage, Level chapter, bool bossLevel) {
  const ChapterFacts& look = ChapterTable::Of(static_cast<int>(chapter));
  // Services first: the sound manager runs before everything else in the scene.
  Object& services = Object::Create("Services");
  services.AddComponent<SoundManager>();
  services.AddComponent<GameSceneManager>();
  auto& music = services.AddComponent<GameplayMusicPlayer>();
  music.bossesSounds.push_back(MakeSound(bossLevel ? look.bossMusic : look.music));
  stage.music = &music;
  stage.services = &services;

  stage.pools = &Object::Create("Pools");
  stage.pools->AddComponent<PoolManager>();
  co_yield engine::kBuildStep;

  CameraRigSettings rig = TunedCameraRigSettings();
  if (!bossLevel) rig.position.y += rig.levelViewRise;
  stage.camera = &BuildMainCamera(rig);
  BuildBackground(*stage.camera, look, bossLevel, rig);
  co_yield engine::kBuildStep;
  BuildBackgroundAnimations(stage.camera->GetTransform());
  co_yield engine::kBuildStep;

  const MenuLayout layout("Level");
  // The word stands low, over the buildings' fronts, where nothing flies: at the top it hid the
  // pickups of the highest slot and the figure under the ceiling.
  const MenuLayout::Place wordPlace = layout.Box("WordToComplete", {640, 606}, {520, 84});
  const MenuLayout::Place countdownPlace = layout.Box("Countdown", {640, 330}, {400, 200});
  stage.canvas = &ui_kit::Canvas("Canvas", 10);
  // The word sits on an ink stamp of its own, readable over the lit windows behind it.
  Object& wordObject = engine::CreateUiObject("WordToComplete", &stage.canvas->GetTransform(), wordPlace.at, wordPlace.size);
  wordObject.AddComponent<engine::UiImage>("button_stamp");
  auto& word = wordObject.AddComponent<engine::UiText>("", 48);
  word.SetColor(ui_kit::kParchment);
  // Found letters stand on the lines of their places, as open places show their line alone.
  word.SetLettersOnLines(true);
  // Under the word, on the street, the phrase it completes: a player who went quickly through
  // the introduction still sees in play which word the letters make. It comes and goes with the
  // word.
  const MenuLayout::Place phrasePlace = layout.Box("Phrase", {0, 70}, {1100, 44});
  Object& phraseObject = engine::CreateUiObject("Phrase", &wordObject.GetTransform(), phrasePlace.at, phrasePlace.size);
  engine::Color band = ui_kit::kInk;
  band.a = ui_kit::kBandOpacity;
  phraseObject.AddComponent<engine::UiImage>("white", band);
  stage.phraseDisplay = &ui_kit::Text(phraseObject, "PhraseText", {0, 0}, phrasePlace.size, 28, "", ui_kit::kParchment);
  // Shown when play starts, not during the countdown.
  word.GetObject().SetActive(false);
  stage.wordDisplay = &word;
  auto& countdown =
      ui_kit::Text(*stage.canvas, "Countdown", countdownPlace.at, countdownPlace.size, 140, "", ui_kit::kParchment);
  const PauseMenu pauseMenu = BuildPauseMenu(*stage.canvas, bossLevel ? nullptr : &word.GetObject(), &countdown.GetObject());
  stage.pause = pauseMenu.pause;
  stage.pauseManager = pauseMenu.manager;
  co_yield engine::kBuildStep;
  Object& overlays = ui_kit::Canvas("Fades", 20);
  Fade(overlays, "BlackFadeOut", engine::Color::Black(), 0.75f);
  Fade(overlays, "WhiteFadeOut", engine::Color::White(), 0.5f);
  BuildCrashFeedback(layout);
  co_yield engine::kBuildStep;

  stage.player = &BuildPlayer(TunedPlayerSettings());
  co_yield engine::kBuildStep;

  Object& managers = Object::Create("GameManager");
  auto& game = managers.AddComponent<GameManager>();
  game.textWordToComplete = bossLevel ? nullptr : &word.GetObject();
  game.startCountdownText = &countdown;
  game.countdownSound = MakeSound("countdown");
  game.mainCameraRigidbody = stage.camera->GetComponent<engine::RigidBody2D>();
  stage.gameManager = &game;
}

const std::string& LevelSceneName(Level chapter) { return ChapterTable::Of(static_cast<int>(chapter)).levelScene; }

void RegisterLevelScenes() {
  for (int c = 0; c < ChapterTable::kChapters; ++c) {
    const std::string& name = ChapterTable::Of(c).levelScene;
    if (!name.empty()) engine::SceneManager::RegisterInSteps(name, [c] { return BuildLevel(static_cast<Level>(c)); }, LevelClips);
  }
}
