#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.hpp"

namespace engine {

class Animator;

// The properties a state can drive. Visible and Frame step from key to key; the others are
// interpolated linearly. Offset and Scale act on the target's transform (an offset added to
// its local position, a factor on its local scale, in the target's local units: world units
// for scene objects, reference pixels with y down for UI); the others on its drawables.
enum class AnimatedProperty { Visible, Tint, Offset, Scale, Frame };

struct TrackKey {
  float time = 0;  // seconds from the start of the state
  float x = 0, y = 0, z = 0, w = 0;  // bool in x (non-zero = true), colour rgba, vector xy
  std::string art;  // Frame keys: the art name to show
};

// One property of one object over a state's time. Before the first key the track holds the
// first key's value, after the last key the last one's.
struct PropertyTrack {
  std::string target;  // a descendant by child names, "Body/Wing"; empty = the animator's object
  AnimatedProperty property = AnimatedProperty::Visible;
  std::vector<TrackKey> keys;  // in time order
  int binding = -1;            // filled by the controller
};

// A call at a moment of a state: the `call` of the event and the handlers that animators bind
// to its name (Animator::OnEvent) run each time the state's time passes `time`.
struct AnimationEvent {
  float time = 0;
  std::string name;
  std::function<void(Animator&)> call;
};

struct AnimationState {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = false;  // wraps at its end; otherwise it holds its last pose until a transition
  float speed = 1;
  std::vector<PropertyTrack> tracks;
  std::vector<AnimationEvent> events;

  AnimationState& Visibility(std::vector<std::pair<float, bool>> keys, std::string target = {});
  AnimationState& Tint(std::vector<std::pair<float, Color>> keys, std::string target = {});
  // A tint that only fades: white with the given alpha.
  AnimationState& Alpha(std::vector<std::pair<float, float>> keys, std::string target = {});
  AnimationState& Offset(std::vector<std::pair<float, Vec2>> keys, std::string target = {});
  AnimationState& Scale(std::vector<std::pair<float, Vec2>> keys, std::string target = {});
  AnimationState& Frames(std::vector<std::pair<float, std::string>> keys, std::string target = {});
  AnimationState& Event(float time, std::string name, std::function<void(Animator&)> call = {});
};

enum class ParameterType { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  bool defaultValue = false;
};

struct TransitionCondition {
  enum class Kind { IfTrue, IfFalse, Trigger };
  std::string parameter;
  Kind kind = Kind::IfTrue;
  int index = -1;  // filled by the controller
};

// Leaves `from` (empty: any state other than `to`) for `to` when every condition holds and,
// with `atEnd`, once the state has played its length. A transition with neither conditions nor
// `atEnd` never fires. Triggers named by a transition that fires are consumed.
struct Transition {
  std::string from;
  std::string to;
  std::vector<TransitionCondition> conditions;
  bool atEnd = false;
  int fromIndex = -1;  // -1: any state; filled by the controller
  int toIndex = -1;

  Transition& When(std::string parameter, bool value);
  Transition& OnTrigger(std::string trigger);
  Transition& AtEnd();
};

// The data of an animation: parameters, states (the first added is the entry state unless
// SetEntry says otherwise) and transitions. Content builds one per kind of animated thing and
// shares it between all its animators through a shared_ptr; it must not change once an
// animator uses it.
class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

  AnimatorController& Bool(std::string name, bool defaultValue = false);
  AnimatorController& Trigger(std::string name);
  // References stay valid as more states and transitions are added.
  AnimationState& AddState(std::string name, float length, bool loop = false);
  Transition& AddTransition(std::string from, std::string to);
  AnimatorController& SetEntry(std::string stateName);

  const std::string& Name() const { return name_; }
  const std::deque<AnimationState>& States() const { return states_; }
  const std::deque<Transition>& Transitions() const { return transitions_; }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  int EntryState() const;
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  // Distinct (target, property) pairs across all states: an animator drives each of them in
  // every state, back to its neutral value where the state has no track for it.
  struct Binding {
    std::string target;
    AnimatedProperty property;
    size_t longestFrame = 0;  // Frame bindings: the longest art name, so looks can keep room for it
  };
  const std::vector<Binding>& Bindings() const;
  // Resolves names to indices; animators call it when they take the controller. Unknown names
  // are logged and the transition is left out.
  void Compile() const;

 private:
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  mutable std::deque<AnimationState> states_;
  mutable std::deque<Transition> transitions_;
  std::string entry_;
  mutable std::vector<Binding> bindings_;
  mutable int entryIndex_ = 0;
  mutable bool compiled_ = false;
};

}  // namespace engine
