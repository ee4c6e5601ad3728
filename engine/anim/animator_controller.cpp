/*
 * Collects states, tracks, transitions and parameters by name, then turns the names into indices
 * the animator can use directly. The controller's own building methods clear compiled_, and the
 * next Compile, also reached through EntryState and Bindings, resolves everything again. Tracks
 * and conditions added through a returned state or transition do not clear it, so they belong
 * before the first use. Each distinct pair of target and property gets one binding shared by all
 * states. Bad names are logged, and a transition that has one is left out while the rest still
 * plays.
 */
#include "engine/anim/animator_controller.hpp"

#include <algorithm>

#include "engine/log.hpp"

namespace engine {

namespace {
void SortKeys(std::vector<TrackKey>& keys) {
  // Stable, so keys with the same time keep the order given. Two keys at 0.2 make a jump: the
  // first ends the old ramp and the second starts the new one.
  std::stable_sort(keys.begin(), keys.end(), [](const TrackKey& a, const TrackKey& b) { return a.time < b.time; });
}
}  // namespace

// ---------------------------------------------------------------- states

AnimationState& AnimationState::Visibility(std::vector<std::pair<float, bool>> keys, std::string target) {
  // The binding stays -1, which matches no slot in ApplyPose, until Compile numbers it.
  PropertyTrack t{std::move(target), AnimatedProperty::Visible, {}, -1};
  for (auto& [time, v] : keys) t.keys.push_back({time, v ? 1.0f : 0.0f, 0, 0, 0, {}});
  SortKeys(t.keys);
  tracks.push_back(std::move(t));
  return *this;
}

AnimationState& AnimationState::Tint(std::vector<std::pair<float, Color>> keys, std::string target) {
  PropertyTrack t{std::move(target), AnimatedProperty::Tint, {}, -1};
  // Red, green, blue and alpha go into x, y, z and w, the order in which ApplyPose reads them
  // back.
  for (auto& [time, c] : keys) t.keys.push_back({time, c.r, c.g, c.b, c.a, {}});
  SortKeys(t.keys);
  tracks.push_back(std::move(t));
  return *this;
}

AnimationState& AnimationState::Alpha(std::vector<std::pair<float, float>> keys, std::string target) {
  std::vector<std::pair<float, Color>> tints;
  tints.reserve(keys.size());
  // Alpha is a white tint and shares the tint's binding. A state with both on one target does not
  // combine them: the first track with keys is used.
  for (auto& [time, a] : keys) tints.emplace_back(time, Color{1, 1, 1, a});
  return Tint(std::move(tints), std::move(target));
}

AnimationState& AnimationState::Offset(std::vector<std::pair<float, Vec2>> keys, std::string target) {
  PropertyTrack t{std::move(target), AnimatedProperty::Offset, {}, -1};
  for (auto& [time, v] : keys) t.keys.push_back({time, v.x, v.y, 0, 0, {}});
  SortKeys(t.keys);
  tracks.push_back(std::move(t));
  return *this;
}

AnimationState& AnimationState::Scale(std::vector<std::pair<float, Vec2>> keys, std::string target) {
  PropertyTrack t{std::move(target), AnimatedProperty::Scale, {}, -1};
  // The keys are factors on the object's own scale, so 1, 1 leaves it unchanged.
  for (auto& [time, v] : keys) t.keys.push_back({time, v.x, v.y, 0, 0, {}});
  SortKeys(t.keys);
  tracks.push_back(std::move(t));
  return *this;
}

AnimationState& AnimationState::Frames(std::vector<std::pair<float, std::string>> keys, std::string target) {
  PropertyTrack t{std::move(target), AnimatedProperty::Frame, {}, -1};
  // Only the art name matters here; the four numbers are unused.
  for (auto& [time, art] : keys) t.keys.push_back({time, 0, 0, 0, 0, std::move(art)});
  SortKeys(t.keys);
  tracks.push_back(std::move(t));
  return *this;
}

AnimationState& AnimationState::Event(float time, std::string eventName, std::function<void(Animator&)> call) {
  events.push_back({time, std::move(eventName), std::move(call)});
  // Events with the same time fire in the order they were added. One later than the state's length
  // is never reached.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return *this;
}

// ---------------------------------------------------------------- transitions

Transition& Transition::When(std::string parameter, bool value) {
  // Conditions add up: all of them must hold. The index is filled in by Compile.
  conditions.push_back({std::move(parameter),
                        value ? TransitionCondition::Kind::IfTrue : TransitionCondition::Kind::IfFalse, -1});
  return *this;
}

Transition& Transition::OnTrigger(std::string trigger) {
  conditions.push_back({std::move(trigger), TransitionCondition::Kind::Trigger, -1});
  return *this;
}

Transition& Transition::AtEnd() {
  // Conditions may be added as well; they are then tested only at the state's end.
  atEnd = true;
  return *this;
}

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::Bool(std::string name, bool defaultValue) {
  // An animator already playing this controller stands still after a parameter is added, until a
  // restart gives it matching values.
  parameters_.push_back({std::move(name), ParameterType::Bool, defaultValue});
  compiled_ = false;
  return *this;
}

AnimatorController& AnimatorController::Trigger(std::string name) {
  parameters_.push_back({std::move(name), ParameterType::Trigger, false});
  compiled_ = false;
  return *this;
}

AnimationState& AnimatorController::AddState(std::string name, float length, bool loop) {
  AnimationState s;
  s.name = std::move(name);
  // A negative length becomes 0, a state that is over as soon as it is entered.
  s.length = length > 0 ? length : 0;
  s.loop = loop;
  states_.push_back(std::move(s));
  compiled_ = false;
  return states_.back();
}

Transition& AnimatorController::AddTransition(std::string from, std::string to) {
  Transition t;
  // An empty name stands for any state.
  t.from = std::move(from);
  t.to = std::move(to);
  transitions_.push_back(std::move(t));
  compiled_ = false;
  return transitions_.back();
}

AnimatorController& AnimatorController::SetEntry(std::string stateName) {
  // The name is looked up only in Compile, so the entry may be set before its state is added.
  entry_ = std::move(stateName);
  compiled_ = false;
  return *this;
}

int AnimatorController::EntryState() const {
  Compile();
  return entryIndex_;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    // Of states with the same name the first one added is found.
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const std::vector<AnimatorController::Binding>& AnimatorController::Bindings() const {
  Compile();
  return bindings_;
}

void AnimatorController::Compile() const {
  // Errors are therefore logged once per rebuild, not at each call.
  if (compiled_) return;
  compiled_ = true;
  // Built only when there is something to report, so that compiling stays off the heap.
  auto label = [this] { return "Animator controller '" + name_ + "'"; };

  // The first state added is the entry unless another is named, and also when the named one is
  // unknown. Without states the index is -1, and the animator plays nothing.
  entryIndex_ = states_.empty() ? -1 : 0;
  if (!entry_.empty()) {
    const int e = FindState(entry_);
    if (e < 0) {
      Log::Error(label() + " has no entry state '" + entry_ + "'");
    } else {
      entryIndex_ = e;
    }
  }

  bindings_.clear();
  for (AnimationState& s : states_) {
    for (PropertyTrack& t : s.tracks) {
      // If one state tints "glow" and a second tints and moves it, the tints share binding 0 and
      // the offset gets binding 1.
      auto it = std::find_if(bindings_.begin(), bindings_.end(),
                             [&](const Binding& b) { return b.target == t.target && b.property == t.property; });
      if (it == bindings_.end()) {
        bindings_.push_back({t.target, t.property, 0});
        // Adding may have moved the storage, so the old iterator cannot be used.
        it = bindings_.end() - 1;
      }
      t.binding = static_cast<int>(it - bindings_.begin());
      // Taken over all states, so that the animator can reserve room for the longest name once.
      for (const TrackKey& k : t.keys) it->longestFrame = std::max(it->longestFrame, k.art.size());
    }
  }

  for (Transition& t : transitions_) {
    t.fromIndex = t.from.empty() ? -1 : FindState(t.from);
    t.toIndex = FindState(t.to);
    // A fromIndex of -1 means either any state or an unknown name; only an empty name makes it
    // valid.
    bool valid = t.toIndex >= 0 && (t.from.empty() || t.fromIndex >= 0);
    if (!valid) Log::Error(label() + " has a transition between unknown states '" + t.from + "' -> '" + t.to + "'");
    for (TransitionCondition& c : t.conditions) {
      c.index = FindParameter(c.parameter);
      const bool wantsTrigger = c.kind == TransitionCondition::Kind::Trigger;
      // The kinds must agree both ways: a When on a trigger would test it without ever using it
      // up.
      if (c.index < 0 || (parameters_[static_cast<size_t>(c.index)].type == ParameterType::Trigger) != wantsTrigger) {
        Log::Error(label() + " has a transition on an unknown or mistyped parameter '" + c.parameter + "'");
        valid = false;
      }
    }
    // TryTransition skips a negative destination before it reads the conditions, so an index of -1
    // never reaches the parameter values.
    if (!valid) t.toIndex = -1;  // left out
  }
}

}  // namespace engine
