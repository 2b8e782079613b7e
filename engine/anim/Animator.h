#pragma once
// Plays an AnimatorController on its object's tree. Game code switches states
// through the controller's parameters (SetBool, SetTrigger); the animation
// step advances every enabled animator once a frame and writes the sampled
// local positions, rotations and scales of the animated children.
//
// A transition starts in the step that finds its conditions true and blends
// over its duration; while it runs no other transition is taken (parameters
// set meanwhile wait for it to finish). Parameter values set while the object
// is inactive are kept; disabling the animator returns it to the default
// state and parameter defaults unless keepStateOnDisable is set. An animator
// whose controller is edited after it took it starts over from the default.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace engine {

enum class AnimatorUpdateMode {
  Normal,        // game time: stands still at time scale 0
  UnscaledTime,  // real frame time, for UI and menus
};

class Animator : public Behaviour {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1.0f;  // multiplies the frame time; below 0 counts as 0
  bool keepStateOnDisable = false;

  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  // Restarts at the controller's default state with its parameter defaults.
  void controller(std::shared_ptr<const AnimatorController> value);

  // Unknown names (or a bool call on a trigger and back) log one line per
  // name and change nothing.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // a trigger reads as set or not
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Jumps to a state at once (no blend), at a fraction of its clip.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  // Blends to a state over `duration` seconds, as a transition would.
  void CrossFade(std::string_view state, float duration);

  const std::string& currentStateName() const;
  const std::string& nextStateName() const;  // empty unless blending
  bool IsInTransition() const { return next_ >= 0; }
  float transitionProgress() const;          // 0..1 while blending
  float normalizedTime() const;              // of the current state; 1 = one pass

  // Advances by `dt` seconds and writes the pose. The animation step calls
  // this every frame; tests and tools may call it directly.
  void Advance(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation = IdentityRotation();
    Vector3 scale{1, 1, 1};
  };

  bool Sync();
  void Rebuild();
  void ResetState();
  void EnsureStarted();
  int StateNamed(std::string_view state, const char* call);  // -1 (logged) if none
  int Parameter(std::string_view name, AnimatorParameterType type, const char* call) const;
  void LogOnce(const std::string& key, const std::string& message) const;
  float StateLength(int state) const;
  float StateSpeed(int state) const;
  void TryTransitions();
  bool Holds(const AnimatorController::ResolvedTransition& t) const;
  void Take(const AnimatorController::ResolvedTransition& t);
  void BeginBlend(int to, float duration);
  Transform* Target(size_t binding);
  void Snapshot();
  void ApplyPose();
  std::string Who() const;

  std::shared_ptr<const AnimatorController> controller_;
  uint64_t syncedVersion_ = ~0ull;
  std::vector<bool> params_;
  int current_ = -1;  // -1: not started yet
  float currentTime_ = 0;
  int next_ = -1;
  float nextTime_ = 0;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
  bool frozenSource_ = false;  // an interrupted blend fades from the held pose

  // Every path any state's clip animates, with its transform once found.
  std::vector<std::string> paths_;
  std::vector<Ref<Transform>> targets_;
  std::vector<std::vector<int>> stateTracks_;  // [state][binding] -> track or -1
  std::vector<Pose> snapshot_;
  mutable std::set<std::string> logged_;
};

}  // namespace engine
