#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/component.hpp"

namespace engine {

enum class AnimatorUpdateMode {
  Normal,        // game time: stops with time scale 0
  UnscaledTime,  // real frame time: menus that animate while the game is paused
};

// Plays an AnimatorController on its object (one layer). It updates after the game's own
// components, so parameters set during a frame's updates are seen in the same frame, but never
// at once: a read right after SetBool or SetTrigger still sees the current state.
//
// When its object is activated again it restarts from the entry state with default
// parameters, so pooled effects play again. Disabling the component only holds it still, and
// enabling it goes on from there.
class Animator : public Component {
 public:
  static constexpr int executionOrder = 1000;

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Starts over from the entry state with default parameters.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  // An unknown parameter is logged once per name and ignored; GetBool then yields false.
  // A trigger stays set until a transition consumes it or ResetTrigger clears it.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // The current state's length in seconds of play at the current speeds; 0 without a state.
  float CurrentStateLength() const;
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view name) const;
  // Time into the current state in the state's own seconds (0..length), and that over its length.
  float CurrentStateTime() const { return stateTime_; }
  float CurrentStateNormalizedTime() const;

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  // Binds an animation event's name to an operation (a component's method, usually).
  void OnEvent(std::string name, std::function<void()> handler);

  // The scale `target` has apart from this animator's scale track: what the track's keys
  // multiply. Its present scale when the track has not written it (or code wrote one since).
  Vec3 UnanimatedScale(const Object& target) const;

  // Back to the entry state at time 0, default parameters, pose applied; no events fire.
  void Rebind();
  // One update of `seconds`: transitions, then time, events and the pose. Update() calls it
  // with the frame time; tests may call it directly.
  void Advance(float seconds);

  void OnBuilt() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Target {
    Object* object = nullptr;
    std::weak_ptr<void> life;
  };
  struct BindingState {
    int target = -1;   // into targets_
    Vec3 lastOffset{};  // offset written last, taken off before the next one is added
    Vec3 baseScale{1, 1, 1};
    Vec3 lastScale{1, 1, 1};
    bool scaleWritten = false;
  };

  void Restart(bool keepParameters);
  void ResetParameters();
  // Compiles the controller and lays out the per-binding state, so that waking (a pooled
  // clone's first activation, during play) finds everything in place.
  void Prepare();
  // Finds the targets once awake: warns of missing ones, gives frame looks room for their art.
  void ResolveTargets();
  void ReserveFrames();
  Object* TargetObject(int target);
  bool TryTransition(bool ended);
  void Enter(int state, float time);
  // False when a handler restarted or replaced what was playing.
  bool FireEvents(float from, float to);
  void ApplyPose();
  void Warn(std::string_view parameter) const;
  int Parameter(std::string_view name, ParameterType type) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<unsigned char> values_;  // per parameter
  std::vector<Target> targets_;
  std::vector<std::string> targetPaths_;
  std::vector<BindingState> bindings_;
  std::vector<std::pair<std::string, std::function<void()>>> handlers_;
  mutable std::vector<std::string> warned_;
  int state_ = -1;
  float stateTime_ = 0;
  float eventCursor_ = -1;  // events up to this state time have fired
  unsigned generation_ = 0;  // grows at each state entry
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool awake_ = false;
  bool restartOnEnable_ = false;
  bool targetsResolved_ = false;
};

}  // namespace engine
