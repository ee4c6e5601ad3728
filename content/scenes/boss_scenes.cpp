// The boss levels: the stage every level has, the boss standing at the right of the view with its
// heart and gate, a red overlay for the attacks, lane points that ride with the camera just past
// the right edge (so traps enter the view), a deadly street, the fish spawner and the controller.
#include "content/scenes/boss_scenes.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "content/prefabs/boss_prefabs.hpp"
#include "content/scenes/level_scene.hpp"
#include "content/scenes/menu_layout.hpp"
#include "content/scenes/ui_kit.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/ui_image.hpp"
#include "game/bosses/annabel_controller.hpp"
#include "game/bosses/automata_controller.hpp"
#include "game/bosses/bestia_controller.hpp"
#include "game/bosses/fish_generator_for_bosses.hpp"
#include "game/bosses/orangutan_controller.hpp"
#include "game/bosses/templario_controller.hpp"
#include "game/core/chapter_table.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/tuning_file.hpp"
#include "game/level/auto_off_item.hpp"
#include "game/level/items_pool_manager_for_bosses.hpp"
#include "game/level/pool_manager.hpp"

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

// The camera's view, as the camera rig builds it: half-height 5.5, 16:9.
constexpr float kHalfHeight = 5.5f;
constexpr float kHalfWidth = kHalfHeight * engine::Camera::kAspect;
// Camera children sit this far in front of the camera, so their world z is 0.
constexpr float kDepth = 10;
// Where traps enter: just past the right edge of the view.
constexpr float kEntryX = kHalfWidth + 1.0f;
// The top of the deadly street.
constexpr float kStreetTop = -4.7f;

// Canvas pixels per world unit, and a camera-local height on the canvas (y down).
constexpr float kPixelsPerUnit = 720.0f / (2 * kHalfHeight);
constexpr float CanvasY(float localY) { return 360.0f - localY * kPixelsPerUnit; }


// Just under the level's HUD canvas (10): the top lane's warning lay over the pause control.
constexpr int kEffectsOrder = 9;

struct BossStage {
  LevelStage level;
  Object* boss = nullptr;  // tagged "BossAnimator"
  engine::Animator* bossAnimator = nullptr;
  Object* redEffect = nullptr;
  Object* lanes = nullptr;  // holder of the lane points, riding the camera
  // The fight's screen effects (the red pulse, the lane warnings): over the play, under the HUD,
  // so the pause control and the pause panel stay on top of them.
  Object* effects = nullptr;
};

// The boss idles in `art` and strikes in its "_attack" drawing, so the pose shows what comes
// before the traps do.
std::shared_ptr<const engine::AnimatorController> BossAnimation(const std::string& art, Color attack, Color second) {
  auto c = std::make_shared<engine::AnimatorController>("Boss");
  const std::string pose = art + "_attack";
  c->Bool("PrimarySkill").Bool("SecondarySkill").Trigger("EndLevel");
  c->AddState("Idle", 2.4f, /*loop=*/true).Offset({{0, {0, 0}}, {1.2f, {0, 0.25f}}, {2.4f, {0, 0}}}).Frames({{0, art}});
  c->AddState("PrimarySkill", 0.5f, true)
      .Scale({{0, {1, 1}}, {0.25f, {1.12f, 1.12f}}, {0.5f, {1, 1}}})
      .Tint({{0, Color::White()}, {0.25f, attack}, {0.5f, Color::White()}})
      .Frames({{0, pose}});
  c->AddState("SecondarySkill", 0.6f, true)
      .Scale({{0, {1, 1}}, {0.3f, {0.9f, 1.15f}}, {0.6f, {1, 1}}})
      .Tint({{0, Color::White()}, {0.3f, second}, {0.6f, Color::White()}})
      .Frames({{0, pose}});
  c->AddState("Defeated", 1.5f).Offset({{0, {0, 0}}, {1.5f, {0, -3}}}).Alpha({{0, 1}, {1.5f, 0}}).Frames({{0, art}});
  c->AddTransition("Idle", "PrimarySkill").When("PrimarySkill", true);
  c->AddTransition("Idle", "SecondarySkill").When("SecondarySkill", true);
  c->AddTransition("PrimarySkill", "SecondarySkill").When("SecondarySkill", true);
  c->AddTransition("PrimarySkill", "Idle").When("PrimarySkill", false);
  c->AddTransition("SecondarySkill", "Idle").When("SecondarySkill", false);
  c->AddTransition("", "Defeated").OnTrigger("EndLevel");
  return c;
}

