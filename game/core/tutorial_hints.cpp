/*
 * Steps the player through a card of hints during play and offers a continue button once it is
 * earned, by reaching the last hint or by staying long enough in the air. Start takes up the
 * stored progress, and Update then drives the card from the game's active state, flight time, the
 * hold input and the distance to danger. Hint index and earned button are written back to that
 * progress, which is how a later attempt resumes.
 */
#include "game/core/tutorial_hints.hpp"

#include <algorithm>

#include "engine/localization.hpp"
#include "engine/render/camera.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/tutorial_progress.hpp"

const char* TutorialHints::ControlName(engine::InputDevice device) {
  switch (device) {
    case engine::InputDevice::Mouse: return "Mouse";
    case engine::InputDevice::Keyboard: return "Keyboard";
    case engine::InputDevice::Touch: return "Touch";
    case engine::InputDevice::Controller: return "Controller";
  }
  return "Mouse";
}

// With "Hint_Rise" and touch this looks for "Hint_Rise_Touch" and keeps the plain key when no such
// text exists.
std::string TutorialHints::KeyFor(const std::string& key, engine::InputDevice device) {
  std::string named = key + "_" + ControlName(device);
  return engine::Localization::Has(named) ? named : key;
}

bool TutorialHints::ContinueShown() const { return continueButton != nullptr && continueButton->ActiveSelf(); }

void TutorialHints::Start() {
  progress = &TutorialProgress::ForActiveScene();
  shownFor = engine::Input::LastDevice();
  BindKeys(shownFor);
  // Counted before the test below: a stored 0 becomes 1 and the card stays, while the next Start
  // makes it 2 and hides the card.
  ++progress->attempts;
  const bool continueWasShown = progress->continueShown;
  ShowHint(progress->hint);
  if (continueWasShown) ShowContinue();
  // A retry opens on its countdown and the crash's advice alone.
  if (progress->attempts > 1) ShowCard(false);
}

void TutorialHints::ShowCard(bool shown) {
  cardShown = shown;
  if (auto* band = GetObject().GetComponent<engine::UiImage>()) band->SetEnabled(shown);
  if (title != nullptr) title->SetActive(shown);
  for (int h = 0; h < HintCount(); ++h) {
    if (hints[static_cast<size_t>(h)] != nullptr) hints[static_cast<size_t>(h)]->GetObject().SetActive(shown && h == current);
  }
  if (shown) return;
  // Read before the button is hidden, because without stored progress its visibility is the only
  // record that it was earned.
  const bool earned = progress != nullptr ? progress->continueShown : ContinueShown();
  if (continueButton != nullptr) continueButton->SetActive(false);
  // A negative value means no wait is running; otherwise Update counts it down in active play and
  // then shows the button.
  continueWait = earned ? continueDelay : -1;
}

// Without a figure the player counts as airborne, so flight time still builds up.
bool TutorialHints::InTheAir() const {
  return figure == nullptr || figure->GetTransform().Position().y > groundTop + groundClearance;
}

void TutorialHints::BindKeys(engine::InputDevice device) {
  for (size_t i = 0; i < hints.size() && i < hintKeys.size(); ++i) {
    if (hints[i] != nullptr) hints[i]->SetKey(KeyFor(hintKeys[i], device));
  }
}

void TutorialHints::ShowHint(int index) {
  if (hints.empty()) return;
  // A stored index outside the list is pulled in: with three hints, 5 becomes 2.
  current = std::clamp(index, 0, HintCount() - 1);
  hintTime = 0;
  for (int h = 0; h < HintCount(); ++h) {
    if (hints[static_cast<size_t>(h)] != nullptr) hints[static_cast<size_t>(h)]->GetObject().SetActive(h == current);
  }
  if (progress != nullptr) progress->hint = current;
  if (current == HintCount() - 1) {
    ShowContinue();
  } else if (continueButton != nullptr && (progress == nullptr || !progress->continueShown)) {
    continueButton->SetActive(false);
  }
  if (engine::Trace::Enabled()) engine::Trace::Event("tutorial_hint", {{"hint", current}});
}

void TutorialHints::ShowContinue() {
  if (continueButton != nullptr) continueButton->SetActive(true);
  if (progress != nullptr) progress->continueShown = true;
}

bool TutorialHints::DangerNear() const {
  const engine::Camera* camera = engine::Camera::Main();
  // With the view's right edge at 10 and a lead of 3, danger at 12 is already near.
  return camera != nullptr && camera->ViewRect().max.x + warningLead >= dangerX;
}

void TutorialHints::Update() {
  // The player may change hands at any moment: the words follow.
  if (engine::Input::LastDevice() != shownFor) {
    shownFor = engine::Input::LastDevice();
    BindKeys(shownFor);
  }
  const GameManager* game = GameManager::Instance();
  if (game != nullptr && game->IsGameActive()) {
    flew = true;
  } else {
    // After a crash the card goes, so the crash's caption and what hit the figure are read
    // alone; the reloaded tutorial brings it back at the hint reached.
    if (flew) GetObject().SetActive(false);
    flightTime = 0;
    return;
  }
  const float dt = engine::Time::DeltaTime();
  if (!cardShown) ShowCard(true);
  if (continueWait >= 0) {
    continueWait -= dt;
    if (continueWait < 0) ShowContinue();
  }
  // Only a flight counts: resting on the street starts the count again.
  flightTime = InTheAir() ? flightTime + dt : 0;
  // The wait must be over first, or a long flight would bring the button back ahead of its delay.
  if (flightTime >= secondsInAirForContinue && !ContinueShown() && continueWait < 0) ShowContinue();
  if (engine::Input::PrimaryHeld()) heldInPlay = true;
  const bool controlTaught = !(firstHintWaitsForHold && !heldInPlay);
  // Jumps straight to the warning, skipping hints between, but not past a first hint still waiting
  // for its hold. Once at or beyond the warning it cannot fire again.
  if (current < warningHint && (current > 0 || controlTaught) && DangerNear()) {
    ShowHint(warningHint);
    return;
  }
  // Returning before the clock advances gives the first hint its full hintSeconds after the player
  // has first held.
  if (current == 0 && !controlTaught) return;
  hintTime += dt;
  if (hintTime >= hintSeconds && current + 1 < HintCount()) ShowHint(current + 1);
}
