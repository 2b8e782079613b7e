/*
 * Builds an animator's state machine by name and stores its transitions by index. A transition's
 * names are looked up when it is added, so the states and parameters it mentions must already have
 * been added. Each successful edit bumps version_, while a refused one logs, returns false and
 * leaves the controller as it was. States and parameters are only ever appended, which keeps the
 * stored indices valid.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

// Returns false so that a caller can log and fail in one return statement.
bool AnimatorController::Refuse(const std::string& what) const {
  Debug::LogError("AnimatorController '" + name_ + "': " + what);
  return false;
}

bool AnimatorController::NameFree(const char* kind, const std::string& name, bool taken) const {
  if (name.empty()) return Refuse(std::string("a ") + kind + " needs a name");
  if (taken) return Refuse(std::string(kind) + " '" + name + "' is declared twice");
  return true;
}

bool AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type, bool defaultValue) {
  if (!NameFree("parameter", name, FindParameter(name) >= 0)) return false;
  // A trigger starts unset whatever default is passed in; only a bool keeps its defaultValue.
  parameters_.push_back({name, type, type == AnimatorParameterType::Bool && defaultValue});
  ++version_;
  return true;
}

bool AnimatorController::AddBool(const std::string& name, bool defaultValue) {
  return AddParameter(name, AnimatorParameterType::Bool, defaultValue);
}

bool AnimatorController::AddTrigger(const std::string& name) {
  return AddParameter(name, AnimatorParameterType::Trigger, false);
}

bool AnimatorController::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float speed) {
  if (!NameFree("state", name, FindState(name) >= 0)) return false;
  // Refuses NaN and both infinities; zero and negative speeds pass.
  if (!std::isfinite(speed)) return Refuse("state '" + name + "' has a speed that is not a number");
  states_.push_back({name, std::move(clip), speed});
  // resolved_ must grow together with states_, because TransitionsFrom indexes it by state without
  // a bounds check.
  resolved_.emplace_back();
  if (defaultState_ < 0) defaultState_ = 0;
  ++version_;
  return true;
}

// May leave `out` half filled when it refuses, so callers pass a fresh local and store it only on
// success.
bool AnimatorController::Resolve(const std::string& from, const Transition& t, ResolvedTransition& out) const {
  const std::string where = "transition " + (from.empty() ? std::string("(any state)") : from) + " -> " + t.to;
  out.to = FindState(t.to);
  if (out.to < 0) {
    return Refuse(where + " goes to unknown state '" + t.to + "'");
  }
  if (t.conditions.empty() && !t.hasExitTime) {
    return Refuse(where + " has neither a condition nor an exit time, so it could never be taken");
  }
  // NaN compares false with everything, so the `< 0` tests alone would let it through; isfinite
  // catches it.
  if (!std::isfinite(t.duration) || t.duration < 0 || !std::isfinite(t.exitTime) || t.exitTime < 0) {
    return Refuse(where + " needs a duration and an exit time of 0 or more");
  }
  for (const Condition& c : t.conditions) {
    const int p = FindParameter(c.parameter);
    if (p < 0) {
      return Refuse(where + " tests unknown parameter '" + c.parameter + "'");
    }
    if (parameters_[p].type == AnimatorParameterType::Trigger && !c.value) {
      return Refuse(where + " waits for trigger '" + c.parameter +
                    "' to be unset; a trigger condition is always 'set'");
    }
    // Conditions keep their order and refer to parameters by position, so parameters_ must not be
    // reordered.
    out.conditions.emplace_back(p, c.value);
  }
  out.hasExitTime = t.hasExitTime;
  out.exitTime = t.exitTime;
  out.duration = t.duration;
  out.canTransitionToSelf = t.canTransitionToSelf;
  return true;
}

bool AnimatorController::AddTransition(const std::string& from, const Transition& transition) {
  const int source = FindState(from);
  if (source < 0) {
    return Refuse("transition from unknown state '" + from + "'");
  }
  ResolvedTransition r;
  if (!Resolve(from, transition, r)) return false;
  resolved_[source].push_back(std::move(r));
  ++version_;
  return true;
}

bool AnimatorController::AddAnyStateTransition(const Transition& transition) {
  ResolvedTransition r;
  // The empty name only labels the log line as "(any state)"; NameFree keeps a real state from
  // having it.
  if (!Resolve("", transition, r)) return false;
  anyResolved_.push_back(std::move(r));
  ++version_;
  return true;
}

bool AnimatorController::SetDefaultState(const std::string& name) {
  const int s = FindState(name);
  if (s < 0) {
    return Refuse("default state '" + name + "' does not exist");
  }
  defaultState_ = s;
  ++version_;
  return true;
}

// Scans for an exact match and gives -1 for an unknown name. Names are unique, so the first hit is
// the only one.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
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

}  // namespace engine