std::shared_ptr<const engine::AnimatorController> HeartAnimation() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("BossHeart");
    c->Trigger("HeartEnd");
    c->AddState("Beat", 0.8f, true).Scale({{0, {1, 1}}, {0.15f, {1.25f, 1.25f}}, {0.4f, {1, 1}}});
    c->AddState("Broken", 0.8f).Scale({{0, {1.3f, 1.3f}}, {0.8f, {0.2f, 0.2f}}}).Alpha({{0, 1}, {0.8f, 0}});
    c->AddTransition("", "Broken").OnTrigger("HeartEnd");
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

std::shared_ptr<const engine::AnimatorController> PulseAnimation(const char* name, float length) {
  auto c = std::make_shared<engine::AnimatorController>(name);
  c->AddState("Pulse", length, true).Alpha({{0, 0.6f}, {length / 2, 1}, {length, 0.6f}});
  return c;
}

Object& CameraChild(Object& camera, const std::string& name, Vec2 at) {
  Object& o = Object::Create(name, &camera.GetTransform());
  o.GetTransform().SetLocalPosition({at.x, at.y, kDepth});
  return o;
}

engine::SceneBuild BuildBossStage(BossStage& stage, Level chapter) {
  const ChapterFacts& look = ChapterTable::Of(static_cast<int>(chapter));
  co_await BuildLevelStage(stage.level, chapter, /*bossLevel=*/true);
  co_yield engine::kBuildStep;
  Object& camera = *stage.level.camera;

  auto& itemPools = stage.level.pools->AddComponent<ItemsPoolManagerForBosses>();
  AssignBossItemPrefabs(itemPools);
  // Its clones a pool a step, rather than all of them in the frame that starts the scene.
  for (const ItemsPoolManagerForBosses::PoolSize& pool : itemPools.Pools()) {
    stage.level.pools->GetComponent<PoolManager>()->CreatePool(pool.prefab, pool.size);
    co_yield engine::kBuildStep;
  }

  // The street kills, as the buildings do in the other levels.
  Object& ground = CameraChild(camera, "Ground", {0, kStreetTop - 0.5f});
  ground.SetTag(GameTags::Building);
  ground.AddComponent<engine::BoxCollider2D>(Vec2{2 * kHalfWidth + 4, 1.0f});
  // The city's paving under a lit kerb, so the deadly edge reads.
  ground.AddComponent<engine::SpriteRenderer>("street_" + look.city, Vec2{2 * kHalfWidth + 4, 1.0f}, -55);

  Object& boss = CameraChild(camera, "Boss", {kHalfWidth - 2.6f, 0.6f});
  boss.SetTag(GameTags::BossAnimator);
  boss.AddComponent<engine::SpriteRenderer>(look.bossArt, Vec2{5.5f, 5.5f}, -60).SetTint({1, 1, 1, 0.9f});
  // The attack glows in the chapter's light.
  stage.bossAnimator =
      &boss.AddComponent<engine::Animator>(BossAnimation(look.bossArt, Color::Hex(look.light.c_str()), Color::Hex("#b9a7ff")));
  stage.boss = &boss;
  Object& heart = CameraChild(camera, "BossHeart", {kHalfWidth - 2.6f, 0.2f});
  heart.AddComponent<engine::SpriteRenderer>("boss_heart", Vec2{0.7f, 0.7f}, -59);
  heart.AddComponent<engine::Animator>(HeartAnimation());
  Object& gate = CameraChild(camera, "Wall", {kHalfWidth - 0.4f, 0});
  gate.AddComponent<engine::SpriteRenderer>("boss_gate", Vec2{0.8f, 2 * kHalfHeight}, -58).SetTint({1, 1, 1, 0.7f});

  stage.effects = &ui_kit::Canvas("BossEffects", kEffectsOrder);
  auto& red = ui_kit::Image(*stage.effects, "ScreenRedEffect", "screen_red", {640, 360}, {1280, 720});
  red.GetObject().AddComponent<engine::Animator>(PulseAnimation("ScreenRedEffect", 0.5f));
  red.GetObject().SetActive(false);
  stage.redEffect = &red.GetObject();

  stage.lanes = &CameraChild(camera, "BossLanes", {0, 0});

  Object& fish = CameraChild(camera, "FishSpawner", {kEntryX, 0});
  fish.AddComponent<FishGeneratorForBosses>().fishPrefab = &BossPrefabs().fish;
}

