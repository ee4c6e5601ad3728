// The menus: the splash, the main menu with its options (the settings) and learning views, the
// chapter and levels menu, the story end of a chapter and the thanks screen that ends the game.
#include "content/scenes/menu_scenes.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/award_popups.hpp"
#include "content/scenes/menu_layout.hpp"
#include "content/scenes/ui_kit.hpp"
#include "content/sound/game_sounds.hpp"
#include "content/sound/menus_music_object.hpp"
#include "engine/anim/animator.hpp"
#include "engine/platform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/chapter_table.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/player_settings_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/auto_load_scene.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/scenes/loading_level.hpp"
#include "game/scenes/web_addresses.hpp"
#include "game/story/achievements_winner.hpp"
#include "game/story/chapter_manager.hpp"
#include "game/story/dupin_winner.hpp"
#include "game/story/levels_manager.hpp"
#include "game/story/locked_feedback.hpp"
#include "game/story/main_menu_animations_manager.hpp"
#include "game/story/menu_extras.hpp"
#include "game/story/story_end_manager.hpp"
#include "game/story/thanks_for_playing.hpp"

using engine::Color;
using engine::Object;
using engine::Vec2;

namespace {

// A chapter's picture, "chapter_<city>".
std::string ChapterArt(int chapter) { return "chapter_" + ChapterTable::Of(chapter).city; }
// The colour names are shared by the builders below, so changing one recolours several screens;
// kNight, for instance, backs the splash, the menus and the story end.
const Color kNight = Color::Hex("#1b1726");
const Color kGold = Color::Hex("#f2c14e");
const Color kBossRed = Color::Hex("#b3362a");
const Color kDim = Color{0, 0, 0, 0.6f};
// The length of a slide in every view. The main view and the one replacing it use the same value,
// so both halves of a move end together.
constexpr float kSlideSeconds = 0.5f;
// How far right of the button's centre a chapter's title sits. The label's width below is derived
// from it, so the two change together.
constexpr float kChapterLabelShift = 22;

// The services every menu carries, and the menu music that survives from one menu to the next.
void MenuServices() {
  // Each menu scene that calls this makes its own Services object; the music is created by a
  // separate call because it outlives the scene.
  Object& services = Object::Create("Services");
  services.AddComponent<SoundManager>();
  services.AddComponent<GameSceneManager>();
  CreateMenusMusicObject();
}

// The night backdrop of the menus: the Paris sky over the roofs.
void Backdrop(Object& canvas) {
  // The place has its own section, "MenuBackdrop", so the menus that share the backdrop share one
  // entry. The built-in strip is 2560 wide around x 1280, so it runs from 0 to 2560 and its left
  // half fills the canvas. Its foot lies at 558 + 162 = 720, the canvas's bottom edge.
  const MenuLayout::Place roofs = MenuLayout("MenuBackdrop").Box("Roofs", {1280, 558}, {2560, 324});
  ui_kit::Image(canvas, "Backdrop", "white", {640, 360}, {1280, 720}, kNight);
  ui_kit::Image(canvas, "Sky", "sky_paris", {640, 360}, {1280, 720});
  ui_kit::Image(canvas, "Roofs", "skyline_paris_near", roofs.at, roofs.size);
}

// Returns the button so that a caller can go on to mark it as the back control, set its text or
// add a handler. An empty `labelKey` is for text set afterwards with SetText, and an empty
// `onClick` for a handler that needs something not yet built.
engine::UiButton& LabelledButton(Object& parent, const std::string& name, Vec2 center, Vec2 size,
                                 const std::string& labelKey, std::function<void()> onClick, float fontSize = 32) {
  engine::UiButton& button = ui_kit::Button(parent, name, center, size, labelKey, std::move(onClick));
  // Label() gives a pointer that may be null, so the size is set only where there is a label.
  if (engine::UiText* label = button.Label()) label->SetFontSize(fontSize);
  return button;
}

// A view that slides between places: each trigger moves it from one offset to another in half a
// second and then rests there. A trigger repeated while the view already rests where it leads is
// used up, so it cannot fire later and undo the next move.
struct Slide {
  // The trigger's name doubles as the name of the moving state, and with "Rest" added as the name
  // of the state that follows it. Triggers within one view must therefore differ.
  const char* trigger;
  Vec2 from;
  Vec2 to;
};

// Builds the controller behind a sliding view: an "Entry" state, then two states for each slide,
// one that moves and one that holds the end place. For "MenuOut" from {0, 0} to {-1280, 0} these
// are "MenuOut", which travels, and "MenuOutRest", which stays at {-1280, 0}.
std::shared_ptr<const engine::AnimatorController> SlidingView(const std::string& name, Vec2 entryFrom, Vec2 entryTo,
                                                              const std::vector<Slide>& slides) {
  auto c = std::make_shared<engine::AnimatorController>(name);
  // Entry has no timed way out: the view leaves it when a trigger fires. Equal `entryFrom` and
  // `entryTo` make a view that stands still until then.
  c->AddState("Entry", kSlideSeconds).Offset({{0, entryFrom}, {kSlideSeconds, entryTo}});
  for (const Slide& s : slides) c->Trigger(s.trigger);
  for (const Slide& s : slides) {
    const std::string moving = s.trigger;
    const std::string rest = moving + "Rest";
    c->AddState(moving, kSlideSeconds).Offset({{0, s.from}, {kSlideSeconds, s.to}});
    // A single key holds the offset at `to` for as long as the state lasts.
    c->AddState(rest, kSlideSeconds).Offset({{0, s.to}});
  }
  for (const Slide& s : slides) {
    const std::string rest = std::string(s.trigger) + "Rest";
    // This is what uses up a repeated trigger: the rest state goes back to itself. If the general
    // transition below took the trigger instead, the view would jump back to `from` and slide a
    // second time.
    c->AddTransition(rest, rest).OnTrigger(s.trigger);
  }
  for (const Slide& s : slides) {
    // The empty source name stands for whatever state the view is in, Entry included, so a trigger
    // is answered even in the middle of another slide. The new slide starts from its own `from`,
    // not from where the view happens to be.
    c->AddTransition("", s.trigger).OnTrigger(s.trigger);
    c->AddTransition(s.trigger, std::string(s.trigger) + "Rest").AtEnd();
  }
  c->SetEntry("Entry");
  return c;
}

// Built on the first call and kept, so later visits to the main menu reuse it. It is const, and
// each view has its own Animator. MenuOut and MenuIn move the view sideways by a canvas width;
// LearningIn and LearningOut move it up and back by a canvas height.
std::shared_ptr<const engine::AnimatorController> MainViewAnimation() {
  static const auto controller =
      SlidingView("MainMenuView", {0, 0}, {0, 0},
                  {{"MenuOut", {0, 0}, {-1280, 0}}, {"MenuIn", {-1280, 0}, {0, 0}},
                   {"LearningIn", {0, 0}, {0, -720}}, {"LearningOut", {0, -720}, {0, 0}}});
  return controller;
}

// The same MenuOut trigger that carries the main view off to the left carries this one off to the
// right. No trigger brings it in: only Entry moves it from 1280 to 0, so showing it again after
// MenuOut takes an animator that starts over at Entry.
std::shared_ptr<const engine::AnimatorController> OptionsViewAnimation() {
  static const auto controller = SlidingView("OptionsView", {1280, 0}, {0, 0}, {{"MenuOut", {0, 0}, {1280, 0}}});
  return controller;
}

// Entry keeps the view one canvas height below its place until LearningIn. Its offsets stay 720
// below the main view's throughout: 720 against 0 at the start, 0 against -720 at the end. When
// both get the trigger together, they move as one tall page.
std::shared_ptr<const engine::AnimatorController> LearningViewAnimation() {
  static const auto controller = SlidingView("LearningView", {0, 720}, {0, 720},
                                             {{"LearningIn", {0, 720}, {0, 0}}, {"LearningOut", {0, 0}, {0, 720}}});
  return controller;
}

// A view of the main menu: a group over the whole canvas with its own animator.
Object& View(Object& canvas, const std::string& name, std::shared_ptr<const engine::AnimatorController> animation) {
  Object& view = ui_kit::Group(canvas, name);
  view.AddComponent<engine::Animator>(std::move(animation));
  return view;
}

// The pop-ups of the achievements and reports a screen awards (with the analytics they report to).
void Awards() {
  // The pop-ups are built without these two sounds being chosen, so they are set here, each from
  // its own MakeSound call.
  AwardPopUps awards = BuildAwardPopUps();
  awards.achievements->achievementWinSound = MakeSound("victory");
  awards.reports->dupinWinSound = MakeSound("victory");
}

// Both the splash and SplashArt take the icon's place from here, so the size reported for the
// picture is the size it is drawn at, even after menus.json changes it.
MenuLayout::Place SplashIcon(const MenuLayout& layout) { return layout.Box("Icon", {640, 300}, {300, 300}); }

// The splash has no buttons and none of the menu services: the AutoLoadScene component alone leads
// on to "MainMenu", which must match the name registered at the end.
void BuildSplash() {
  Object::Create("DefaultData").AddComponent<DefaultDataGenerator>();
  const MenuLayout layout("Splash");
  const MenuLayout::Place icon = SplashIcon(layout);
  const MenuLayout::Place title = layout.Box("Title", {640, 520}, {800, 110});
  Object& canvas = ui_kit::Canvas("Canvas");
  ui_kit::Image(canvas, "Backdrop", "white", {640, 360}, {1280, 720}, kNight);
  ui_kit::Image(canvas, "Icon", "ombrel_icon", icon.at, icon.size);
  ui_kit::Text(canvas, "Title", title.at, title.size, 88, "Game_title", ui_kit::kParchment);
  auto& load = Object::Create("AutoLoad").AddComponent<AutoLoadScene>();
  load.sceneToLoad = "MainMenu";
  load.timeToLoadScene = 3;
}

// A question over a dimmed view, hidden until shown: Yes hides it and does `yes`, No (also the
// back control, so Escape says no) only hides it. Built last in its view, so it lies on top. Its
// places are `prefix` + "ConfirmPanel", "ConfirmText", "YesButton" and "NoButton" of `layout`.
Object& Question(Object& view, const MenuLayout& layout, const std::string& name, const std::string& prefix,
                 const std::string& textKey, std::function<void()> yes) {
  // With the prefix "Quit" this reads "QuitConfirmPanel"; with an empty one it reads
  // "ConfirmPanel". Two questions in one section of the layout therefore need different prefixes.
  const MenuLayout::Place panel = layout.Box(prefix + "ConfirmPanel", {640, 360}, {640, 360});
  const MenuLayout::Place text = layout.Box(prefix + "ConfirmText", {640, 310}, {580, 120});
  const MenuLayout::Place yesPlace = layout.Box(prefix + "YesButton", {520, 440}, {200, 76});
  const MenuLayout::Place noPlace = layout.Box(prefix + "NoButton", {760, 440}, {200, 76});
  Object& question = ui_kit::Group(view, name);
  // The click handlers run long after this function has returned, so they hold a pointer to the
  // question object, which belongs to the scene, and not a reference to a local.
  Object* q = &question;
  // The dimmer covers the whole canvas and blocks clicks, so the buttons of the view beneath
  // cannot be pressed while the question is up. The panel blocks them too, so a tap beside Yes or
  // No does nothing.
  ui_kit::Image(question, prefix + "Dimmer", "white", {640, 360}, {1280, 720}, kDim).SetBlocksClicks(true);
  ui_kit::Panel(question, prefix + "ConfirmPanel", panel.at, panel.size).SetBlocksClicks(true);
  ui_kit::Text(question, prefix + "ConfirmText", text.at, text.size, 32, textKey);
  // The question is hidden before `yes` runs, so it is already gone whatever `yes` goes on to do
  // to the view or the scene.
  LabelledButton(question, prefix + "YesButton", yesPlace.at, yesPlace.size, "UI_Yes", [q, yes = std::move(yes)] {
    q->SetActive(false);
    yes();
  });
  LabelledButton(question, prefix + "NoButton", noPlace.at, noPlace.size, "UI_No", [q] { q->SetActive(false); })
      .SetBackControl(true);
  // Hidden once its children are in place. Callers open it by making the returned object active,
  // and Yes or No closes it again, so it can be asked any number of times.
  question.SetActive(false);
  return question;
}

// Two managers answer these buttons: `extras` loads another scene, while `views` slides to another
// view within this one. The handlers keep pointers to them, so both must live as long as the
// buttons; BuildMainMenu creates them in the same scene.
void BuildMainView(Object& view, MainMenuAnimationsManager& views, MenuExtras& extras) {
  const MenuLayout layout("MainMenu");
  const MenuLayout::Place title = layout.Box("Title", {640, 130}, {900, 130});
  const MenuLayout::Place play = layout.Box("PlayButton", {640, 290}, {320, 90});
  const MenuLayout::Place reports = layout.Box("ReportsButton", {640, 395}, {320, 80});
  const MenuLayout::Place achievements = layout.Box("AchievementsButton", {640, 490}, {320, 80});
  const MenuLayout::Place options = layout.Box("OptionsButton", {470, 600}, {280, 80});
  const MenuLayout::Place learn = layout.Box("LearnButton", {810, 600}, {280, 80});
  ui_kit::Text(view, "Title", title.at, title.size, 104, "Game_title", ui_kit::kParchment);
  MenuExtras* e = &extras;
  MainMenuAnimationsManager* m = &views;
  LabelledButton(view, "PlayButton", play.at, play.size, "UI_Start", [e] { e->LoadExtraScene("LevelsMenu"); }, 40);
  LabelledButton(view, "ReportsButton", reports.at, reports.size, "UI_Reports", [e] { e->LoadExtraScene("Dupin"); });
  LabelledButton(view, "AchievementsButton", achievements.at, achievements.size, "UI_Achievements",
                 [e] { e->LoadExtraScene("Achievements"); });
  LabelledButton(view, "OptionsButton", options.at, options.size, "UI_Options", [m] { m->ShowMenuOptions(); });
  LabelledButton(view, "LearnButton", learn.at, learn.size, "UI_Learn", [m] { m->ShowLearningMenu(); });
  // On a desktop the main menu is the way out: its Quit (and Escape, its back control) asks
  // first. A page in a browser cannot close itself, so there it has neither.
  if (engine::Platform::CanQuit()) {
    // Read only where the button is built, so a menus.json without "QuitButton" draws no error
    // line in a browser.
    const MenuLayout::Place quit = layout.Box("QuitButton", {1150, 660}, {200, 70});
    // Made without a handler because the question it opens does not exist yet. The question has to
    // be built after the button to lie over it, so the handler is added once both are there.
    auto& quitButton = LabelledButton(view, "QuitButton", quit.at, quit.size, "UI_Quit", {}, 28);
    quitButton.SetBackControl(true);
    Object& question = Question(view, layout, "QuitConfirm", "Quit", "UI_QuitConfirm", [] { engine::Platform::Quit(); });
    Object* q = &question;
    quitButton.AddOnClick([q] { q->SetActive(true); });
  }
}

// The settings: language, sound, the version and the deletion of every save, behind a question.
void BuildOptionsView(Object& view, MainMenuAnimationsManager& views) {
  // The places are read before the first widget is made, so missing entries are reported in this
  // order, whatever order the widgets are built in below.
  const MenuLayout layout("Options");
  const MenuLayout::Place panel = layout.Box("Panel", {640, 360}, {820, 640});
  const MenuLayout::Place title = layout.Box("OptionsTitle", {640, 130}, {600, 70});
  const MenuLayout::Place languageLabel = layout.Box("LanguageLabel", {400, 200}, {260, 60});
  const MenuLayout::Place english = layout.Box("EnglishButton", {650, 200}, {220, 76});
  const MenuLayout::Place spanish = layout.Box("SpanishButton", {890, 200}, {220, 76});
  const MenuLayout::Place soundLabel = layout.Box("SoundLabel", {400, 300}, {260, 60});
  const MenuLayout::Place soundOn = layout.Box("SoundOnButton", {650, 300}, {220, 76});
  const MenuLayout::Place soundOff = layout.Box("SoundOffButton", {890, 300}, {220, 76});
  const MenuLayout::Place version = layout.Box("Version", {640, 600}, {300, 40});
  const MenuLayout::Place noSoundDevice = layout.Box("NoSoundDevice", {640, 360}, {720, 40});
  const MenuLayout::Place deleteData = layout.Box("DeleteButton", {640, 420}, {380, 76});
  const MenuLayout::Place back = layout.Box("OptionsBackButton", {640, 520}, {260, 76});
  // The settings manager sits on the view itself, so it is switched on and off with it. Its
  // pointers to the texts are filled in as the widgets are made below.
  auto& settings = view.AddComponent<PlayerSettingsManager>();
  PlayerSettingsManager* s = &settings;
  MainMenuAnimationsManager* m = &views;
  ui_kit::Panel(view, "Panel", panel.at, panel.size);
  ui_kit::Text(view, "OptionsTitle", title.at, title.size, 48, "UI_Options");
  ui_kit::Text(view, "LanguageLabel", languageLabel.at, languageLabel.size, 32, "UI_Language");
  // What is kept is the label, not the button. The handler passes the language's own name,
  // "English", which is separate from the text key "UI_English" shown on the button.
  settings.textEnglish = LabelledButton(view, "EnglishButton", english.at, english.size, "UI_English",
                                        [s] { s->ChangeLanguage("English"); }).Label();
  settings.textSpanish = LabelledButton(view, "SpanishButton", spanish.at, spanish.size, "UI_Spanish",
                                        [s] { s->ChangeLanguage("Spanish"); }).Label();
  ui_kit::Text(view, "SoundLabel", soundLabel.at, soundLabel.size, 32, "UI_Sound");
  settings.textSoundOn =
      LabelledButton(view, "SoundOnButton", soundOn.at, soundOn.size, "UI_SoundOn", [s] { s->ChangeSound(true); }).Label();
  settings.textSoundOff =
      LabelledButton(view, "SoundOffButton", soundOff.at, soundOff.size, "UI_SoundOff", [s] { s->ChangeSound(false); })
          .Label();
  // No text key is given here: the wording comes through the pointer handed to the settings
  // manager.
  settings.gameVersionText = &ui_kit::Text(view, "Version", version.at, version.size, 28);
  // Under the sound choice, while nothing can be heard: the choice itself stays as saved.
  settings.noSoundDeviceNote =
      &ui_kit::Text(view, "NoSoundDevice", noSoundDevice.at, noSoundDevice.size, 28, "UI_NoSoundDevice").GetObject();

  // Deleting everything asks first: one stray tap must not wipe a whole game.
  auto& deleteButton = LabelledButton(view, "DeleteButton", deleteData.at, deleteData.size, "UI_DeleteData", {}, 30);
  LabelledButton(view, "OptionsBackButton", back.at, back.size, "UI_Back", [m] { m->HideMenuOptions(); })
      .SetBackControl(true);
  // The prefix is empty, so the places are "ConfirmPanel", "ConfirmText", "YesButton" and
  // "NoButton" of the "Options" section, although the object is called "DeleteConfirm". It comes
  // after the Back button so that its dimmer covers that too.
  Object& confirm = Question(view, layout, "DeleteConfirm", "", "UI_DeleteConfirm", [s] { s->DeleteAllPlayerData(); });
  Object* c = &confirm;
  deleteButton.AddOnClick([c] { c->SetActive(true); });
}

void BuildLearningView(Object& view, MainMenuAnimationsManager& views) {
  const MenuLayout layout("Learning");
  // The places that are not const may still be moved below, before any widget is built from them.
  MenuLayout::Place panel = layout.Box("Panel", {640, 360}, {820, 600});
  MenuLayout::Place title = layout.Box("LearningTitle", {640, 130}, {700, 70});
  MenuLayout::Place text = layout.Box("LearningText", {640, 280}, {680, 200});
  const MenuLayout::Place visitPlace = layout.Box("VisitButton", {640, 450}, {360, 80});
  MenuLayout::Place back = layout.Box("LearningBackButton", {640, 560}, {260, 76});
  // A build without the maker's pages has nothing to visit: the back control takes the visit's
  // place and the panel closes up around it, still centred where it was.
  const WebAddresses& web = WebAddresses::Current();
  // Either address is enough to keep the button; it goes only when both are empty.
  const bool canVisit = !web.makerWebsite.empty() || !web.otherGame.empty();
  if (!canVisit) {
    // With the built-in places the gap is 560 - 450 = 110. The panel shrinks from 600 to 490 high
    // around the same centre, so its top drops from 60 to 115. Title, text and Back then move down
    // by 55: the title to 185, still 70 below the top, and Back to 505, still 100 above the
    // bottom.
    const float gap = back.at.y - visitPlace.at.y;
    back.at.y = visitPlace.at.y;
    panel.size.y -= gap;
    for (MenuLayout::Place* p : {&title, &text, &back}) p->at.y += gap / 2;
  }
  MainMenuAnimationsManager* m = &views;
  ui_kit::Panel(view, "Panel", panel.at, panel.size);
  ui_kit::Text(view, "LearningTitle", title.at, title.size, 40, "UI_Learning_title");
  ui_kit::Text(view, "LearningText", text.at, text.size, 30, "UI_Learning_text");
  auto& visit = LabelledButton(view, "VisitButton", visitPlace.at, visitPlace.size, "UI_Visit", [] {
    // The scene manager is looked up at the moment of the click, and without one the tap does
    // nothing.
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->OpenLearningURL();
  });
  // The button is made in either case and hidden when there is nothing to visit. It must be hidden
  // then, because Back has moved up and overlaps it: 467 to 543 against 410 to 490 with the
  // built-in places.
  visit.GetObject().SetActive(canVisit);
  LabelledButton(view, "LearningBackButton", back.at, back.size, "UI_Back", [m] { m->HideLearningMenu(); })
      .SetBackControl(true);
}

void BuildMainMenu() {
  MenuServices();
  // The splash makes this too. Having it here as well means the main menu does not rely on the
  // splash having run first.
  Object::Create("DefaultData").AddComponent<DefaultDataGenerator>();
  Object& canvas = ui_kit::Canvas("Canvas");
  Backdrop(canvas);

  Object& managers = Object::Create("MainMenuManagers");
  // The managers come before the views because the buttons' handlers need them. The pointers the
  // other way, from `views` to the three view objects, can be set only at the end.
  auto& views = managers.AddComponent<MainMenuAnimationsManager>();
  auto& extras = managers.AddComponent<MenuExtras>();
  extras.buttonSound = MakeSound("button");

  Object& mainView = View(canvas, "MainView", MainViewAnimation());
  Object& optionsView = View(canvas, "OptionsView", OptionsViewAnimation());
  Object& learningView = View(canvas, "LearningView", LearningViewAnimation());
  BuildMainView(mainView, views, extras);
  BuildOptionsView(optionsView, views);
  BuildLearningView(learningView, views);
  // Only the main view starts active. Left on, the options view would play its Entry slide across
  // the main view as soon as the menu opened.
  optionsView.SetActive(false);
  learningView.SetActive(false);
  views.mainMenu = &mainView;
  views.optionsMenu = &optionsView;
  views.learningMenu = &learningView;
}

// The chapter choice down the left, the chosen chapter's levels on the right. Picking a chapter
// opens this menu again with that chapter.
// A tap on a lock lands on this clear control over it, so the lock can answer.
void LockTap(Object& lock, const std::string& name, Vec2 size, LockedFeedback& feedback, const std::string& hintKey) {
  // A child of the lock, centred on it, so it appears and disappears with the lock. When the lock
  // is hidden, taps reach the real button underneath.
  Object& tap = engine::CreateUiObject(name, &lock.GetTransform(), {0, 0}, size);
  LockedFeedback* f = &feedback;
  Object* l = &lock;
  // The key is captured by value because the lambda outlives this call; the lock and the feedback
  // component are scene objects, so pointers to them are enough.
  tap.AddComponent<engine::UiButton>("", Color::Clear()).AddOnClick([f, l, hintKey] { f->Refuse(*l, hintKey); });
}

// Lays out five chapter buttons and puts a hidden lock over each but the first. The locks go into
// `chapters.chaptersLocked`, and which of them show is left to that manager.
void BuildChapterColumn(Object& canvas, const MenuLayout& layout, ChapterManager& chapters, MenuExtras& extras,
                        LockedFeedback& feedback) {
  const MenuLayout::Place title = layout.Box("ChaptersTitle", {185, 50}, {340, 60});
  std::vector<MenuLayout::Place> builtIn;
  // The centres run from y 130 to 530 in steps of 100, which leaves 14 pixels between buttons 86
  // high. Boxes returns a list as long as this one, so the loop below can index it by chapter.
  for (int c = 0; c < 5; ++c) builtIn.push_back({{185, 130.0f + 100.0f * static_cast<float>(c)}, {350, 86}});
  const std::vector<MenuLayout::Place> chapterButtons = layout.Boxes("ChapterButtons", builtIn);
  const MenuLayout::Place lockIcon = layout.Box("ChapterLockIcon", {-146, 0}, {36, 36});
  const MenuLayout::Place back = layout.Box("BackButton", {185, 660}, {260, 76});
  ui_kit::Text(canvas, "ChaptersTitle", title.at, title.size, 40, "UI_Chapters", ui_kit::kParchment);
  ChapterManager* m = &chapters;
  // The chapter whose levels the panel shows is picked out in lamp gold.
  const PlayerStatsManager* stats = PlayerStatsManager::Instance();
  // Without player statistics the first chapter counts as shown.
  const int shown = stats != nullptr ? stats->CurrentChapter() : 0;
  for (int c = 0; c < 5; ++c) {
    const MenuLayout::Place& place = chapterButtons[static_cast<size_t>(c)];
    const std::string n = std::to_string(c);
    auto& button = LabelledButton(canvas, "ChapterButton" + n, place.at, place.size, ChapterTable::Of(c).nameKey,
                                  [m, c] { m->SetCurrentChapter(c); }, 28);
    // The title keeps the stamp's left end free for the padlock of a locked chapter, and wraps
    // onto two lines where it is long.
    if (engine::UiText* label = button.Label()) {
      label->GetTransform().SetLocalPosition({kChapterLabelShift, 0, 0});
      // The width taken off is 2 * 22 + 16 = 60. On a button 350 wide the label is 290 wide and 22
      // right of centre, so it runs from -123 to 167 within -175 to 175. The built-in padlock, at
      // -146 and 36 wide, ends at -128, just clear of it.
      label->GetComponent<engine::RectTransform>()->SetSize({place.size.x - 2 * kChapterLabelShift - 16, place.size.y});
      if (c == shown) label->SetColor(kGold);
    }
    // The first chapter has no lock, so the list is shifted by one: chaptersLocked[0] belongs to
    // chapter 1 and chaptersLocked[3] to chapter 4.
    if (c == 0) continue;
    // A locked chapter's overlay, the stamp itself in shadow, takes the taps meant for its button.
    auto& lock = ui_kit::Image(canvas, "ChapterLocked" + n, "button_stamp", place.at, place.size, Color{0, 0, 0, 0.45f});
    // Built after the button, the overlay lies over it and keeps a tap from choosing a locked
    // chapter.
    lock.SetBlocksClicks(true);
    ui_kit::Image(lock.GetObject(), "LockIcon" + n, "icon_lock", lockIcon.at, lockIcon.size);
    // Each locked chapter has its own hint, "UI_LockedChapter1" to "UI_LockedChapter4", whereas
    // ordinary levels share one.
    LockTap(lock.GetObject(), "ChapterLockTap" + n, place.size, feedback, "UI_LockedChapter" + n);
    lock.GetObject().SetActive(false);
    chapters.chaptersLocked.push_back(&lock.GetObject());
  }
  MenuExtras* e = &extras;
  LabelledButton(canvas, "BackButton", back.at, back.size, "UI_Back", [e] { e->LoadExtraScene("MainMenu"); })
      .SetBackControl(true);
}

// Builds the widgets and hands them to `levels` through its fields. Most of the chapter's own
// content, such as the title, description and fish count, is left blank here for that manager; the
// boss's shape and the tutorial button are settled now from the current chapter.
void BuildLevelsPanel(Object& canvas, const MenuLayout& layout, LevelsManager& levels, LockedFeedback& feedback) {
  const MenuLayout::Place panel = layout.Box("Panel", {820, 360}, {880, 690});
  const MenuLayout::Place image = layout.Box("ChapterImage", {585, 190}, {300, 169});
  const MenuLayout::Place title = layout.Box("ChapterTitle", {980, 125}, {440, 60});
  const MenuLayout::Place description = layout.Box("ChapterDescription", {980, 245}, {450, 170});
  const MenuLayout::Place levelsTitle = layout.Box("LevelsTitle", {815, 352}, {400, 40});
  std::vector<MenuLayout::Place> builtIn;
  // The centres run from x 535 to 1095 in steps of 140, so buttons 120 wide stand 20 apart. The
  // row's middle, 815, is also the centre of the heading above it.
  for (int l = 0; l < 5; ++l) builtIn.push_back({{535.0f + 140.0f * static_cast<float>(l), 425}, {120, 90}});
  const std::vector<MenuLayout::Place> levelButtons = layout.Boxes("LevelButtons", builtIn);
  const MenuLayout::Place lockIcon = layout.Box("LevelLockIcon", {0, 0}, {56, 56});
  const MenuLayout::Place bossShadow = layout.Box("BossShadow", {-14, 0}, {64, 64});
  const MenuLayout::Place bossLock = layout.Box("BossLockIcon", {28, 14}, {40, 40});
  const MenuLayout::Place fishIcon = layout.Box("FishIcon", {505, 530}, {72, 56});
  const MenuLayout::Place bar = layout.Box("FishBar", {770, 530}, {420, 26});
  const MenuLayout::Place fishCount = layout.Box("FishCount", {1105, 530}, {170, 50});
  // Inside the panel's frame, its bottom line clear below it, under the line a tapped lock
  // shows. A chapter with a tutorial has its button beside the comic's.
  const PlayerStatsManager* player = PlayerStatsManager::Instance();
  const bool hasTutorial = !LoadingLevel::TutorialOfChapter(player != nullptr ? player->CurrentChapter() : 0).empty();
  // Both places of the comic button are read whatever the chapter, so a missing entry is reported
  // even when the other one is in use.
  const MenuLayout::Place comicAlone = layout.Box("ComicButton", {815, 622}, {380, 58});
  const MenuLayout::Place comicBeside = layout.Box("ComicButtonBesideTutorial", {660, 622}, {300, 58});
  const MenuLayout::Place& comicPlace = hasTutorial ? comicBeside : comicAlone;
  const MenuLayout::Place tutorialPlace = layout.Box("TutorialButton", {970, 622}, {300, 58});
  LevelsManager* m = &levels;
  ui_kit::Panel(canvas, "Panel", panel.at, panel.size);
  // The manager gets the picture names of all five chapters. The image starts with chapter 0's,
  // whichever chapter is current.
  for (int c = 0; c < 5; ++c) levels.chaptersImages[static_cast<size_t>(c)] = ChapterArt(c);
  levels.chapterImage = &ui_kit::Image(canvas, "ChapterImage", ChapterArt(0), image.at, image.size);
  levels.chapterTitleText = &ui_kit::Text(canvas, "ChapterTitle", title.at, title.size, 36);
  levels.chapterDescriptionText = &ui_kit::Text(canvas, "ChapterDescription", description.at, description.size, 28);

  ui_kit::Text(canvas, "LevelsTitle", levelsTitle.at, levelsTitle.size, 32, "UI_ChapterLevels");
  // Indexed by j, which is the level less one, so "II" comes first. The last entry is empty
  // because the boss's button takes its text from "UI_Boss".
  static const char* const kNumbers[4] = {"II", "III", "IV", ""};
  // Level 0 stands outside the loop because it has no locked form: it gets no overlay and no entry
  // in levelsOn or levelsOff.
  LabelledButton(canvas, "LevelButton0", levelButtons[0].at, levelButtons[0].size, "",
                 [m] { m->SetCurrentLevelOfChapter(0); }, 36)
      .SetText("I");
  // The last slot is the chapter's end fight: a stamp set in the boss's own red, and, while
  // locked, the boss's shape in shadow under the padlock.
  const PlayerStatsManager* stats = PlayerStatsManager::Instance();
  // The chapter picks the boss picture from the chapter table below, so it is held to 0 to 4, the
  // chapters this menu shows.
  const int chapter = stats != nullptr ? std::clamp(stats->CurrentChapter(), 0, 4) : 0;
  const MenuLayout::Place& bossPlace = levelButtons[4];
  // Built before the boss's button so that it lies behind it. Being 14 larger each way, it shows
  // as a red rim 7 pixels wide on every side.
  ui_kit::Image(canvas, "BossLevelMark", "button_stamp", bossPlace.at, bossPlace.size + Vec2{14, 14}, kBossRed);
  for (int j = 0; j < 4; ++j) {
    const int level = j + 1;
    const std::string n = std::to_string(level);
    const MenuLayout::Place& place = levelButtons[static_cast<size_t>(level)];
    auto& on = LabelledButton(canvas, "LevelButton" + n, place.at, place.size, level == 4 ? "UI_Boss" : "",
                              [m, level] { m->SetCurrentLevelOfChapter(level); }, level == 4 ? 30 : 36);
    if (level < 4) on.SetText(kNumbers[j]);
    // Entry j of levelsOn and of levelsOff is the same level, j + 1, in its open and its locked
    // form. Both are left active here, one over the other, so it is for the manager to choose
    // between them.
    levels.levelsOn[static_cast<size_t>(j)] = &on.GetObject();
    auto& off = ui_kit::Image(canvas, "LevelLocked" + n, "button_stamp", place.at, place.size, Color::Hex("#6b6258"));
    if (level == 4) {
      ui_kit::Image(off.GetObject(), "BossShadow", ChapterTable::Of(chapter).bossArt, bossShadow.at, bossShadow.size,
                    Color{0.05f, 0.04f, 0.04f, 0.7f});
      ui_kit::Image(off.GetObject(), "LevelLockIcon" + n, "icon_lock", bossLock.at, bossLock.size);
    } else {
      ui_kit::Image(off.GetObject(), "LevelLockIcon" + n, "icon_lock", lockIcon.at, lockIcon.size);
    }
    // The clear control spans the whole stamp, so a tap anywhere on a locked level gets an answer
    // and does not fall through to the button beneath.
    LockTap(off.GetObject(), "LevelLockTap" + n, place.size, feedback, level == 4 ? "UI_LockedBoss" : "UI_LockedLevel");
    levels.levelsOff[static_cast<size_t>(j)] = &off.GetObject();
  }

  // The bar grows from its left end: its fill, 2 px inside the back above and below, hangs to
  // the right of a scaled anchor.
  const float barLeft = bar.at.x - bar.size.x / 2;
  // The layout allows a height down to 0, and a bar of 4 or less would leave the fill none, so it
  // is kept at 1 or more. The built-in 26 gives 22.
  const float fillHeight = std::max(bar.size.y - 4, 1.0f);
  ui_kit::Image(canvas, "FishIcon", "icon_fish_full", fishIcon.at, fishIcon.size);
  ui_kit::Image(canvas, "FishBarBack", "white", bar.at, bar.size, Color::Hex("#2b211b"));
  Object& anchor =
      engine::CreateUiObject("FishProgressBar", &canvas.GetTransform(), {barLeft, bar.at.y}, {1, fillHeight});
  // The width at scale 1, chosen so that an anchor scaled to 15 * fishBarScalePerFish makes the
  // fill as wide as the bar. With the built-in 420, a scale of 5 * fishBarScalePerFish gives 140,
  // a third of it.
  const float unit = bar.size.x / (15 * LevelsManager::fishBarScalePerFish);
  // Centred half its width to the right of the anchor, so its left edge lies on the anchor itself.
  // Scaling the anchor then stretches the fill to the right and leaves that edge in place.
  ui_kit::Image(anchor, "FishBarFill", "white", {unit / 2, 0}, {unit, fillHeight}, kGold);
  levels.fishProgressBar = &anchor.GetTransform();
  levels.fishCollectedText = &ui_kit::Text(canvas, "FishCount", fishCount.at, fishCount.size, 32);

  auto& comic = LabelledButton(canvas, "ComicButton", comicPlace.at, comicPlace.size, "UI_WatchComic", [m] { m->LoadComic(); });
  // Starts hidden; the manager gets the object and with it the decision to show it.
  comic.GetObject().SetActive(false);
  levels.comicsButton = &comic.GetObject();
  // For a chapter without a tutorial no button is made, and `levels.tutorialButton` keeps the
  // value it had.
  if (hasTutorial) {
    auto& tutorial = LabelledButton(canvas, "TutorialButton", tutorialPlace.at, tutorialPlace.size, "UI_ReplayTutorial",
                                    [m] { m->ReplayTutorial(); });
    tutorial.GetObject().SetActive(false);
    levels.tutorialButton = &tutorial.GetObject();
  }
}

void BuildLevelsMenu() {
  MenuServices();
  Object& canvas = ui_kit::Canvas("Canvas");
  Backdrop(canvas);
  // Darkens the backdrop by about a third. It comes straight after the backdrop, so everything
  // built later stays at full brightness.
  ui_kit::Image(canvas, "Shade", "white", {640, 360}, {1280, 720}, Color{0, 0, 0, 0.35f});

  Object& managers = Object::Create("LevelsMenuManagers");
  auto& chapters = managers.AddComponent<ChapterManager>();
  auto& levels = managers.AddComponent<LevelsManager>();
  auto& extras = managers.AddComponent<MenuExtras>();
  chapters.buttonSound = MakeSound("button");
  levels.buttonSound = MakeSound("button_page");
  extras.buttonSound = MakeSound("button");
  // Needed before the column and the panel, since each lock's tap control keeps a pointer to it.
  // Its hint text can follow later because it is used only once a lock is tapped.
  auto& feedback = managers.AddComponent<LockedFeedback>();
  feedback.lockedSound = MakeSound("letter_wrong");
  const MenuLayout layout("LevelsMenu");
  BuildChapterColumn(canvas, layout, chapters, extras, feedback);
  BuildLevelsPanel(canvas, layout, levels, feedback);
  // What opens a tapped lock, on its own line under the fish bar.
  const MenuLayout::Place hint = layout.Box("LockedHint", {815, 572}, {800, 36});
  // With the built-in places the line runs from y 554 to 590, and the comic and tutorial buttons
  // start at 593, so a taller hint would run into them. It stays hidden until there is something
  // to say.
  feedback.hintText = &ui_kit::Text(canvas, "LockedHint", hint.at, hint.size, 28);
  feedback.hintText->GetObject().SetActive(false);
}

void BuildStoryEnd() {
  const MenuLayout layout("StoryEnd");
  const MenuLayout::Place image = layout.Box("ChapterImage", {318, 360}, {576, 324});
  const MenuLayout::Place panel = layout.Box("Panel", {935, 360}, {620, 660});
  const MenuLayout::Place endTitle = layout.Box("StoryEndTitle", {935, 110}, {520, 50});
  const MenuLayout::Place title = layout.Box("ChapterTitle", {935, 170}, {540, 70});
  const MenuLayout::Place next = layout.Box("StoryNext", {935, 310}, {520, 190});
  std::vector<MenuLayout::Place> builtIn;
  // Three places 120 apart at x 815, 935 and 1055, so the middle fish stands on the panel's centre
  // line.
  for (int i = 0; i < 3; ++i) builtIn.push_back({{815.0f + 120.0f * static_cast<float>(i), 460}, {90, 60}});
  const std::vector<MenuLayout::Place> fishes = layout.Boxes("Fishes", builtIn);
  const MenuLayout::Place mainMenu = layout.Box("MainMenuButton", {824, 590}, {270, 80});
  const MenuLayout::Place reports = layout.Box("ReportsButton", {1076, 590}, {206, 80});
  MenuServices();
  Awards();
  Object& canvas = ui_kit::Canvas("Canvas");
  ui_kit::Image(canvas, "Backdrop", "white", {640, 360}, {1280, 720}, kNight);
  auto& story = Object::Create("StoryEndManager").AddComponent<StoryEndManager>();
  // All five pictures are stacked in the same place and left active. StoryEndManager receives them
  // by chapter number and has to leave just the right one showing.
  for (int c = 0; c < 5; ++c) {
    story.chapterImages[static_cast<size_t>(c)] =
        &ui_kit::Image(canvas, "ChapterImage" + std::to_string(c), ChapterArt(c), image.at, image.size).GetObject();
  }
  ui_kit::Panel(canvas, "Panel", panel.at, panel.size);
  ui_kit::Text(canvas, "StoryEndTitle", endTitle.at, endTitle.size, 30, "UI_StoryEnd");
  story.chapterTitleText = &ui_kit::Text(canvas, "ChapterTitle", title.at, title.size, 44);
  story.storyNextText = &ui_kit::Text(canvas, "StoryNext", next.at, next.size, 30);
  // A full and an empty fish share each place, and fishesOn[i] and fishesOff[i] are that pair. The
  // lists must be filled in the same order for the manager to swap one for the other.
  for (int i = 0; i < 3; ++i) {
    const MenuLayout::Place& fish = fishes[static_cast<size_t>(i)];
    story.fishesOn.push_back(
        &ui_kit::Image(canvas, "FishOn" + std::to_string(i), "icon_fish_full", fish.at, fish.size).GetObject());
    story.fishesOff.push_back(
        &ui_kit::Image(canvas, "FishOff" + std::to_string(i), "icon_fish_empty", fish.at, fish.size).GetObject());
  }
  story.buttonRavenSound = MakeSound("button_raven");
  story.buttonMenuSound = MakeSound("button_page");
  StoryEndManager* s = &story;
  // Leaving goes through the manager's own methods, which use the two sounds set above, so those
  // are assigned before either button can be pressed.
  LabelledButton(canvas, "MainMenuButton", mainMenu.at, mainMenu.size, "UI_MainMenu",
                 [s] { s->LoadMainMenuWithSound(); })
      .SetBackControl(true);
  LabelledButton(canvas, "ReportsButton", reports.at, reports.size, "UI_Reports", [s] { s->LoadDupinWithSound(); });
}

void BuildThanksForPlaying() {
  const MenuLayout layout("ThanksForPlaying");
  const MenuLayout::Place panel = layout.Box("Panel", {640, 330}, {860, 560});
  const MenuLayout::Place icon = layout.Box("Icon", {640, 150}, {130, 130});
  const MenuLayout::Place title = layout.Box("ThanksTitle", {640, 255}, {760, 70});
  const MenuLayout::Place text = layout.Box("ThanksText", {640, 350}, {720, 110});
  const MenuLayout::Place credits = layout.Box("Credits", {640, 440}, {720, 60});
  const MenuLayout::Place ratePlace = layout.Box("RateButton", {500, 660}, {260, 80});
  // Without Rate beside it, the way back to the menu stands alone in the middle.
  const MenuLayout::Place mainMenu = layout.Box("MainMenuButton", {780, 660}, {260, 80});
  // The built-in pair stands at x 500 and 780, evenly about the middle at 640, which is where the
  // lone button goes.
  const MenuLayout::Place mainMenuAlone = layout.Box("MainMenuButtonAlone", {640, 660}, {260, 80});
  MenuServices();
  Awards();
  Object& canvas = ui_kit::Canvas("Canvas");
  Backdrop(canvas);
  ui_kit::Panel(canvas, "Panel", panel.at, panel.size);
  ui_kit::Image(canvas, "Icon", "ombrel_icon", icon.at, icon.size);
  ui_kit::Text(canvas, "ThanksTitle", title.at, title.size, 52, "UI_Thanks_title");
  ui_kit::Text(canvas, "ThanksText", text.at, text.size, 30, "UI_Thanks_text");
  ui_kit::Text(canvas, "Credits", credits.at, credits.size, 28, "UI_Credits");
  auto& thanks = Object::Create("ThanksForPlaying").AddComponent<ThanksForPlaying>();
  thanks.buttonSound = MakeSound("button_raven");
  ThanksForPlaying* t = &thanks;
  // A build without a page to rate the game on shows no Rate.
  const bool rate = !thanks.rateURL.empty();
  auto& rateButton =
      LabelledButton(canvas, "RateButton", ratePlace.at, ratePlace.size, "UI_Rate", [t] { t->ShowReviewPrompt(); }, 30);
  // The button exists either way and is only switched off when there is no address.
  rateButton.GetObject().SetActive(rate);
  const MenuLayout::Place& back = rate ? mainMenu : mainMenuAlone;
  LabelledButton(canvas, "MainMenuButton", back.at, back.size, "UI_MainMenu", [t] { t->LoadMainMenu(); })
      .SetBackControl(true);
}

}  // namespace

// Lists pictures the splash draws, with the sizes it draws them at. The layout is read again here,
// apart from BuildSplash. A picture added to the splash has to be added here by hand.
std::vector<std::pair<std::string, engine::Vec2>> SplashArt() {
  return {{"white", {1280, 720}}, {"ombrel_icon", SplashIcon(MenuLayout("Splash")).size}};
}

// Ties each scene name to its builder; the scenes themselves are built when they are loaded. The
// names must match those passed to LoadExtraScene and to AutoLoadScene, such as "MainMenu" and
// "LevelsMenu".
void RegisterMenuScenes() {
  engine::SceneManager::Register("Splash", BuildSplash);
  engine::SceneManager::Register("MainMenu", BuildMainMenu);
  engine::SceneManager::Register("LevelsMenu", BuildLevelsMenu);
  engine::SceneManager::Register("StoryEnd", BuildStoryEnd);
  engine::SceneManager::Register("ThanksForPlaying", BuildThanksForPlaying);
}
