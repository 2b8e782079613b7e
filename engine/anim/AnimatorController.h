#pragma once
// The state machine an Animator runs: named bool and trigger parameters, states
// that each play a clip, and transitions between them. A transition is taken
// when all its conditions hold (a bool equals the wanted value; a trigger is
// set, and is consumed by taking it) and, if it has an exit time, once the
// state has played that fraction of its clip (1 = one full pass). Its
// duration is the crossfade: the pose blends from the old state to the new.
// Transitions listed on "any state" are checked first, from every state.
//
// Build the controller once and share it between animators. Mistakes (an
// unknown state or parameter, a duplicate name, a transition that could never
// fire) are refused with a log line naming the controller and what was wrong.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };

class AnimatorController {
 public:
  struct Parameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
  };
  struct Condition {
    std::string parameter{};
    bool value = true;  // triggers only take true
  };
  struct Transition {
    std::string to{};
    std::vector<Condition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.0f;   // fraction of the source clip
    float duration = 0.25f;  // crossfade, seconds
    bool canTransitionToSelf = false;  // "any state" transitions only
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: the pose is left alone
    float speed = 1.0f;
  };
  // A transition with its names looked up.
  struct ResolvedTransition {
    int to = -1;
    std::vector<std::pair<int, bool>> conditions;  // parameter index, wanted value
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool canTransitionToSelf = false;
  };

  explicit AnimatorController(std::string name = "") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  bool AddBool(const std::string& name, bool defaultValue = false);
  bool AddTrigger(const std::string& name);
  // The first state added is the default one.
  bool AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1.0f);
  bool AddTransition(const std::string& from, const Transition& transition);
  bool AddAnyStateTransition(const Transition& transition);
  bool SetDefaultState(const std::string& name);

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  int defaultState() const { return defaultState_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<ResolvedTransition>& TransitionsFrom(int state) const { return resolved_[state]; }
  const std::vector<ResolvedTransition>& anyStateTransitions() const { return anyResolved_; }
  // Bumped by every change, so animators notice a controller edited after
  // they took it.
  uint64_t version() const { return version_; }

 private:
  bool AddParameter(const std::string& name, AnimatorParameterType type, bool defaultValue);
  bool Resolve(const std::string& from, const Transition& t, ResolvedTransition& out) const;
  bool Refuse(const std::string& what) const;  // logs; always false
  bool NameFree(const char* kind, const std::string& name, bool taken) const;

  std::string name_;
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<std::vector<ResolvedTransition>> resolved_;
  std::vector<ResolvedTransition> anyResolved_;
  int defaultState_ = -1;
  uint64_t version_ = 0;
};

}  // namespace engine
