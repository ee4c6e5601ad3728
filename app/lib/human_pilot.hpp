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
    // A newcomer's hand and eye: a press or a release, once made, is kept at least this long
    // (real seconds); what lies further ahead than `lookAheadSeconds` of flight is not planned
    // for (0: the whole view); a letter is reached for only when the figure can take it and still
    // keep `letterSafety` above the height that clears the roofs beside it (the careful player
    // dips up to 0.6 below that height, into the disc's lower half); and it does not know
    // that the figure falls as the count ends, so it keeps its finger off during the countdown,
    // unless a line on screen tells it to hold.
    double minHoldSeconds = 0.0;
    float lookAheadSeconds = 0.0f;
    bool newcomer = false;
    float letterSafety = 0.0f;
    // How high it judges the roofs ahead to be is off by a seeded error of this size (world units),
    // drawn with each aim; and the share of the figure's climb (or drop) it trusts itself to make.
    float roofJudgeSigma = 0.0f;
    float trust = 0.85f;
  };
  // Slower and less exact than the default careful player: a person on a first evening.
  static Settings Casual() { return Settings{0.3, 0.1, 0.45f, 0.08, 0.25f}; }
  // A person playing for the first time, matched to the slow outside player that reads only the
  // window's pixels: reacts in 0.3 s give or take 0.08, keeps each press or release at least
  // 0.2 s (that player's presses: a median of 0.33 s, a quarter under 0.18), plans 1.4 s ahead,
  // aims with twice the careful player's error, misjudges the roofs' heights and the figure's
  // coast, trusts itself with the whole of a climb, and reaches only for letters that look safe.
  static Settings Newcomer() { return Settings{0.3, 0.1, 0.6f, 0.08, 0.4f, 0.2, 1.4f, true, 0.3f, 0.25f, 1.0f}; }

  HumanPilot(engine::Engine& world, std::uint64_t seed);
  HumanPilot(engine::Engine& world, std::uint64_t seed, Settings settings);

  // Looks at this frame and, when a decision is due, decides the pointer; call before each frame.
  void BeforeFrame();

  // The height it aimed for at its last decision (error included), for tests and traces.
  float TargetHeight() const { return target_; }
  bool Holding() const { return held_; }
  // What it last decided it wants; a newcomer's hand follows once its press or release is old enough.
  bool Wanting() const { return want_; }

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
    // The countdown's digit on screen ('3', '2', '1'), 0 when none shows; and whether the line
    // telling the player to hold as the count ends shows.
    int countdown = 0;
    bool toldToHold = false;
    engine::Rect self{};
    engine::Rect view{};
    std::vector<Shape> shapes;
    std::vector<Letter> letters;
    std::vector<std::string> needed;
  };

  void Look(Sight& sight);
  void Decide(const Sight& seen, const Sight& before);
  // Moves the finger to what it wants, keeping a newcomer's press or release its least time.
  void Hand(double now);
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
  bool want_ = false;
  double flippedAt_ = -1e9;
  float target_ = 0;
  float aimError_ = 0;
  float feelError_ = 0;
  float judgeError_ = 0;
  double aimDrawnAt_ = -1;
  float aimGoal_ = 1e9f;
  // The feel, in world units per real second (squared): a first guess, then what it saw.
  float pushAccel_ = 8;
  float fallAccel_ = 8;
  float topSpeed_ = 6;
};
