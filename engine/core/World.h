#pragma once
// The World is one running engine: its scenes and objects, clocks, timed
// routines, subsystems and the frame step. Exactly one exists at a time and
// the static facades (Time, SceneManager, Application, Random, ...) speak to
// it. Tests make a fresh World each; the app makes one for the whole run.
//
// One frame step, in order:
//   main-thread dispatcher -> input -> Start of new behaviours ->
//   fixed steps (FixedUpdate, then each subsystem's fixed step with its
//   reports) -> Update -> routines waiting on a frame, a time or a predicate,
//   then delayed calls -> tweens -> LateUpdate -> render -> end-of-frame
//   routines -> pending destructions -> pending scene load.
//
// Structural changes made while the tree is walked (destruction, scene
// loads) are queued and flushed at those last two points; calls that would
// change it at once (a nested Step, FlushSceneLoad, SetApplicationPaused)
// are refused while a walk is on, with one log line naming them. Objects made while
// a scene or a prefab is built receive their creation and activation
// callbacks once the whole tree exists, so references inside it are set.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/BehaviourHook.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

namespace engine {

class Behaviour;
class Prefab;

using SceneBuilder = std::function<void()>;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  // ---- frame step -------------------------------------------------------
  // Advances both clocks by `unscaledDelta` seconds (the game clocks capped
  // at Time::maximumDeltaTime) and runs one frame. Refused (one log line)
  // from inside a frame step or another walk of the tree.
  void Step(double unscaledDelta);
  // Runs `frames` steps of the fixed headless frame time.
  void StepFrames(int frames);
  double headlessFrameTime() const { return headlessFrameTime_; }
  void headlessFrameTime(double seconds) { headlessFrameTime_ = seconds; }
  // Windowed runs read real time from the wall clock; headless ones count it.
  void SetRealtimeClock(std::function<double()> clock) { realtimeClock_ = std::move(clock); }

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  ApplicationState& app() { return app_; }
  RandomSource& random() { return random_; }
  MainThreadDispatcher& dispatcher() { return dispatcher_; }
  RoutineScheduler& routines() { return routines_; }
  RoutineScheduler::Clock RoutineClock() const;

  // ---- scenes -----------------------------------------------------------
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // Queued: takes effect at the end of the frame. Unknown names log a line.
  void LoadScene(const std::string& name);
  // Performs a queued load now: for start-up and tests, between frames. From
  // inside a frame step, a scene build or any other walk of the tree it is
  // refused with one log line, and the load stays queued for the frame's end.
  void FlushSceneLoad();
  Scene& activeScene() { return *activeScene_; }
  Scene& persistentScene() { return *persistentScene_; }
  Scene& prototypeScene() { return *prototypeScene_; }
  const std::string& pendingSceneLoad() const { return pendingScene_; }

  // ---- construction batches --------------------------------------------
  // While a batch is open, objects it creates get no callbacks; closing the
  // outermost batch runs creation and activation for its active objects.
  void BeginConstruction(Scene* target = nullptr);
  void EndConstruction();
  Scene& creationScene();

