#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {
class Engine;
}  // namespace engine

// Flies a level as a careful person would, with a person's limits, to measure whether a level
// is fair. It sees only what is drawn inside the camera's view, as drawn: the art rectangles of
// the visible sprites (it tells a roof from a mine by its picture, as a player does), the
// letters' characters and the word display. It knows the missing word, as a player who read the
// phrase on the introduction does, and nothing of what is still to come.
//
// A person reacts late and decides now and then: it acts on what it saw `reactionSeconds` of
// real time ago, decides every `decisionSeconds` and keeps its last choice in between, and aims
// with a seeded normal error on the height it wants.
class HumanPilot {
 public:
  struct Settings {
    double reactionSeconds = 0.2;
    double decisionSeconds = 0.1;
    float aimErrorSigma = 0.3f;
    // A less practised player: its reaction varies by up to this much either way, and it
    // misjudges how far the figure coasts before it turns (a share, drawn with each aim).
    double reactionJitterSeconds = 0.0;
    float feelErrorSigma = 0.0f;
  };
  // Slower and less exact than the default careful player: a person on a first evening.
  static Settings Casual() { return Settings{0.3, 0.1, 0.45f, 0.08, 0.25f}; }

  HumanPilot(engine::Engine& world, std::uint64_t seed);
  HumanPilot(engine::Engine& world, std::uint64_t seed, Settings settings);

  // Looks at this frame and, when a decision is due, decides the pointer; call before each frame.
  void BeforeFrame();

  // The height it aimed for at its last decision (error included), for tests and traces.
  float TargetHeight() const { return target_; }
  bool Holding() const { return held_; }

  // What kind of thing a drawn picture is, by its art name, as a player reads the screen.
  enum class Seen { Nothing, Self, Solid, Mine, Chaser, Bubble, Fog, Dizzy };
  static Seen Classify(const std::string& art);

 private:
  struct Shape {
    engine::Rect rect;
    Seen kind;
  };
  struct Letter {
    engine::Vec2 at;
    std::string text;
  };
  // One frame as the player saw it.
  struct Sight {
    double time = -1;
    bool held = false;  // what the player's own finger did in this frame (it knows that without looking)
    bool hasSelf = false;
    bool dizzy = false;
    engine::Rect self{};
    engine::Rect view{};
    std::vector<Shape> shapes;
    std::vector<Letter> letters;
    std::vector<std::string> needed;
  };

  void Look(Sight& sight);
  void Decide(const Sight& seen, const Sight& before);
  const Sight* Latest(double notAfter) const;
  float Gaussian();
  // Learns how quickly the figure turns when pressed and when let go, from what it has seen.
  void LearnFeel(const Sight& seen);
  // Where the figure is now and how fast it moves: what was seen, carried forward through the
  // presses made since (a player feels their own finger).
  void Estimate(const Sight& seen, float vy, float& y, float& v) const;

  // The lowest and highest heights of the figure's centre that keep clear of what lies over
  // [fromX, toX] (the figure's own half extents included).
  struct Band {
    float low;
    float high;
  };
  Band ClearBandOver(const Sight& seen, float fromX, float toX, float nowY) const;
  bool IsNeeded(const Sight& seen, const std::string& letter) const;
  // How far it trusts the figure to climb (drop) in `seconds` of real time from vertical speed
  // `v0` (up positive for a climb, down positive for a drop), a moment's hesitation included.
  float Climb(float seconds, float v0) const;
  float Drop(float seconds, float v0) const;

  // A roof not yet passed: the distances ahead at which the figure reaches and leaves it, and the
  // height its centre must keep to clear it.
  struct RoofAhead {
    float start;
    float end;
    float top;
  };

  engine::Engine& world_;
  Settings settings_;
  std::uint64_t random_;
  static constexpr std::size_t kSights = 48;
  std::array<Sight, kSights> sights_;
  std::size_t next_ = 0;
  std::vector<engine::RenderItem> items_;
  std::vector<engine::UiDrawItem> draws_;
  std::vector<RoofAhead> roofs_;
  double lastDecision_ = -1;
  bool held_ = false;
  float target_ = 0;
  float aimError_ = 0;
  float feelError_ = 0;
  double aimDrawnAt_ = -1;
  float aimGoal_ = 1e9f;
  // The feel, in world units per real second (squared): a first guess, then what it saw.
  float pushAccel_ = 8;
  float fallAccel_ = 8;
  float topSpeed_ = 6;
};
