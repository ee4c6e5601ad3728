// The story scenes: the two galleries, the comics and the dialogues.
#include "content/scenes/story_scenes.hpp"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/award_popups.hpp"
#include "content/scenes/menu_layout.hpp"
#include "content/scenes/ui_kit.hpp"
#include "content/sound/game_sounds.hpp"
#include "content/sound/menus_music_object.hpp"
#include "content/sound/scene_music.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/localization.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/analytics/analytics_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/audio/sound_player.hpp"
#include "game/core/chapter_table.hpp"
#include "game/core/collision_type.hpp"
#include "game/core/game_tags.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/story/achievements_manager.hpp"
#include "game/story/comic_scroller.hpp"
#include "game/story/comics_manager.hpp"
#include "game/story/device_worded_text.hpp"
#include "game/story/dialogues_manager.hpp"
#include "game/story/dupin_manager.hpp"
#include "game/story/locked_feedback.hpp"

using engine::Object;
using engine::Vec2;

namespace {

const engine::Color kNight = engine::Color::Hex("#1b1726");
const engine::Color kGold = engine::Color::Hex("#f2c14e");

void ScreenServices() {
  Object& services = Object::Create("Services");
  services.AddComponent<SoundManager>();
  services.AddComponent<GameSceneManager>();
}

void LoadWithSound(const std::string& scene, const Sound& sound) {
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneWithSound(scene, sound);
}

int CurrentChapter() {
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  const int c = stats != nullptr ? stats->CurrentChapter() : 0;
  return c >= 0 && c < 5 ? c : 0;
}

// --- galleries

// A line that names the control in use: "Click" with a mouse, "Tap" on a touch screen.
void WordForTheControl(engine::UiText& text) {
  auto& worded = text.GetObject().AddComponent<DeviceWordedText>();
  worded.text = &text;
  worded.key = text.Key();
}

// Ink on parchment, faint: the shape of a locked achievement's picture without its colours.
const engine::Color kLockedShadow{0.29f, 0.23f, 0.17f, 0.35f};

void BuildAchievementsGallery() {
  const MenuLayout layout("Achievements");
  const MenuLayout::Place title = layout.Box("Title", {640, 60}, {800, 60});
  // Art keeps its proportions, so the parchment cards are 8:5 like the panel art. The outer
  // columns keep a margin from the window's edges, and the names a clear gap between them: two
  // long names side by side ("Laudanum lover", "Laudanum fiend") read as one line when closer.
  std::vector<MenuLayout::Place> builtIn;
  for (int i = 0; i < 10; ++i) {
    builtIn.push_back({{150.0f + 245.0f * static_cast<float>(i % 5), i < 5 ? 168.0f : 432.0f}, {200, 125}});
  }
  const std::vector<MenuLayout::Place> cards = layout.Boxes("Cards", builtIn);
  // On each card, from its centre: the picture, and its name with the counter below it; a name
  // too long for one line within its column takes two.
  const MenuLayout::Place icon = layout.Box("CardIcon", {0, 0}, {96, 96});
  // A locked card's seal, from the picture's centre: at its lower right, leaving the shadow seen.
  const MenuLayout::Place lockedSeal = layout.Box("CardLockedSeal", {30, 26}, {52, 52});
  const MenuLayout::Place name = layout.Box("CardName", {0, 100}, {210, 68});
  const MenuLayout::Place counter = layout.Box("CardCounter", {0, 153}, {200, 36});
  const MenuLayout::Place back = layout.Box("BackButton", {150, 665}, {220, 76});
  const MenuLayout::Place details = layout.Box("Details", {760, 665}, {960, 50});
  ScreenServices();
  CreateMenusMusicObject();
  Object& canvas = ui_kit::Canvas("Canvas");
  ui_kit::Image(canvas, "Backdrop", "", {640, 360}, {1280, 720}, kNight);
  ui_kit::Text(canvas, "Title", title.at, title.size, 48, "UI_Achievements", ui_kit::kParchment);
  // What an achievement asks: the line first invites a tap, then tells the tapped card's.
  auto& hint = ui_kit::Text(canvas, "DetailsHint", details.at, details.size, 28, "UI_AchievementsHint", ui_kit::kParchment);
  WordForTheControl(hint);
  auto& detail = ui_kit::Text(canvas, "Details", details.at, details.size, 28, "", ui_kit::kParchment);
  detail.GetObject().SetActive(false);
  std::array<engine::UiText*, 10> names{};

  auto& manager = Object::Create("AchievementsManager").AddComponent<AchievementsManager>();
  std::array<engine::UiText*, 10> counters{};
  for (int i = 0; i < 10; ++i) {
    const MenuLayout::Place& place = cards[static_cast<size_t>(i)];
    Object& card = ui_kit::Panel(canvas, "Card" + std::to_string(i), place.at, place.size).GetObject();
    manager.achievementsIcons.push_back(
        &ui_kit::Image(card, "Icon" + std::to_string(i), AchievementArt(i), icon.at, icon.size).GetObject());
    // Locked, the achievement's own picture shows as a faint shadow under a small seal, so that
    // each locked card hints at what it will hold.
    Object& locked = engine::CreateUiObject("Locked" + std::to_string(i), &card.GetTransform(), icon.at, icon.size);
    ui_kit::Image(locked, "Shadow" + std::to_string(i), AchievementArt(i), {0, 0}, icon.size, kLockedShadow);
    ui_kit::Image(locked, "Seal" + std::to_string(i), kLockedAchievementArt, lockedSeal.at, lockedSeal.size);
    manager.lockedAchievementsIcons.push_back(&locked);
    names[static_cast<size_t>(i)] = &ui_kit::Text(card, "Name" + std::to_string(i), name.at, name.size, 28,
                                                  "Title_achievement" + std::to_string(i), ui_kit::kParchment);
    if (i >= 3 && i <= 8) {
      counters[static_cast<size_t>(i)] =
          &ui_kit::Text(card, "Counter" + std::to_string(i), counter.at, counter.size, 28, "", ui_kit::kParchment);
    }
  }
  // The whole card, its name and counter below it included, takes the tap.
  for (int i = 0; i < 10; ++i) {
    const MenuLayout::Place& place = cards[static_cast<size_t>(i)];
    const Vec2 reach{std::max(place.size.x, name.size.x), counter.at.y + counter.size.y / 2 + place.size.y / 2};
    Object& tap = engine::CreateUiObject("CardTap" + std::to_string(i), &canvas.GetTransform(),
                                         {place.at.x, place.at.y - place.size.y / 2 + reach.y / 2}, reach);
    engine::UiText* h = &hint;
    engine::UiText* d = &detail;
    tap.AddComponent<engine::UiButton>("", engine::Color::Clear()).AddOnClick([h, d, names, i] {
      const std::string n = std::to_string(i);
      d->SetText(engine::Localization::Get("Title_achievement" + n) + ": " + engine::Localization::Get("Text_achievement" + n));
      h->GetObject().SetActive(false);
      d->GetObject().SetActive(true);
      for (size_t k = 0; k < names.size(); ++k) names[k]->SetColor(static_cast<int>(k) == i ? kGold : ui_kit::kParchment);
    });
  }
  manager.textLaudanoCounter = counters[3];
  manager.textLaudanoCounter2 = counters[4];
  manager.textFishCounter = counters[5];
  manager.textFishCounter2 = counters[6];
  manager.textInkCounter = counters[7];
  manager.textInkCounter2 = counters[8];

  // Escape and a phone's back gesture press Back, as on every other screen.
  const Sound sound = MakeSound("button");
  ui_kit::Button(canvas, "BackButton", back.at, back.size, "UI_Back", [sound] { LoadWithSound("MainMenu", sound); })
      .SetBackControl(true);
}

void BuildDupinGallery() {
  const MenuLayout layout("Dupin");
  const MenuLayout::Place title = layout.Box("Title", {640, 60}, {800, 60});
  const MenuLayout::Place hint = layout.Box("Hint", {640, 115}, {900, 40});
  std::vector<MenuLayout::Place> builtIn;
  for (int i = 0; i < 9; ++i) {
    const int row = i < 5 ? 0 : 1;
    const int col = row == 0 ? i : i - 5;
    const float x0 = row == 0 ? 160.0f : 280.0f;
    builtIn.push_back({{x0 + 240.0f * static_cast<float>(col), row == 0 ? 270.0f : 500.0f}, {180, 180}});
  }
  const std::vector<MenuLayout::Place> reports = layout.Boxes("Reports", builtIn);
  const MenuLayout::Place back = layout.Box("BackButton", {150, 665}, {220, 76});
  const MenuLayout::Place lockedHint = layout.Box("LockedHint", {760, 662}, {960, 72});
  // The open report, laid out from its panel's centre.
  const MenuLayout::Place panelPlace = layout.Box("ReportPanel", {0, 60}, {992, 576});
  const MenuLayout::Place picture = layout.Box("ReportPicture", {-280, -10}, {280, 280});
  const MenuLayout::Place reportTitle = layout.Box("ReportTitle", {150, -214}, {560, 56});
  const MenuLayout::Place reportText = layout.Box("ReportText", {150, -6}, {560, 330});
  const MenuLayout::Place close = layout.Box("PanelClose", {0, 198}, {220, 76});
  ScreenServices();
  CreateMenusMusicObject();
  Object& canvas = ui_kit::Canvas("Canvas");
  // The menus' night over the Paris roofs, shaded as behind the levels so the reports stand out.
  const MenuLayout::Place roofs = MenuLayout("MenuBackdrop").Box("Roofs", {1280, 558}, {2560, 324});
  ui_kit::Image(canvas, "Backdrop", "", {640, 360}, {1280, 720}, kNight);
  ui_kit::Image(canvas, "Sky", "sky_paris", {640, 360}, {1280, 720});
  ui_kit::Image(canvas, "Roofs", "skyline_paris_near", roofs.at, roofs.size);
  ui_kit::Image(canvas, "Shade", "white", {640, 360}, {1280, 720}, engine::Color{0, 0, 0, 0.35f});
  ui_kit::Text(canvas, "Title", title.at, title.size, 48, "UI_Reports", ui_kit::kParchment);
  WordForTheControl(ui_kit::Text(canvas, "Hint", hint.at, hint.size, 28, "UI_ReportsHint", ui_kit::kParchment));

  auto& manager = Object::Create("DupinManager").AddComponent<DupinManager>();
  DupinManager* m = &manager;
  // A tap on a locked report shakes its lock and says, on the line beside Back, what opens it,
  // as a tapped achievement says what it asks; the longest take two lines.
  auto& locked = manager.GetObject().AddComponent<LockedFeedback>();
  locked.lockedSound = MakeSound("letter_wrong");
  locked.hintText = &ui_kit::Text(canvas, "LockedHint", lockedHint.at, lockedHint.size, 28, "", ui_kit::kParchment);
  locked.hintText->GetObject().SetActive(false);
  LockedFeedback* f = &locked;
  for (int i = 0; i < 9; ++i) {
    const MenuLayout::Place& place = reports[static_cast<size_t>(i)];
    // The report's page is the button; the icons cover it.
    Object& cell = engine::CreateUiObject("Report" + std::to_string(i), &canvas.GetTransform(), place.at, place.size);
    auto& button = cell.AddComponent<engine::UiButton>("", engine::Color::Clear());
    button.AddOnClick([m, i] { m->ShowDupinReportPanel(i); });
    manager.dupinIcons.push_back(&ui_kit::Image(cell, "Icon" + std::to_string(i), ReportArt(i), {0, 0}, place.size).GetObject());
    Object& lock = ui_kit::Image(cell, "Locked" + std::to_string(i), kLockedReportArt, {0, 0}, place.size).GetObject();
    manager.lockedDupinIcons.push_back(&lock);
    // Shown with the lock only, over the report's own button, which takes no click while locked.
    Object& tap = engine::CreateUiObject("LockTap" + std::to_string(i), &lock.GetTransform(), {0, 0}, place.size);
    const std::string hintKey = "Dupin_Locked_" + DupinManager::GetDupinName(i);
    Object* l = &lock;
    tap.AddComponent<engine::UiButton>("", engine::Color::Clear()).AddOnClick([f, l, hintKey] { f->Refuse(*l, hintKey); });
  }

  // Back leads to the screen that opened the gallery: the main menu, the score screen or the
  // story end. It lies under the report's dimmer: an open report is closed by its own button.
  const Sound sound = MakeSound("button");
  const std::string& from = engine::SceneManager::PreviousSceneName();
  const std::string opener = from == "ScoreLevel" || from == "StoryEnd" ? from : "MainMenu";
  ui_kit::Button(canvas, "BackButton", back.at, back.size, "UI_Back", [sound, opener] { LoadWithSound(opener, sound); })
      .SetBackControl(true);

  auto& dim = ui_kit::Image(canvas, "PanelBackground", "", {640, 360}, {1280, 720}, {0, 0, 0, 0.6f});
  dim.SetBlocksClicks(true);
  Object& panel = ui_kit::Panel(dim.GetObject(), "Panel", panelPlace.at, panelPlace.size).GetObject();
  panel.GetComponent<engine::UiImage>()->SetBlocksClicks(true);
  // The dimmer pops with the panel, so hiding the one object hides both.
  dim.GetObject().AddComponent<engine::Animator>(PopUpController());
  // The report's page lies on the night of the gallery, as on its card: on the parchment alone
  // its shadow read as a grey backing set off to one side.
  ui_kit::Image(panel, "PictureMat", "", picture.at, picture.size, kNight);
  for (int i = 0; i < 9; ++i) {
    manager.dupinImages.push_back(
        &ui_kit::Image(panel, "Picture" + std::to_string(i), ReportArt(i), picture.at, picture.size).GetObject());
  }
  manager.textTitleDupinReport = &ui_kit::Text(panel, "ReportTitle", reportTitle.at, reportTitle.size, 40);
  auto& text = ui_kit::Text(panel, "ReportText", reportText.at, reportText.size, 28);
  text.SetAlignment(engine::TextAlignment::Left);
  manager.textDupinReport = &text;
  ui_kit::Button(panel, "PanelClose", close.at, close.size, "UI_Close", [m] { m->HideDupinPanel(); }).SetBackControl(true);
  manager.panelDupin = &dim.GetObject();
  dim.GetObject().SetActive(false);

}

// --- comics

// One sound marker of a strip: a small trigger that switches its sound as it crosses the window.
struct ComicSound {
  float y;  // below the strip's root
  TypeOfCollisionAction action;
  const char* sound;
};

struct ComicBook {
  const char* scene;
  const char* id;     // art "comic_<id>_<n>" and texts "Comic_Stories_<id>"
  int chapter;        // whose sky colour backs the strip
  int animatedPanel;  // the "AnimOn" panel: Ombrel crosses it
  std::vector<ComicSound> sounds;
  // Where the end control leads; null: the chapter's first level the first time, else the menu.
  const char* next = nullptr;
  // The track under the strip; null: the chapter's own.
  const char* theme = nullptr;
};

constexpr int kPanels = 3;
constexpr float kPanelSpacing = 9;
// The strip runs down the left of the view; the right keeps the story's caption and controls.
const Vec2 kPanelSize{9.6f, 5.4f};
constexpr float kStripX = -3.75f;
constexpr float kColumnX = 1001;

// Each strip turns a page on its way to each panel and gives the panel its moment: one-shots
// only, so nothing sounds on after its panel has gone by or under a strip left at its end.
// The chapter's own track plays under them; the closing comic has the storyteller's theme.
const ComicBook kComics[] = {
    {"ComicIntro", "intro", 0, 1,
     {{-4.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-9, TypeOfCollisionAction::EnableSound, "boss_orangutan_part"},
      {-13.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-18, TypeOfCollisionAction::EnableSound, "red_death_scream1"}}},
    {"ComicLondon", "london", 1, 1,
     {{-4.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-9, TypeOfCollisionAction::EnableSound, "boss_automata_part"},
      {-13.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-18, TypeOfCollisionAction::EnableSound, "boss_roar"}}},
    {"ComicAnnabel", "annabel", 2, 2,
     {{-4.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-9, TypeOfCollisionAction::EnableSound, "boss_annabel_part"},
      {-13.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-18, TypeOfCollisionAction::EnableSound, "boss_annabel_start"}}},
    {"ComicMaelstrom", "maelstrom", 3, 1,
     {{-4.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-9, TypeOfCollisionAction::EnableSound, "boss_bestia_start"},
      {-13.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-18, TypeOfCollisionAction::EnableSound, "boss_annabel_attack"}}},
    {"ComicCastle", "castle", 4, 2,
     {{-4.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-9, TypeOfCollisionAction::EnableSound, "boss_automata_part"},
      {-13.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-18, TypeOfCollisionAction::EnableSound, "red_death_appear"}}},
    {"ComicTheEnd", "theend", 4, 2,
     {{-4.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-9, TypeOfCollisionAction::EnableSound, "red_death_scream2"},
      {-13.5f, TypeOfCollisionAction::EnableSound, "button_page"},
      {-18, TypeOfCollisionAction::EnableSound, "victory"}},
     // The closing comic shares the last chapter's number with that chapter's own comic; the
     // game ends on the thanks screen, not back in the menu.
     "ThanksForPlaying", "music_story"},
};

// Ombrel flaps across the panel once it is in view.
std::shared_ptr<const engine::AnimatorController> CrossingController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("ComicCrossing");
    c->AddState("Cross", 4.0f, true)
        .Offset({{0, {-5, -0.6f}}, {2, {0, 0.6f}}, {4, {5, -0.6f}}}, "Ombrel")
        .Frames({{0, "ombrel_fly_0"}, {0.15f, "ombrel_fly_1"}, {0.3f, "ombrel_fly_0"}, {0.45f, "ombrel_fly_1"},
                 {0.6f, "ombrel_fly_0"}, {0.75f, "ombrel_fly_1"}, {0.9f, "ombrel_fly_0"}, {1.05f, "ombrel_fly_1"},
                 {1.2f, "ombrel_fly_0"}, {1.35f, "ombrel_fly_1"}, {1.5f, "ombrel_fly_0"}, {1.65f, "ombrel_fly_1"},
                 {1.8f, "ombrel_fly_0"}, {1.95f, "ombrel_fly_1"}, {2.1f, "ombrel_fly_0"}, {2.25f, "ombrel_fly_1"},
                 {2.4f, "ombrel_fly_0"}, {2.55f, "ombrel_fly_1"}, {2.7f, "ombrel_fly_0"}, {2.85f, "ombrel_fly_1"},
                 {3.0f, "ombrel_fly_0"}, {3.15f, "ombrel_fly_1"}, {3.3f, "ombrel_fly_0"}, {3.45f, "ombrel_fly_1"},
                 {3.6f, "ombrel_fly_0"}, {3.75f, "ombrel_fly_1"}},
                "Ombrel");
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

std::shared_ptr<const engine::AnimatorController> StoriesPanelController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("ComicStories");
    c->Trigger("HidePanel");
    c->AddState("Show", 0.4f).Offset({{0, {700, 0}}, {0.4f, {0, 0}}});
    c->AddState("Hide", 0.5f).Offset({{0, {0, 0}}, {0.5f, {700, 0}}});
    c->AddTransition("", "Hide").OnTrigger("HidePanel");
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

void BuildComic(const ComicBook& book) {
  ScreenServices();
  Object& cameraObject = Object::Create("Main Camera");
  cameraObject.SetTag(GameTags::MainCamera);
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  cameraObject.AddComponent<engine::Camera>(5.0f).SetBackgroundColor(engine::Color::Hex(ChapterTable::Of(book.chapter).skyTop.c_str()));

  // The window the panels pass through, centred on the view.
  Object& viewer = Object::Create("ComicsManager");
  viewer.GetTransform().SetPosition({kStripX, 0, 0});
  viewer.AddComponent<engine::BoxCollider2D>(Vec2{kPanelSize.x, 3}).SetTrigger(true);
  auto& comics = viewer.AddComponent<ComicsManager>();

  // The strip: a kinematic body its panels and sound markers ride on, read from the top down.
  Object& strip = Object::Create("ComicStrip");
  strip.GetTransform().SetPosition({kStripX, 0, 0});
  strip.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
  const std::string id = book.id;
  for (int n = 0; n < kPanels; ++n) {
    Object& panel = Object::Create("Panel" + std::to_string(n), &strip.GetTransform());
    panel.GetTransform().SetLocalPosition({0, -kPanelSpacing * static_cast<float>(n), 0});
    panel.AddComponent<engine::SpriteRenderer>("comic_" + id + "_" + std::to_string(n), kPanelSize, 0);
    panel.AddComponent<engine::BoxCollider2D>(kPanelSize).SetTrigger(true);
    if (n == book.animatedPanel) {
      panel.SetTag(GameTags::AnimOn);
      Object& ombrel = Object::Create("Ombrel", &panel.GetTransform());
      ombrel.GetTransform().SetLocalPosition({0, 1.5f, -1});
      ombrel.AddComponent<engine::SpriteRenderer>("ombrel_fly_0", Vec2{1.6f, 1.6f}, 2);
      panel.AddComponent<engine::Animator>(CrossingController()).SetEnabled(false);
    }
  }
  for (size_t k = 0; k < book.sounds.size(); ++k) {
    const ComicSound& cs = book.sounds[k];
    Object& marker = Object::Create("SoundMarker" + std::to_string(k), &strip.GetTransform());
    marker.SetTag(GameTags::Sound);
    marker.GetTransform().SetLocalPosition({0, cs.y, 0});
    marker.AddComponent<engine::BoxCollider2D>(Vec2{1, 1}).SetTrigger(true);
    marker.AddComponent<CollisionType>().typeOfCollision = cs.action;
    auto& player = marker.AddComponent<SoundPlayer>();
    player.sound = MakeSound(cs.sound);
    // A first sound plays from the start; the others wait for their panel.
    if (cs.action != TypeOfCollisionAction::FirstSound) player.SetEnabled(false);
  }
  CreateSceneMusic(book.theme != nullptr ? book.theme : ChapterMusicName(book.chapter));

  const MenuLayout layout("Comic");
  const MenuLayout::Place storiesButton = layout.Box("StoriesButton", {kColumnX - 121, 652}, {220, 64});
  const MenuLayout::Place captionPanel = layout.Box("CaptionPanel", {kColumnX, 292}, {540, 554});
  const MenuLayout::Place captionPlace = layout.Box("Caption", {kColumnX, 292}, {440, 470});
  const MenuLayout::Place hintPlace = layout.Box("ScrollHint", {kColumnX, 592}, {520, 40});
  const MenuLayout::Place continuePlace = layout.Box("ContinueButton", {kColumnX + 121, 652}, {220, 64});
  const MenuLayout::Place skipPlace = layout.Box("SkipButton", {kColumnX + 121, 652}, {220, 64});
  const MenuLayout::Place storiesPanel = layout.Box("PanelStories", {900, 360}, {700, 640});
  const MenuLayout::Place storiesTitle = layout.Box("StoriesTitle", {0, -250}, {600, 50});
  const MenuLayout::Place storiesText = layout.Box("StoriesText", {0, -10}, {600, 400});
  const MenuLayout::Place storiesClose = layout.Box("StoriesClose", {0, 232}, {220, 76});
  Object& canvas = ui_kit::Canvas("Canvas", 10);
  Object& main = ui_kit::Group(canvas, "MainPanel");
  ComicsManager* c = &comics;
  ui_kit::Button(main, "StoriesButton", storiesButton.at, storiesButton.size, "UI_Stories", [c] { c->ShowStoriesPanel(); });
  // The story beside its pictures, on the parchment of the other screens: what the picture in
  // the window shows (the stories panel keeps the whole tale).
  ui_kit::Panel(main, "CaptionPanel", captionPanel.at, captionPanel.size);
  auto& caption = ui_kit::Text(main, "Caption", captionPlace.at, captionPlace.size, 36, "Comic_Caption_" + id + "_0");
  caption.SetAlignment(engine::TextAlignment::Left);
  // The reading view's own controls, gone once the end's controls take their place.
  Object& reading = ui_kit::Group(main, "ReadingControls");
  auto& hint = ui_kit::Text(reading, "ScrollHint", hintPlace.at, hintPlace.size, 28, "UI_ComicHint", ui_kit::kParchment);
  // A reader may leave the wheel for a finger at any moment: the hint follows.
  WordForTheControl(hint);
  // Leaving before the end goes where the end would: a reader who skips the chapter's comic on
  // the way to its first level gets there, and the comic counts as seen (the levels menu offers
  // it again), so the next level picked is not held up by it. A comic read again leads back.
  std::function<void()> leave = [c] { c->LoadLevelOrGoBackToMenu(); };
  if (book.next != nullptr) {
    const std::string next = book.next;
    leave = [next] {
      if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadScene(next);
    };
  }
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  const int chapter = CurrentChapter();
  const bool seen = book.next == nullptr && stats != nullptr &&
                    static_cast<size_t>(chapter) < stats->comics.lockedComics.size() &&
                    stats->comics.lockedComics[static_cast<size_t>(chapter)];
  ui_kit::Button(reading, "SkipButton", skipPlace.at, skipPlace.size, seen ? "UI_Back" : "UI_Skip", leave)
      .SetBackControl(true);
  Object& end = ui_kit::Group(main, "EndControls");
  ui_kit::Button(end, "ContinueButton", continuePlace.at, continuePlace.size, "UI_Continue", leave).SetBackControl(true);

  auto& stories = ui_kit::Panel(canvas, "PanelStories", storiesPanel.at, storiesPanel.size);
  stories.SetBlocksClicks(true);
  ui_kit::Text(stories.GetObject(), "StoriesTitle", storiesTitle.at, storiesTitle.size, 40, "UI_Stories");
  auto& text =
      ui_kit::Text(stories.GetObject(), "StoriesText", storiesText.at, storiesText.size, 30, "Comic_Stories_" + id);
  text.SetAlignment(engine::TextAlignment::Left);
  ui_kit::Button(stories.GetObject(), "StoriesClose", storiesClose.at, storiesClose.size, "UI_Close",
                 [c] { c->HideStoriesPanel(); })
      .SetBackControl(true);
  stories.GetObject().AddComponent<engine::Animator>(StoriesPanelController());
  stories.GetObject().SetActive(false);
  comics.mainPanel = &main;
  comics.panelStories = &stories.GetObject();

  auto& scroller = strip.AddComponent<ComicScroller>();
  scroller.bottomY = 0;
  scroller.topY = kPanelSpacing * static_cast<float>(kPanels - 1);
  scroller.endControls = &end;
  scroller.readingView = &main;
  scroller.readingHint = &reading;
  scroller.caption = &caption;
  scroller.panelSpacing = kPanelSpacing;
  for (int n = 0; n < kPanels; ++n) scroller.captionKeys.push_back("Comic_Caption_" + id + "_" + std::to_string(n));
  end.SetActive(false);
}

// --- dialogues

std::shared_ptr<const engine::AnimatorController> DialogueTextController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("DialogueText");
    c->Bool("TextOut");
    c->AddState("Shown", 0.4f).Alpha({{0, 0}, {0.4f, 1}});
    c->AddState("Hidden", 0.3f).Alpha({{0, 1}, {0.3f, 0}});
    c->AddTransition("Shown", "Hidden").When("TextOut", true);
    c->AddTransition("Hidden", "Shown").When("TextOut", false);
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

std::shared_ptr<const engine::AnimatorController> GramophoneController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("GramophoneTalking");
    c->AddState("Talk", 0.5f, true).Scale({{0, {1, 1}}, {0.25f, {1.04f, 0.97f}}, {0.5f, {1, 1}}});
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

void BuildDialogues() {
  ScreenServices();
  // The storyteller's theme under the gramophone, so the wait for each tap is not silence.
  CreateSceneMusic("music_story");
  Object::Create("Analytics").AddComponent<AnalyticsManager>();
  const int chapter = CurrentChapter();
  const MenuLayout layout("Dialogues");
  const MenuLayout::Place ombrel = layout.Box("Ombrel", {300, 470}, {240, 240});
  const MenuLayout::Place exclamationPlace = layout.Box("OmbrelExclamation", {320, 300}, {70, 110});
  const MenuLayout::Place gramophone = layout.Box("Gramophone", {960, 450}, {340, 340});
  // The parchment has an ink edge 6 px wide around it.
  const MenuLayout::Place panel = layout.Box("DialoguePanel", {640, 130}, {1120, 210});
  const MenuLayout::Place text = layout.Box("DialogueText", {640, 130}, {1000, 170});
  const MenuLayout::Place ravenPlace = layout.Box("ButtonRaven", {1150, 610}, {170, 170});
  // Under the figures, from the raven's centre, so it comes and goes with the raven.
  const MenuLayout::Place hintPlace = layout.Box("DialogueHint", {-510, 78}, {760, 40});

  Object& canvas = ui_kit::Canvas("Canvas");
  ui_kit::Image(canvas, "Backdrop", "sky_" + ChapterTable::Of(chapter).city, {640, 360}, {1280, 720});
  ui_kit::Image(canvas, "Ombrel", "ombrel_fly_0", ombrel.at, ombrel.size);
  Object& exclamation =
      ui_kit::Image(canvas, "OmbrelExclamation", "dialogue_exclamation", exclamationPlace.at, exclamationPlace.size)
          .GetObject();
  exclamation.SetActive(false);
  Object& standBy = ui_kit::Image(canvas, "GramophoneStandBy", "gramophone_idle", gramophone.at, gramophone.size).GetObject();
  Object& talking =
      ui_kit::Image(canvas, "GramophoneTalking", "gramophone_talking", gramophone.at, gramophone.size).GetObject();
  talking.AddComponent<engine::Animator>(GramophoneController());
  talking.SetActive(false);

  ui_kit::Image(canvas, "DialoguePanelEdge", "", panel.at, panel.size + Vec2{12, 12}, ui_kit::kInk);
  ui_kit::Image(canvas, "DialoguePanel", "", panel.at, panel.size, ui_kit::kParchment);
  auto& line = ui_kit::Text(canvas, "DialogueText", text.at, text.size, 32);
  line.GetObject().AddComponent<engine::Animator>(DialogueTextController());
  line.GetObject().SetActive(false);

  Object& managerObject = Object::Create("DialoguesManager");
  managerObject.AddComponent<engine::AudioSource>();
  auto& manager = managerObject.AddComponent<DialoguesManager>();
  for (const char* voice : {"gramophone_voice_1", "gramophone_voice_2", "gramophone_voice_3"}) {
    if (engine::AudioClipPtr clip = MakeSound(voice).clip) manager.gramophoneSounds.push_back(std::move(clip));
  }
  manager.dialogueText = &line;
  manager.ombrelExclamation = &exclamation;
  manager.speakerStandBy = &standBy;
  manager.speakerTalking = &talking;
  DialoguesManager* m = &manager;
  // A click or tap anywhere, Space (which presses where the pointer is) and Enter move the
  // dialogue on as the raven does: with the raven alone, a player who did not find it thought
  // the scene had stopped.
  Object& anywhere = engine::CreateUiObject("DialogueTap", &canvas.GetTransform(), {640, 360}, {1280, 720});
  auto& tap = anywhere.AddComponent<engine::UiButton>("", engine::Color::Clear());
  tap.AddOnClick([m] { m->Advance(); });
  tap.SetConfirmControl(true);
  Object& raven = engine::CreateUiObject("ButtonRaven", &canvas.GetTransform(), ravenPlace.at, ravenPlace.size);
  raven.AddComponent<engine::UiButton>("raven_button").AddOnClick([m] { m->ChangeToNextDialogue(); });
  WordForTheControl(ui_kit::Text(raven, "DialogueHint", hintPlace.at, hintPlace.size, 28, "UI_DialogueHint", ui_kit::kParchment));
  raven.SetActive(false);
  manager.buttonRaven = &raven;

  // The white fade that covers the way to the story end; it plays once its animator is enabled.
  Object& fadeCanvas = ui_kit::Canvas("FadeCanvas", 60);
  auto& fade = ui_kit::Image(fadeCanvas, "WhiteFadeOut", "white", {640, 360}, {1280, 720});
  fade.Look().tint.a = 0;
  auto fadeController = std::make_shared<engine::AnimatorController>("WhiteFadeOut");
  fadeController->AddState("Fade", 0.75f).Alpha({{0, 0}, {0.75f, 1}});
  fade.GetObject().AddComponent<engine::Animator>(fadeController).SetEnabled(false);
}

}  // namespace

void RegisterStoryScenes() {
  engine::SceneManager::Register("Achievements", BuildAchievementsGallery);
  engine::SceneManager::Register("Dupin", BuildDupinGallery);
  for (const ComicBook& book : kComics) {
    engine::SceneManager::Register(book.scene, [&book] { BuildComic(book); });
  }
  engine::SceneManager::Register("Dialogues", BuildDialogues);
}