  // ---- objects ----------------------------------------------------------
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  // Moves an object and its descendants to another scene (roots untouched).
  void MoveTree(GameObject* object, Scene* to);
  // Active scene first, then the survivors.
  std::vector<GameObject*> AllObjects(bool includeInactive) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* go : AllObjects(includeInactive)) {
      for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  uint64_t NextInstanceId() { return ++instanceCounter_; }

  // ---- application pause ------------------------------------------------
  // Tells every active, enabled component. Refused (one log line) from
  // inside a frame step or another walk, a pause callback's included.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return applicationPaused_; }

  // ---- subsystems -------------------------------------------------------
  template <typename T>
  T* GetSubsystem() const {
    auto it = subsystemIndex_.find(std::type_index(typeid(T)));
    return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // Takes its place in the frame by T::kFrameOrder, not by when it is made.
  template <typename T, typename... Args>
  T* AddSubsystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    subsystemIndex_[std::type_index(typeid(T))] = raw;
    InsertSubsystem(std::move(owned), T::kFrameOrder);
    return raw;
  }
  // Finds the subsystem or makes it on first use.
  template <typename T>
  T& Subsystem() {
    if (T* s = GetSubsystem<T>()) return *s;
    return *AddSubsystem<T>();
  }
  void NotifyQualityChanged(int level, bool applyExpensiveChanges);
  // In the order the frame step calls them.
  std::vector<const engine::Subsystem*> subsystems() const;

  // ---- prefab prototypes (cached per world) -----------------------------
  GameObject* CachedPrototype(const std::string& prefabName) const;
  void CachePrototype(const std::string& prefabName, GameObject* root);

  size_t updatingBehaviourCount() const;

 private:
  // The lifecycle plumbing: only the engine's own objects reach it.
  friend class GameObject;
  friend class Transform;
  friend class Behaviour;
  void RegisterObject(GameObject* object, std::unique_ptr<GameObject> owned, Scene* target);
  void ComponentAdded(GameObject* object, Component* component);
  void ActivityChanged(GameObject* object, bool nowActive);
  void BehaviourEnabledChanged(Behaviour* behaviour);
  void DetachRoot(GameObject* object);
  void AttachRoot(GameObject* object);
  int RootSiblingIndex(const GameObject* object) const;
  void SetRootSiblingIndex(GameObject* object, int index);

  // While the tree is walked (a frame step, a pause, a scene build) the calls
  // that would change it at once are refused: true, after one log line
  // naming `call`, when that is so.
  bool RefusedDuringWalk(const char* call, const std::string& consequence) const;
  class WalkScope;
  void ApplySceneLoad();
  void RunActivation(const std::vector<GameObject*>& objects, bool active);
  void EnsureAwake(Component* component);
  void QueueStart(Behaviour* behaviour);
  void RunStarts();
  void RunFixedSteps();
  template <typename Fn>
  void ForEachUpdatingBehaviour(BehaviourHook hook, Fn&& fn);
  void DropFromLists(Behaviour* b);
  template <typename Fn>
  void ForEachSubsystem(Fn&& fn);
  void InsertSubsystem(std::unique_ptr<engine::Subsystem> subsystem, FrameOrder order);
  void FlushDestructions();
  void FreeTree(GameObject* object);
  void FreeComponent(Component* component);
  void UnloadScene(Scene& scene);
  void CompactLists();
  void CollectHierarchyOrder(GameObject* object, const std::unordered_set<GameObject*>& allowed,
                             std::vector<GameObject*>& out) const;

  static World* current_;

  TimeState time_;
  ApplicationState app_;
  RandomSource random_;
  MainThreadDispatcher dispatcher_;
  RoutineScheduler routines_;
  double headlessFrameTime_ = 1.0 / 60.0;
  double fixedAccumulator_ = 0;
  std::function<double()> realtimeClock_;
  bool applicationPaused_ = false;
  const char* walk_ = nullptr;  // what walks the tree now, if anything

  std::map<std::string, SceneBuilder> sceneBuilders_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  std::unique_ptr<Scene> prototypeScene_;
  std::string pendingScene_;
  bool loadingScene_ = false;

  int constructionDepth_ = 0;
  std::vector<Scene*> constructionTargets_;
  std::vector<GameObject*> batchObjects_;

  std::vector<Behaviour*> behaviours_;  // awake behaviours in creation order
  bool behavioursDirty_ = false;
  // Per hook, the awake behaviours that may use it, in creation order.
  std::array<std::vector<Behaviour*>, kBehaviourHookCount> hookLists_;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  bool destroying_ = false;
  uint64_t instanceCounter_ = 0;

  std::map<std::string, Ref<GameObject>> prototypes_;
  std::vector<std::unique_ptr<engine::Subsystem>> subsystems_;  // in frame order
  std::vector<FrameOrder> subsystemOrder_;                         // each one's place
  std::map<std::type_index, engine::Subsystem*> subsystemIndex_;
};

}  // namespace engine