Object& LanePoint(const BossStage& stage, const std::string& name, Vec2 at) {
  Object& o = Object::Create(name, &stage.lanes->GetTransform());
  o.GetTransform().SetLocalPosition({at.x, at.y, 0});
  return o;
}

// Each boss has its own voice: "boss_<voice>_<what>" (content/sound/README.md lists them).
Sound BossSound(const char* voice, const std::string& what) { return MakeSound(std::string("boss_") + voice + "_" + what); }

template <class Controller>
Controller& AddController(const BossStage& stage, const char* voice) {
  auto& controller = Object::Create("Boss Controller").AddComponent<Controller>();
  controller.screenRedEffect = stage.redEffect;
  controller.bossAnimator = stage.bossAnimator;
  controller.startSound = BossSound(voice, "start");
  controller.soundStandardAnimation = BossSound(voice, "part");
  return controller;
}

// A boss's numbers come from content/tuning/bosses.json, under its scene's name, each with its
// range; a value the file cannot give keeps the component's own.
constexpr float kShortestDelay = 0.25f;
constexpr float kLongestDelay = 6;
constexpr std::int32_t kMostTrapsPerAttack = 6;  // a lane's pool, and the stains' six places

void TuneAttackDelays(BossController& boss, const TuningFile& tuning) {
  boss.tunedAttackDelaySeconds = tuning.MaybeNumber("attackDelaySeconds", kShortestDelay, kLongestDelay);
  boss.tunedAttackEffectSeconds = tuning.MaybeNumber("attackEffectSeconds", kShortestDelay, kLongestDelay);
}

std::array<std::int32_t, 3> ChancesByPart(const TuningFile& tuning, const char* key, std::array<std::int32_t, 3> own) {
  return tuning.Wholes<3>(key, own, 0, 100);
}

// {"min": [...], "max": [...]}, one entry per part; a part whose fewest is above its most keeps its own.
std::array<BossController::MinMaxValues, 3> TrapsByPart(const TuningFile& tuning,
                                                        std::array<BossController::MinMaxValues, 3> own) {
  const TuningFile traps = tuning.Section("trapsByPartOfLevel");
  const auto fewest = traps.Wholes<3>("min", {own[0].minValue, own[1].minValue, own[2].minValue}, 1, kMostTrapsPerAttack);
  const auto most = traps.Wholes<3>("max", {own[0].maxValue, own[1].maxValue, own[2].maxValue}, 1, kMostTrapsPerAttack);
  for (size_t part = 0; part < 3; ++part) {
    if (fewest[part] > most[part]) {
      traps.Reject("min[" + std::to_string(part) + "]", "is above its max; the built-in values are used");
      continue;
    }
    own[part] = {fewest[part], most[part]};
  }
  return own;
}

// What sets a row boss apart in the scene: its two trap templates and its lane heights.
struct RowBossSettings {
  engine::Template BossPrefabSet::*top;
  engine::Template BossPrefabSet::*bottom;
  float topY;
  float bottomY;
};

