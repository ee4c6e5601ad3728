/*
 * Plays a controller's state machine and writes the resulting pose to the animator's object and
 * those below it. Advance spends the frame's time in the current state, fires the events it
 * passes, moves on through TryTransition and Enter, and applies the pose once at the end. Prepare
 * lays out one entry in bindings_ for each controller binding, in the same order, and the pose
 * code relies on that pairing. Restart puts the parts in order: compile, parameters, layout,
 * targets, entry state, pose. Event handlers may call back into the animator, so generation_ tells
 * a running update that its state was replaced.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <exception>

#include "engine/anim/animated_look.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace engine {

namespace {

// Index of the last key at or before `t` (0 before the first key).
size_t KeyAt(const std::vector<TrackKey>& keys, float t) {
  // Relies on keys sorted by time. Of keys with the same time the last one wins: with keys at 0,
  // 0.2 and 0.2, t = 0.2 gives index 2.
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
  return i;
}

float Lerp(float a, float b, float f) { return a + (b - a) * f; }

// The track's value at `t` as four floats (linear between keys).
void Sample(const PropertyTrack& track, float t, float out[4]) {
  // There must be at least one key; ApplyPose passes over tracks without any.
  const auto& keys = track.keys;
  const size_t i = KeyAt(keys, t);
  const TrackKey& a = keys[i];
  // Before the first key and after the last one b stays a, so the end values are held. Between
  // keys at 0.2 and 0.6, t = 0.3 gives f = 0.1 / 0.4 = 0.25.
  float f = 0;
  const TrackKey* b = &a;
  if (i + 1 < keys.size() && t > a.time) {
    b = &keys[i + 1];
    const float span = b->time - a.time;
    f = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 1.0f;
  }
  out[0] = Lerp(a.x, b->x, f);
  out[1] = Lerp(a.y, b->y, f);
  out[2] = Lerp(a.z, b->z, f);
  out[3] = Lerp(a.w, b->w, f);
}

}  // namespace

// Enters no state yet: state_ stays -1, and Advance does nothing, until Awake restarts the
// animator.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
  Prepare();
  ResetParameters();
}

void Animator::Prepare() {
  targets_.clear();
  targetPaths_.clear();
  bindings_.clear();
  // Makes the next Restart look the targets up again and warn of those it cannot find.
  targetsResolved_ = false;
  if (!controller_) return;
  controller_->Compile();
  values_.reserve(controller_->Parameters().size());
  for (const AnimatorController::Binding& b : controller_->Bindings()) {
    // Bindings on the same path share one target, so a tint and an offset on one object need a
    // single lookup.
    auto it = std::find(targetPaths_.begin(), targetPaths_.end(), b.target);
    if (it == targetPaths_.end()) {
      targetPaths_.push_back(b.target);
      targets_.push_back({});
      // The push may have moved the vector's storage, so the iterator is taken afresh.
      it = targetPaths_.end() - 1;
    }
    BindingState state;
    state.target = static_cast<int>(it - targetPaths_.begin());
    bindings_.push_back(state);
  }
}

void Animator::ResetParameters() {
  values_.clear();
  if (!controller_) return;
  // Values stand in the order of the controller's parameters, since FindParameter's result and a
  // condition's index are used directly as indices here.
  for (const AnimatorParameter& p : controller_->Parameters()) values_.push_back(p.defaultValue ? 1 : 0);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Prepare();
  ResetParameters();
  // Before Awake the new controller is only laid out; Awake then starts it.
  if (awake_) Rebind();
}

// ---------------------------------------------------------------- parameters

void Animator::Warn(std::string_view parameter) const {
  // The list outlives a change of controller, so a name reported under one is not reported again
  // under the next.
  if (std::find(warned_.begin(), warned_.end(), parameter) != warned_.end()) return;
  warned_.emplace_back(parameter);
  Log::Warning("Animator on '" + GetObject().Name() + "' has no parameter '" + std::string(parameter) +
               "' of that kind");
}

// Returns an index into values_, or -1, which the callers take as "ignore the call".
int Animator::Parameter(std::string_view name, ParameterType type) const {
  if (!controller_) return -1;
  const int i = controller_->FindParameter(name);
  // A name of the other kind counts as missing, so SetBool cannot set a trigger.
  if (i < 0 || controller_->Parameters()[static_cast<size_t>(i)].type != type) {
    Warn(name);
    return -1;
  }
  if (static_cast<size_t>(i) >= values_.size()) return -1;  // the controller grew after it was taken
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Parameter(name, ParameterType::Bool);
  if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, ParameterType::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = Parameter(name, ParameterType::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = Parameter(name, ParameterType::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)] = 0;
}

// ---------------------------------------------------------------- state

float Animator::CurrentStateLength() const {
  if (!controller_ || state_ < 0) return 0;
  const AnimationState& s = controller_->States()[static_cast<size_t>(state_)];
  const float rate = s.speed * speed_;
  // A length of 0.6 at state speed 1.5 and animator speed 2 plays in 0.2 seconds. At speed 0 the
  // plain length is returned instead of dividing by zero.
  return rate > 0 ? s.length / rate : s.length;
}

const std::string& Animator::CurrentStateName() const {
  // Static, because the method returns a reference that must outlive the call.
  static const std::string none;
  if (!controller_ || state_ < 0) return none;
  return controller_->States()[static_cast<size_t>(state_)].name;
}

// Without a state the name is empty, so the index is checked too; otherwise an empty name would
// match.
bool Animator::IsInState(std::string_view name) const { return state_ >= 0 && CurrentStateName() == name; }

float Animator::CurrentStateNormalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  const float length = controller_->States()[static_cast<size_t>(state_)].length;
  // A state without length counts as finished.
  return length > 0 ? stateTime_ / length : 1.0f;
}

void Animator::OnEvent(std::string name, std::function<void()> handler) {
  // Several handlers may share a name; they run in the order they were added.
  handlers_.emplace_back(std::move(name), std::move(handler));
}

// ---------------------------------------------------------------- moments

void Animator::OnBuilt() {
  if (!controller_) return;
  if (bindings_.size() != controller_->Bindings().size()) Prepare();
  // Looking for the frame targets fills the target cache with objects of the tree as built so far,
  // which is why the loop below empties it.
  ReserveFrames();
  // The targets are found again when it wakes, in the tree as it is then.
  for (Target& t : targets_) t = {};
}

void Animator::Awake() {
  // From here on SetController starts a new controller at once.
  awake_ = true;
  // Parameters written before the object woke (by a sibling's Awake) are kept.
  Restart(values_.size() == (controller_ ? controller_->Parameters().size() : 0));
}

void Animator::OnEnable() {
  if (restartOnEnable_) {
    restartOnEnable_ = false;
    // Parameters set while the object was inactive are lost here, as Rebind puts back the
    // defaults.
    Rebind();
  }
}

void Animator::OnDisable() {
  // Only a deactivated object restarts; a disabled component holds its place.
  if (!GetObject().ActiveInHierarchy()) restartOnEnable_ = true;
}

void Animator::Update() {
  const Engine& e = GetObject().GetEngine();
  Advance(updateMode_ == AnimatorUpdateMode::Normal ? e.DeltaTime() : e.UnscaledDeltaTime());
}

void Animator::Rebind() { Restart(false); }

void Animator::Restart(bool keepParameters) {
  // Raised even when no state can be entered, so that a FireEvents call further up the stack
  // notices the restart and stops.
  ++generation_;
  if (!controller_) {
    state_ = -1;
    stateTime_ = 0;
    return;
  }
  controller_->Compile();
  if (!keepParameters) ResetParameters();
  // Must come before the check of targetsResolved_, which Prepare clears.
  if (bindings_.size() != controller_->Bindings().size()) Prepare();  // the controller grew
  if (!targetsResolved_) ResolveTargets();
  const int entry = controller_->EntryState();
  if (entry < 0) {
    state_ = -1;
    stateTime_ = 0;
    return;
  }
  Enter(entry, 0);
  // Shows the entry state's first pose at once, without waiting for the next Advance.
  ApplyPose();
}

void Animator::Enter(int state, float time) {
  state_ = state;
  stateTime_ = time;
  // Below zero, so that an event at time 0 still counts as later than the cursor.
  eventCursor_ = -1;
  ++generation_;
}

// Takes the first transition that fits, in the order they were added, so earlier ones have
// priority.
bool Animator::TryTransition(bool ended) {
  for (const Transition& t : controller_->Transitions()) {
    // Compile marks transitions with bad names this way; their condition indices may be -1 and
    // must not be used.
    if (t.toIndex < 0) continue;
    // A transition from any state is skipped while its destination is playing, or it would restart
    // that state again and again.
    if (t.fromIndex < 0 ? t.toIndex == state_ : t.fromIndex != state_) continue;
    // Without AtEnd a transition needs at least one condition; one with neither is never taken.
    if (t.atEnd ? !ended : t.conditions.empty()) continue;
    bool holds = true;
    for (const TransitionCondition& c : t.conditions) {
      const bool v = values_[static_cast<size_t>(c.index)] != 0;
      // A trigger condition is tested like IfTrue: both need a value other than 0.
      if (c.kind == TransitionCondition::Kind::IfFalse ? v : !v) {
        holds = false;
        break;
      }
    }
    if (!holds) continue;
    // Triggers are used up only once all conditions hold. A transition that fails on another
    // condition leaves them set for later.
    for (const TransitionCondition& c : t.conditions) {
      if (c.kind == TransitionCondition::Kind::Trigger) values_[static_cast<size_t>(c.index)] = 0;
    }
    Enter(t.toIndex, 0);
    return true;
  }
  return false;
}

bool Animator::FireEvents(float from, float to) {
  // Moved before the handlers run: one that restarts the animator sets the cursor back to -1, and
  // that must not be overwritten.
  eventCursor_ = to;
  const AnimationState& s = controller_->States()[static_cast<size_t>(state_)];
  if (s.events.empty()) return true;
  const unsigned generation = generation_;
  // Keeps the state and its events alive if a handler replaces the controller.
  const std::shared_ptr<const AnimatorController> keep = controller_;
  for (const AnimationEvent& e : s.events) {
    // The start is excluded and the end included, so an event at 0.2 fires in the step from 0.1 to
    // 0.2 and not again in the next one.
    if (e.time <= from || e.time > to) continue;
    try {
      if (e.call) e.call(*this);
      for (size_t h = 0; h < handlers_.size(); ++h) {
        if (handlers_[h].first == e.name && handlers_[h].second) handlers_[h].second();
      }
    } catch (const std::exception& ex) {
      // An exception skips the event's remaining handlers, but later events still fire.
      GetObject().GetEngine().ReportException(*this, "animation event", ex.what());
    } catch (...) {
      GetObject().GetEngine().ReportException(*this, "animation event", "unknown exception");
    }
    // A handler that restarted, replaced, disabled or deactivated the animator ends this update.
    if (generation != generation_ || controller_ != keep || !IsActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::Advance(float seconds) {
  // A controller that gained parameters since the last reset has condition indices beyond values_,
  // so nothing advances until a restart.
  if (!controller_ || state_ < 0 || values_.size() != controller_->Parameters().size()) return;
  const std::shared_ptr<const AnimatorController> keep = controller_;
  const auto& states = controller_->States();
  // Holds the animator's speed but not the state's, which differs from state to state. With 0.1
  // seconds, animator speed 2 and state speed 1.5, 0.2 is left to spend and moves the state time
  // by 0.3.
  float remaining = std::max(seconds, 0.0f) * speed_;
  // A bound on state changes per update, so a cycle of zero-length states cannot hang a frame.
  for (int guard = 0; guard < 32; ++guard) {
    const AnimationState& s = states[static_cast<size_t>(state_)];
    const float rate = s.speed;
    // In the same unit as remaining: from 0.3 to a length of 0.6 at state speed 1.5 takes 0.2.
    const float timeToEnd = stateTime_ < s.length ? (s.length - stateTime_) / (rate > 0 ? rate : 1) : 0;
    // No time is left, but a state just entered may already have a transition that holds. Its
    // events at time 0 wait for an update that brings time.
    if (remaining <= 0 && stateTime_ < s.length) {
      if (!TryTransition(false)) break;
      continue;
    }
    // The time runs out inside this state. Events fire before the transitions are tried, so a
    // trigger set by a handler takes effect in the same update.
    if (rate <= 0 || remaining < timeToEnd) {
      const float from = eventCursor_;
      stateTime_ += remaining * std::max(rate, 0.0f);
      remaining = 0;
      if (!FireEvents(from, stateTime_)) break;
      if (!TryTransition(false)) break;
      continue;
    }
    // The state reaches its end within this update.
    remaining -= timeToEnd;
    // What is left goes to the next state or round: with 0.5 in hand and 0.2 to the end, 0.3
    // carries over.
    const float from = eventCursor_;
    stateTime_ = s.length;
    // A state held at its end has its cursor there already, so its events do not fire again.
    if (!FireEvents(from, s.length)) break;
    // Tried before looping, so an AtEnd transition leaves a looping state after its first round.
    if (TryTransition(true)) continue;
    if (s.loop && s.length > 0) {
      // Entering the state again resets the event cursor, so its events fire in each round.
      Enter(state_, 0);
      continue;
    }
    break;  // holds its last pose
  }
  // If a handler swapped the controller, its restart has already applied the new pose.
  if (controller_ == keep && state_ >= 0) ApplyPose();
}

// ---------------------------------------------------------------- pose

void Animator::ResolveTargets() {
  targetsResolved_ = true;
  for (size_t t = 0; t < targetPaths_.size(); ++t) {
    // A missing object is no error: ApplyPose looks for it again each time, so one added later is
    // still animated.
    if (TargetObject(static_cast<int>(t)) == nullptr) {
      Log::Warning("Animator on '" + GetObject().Name() + "' finds no object '" + targetPaths_[t] + "'");
    }
  }
  ReserveFrames();
}

// Frame names are copied into the looks as states change; room for the longest one taken
// before play keeps those copies off the heap.
void Animator::ReserveFrames() {
  if (!controller_) return;
  const auto& bindings = controller_->Bindings();
  for (size_t i = 0; i < bindings.size() && i < bindings_.size(); ++i) {
    if (bindings[i].property != AnimatedProperty::Frame) continue;
    Object* target = TargetObject(bindings_[i].target);
    if (target == nullptr) continue;
    for (const auto& c : target->Components()) {
      if (auto* a = dynamic_cast<Animatable*>(c.get())) a->Look().frame.reserve(bindings[i].longestFrame);
    }
  }
}

Vec3 Animator::UnanimatedScale(const Object& target) const {
  const Vec3 current = target.GetTransform().LocalScale();
  if (controller_ == nullptr) return current;
  const auto& bindings = controller_->Bindings();
  for (size_t i = 0; i < bindings.size() && i < bindings_.size(); ++i) {
    if (bindings[i].property != AnimatedProperty::Scale) continue;
    const BindingState& b = bindings_[i];
    if (b.target < 0 || static_cast<size_t>(b.target) >= targets_.size()) continue;
    const Target& t = targets_[static_cast<size_t>(b.target)];
    // The life token is checked as well, since a new object could have the address of a destroyed
    // one.
    if (t.object != &target || t.life.expired()) continue;
    // With a base of 2 and a key of 1.5 the object has scale 3, and 2 is returned. If code then
    // sets 4, the scales differ and 4 is returned.
    return b.scaleWritten && current == b.lastScale ? b.baseScale : current;
  }
  return current;
}

Object* Animator::TargetObject(int index) {
  Target& t = targets_[static_cast<size_t>(index)];
  // A found object is kept for as long as it lives, even if it is renamed or moved in the tree.
  if (t.object != nullptr && !t.life.expired()) return t.object;
  t.object = nullptr;
  std::string_view path = targetPaths_[static_cast<size_t>(index)];
  Transform* at = &GetTransform();
  // The path "body/arm" looks for "body", then for "arm" below it. An empty path is the animator's
  // own object.
  while (!path.empty() && at != nullptr) {
    const size_t slash = path.find('/');
    at = at->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  if (at == nullptr) return nullptr;
  t.object = &at->GetObject();
  t.life = t.object->LifeToken();
  return t.object;
}

void Animator::ApplyPose() {
  const auto& bindings = controller_->Bindings();
  // The layout is older than the controller's bindings; the next Restart rebuilds it.
  if (bindings_.size() != bindings.size()) return;
  const AnimationState& s = controller_->States()[static_cast<size_t>(state_)];
  // Goes through the bindings of all states, not just this state's tracks, so that what an earlier
  // state animated returns to its neutral value.
  for (size_t i = 0; i < bindings.size(); ++i) {
    Object* target = TargetObject(bindings_[i].target);
    if (target == nullptr) continue;
    const PropertyTrack* track = nullptr;
    // If the state has two tracks for one binding, the first with keys is used.
    for (const PropertyTrack& t : s.tracks) {
      if (t.binding == static_cast<int>(i) && !t.keys.empty()) {
        track = &t;
        break;
      }
    }
    float v[4] = {0, 0, 0, 0};
    const AnimatedProperty property = bindings[i].property;
    if (track != nullptr) {
      Sample(*track, stateTime_, v);
    } else if (property == AnimatedProperty::Visible) {
      v[0] = 1;
    } else if (property == AnimatedProperty::Tint) {
      v[0] = v[1] = v[2] = v[3] = 1;
    } else if (property == AnimatedProperty::Scale) {
      v[0] = v[1] = 1;
    }
    BindingState& b = bindings_[i];
    Transform& tr = target->GetTransform();
    switch (property) {
      case AnimatedProperty::Offset: {
        const Vec3 offset{v[0], v[1], 0};
        if (offset != b.lastOffset) {
          // Only the difference is applied, so movement by other code is kept: at position 10 with
          // an old offset of 2, a new offset of 5 gives 13.
          tr.SetLocalPosition(tr.LocalPosition() - b.lastOffset + offset);
          b.lastOffset = offset;
        }
        break;
      }
      case AnimatedProperty::Scale: {
        const Vec3 current = tr.LocalScale();
        // Without the comparison the factor would pile up: base 2 times 1.5 gives 3, and taking 3
        // as the next base would give 4.5.
        if (!b.scaleWritten || current != b.lastScale) b.baseScale = current;  // code wrote a scale of its own
        const Vec3 scaled{b.baseScale.x * v[0], b.baseScale.y * v[1], b.baseScale.z};
        if (scaled != current) tr.SetLocalScale(scaled);
        b.lastScale = scaled;
        b.scaleWritten = true;
        break;
      }
      default: {
        const std::string* frame = nullptr;
        // Art cannot be blended, so the frame comes straight from the key in force and not from
        // Sample.
        if (property == AnimatedProperty::Frame && track != nullptr) frame = &track->keys[KeyAt(track->keys, stateTime_)].art;
        for (const auto& c : target->Components()) {
          auto* a = dynamic_cast<Animatable*>(c.get());
          if (a == nullptr) continue;
          AnimatedLook& look = a->Look();
          if (property == AnimatedProperty::Visible) {
            look.visible = v[0] > 0.5f;
          } else if (property == AnimatedProperty::Tint) {
            look.tint = Color{v[0], v[1], v[2], v[3]};
          } else if (frame == nullptr) {
            // Without a frame track in this state the drawable goes back to its own art.
            look.frame.clear();
          } else if (look.frame != *frame) {
            look.frame = *frame;
          }
        }
        break;
      }
    }
  }
}

}  // namespace engine
