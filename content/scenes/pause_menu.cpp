#include "content/scenes/pause_menu.hpp"

#include <memory>

#include "content/scenes/menu_layout.hpp"
#include "content/scenes/ui_kit.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/pause_manager.hpp"

using engine::Object;

namespace {

constexpr float kPauseControlOpacity = 0.6f;

// The parchment pops in each time the panel opens; it runs on real time, as the game is frozen.
void PopIn(Object& card) {
  auto controller = std::make_shared<engine::AnimatorController>("PausePanel");
  controller->AddState("PopIn", 0.18f).Scale({{0, {0.85f, 0.85f}}, {0.18f, {1, 1}}});
  auto& animator = card.AddComponent<engine::Animator>(controller);
  animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
}

// The sound switch: a speaker and a word in ink on the parchment, showing the sound as it is;
// a tap turns it over.
void SoundSwitch(Object& card, const MenuLayout& layout, PauseManager& manager) {
  const MenuLayout::Place switchPlace = layout.Box("SoundButton", {0, 150}, {320, 72});
  const MenuLayout::Place iconPlace = layout.Box("SoundIcon", {-112, 0}, {60, 60});
  const MenuLayout::Place textPlace = layout.Box("SoundText", {36, 0}, {220, 60});
  Object& area = engine::CreateUiObject("SoundButton", &card.GetTransform(), switchPlace.at, switchPlace.size);
  auto& button = area.AddComponent<engine::UiButton>("", engine::Color{0, 0, 0, 0});
  const auto look = [&](const std::string& name, const char* icon, const char* key) -> Object& {
    Object& group = engine::CreateUiObject(name, &area.GetTransform(), {0, 0}, switchPlace.size);
    ui_kit::Image(group, name + "Icon", icon, iconPlace.at, iconPlace.size);
    ui_kit::Text(group, name + "Text", textPlace.at, textPlace.size, 32, key).SetAlignment(engine::TextAlignment::Left);
    return group;
  };
  manager.soundOnMark = &look("SoundOn", "icon_sound_on", "UI_PauseSoundOn");
  manager.soundOffMark = &look("SoundOff", "icon_sound_off", "UI_PauseSoundOff");
  PauseManager* m = &manager;
  button.AddOnClick([m] { m->SwitchSound(); });
}

}  // namespace

PauseMenu BuildPauseMenu(Object& canvas, Object* wordDisplay, Object* countdown) {
  // The card holds the title, Resume, Restart and Levels, and the sound switch under them, laid
  // out from its centre.
  const MenuLayout layout("Pause");
  const MenuLayout::Place pausePlace = layout.Box("Pause", {1220, 60}, {80, 80});
  const MenuLayout::Place cardPlace = layout.Box("Card", {640, 360}, {640, 480});
  const MenuLayout::Place title = layout.Box("PauseTitle", {0, -160}, {480, 70});
  const MenuLayout::Place resumePlace = layout.Box("ResumeButton", {0, -62}, {340, 92});
  const MenuLayout::Place restart = layout.Box("RestartButton", {-138, 46}, {252, 80});
  const MenuLayout::Place levels = layout.Box("LevelsButton", {138, 46}, {252, 80});
  PauseMenu menu;
  auto& manager = Object::Create("PauseManager").AddComponent<PauseManager>();
  manager.textWordToComplete = wordDisplay;
  manager.countDownText = countdown;
  manager.buttonSound = MakeSound("button");
  menu.manager = &manager;

  Object& pause = engine::CreateUiObject("Pause", &canvas.GetTransform(), pausePlace.at, pausePlace.size);
  // Fish and letters fly high enough to pass behind it at the view's right edge: its bars are
  // see-through enough that nothing of the play hides behind them.
  auto& pauseButton = pause.AddComponent<engine::UiButton>("icon_pause", engine::Color{1, 1, 1, kPauseControlOpacity});
  pauseButton.SetBackControl(true);
  pauseButton.SetPauseControl(true);
  menu.pause = &pause;

  // The panel has a canvas of its own over everything else of the level: a pause taken within a
  // moment of a crash opened under the crash's flash, frozen white over Resume.
  Object& panelCanvas = ui_kit::Canvas("PauseCanvas", kPauseCanvasOrder);
  Object& panel = ui_kit::Group(panelCanvas, "PausePanel");
  auto& dimmer = ui_kit::Image(panel, "Dimmer", "white", {640, 360}, {1280, 720}, engine::Color{0, 0, 0, 0.6f});
  dimmer.SetBlocksClicks(true);
  Object& card = engine::CreateUiObject("Card", &panel.GetTransform(), cardPlace.at, cardPlace.size);
  card.AddComponent<engine::UiImage>("panel_parchment").SetBlocksClicks(true);
  ui_kit::Text(card, "PauseTitle", title.at, title.size, 56, "UI_Pause");
  auto& resume = ui_kit::Button(card, "ResumeButton", resumePlace.at, resumePlace.size, "UI_Resume", nullptr);
  resume.SetBackControl(true);
  PauseManager* leave = &manager;
  ui_kit::Button(card, "RestartButton", restart.at, restart.size, "UI_Restart", [leave] { leave->RestartLevel(); });
  ui_kit::Button(card, "LevelsButton", levels.at, levels.size, "UI_Levels", [leave] { leave->LoadLevelsMenu(); });
  SoundSwitch(card, layout, manager);
  // Under the card, on the dim, while nothing can be heard.
  const MenuLayout::Place noSoundDevice = layout.Box("NoSoundDevice", {640, 640}, {900, 40});
  manager.noSoundDeviceNote = &ui_kit::Text(panel, "NoSoundDevice", noSoundDevice.at, noSoundDevice.size, 28,
                                            "UI_NoSoundDevice", ui_kit::kParchment)
                                   .GetObject();
  PopIn(card);
  panel.SetActive(false);
  menu.panel = &panel;

  PauseManager* m = &manager;
  Object* p = &pause;
  Object* shown = &panel;
  pauseButton.AddOnClick([m, p, shown, wordDisplay] {
    m->PauseGame();
    if (wordDisplay != nullptr) wordDisplay->SetActive(false);
    p->SetActive(false);
    shown->SetActive(true);
  });
  resume.AddOnClick([m, p, shown] {
    shown->SetActive(false);
    p->SetActive(true);
    m->ResumeGame();
  });
  return menu;
}