void WireRowLanes(const BossStage& stage, RowBossController& boss, const char* voice, const RowBossSettings& settings,
                  const TuningFile& tuning) {
  const BossPrefabSet& prefabs = BossPrefabs();
  boss.mainSkillPrefabTop = &(prefabs.*settings.top);
  boss.mainSkillPrefabBottom = &(prefabs.*settings.bottom);
  boss.mainSkillTopPosition = &LanePoint(stage, "TopLane", {kEntryX, settings.topY});
  boss.mainSkillBottomPosition = &LanePoint(stage, "BottomLane", {kEntryX, settings.bottomY});
  TuneAttackDelays(boss, tuning);
  boss.trapsByPartOfLevel = TrapsByPart(tuning, boss.trapsByPartOfLevel);
  boss.repeatProbabilityByPartOfLevel =
      ChancesByPart(tuning, "repeatProbabilityByPartOfLevel", boss.repeatProbabilityByPartOfLevel);
  boss.distanceToSpwanNextBossSkill =
      tuning.Number("distanceToSpwanNextBossSkill", boss.distanceToSpwanNextBossSkill, 1, 8);
  // One sound by count: a row of two sounds twice.
  for (int i = 1; i <= 3; ++i) boss.trapsSounds.push_back(BossSound(voice, "traps" + std::to_string(i)));
}

// Lane heights, local to the camera. Two lanes leave a clear band between them; three lanes
// leave two.
constexpr float kOrangutanTopY = kHalfHeight - BossPrefabSet::orangutanTrapSize.y / 2 + 0.4f;
constexpr float kOrangutanBottomY = kStreetTop + BossPrefabSet::orangutanTrapSize.y / 2;

// Its rows must stay short enough that a lane never needs more than its six traps: a trap lives
// until the cleaner behind the camera reaches it, and the rows of neighbouring attacks, parts
// included, are alive together (the boss pool test works out the worst case from the tuning).
void AddOrangutan(const BossStage& stage, const TuningFile& tuning) {
  auto& boss = AddController<OrangutanController>(stage, "orangutan");
  WireRowLanes(stage, boss, "orangutan",
               {&BossPrefabSet::orangutanTop, &BossPrefabSet::orangutanBottom, kOrangutanTopY, kOrangutanBottomY},
               tuning);
  // Angrier with each part.
  boss.phase1Sound = BossSound("orangutan", "attack1");
  boss.phase2Sound = BossSound("orangutan", "attack2");
  boss.phase3Sound = BossSound("orangutan", "attack3");
}

constexpr float kAutomataTopY = 3.2f;
constexpr float kAutomataBottomY = -2.4f;

// Cogs close together in short rows, repeated only in the last part: a repeated row continues
// past the first one's end and lives the longest, and no lane may need more than its six cogs.
void AddAutomata(const BossStage& stage, const TuningFile& tuning) {
  auto& boss = AddController<AutomataController>(stage, "automata");
  WireRowLanes(stage, boss, "automata",
               {&BossPrefabSet::automataTop, &BossPrefabSet::automataBottom, kAutomataTopY, kAutomataBottomY}, tuning);
  boss.secondSkillProbabilityByPartOfLevel =
      ChancesByPart(tuning, "secondSkillProbabilityByPartOfLevel", boss.secondSkillProbabilityByPartOfLevel);
  boss.firstSkillSound = BossSound("automata", "attack");
  boss.secondSkillSound = BossSound("automata", "gravity");
}

// The three spike lanes, top to bottom, local to the camera.
constexpr float kPuasLaneY[3] = {3.6f, 0.4f, -2.8f};

std::shared_ptr<const engine::AnimatorController> WarningAnimation() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("LaneWarning");
    c->AddState("Blink", 0.9f).Alpha({{0, 1}, {0.15f, 0.3f}, {0.3f, 1}, {0.45f, 0.3f}, {0.6f, 1}, {0.9f, 0}});
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

