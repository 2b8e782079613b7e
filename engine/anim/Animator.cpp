/*
 * Plays a controller's states on a tree of transforms, one step per Advance. Sync compares the
 * controller's version with the one the tables were built for and rebuilds them on a difference,
 * so it has to run before a stored state or parameter index is used. A step moves the clocks, ends
 * a finished blend, looks for a transition and then writes the pose. During a blend current_ is
 * the source and next_ the target; next_ is -1 otherwise, and current_ is -1 until the first state
 * starts.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The name queries return references, so their empty result needs an object that outlives the
// call.
const std::string kNoName;
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { this->controller(std::move(controller)); }

void Animator::controller(std::shared_ptr<const AnimatorController> value) {
  controller_ = std::move(value);
  // Two controllers may carry the same version number; this value makes Sync rebuild for the new
  // one all the same.
  syncedVersion_ = ~0ull;
  Sync();
}

void Animator::OnEnable() { World::Current().Subsystem<AnimationSystem>().Add(this); }

void Animator::OnDisable() {
  if (AnimationSystem* system = World::Current().GetSubsystem<AnimationSystem>()) system->Remove(this);
  // Clears the state and parameters only. The transforms keep their last pose, and the next
  // Advance starts again from the default state.
  if (!keepStateOnDisable) ResetState();
}

std::string Animator::Who() const { return gameObject() ? gameObject()->name() : std::string("(unattached)"); }

// The key, not the text, decides what counts as a repeat. The "#" prefix keeps the warning about
// an absent controller apart from later ones about the same parameter name.
void Animator::LogOnce(const std::string& key, const std::string& message) const {
  if (logged_.insert(key).second) Debug::LogWarning("Animator on '" + Who() + "': " + message);
}

// ---- controller tables ----------------------------------------------------

bool Animator::Sync() {
  if (!controller_) return false;
  if (controller_->version() != syncedVersion_) Rebuild();
  return !controller_->states().empty();
}

// Gathers every path the clips use, without duplicates; a path's index then serves targets_,
// snapshot_ and each row of stateTracks_. If state 0 animates "" and "Rig" and state 1 only "Rig",
// paths_ is {"", "Rig"} and the rows are {0, 1} and {-1, 0}, where -1 means the state has no track
// for that path.
void Animator::Rebuild() {
  syncedVersion_ = controller_->version();
  const auto& states = controller_->states();
  paths_.clear();
  for (const auto& s : states) {
    if (!s.clip) continue;
    for (const auto& track : s.clip->tracks()) {
      if (std::find(paths_.begin(), paths_.end(), track.path) == paths_.end()) paths_.push_back(track.path);
    }
  }
  targets_.assign(paths_.size(), Ref<Transform>());
  snapshot_.assign(paths_.size(), Pose{});
  stateTracks_.assign(states.size(), std::vector<int>(paths_.size(), -1));
  for (size_t s = 0; s < states.size(); ++s) {
    if (!states[s].clip) continue;
    const auto& tracks = states[s].clip->tracks();
    for (size_t t = 0; t < tracks.size(); ++t) {
      const size_t b = static_cast<size_t>(std::find(paths_.begin(), paths_.end(), tracks[t].path) - paths_.begin());
      stateTracks_[s][b] = static_cast<int>(t);
    }
  }
  // Old state indices and parameter slots may not fit the changed controller, so playback starts
  // over with default parameters.
  ResetState();
}

void Animator::ResetState() {
  // The blend clocks can stay as they are: they are read only while next_ is set, and BeginBlend
  // sets them first.
  current_ = -1;
  currentTime_ = 0;
  next_ = -1;
  frozenSource_ = false;
  params_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) params_.push_back(p.defaultValue);
}

void Animator::EnsureStarted() {
  if (current_ >= 0) return;
  current_ = controller_->defaultState();
  currentTime_ = 0;
  next_ = -1;
}

// ---- parameters -----------------------------------------------------------

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* call) const {
  const std::string key(name);
  if (!controller_) {
    LogOnce("#" + key, std::string(call) + "('" + key + "') ignored: no controller is assigned");
    return -1;
  }
  // A rebuild refills params_ in the controller's order, so it must happen before the index is
  // looked up and used.
  const_cast<Animator*>(this)->Sync();
  const int p = controller_->FindParameter(name);
  if (p < 0) {
    LogOnce(key, "parameter '" + key + "' does not exist in controller '" + controller_->name() + "'");
    return -1;
  }
  const AnimatorParameterType actual = controller_->parameters()[p].type;
  if (actual != type) {
    LogOnce(key, std::string(call) + "('" + key + "') ignored: '" + key + "' is a " +
                     (actual == AnimatorParameterType::Trigger ? "trigger" : "bool"));
    return -1;
  }
  return p;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int p = Parameter(name, AnimatorParameterType::Bool, "SetBool");
  if (p >= 0) params_[p] = value;
}

bool Animator::GetBool(std::string_view name) const {
  if (controller_) {
    const_cast<Animator*>(this)->Sync();
    const int p = controller_->FindParameter(name);
    // The type is not checked here, so a raised trigger reads as true.
    if (p >= 0) return params_[p];
  }
  Parameter(name, AnimatorParameterType::Bool, "GetBool");  // says why
  return false;
}

void Animator::SetTrigger(std::string_view name) {
  const int p = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger");
  // Stays raised until a transition that has it as a condition is taken, or until ResetTrigger or
  // a state reset.
  if (p >= 0) params_[p] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int p = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
  if (p >= 0) params_[p] = false;
}

// ---- state queries --------------------------------------------------------

const std::string& Animator::currentStateName() const {
  // Queries do not sync. While the version differs, the stored indices belong to the old tables,
  // so the name is empty until the next sync.
  if (!controller_ || controller_->version() != syncedVersion_ || controller_->states().empty()) return kNoName;
  const int s = current_ >= 0 ? current_ : controller_->defaultState();
  return controller_->states()[s].name;
}

const std::string& Animator::nextStateName() const {
  if (next_ < 0 || !controller_ || controller_->version() != syncedVersion_) return kNoName;
  return controller_->states()[next_].name;
}

float Animator::transitionProgress() const {
  if (next_ < 0 || blendDuration_ <= 0) return 0;
  return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

float Animator::StateLength(int state) const {
  const auto& clip = controller_->states()[state].clip;
  const float len = clip ? clip->length() : 0.0f;
  // A state without motion counts as one second long, for exit times.
  return len > 0 ? len : 1.0f;
}

float Animator::StateSpeed(int state) const { return std::max(0.0f, controller_->states()[state].speed); }

float Animator::normalizedTime() const {
  if (current_ < 0 || !controller_ || controller_->version() != syncedVersion_) return 0;
  // Not wrapped for loops: 5 seconds into a clip of length 2 gives 2.5, so an exit time above 1
  // can wait for several rounds.
  return currentTime_ / StateLength(current_);
}

// ---- stepping -------------------------------------------------------------

int Animator::StateNamed(std::string_view state, const char* call) {
  if (!Sync()) {
    LogOnce("#play",
            std::string(call) + "('" + std::string(state) + "') ignored: no controller with states is assigned");
    return -1;
  }
  const int s = controller_->FindState(state);
  if (s < 0) {
    LogOnce("state:" + std::string(state), "state '" + std::string(state) + "' does not exist in controller '" +
                                              controller_->name() + "'");
  }
  return s;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const int s = StateNamed(state, "Play");
  if (s < 0) return;
  current_ = s;
  // Starting at 0.5 in a clip of length 2 sets the clock to 1 second. The pose changes only at the
  // next Advance.
  currentTime_ = std::max(0.0f, normalizedTime) * StateLength(s);
  next_ = -1;
  frozenSource_ = false;
}

void Animator::CrossFade(std::string_view state, float duration) {
  const int s = StateNamed(state, "CrossFade");
  if (s < 0) return;
  // A blend needs a valid source state, and before the first Advance there is none.
  EnsureStarted();
  BeginBlend(s, std::max(0.0f, duration));
}

void Animator::Advance(float dt) {
  if (!Sync()) return;
  EnsureStarted();
  const float step = std::max(0.0f, dt * std::max(0.0f, speed));
  currentTime_ += step * StateSpeed(current_);
  if (next_ >= 0) {
    nextTime_ += step * StateSpeed(next_);
    // Blend time follows the animator's speed but not the speed of either state.
    blendElapsed_ += step;
    if (blendElapsed_ >= blendDuration_) {
      current_ = next_;
      // The target keeps the time it gathered while blending, so its motion goes on without a
      // jump.
      currentTime_ = nextTime_;
      next_ = -1;
      frozenSource_ = false;
    }
  }
  // Transitions wait for a running blend to end, so a trigger raised meanwhile stays pending. At
  // most one transition is taken per step.
  if (next_ < 0) TryTransitions();
  ApplyPose();
}

bool Animator::Holds(const AnimatorController::ResolvedTransition& t) const {
  for (const auto& [param, wanted] : t.conditions) {
    if (params_[param] != wanted) return false;
  }
  // A transition with neither conditions nor an exit time holds at once.
  return !t.hasExitTime || normalizedTime() >= t.exitTime;
}

void Animator::TryTransitions() {
  // Any-state transitions come before the current state's own, and within each list the first that
  // holds wins.
  for (const auto& t : controller_->anyStateTransitions()) {
    if (t.to == current_ && !t.canTransitionToSelf) continue;
    if (Holds(t)) return Take(t);
  }
  for (const auto& t : controller_->TransitionsFrom(current_)) {
    if (Holds(t)) return Take(t);
  }
}

void Animator::Take(const AnimatorController::ResolvedTransition& t) {
  const auto& params = controller_->parameters();
  for (const auto& [param, wanted] : t.conditions) {
    // Only the triggers this transition asked for are used up; bools and other raised triggers
    // keep their values.
    if (params[param].type == AnimatorParameterType::Trigger) params_[param] = false;
  }
  BeginBlend(t.to, t.duration);
}

void Animator::BeginBlend(int to, float duration) {
  if (duration <= 0) {
    current_ = to;
    currentTime_ = 0;
    next_ = -1;
    frozenSource_ = false;
    return;
  }
  // Must come before the state changes. It reads the transforms themselves, so it also captures a
  // half-blended pose.
  Snapshot();
  if (next_ >= 0) {
    // Interrupted mid-blend: fade from the pose as it stands now.
    frozenSource_ = true;
    // Only CrossFade gets here during a blend. The old target becomes current and its clock runs
    // on, but while the source is frozen ApplyPose takes the snapshot in place of its clip.
    current_ = next_;
    currentTime_ = nextTime_;
  } else {
    frozenSource_ = false;
  }
  next_ = to;
  nextTime_ = 0;
  blendElapsed_ = 0;
  blendDuration_ = duration;
}

// ---- pose -----------------------------------------------------------------

Transform* Animator::Target(size_t binding) {
  // Found transforms are cached. A missing child is searched for again on each call, so one added
  // later is picked up, though the warning appears once.
  if (Transform* t = targets_[binding].Get()) return t;
  const std::string& path = paths_[binding];
  Transform* found = path.empty() ? transform() : transform()->Find(path);
  if (!found) {
    LogOnce("path:" + path, "animated child '" + path + "' was not found below the object");
    return nullptr;
  }
  targets_[binding] = Ref<Transform>(found);
  return found;
}

void Animator::Snapshot() {
  for (size_t b = 0; b < paths_.size(); ++b) {
    if (Transform* t = Target(b)) snapshot_[b] = {t->localPosition(), t->localRotation(), t->localScale()};
  }
}

void Animator::ApplyPose() {
  const auto& states = controller_->states();
  // A null clip on either side makes that side use the snapshot for whatever the other side
  // animates.
  const AnimationClip* clipA = frozenSource_ ? nullptr : states[current_].clip.get();
  const AnimationClip* clipB = next_ >= 0 ? states[next_].clip.get() : nullptr;
  if (!clipA && !clipB) return;
  const float timeA = clipA ? clipA->LocalTime(currentTime_) : 0.0f;
  const float timeB = clipB ? clipB->LocalTime(nextTime_) : 0.0f;
  const bool blending = next_ >= 0;
  const float w = transitionProgress();

  for (size_t b = 0; b < paths_.size(); ++b) {
    const int ta = clipA ? stateTracks_[current_][b] : -1;
    const int tb = clipB ? stateTracks_[next_][b] : -1;
    if (ta < 0 && tb < 0) continue;
    Transform* target = Target(b);
    if (!target) continue;
    const AnimationClip::Track* A = ta >= 0 ? &clipA->tracks()[ta] : nullptr;
    const AnimationClip::Track* B = tb >= 0 ? &clipB->tracks()[tb] : nullptr;
    const Pose& held = snapshot_[b];
    const bool posA = A && !A->position.empty(), posB = B && !B->position.empty();
    const bool rotA = A && !A->rotation.empty(), rotB = B && !B->rotation.empty();
    const bool sclA = A && !A->scale.empty(), sclB = B && !B->scale.empty();
    // Properties without keys are not written, so they keep what an earlier state or other code
    // left there.
    if (!blending) {
      if (posA) target->localPosition(A->position.Evaluate(timeA));
      if (rotA) target->localRotation(A->rotation.Evaluate(timeA));
      if (sclA) target->localScale(A->scale.Evaluate(timeA));
      continue;
    }
    // A property only one side animates fades against its value when the
    // blend began.
    if (posA || posB) {
      const Vector3 a = posA ? A->position.Evaluate(timeA) : held.position;
      const Vector3 c = posB ? B->position.Evaluate(timeB) : held.position;
      // With w at 0.25, a source of 0 and a target of 4 give 1. On the step that starts a blend w
      // is 0, so the source shows unchanged.
      target->localPosition(glm::mix(a, c, w));
    }
    if (rotA || rotB) {
      const Quaternion a = rotA ? A->rotation.Evaluate(timeA) : held.rotation;
      const Quaternion c = rotB ? B->rotation.Evaluate(timeB) : held.rotation;
      target->localRotation(glm::normalize(glm::slerp(a, c, w)));
    }
    if (sclA || sclB) {
      const Vector3 a = sclA ? A->scale.Evaluate(timeA) : held.scale;
      const Vector3 c = sclB ? B->scale.Evaluate(timeB) : held.scale;
      target->localScale(glm::mix(a, c, w));
    }
  }
}

}  // namespace engine
