#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/input.hpp"

namespace engine {
class UiText;
}
class TutorialProgress;

// The hints of a tutorial, one at a time, and its continue control. A hint stays for
// `hintSeconds` of flight (the countdown, a pause and the fall after a crash do not count), then
// the next one comes. The continue control comes with the last hint, or once the player has
// kept in the air for `secondsInAirForContinue` in one flight: running along the street does
// not count, and landing on it ends the flight. A crash takes the card away, so the crash's
// caption is read alone, and reloads the tutorial at the hint reached. The attempt after a crash
// shows one thing at a time: through its countdown only the countdown and the crash's advice,
// then, as the flight starts, the card at that hint, and `continueDelay` seconds later the
// continue control if it had come. A hint that speaks of the control names the one the player used last
// (mouse, space bar, touch or controller). A hint that warns of a danger comes before that
// danger is in view, whatever the hints' clock says.
class TutorialHints : public engine::Component {
 public:
  // One text per hint, in order, and the key each shows.
  std::vector<engine::UiText*> hints;
  std::vector<std::string> hintKeys;
  engine::Object* continueButton = nullptr;
  float hintSeconds = 4.0f;
  // The first hint teaches the control: its time runs only once the player has held it in play,
  // so someone still reading is not moved on to "let go" before they ever rose.
  bool firstHintWaitsForHold = false;
  float secondsInAirForContinue = 6.0f;
  // The card's title (hidden with the hints while the card waits) and the figure, which is in the
  // air while it stands more than `groundClearance` above `groundTop` (the street's top).
  engine::Object* title = nullptr;
  engine::Object* figure = nullptr;
  float groundTop = -1e9f;
  float groundClearance = 0.6f;
  float continueDelay = 1.5f;
  // The hint that warns of the first danger (-1: none) and where that danger begins in the world:
  // it shows, at the latest, once the view's right edge is `warningLead` units short of
  // `dangerX`, cutting the hint before it short. A player who has never held yet keeps the first
  // hint, which teaches the very control that clears the danger.
  int warningHint = -1;
  float dangerX = 0;
  float warningLead = 2.0f;

  // The key shown for `key` with `device` in use: key + "_" + the control's name where the
  // table has that text (Tutorial_Rise_Mouse), else `key` itself.
  static std::string KeyFor(const std::string& key, engine::InputDevice device);
  static const char* ControlName(engine::InputDevice device);

  int CurrentHint() const { return current; }
  int HintCount() const { return static_cast<int>(hints.size()); }
  bool ContinueShown() const;
  // False while the card waits for the flight after a crash.
  bool CardShown() const { return cardShown; }
  // Shows hint `index` (clamped to the hints there are) from its start, and the continue
  // control from the last one on.
  void ShowHint(int index);

  void Start() override;
  void Update() override;

 private:
  void ShowContinue();
  void ShowCard(bool shown);
  bool InTheAir() const;
  bool DangerNear() const;
  void BindKeys(engine::InputDevice device);

  TutorialProgress* progress = nullptr;
  int current = 0;
  float hintTime = 0;
  float flightTime = 0;
  bool cardShown = true;
  // After a crash, the continue control that had come waits this long into the flight.
  float continueWait = -1;
  bool heldInPlay = false;
  // The level has been in play: once it stops, the figure has crashed.
  bool flew = false;
  engine::InputDevice shownFor = engine::InputDevice::Mouse;
};