// A lane's warning at the right of the screen, level with its lane (the layout's y moves it off
// that line): it blinks once and switches itself off.
Object& LaneWarning(const BossStage& stage, const MenuLayout::Place& place, const std::string& name, float laneY) {
  auto& image = ui_kit::Image(*stage.effects, name, "lane_warning", {place.at.x, CanvasY(laneY) + place.at.y},
                              place.size);
  image.GetObject().AddComponent<engine::Animator>(WarningAnimation());
  image.GetObject().AddComponent<AutoOffItem>();
  image.GetObject().SetActive(false);
  return image.GetObject();
}

// The spike bosses differ only in their second skill's sound and their tuning.
void WirePuasLanes(const BossStage& stage, PuasBossController& boss, const char* voice, const char* secondSkill,
                   const TuningFile& tuning) {
  const BossPrefabSet& prefabs = BossPrefabs();
  boss.puasTopPrefab = &prefabs.puasTop;
  boss.puasMiddlePrefab = &prefabs.puasMiddle;
  boss.puasBottomPrefab = &prefabs.puasBottom;
  boss.puasTopPosition = &LanePoint(stage, "TopLane", {kEntryX, kPuasLaneY[0]});
  boss.puasMiddlePosition = &LanePoint(stage, "MiddleLane", {kEntryX, kPuasLaneY[1]});
  boss.puasBottomPosition = &LanePoint(stage, "BottomLane", {kEntryX, kPuasLaneY[2]});
  const MenuLayout::Place warning = MenuLayout("BossLevel").Box("LaneWarning", {1130, 0}, {300, 100});
  boss.puasTopScreenEfect = &LaneWarning(stage, warning, "TopLaneWarning", kPuasLaneY[0]);
  boss.puasMiddleScreenEfect = &LaneWarning(stage, warning, "MiddleLaneWarning", kPuasLaneY[1]);
  boss.puasBottomScreenEfect = &LaneWarning(stage, warning, "BottomLaneWarning", kPuasLaneY[2]);
  boss.firstSkillSound = BossSound(voice, "attack");
  boss.secondSkillSound = BossSound(voice, secondSkill);
  TuneAttackDelays(boss, tuning);
  boss.repeatProbabilityByPartOfLevel =
      ChancesByPart(tuning, "repeatProbabilityByPartOfLevel", boss.repeatProbabilityByPartOfLevel);
  boss.secondSkillProbabilityByPartOfLevel =
      ChancesByPart(tuning, "secondSkillProbabilityByPartOfLevel", boss.secondSkillProbabilityByPartOfLevel);
}

void AddAnnabel(const BossStage& stage, const TuningFile& tuning) {
  WirePuasLanes(stage, AddController<AnnabelController>(stage, "annabel"), "annabel", "gravity", tuning);
}

// The ray runs across the whole view between the top and middle lanes.
constexpr float kRayY = 2.0f;

void AddTemplario(const BossStage& stage, const TuningFile& tuning) {
  auto& boss = AddController<TemplarioController>(stage, "templario");
  WirePuasLanes(stage, boss, "templario", "ray", tuning);
  Object& ray = CameraChild(*stage.level.camera, "Rayo", {0, kRayY});
  ray.SetTag(GameTags::BossTrap);
  ray.AddComponent<engine::BoxCollider2D>(Vec2{2 * kHalfWidth + 2, 0.6f}).SetTrigger(true);
  ray.AddComponent<engine::SpriteRenderer>("trap_ray", Vec2{2 * kHalfWidth + 2, 0.9f}, 14);
  ray.SetActive(false);
  boss.rayoCollider = &ray;
  // The ray's band, faint and harmless, from the announcement until the ray comes on: without it
  // the ray struck a player who had no way to know where it would run.
  Object& warning = CameraChild(*stage.level.camera, "RayoWarning", {0, kRayY});
  warning.AddComponent<engine::SpriteRenderer>("trap_ray", Vec2{2 * kHalfWidth + 2, 0.9f}, 13).SetTint({1, 1, 1, 0.3f});
  warning.SetActive(false);
  boss.rayoWarning = &warning;
}

