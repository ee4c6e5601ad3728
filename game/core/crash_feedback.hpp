#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class Object;
class SpriteRenderer;
class UiImage;
class UiText;
}  // namespace engine

// What a crash shows, so that a player sees at once what ended the flight: the screen flashes
// and shakes, the thing hit blinks red and a caption names it, over the fade to black. The
// attempt that follows shows, under its countdown, how to keep clear of that thing.
class CrashFeedback : public engine::Component {
 public:
  enum class Cause { None, Roof, Wall, Spikes, Mine, RedDeath, BossTrap };

  // The full-screen flash, clear until a crash; may be null.
  engine::UiImage* flash = nullptr;
  // The caption's band (shown on a crash) and its text; may be null.
  engine::Object* caption = nullptr;
  engine::UiText* captionText = nullptr;
  // The heights (canvas pixels, band centres) the caption may stand at; on a crash it takes the
  // one that hides least of the figure and of what it hit. Empty: it stays where it was built.
  std::vector<float> captionRows;
  // The line under the countdown of the next attempt, its band and text; may be null.
  engine::Object* advice = nullptr;
  engine::UiText* adviceText = nullptr;
  // A star in the world, set where the figure met what it hit; may be null.
  engine::SpriteRenderer* impactMark = nullptr;

  float flashAlpha = 0.6f;
  float flashSeconds = 0.35f;
  float shakeAmplitude = 0.18f;  // world units
  float shakeSeconds = 0.4f;
  float blinksPerSecond = 5;
  engine::Color markColor = engine::Color::Hex("#ff4b3a");

  static CrashFeedback* Instance();

  // What the player flew into, told by the tag of the object hit (a roof's spikes carry the
  // roof's tag; they are told apart by their trap settings).
  static Cause CauseOf(const engine::Object& killer);
  // The same, told also by where the figure was, at `at`: a building met with the figure's centre
  // below its roof was flown into from the side, its wall.
  static Cause CauseOf(const engine::Object& killer, engine::Vec2 at);
  // The caption's key ("Crash_Roof", ...) and the advice's key (the caption's + "_Advice").
  static const char* CaptionKey(Cause cause);
  static std::string AdviceKey(Cause cause);

  // Of `rows`, the centre of the band `bandHeight` high that hides least of `figure`, then least
  // of `hit` (canvas rectangles); among equals the one farthest from the figure.
  static float CaptionRow(const std::vector<float>& rows, float bandHeight, engine::Rect figure, engine::Rect hit);

  // The player, at `at`, has just died against `killer`.
  void Crashed(engine::Object& killer, engine::Vec2 at);

  bool HasCrashed() const { return crashed; }
  Cause CurrentCause() const { return cause; }
  // The cause of the crash that ended the previous attempt at this scene, or None.
  Cause PreviousCause() const { return previous; }
  bool Shaking() const { return crashed && elapsed < shakeSeconds; }

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

 private:
  void Mark(engine::Object& killer, engine::Vec2 at);
  void PlaceCaption(engine::Object& killer, engine::Vec2 at);
  void ShowMarks(bool marked);

  struct Marked {
    engine::SpriteRenderer* sprite;
    engine::Color tint;
  };
  std::vector<Marked> marked;
  bool crashed = false;
  Cause cause = Cause::None;
  Cause previous = Cause::None;
  float elapsed = 0;
  engine::Object* shaken = nullptr;
  engine::Vec3 shakeFrom{};
};

// The cause of the last crash in a scene, kept across the reload that follows it. It rides on a
// persistent object and lets go as soon as any other scene is active, so leaving a level and
// coming back starts without advice.
class LastCrash : public engine::Component {
 public:
  std::string scene;
  CrashFeedback::Cause cause = CrashFeedback::Cause::None;

  // The record of the active scene, or null when its last attempt did not end in a crash.
  static LastCrash* ForActiveScene();
  static void Remember(CrashFeedback::Cause cause);

  void Update() override;
};
