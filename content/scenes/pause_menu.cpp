#include "content/scenes/pause_menu.hpp"

#include <memory>

#include "content/scenes/ui_kit.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/pause_manager.hpp"

using engine::Object;

namespace {

// The parchment pops in each time the panel opens; it runs on real time, as the game is frozen.
void PopIn(Object& card) {
  auto controller = std::make_shared<engine::AnimatorController>("PausePanel");
  controller->AddState("PopIn", 0.18f).Scale({{0, {0.85f, 0.85f}}, {0.18f, {1, 1}}});
  auto& animator = card.AddComponent<engine::Animator>(controller);
  animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
}

}  // namespace

PauseMenu BuildPauseMenu(Object& canvas, Object* wordDisplay, Object* countdown) {
  PauseMenu menu;
  auto& manager = Object::Create("PauseManager").AddComponent<PauseManager>();
  manager.textWordToComplete = wordDisplay;
  manager.countDownText = countdown;
  menu.manager = &manager;

  Object& pause = engine::CreateUiObject("Pause", &canvas.GetTransform(), {1220, 60}, {80, 80});
  auto& pauseButton = pause.AddComponent<engine::UiButton>("icon_pause");
  pauseButton.SetBackControl(true);
  menu.pause = &pause;

  Object& panel = ui_kit::Group(canvas, "PausePanel");
  auto& dimmer = ui_kit::Image(panel, "Dimmer", "white", {640, 360}, {1280, 720}, engine::Color{0, 0, 0, 0.6f});
  dimmer.SetBlocksClicks(true);
  Object& card = engine::CreateUiObject("Card", &panel.GetTransform(), {640, 360}, {560, 380});
  card.AddComponent<engine::UiImage>("panel_parchment").SetBlocksClicks(true);
  ui_kit::Text(card, "PauseTitle", {0, -100}, {480, 70}, 56, "UI_Pause");
  auto& resume = ui_kit::Button(card, "ResumeButton", {0, 70}, {280, 90}, "UI_Resume", nullptr);
  resume.SetBackControl(true);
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