constexpr float kStainRowY[3] = {3.7f, 0.1f, -3.4f};

void AddBestia(const BossStage& stage, const TuningFile& tuning) {
  auto& boss = AddController<BestiaController>(stage, "bestia");
  boss.manchasPrefab = &BossPrefabs().mancha;
  // Two columns of three, the second a little further ahead; the rows leave two bands to fly in.
  const float near = kEntryX;
  const float far = kEntryX + 3.5f;
  boss.manchasTopPosition = &LanePoint(stage, "StainTop", {near, kStainRowY[0]});
  boss.manchasTop2Position = &LanePoint(stage, "StainTop2", {far, kStainRowY[0]});
  boss.manchasMiddlePosition = &LanePoint(stage, "StainMiddle", {near, kStainRowY[1]});
  boss.manchasMiddle2Position = &LanePoint(stage, "StainMiddle2", {far, kStainRowY[1]});
  boss.manchasBottomPosition = &LanePoint(stage, "StainBottom", {near, kStainRowY[2]});
  boss.manchasBottom2Position = &LanePoint(stage, "StainBottom2", {far, kStainRowY[2]});
  boss.soundsScream = {BossSound("bestia", "scream1"), BossSound("bestia", "scream2")};
  boss.manchasSounds = {BossSound("bestia", "stains1"), BossSound("bestia", "stains2"), BossSound("bestia", "stains3")};
  // bosses.json keeps it to three stains an attack at most, so the twelve in the pool are never
  // all in play.
  TuneAttackDelays(boss, tuning);
  boss.trapsByPartOfLevel = TrapsByPart(tuning, boss.trapsByPartOfLevel);
}

// Every boss scene is the same stage with its chapter's look (the chapter table names the scene
// and the boss's art); only the controller and what it is wired to differ.
struct BossScene {
  Level chapter;
  void (*addBoss)(const BossStage& stage, const TuningFile& tuning);
  const char* voice;  // its clips are "boss_<voice>_..."
};

constexpr BossScene kBossScenes[] = {
    {Level::Paris, AddOrangutan, "orangutan"}, {Level::London, AddAutomata, "automata"},
    {Level::Sea, AddAnnabel, "annabel"},       {Level::Maelstrom, AddBestia, "bestia"},
    {Level::Castle, AddTemplario, "templario"},
};

// What a boss fight's build makes sounds of: the stage's, the fight's own and every clip of the
// boss's voice. Fetched behind the loading screen, so no step of the build reads a clip.
std::vector<std::string> BossClips(const char* voice) {
  std::vector<std::string> clips = LevelStageClips();
  for (const char* clip : {"pickup_fish", "victory", "boss_roar"}) clips.emplace_back(clip);
  const std::string own = std::string("boss_") + voice + "_";
  for (const std::string& name : GameSoundNames()) {
    if (name.starts_with(own)) clips.push_back(name);
  }
  return clips;
}

// The files are read at each build, so an edit shows at the next load (F5 in a --dev run).
engine::SceneBuild BuildBossScene(const BossScene* scene, std::string name) {
  BossStage stage;
  co_await BuildBossStage(stage, scene->chapter);
  co_yield engine::kBuildStep;
  scene->addBoss(stage, TuningFile::Read("bosses.json").Section(name));
}

}  // namespace

void RegisterBossScenes() {
  for (const BossScene& scene : kBossScenes) {
    const std::string& name = ChapterTable::Of(static_cast<int>(scene.chapter)).bossScene;
    if (name.empty()) continue;
    engine::SceneManager::RegisterInSteps(
        name, [&scene, name] { return BuildBossScene(&scene, name); }, [&scene] { return BossClips(scene.voice); });
  }
}
