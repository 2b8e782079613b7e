/*
 * Drives one frame of the engine at a time and runs the life of its objects, from creation through
 * activation, first Start and updates to destruction. Scenes own the objects through slots, while
 * the update lists and queues here only refer to them, so a freed or moved object leaves a null
 * slot and later entries keep their index. CompactLists closes those gaps at the end of Step, when
 * no loop holds an index. Destroy and LoadScene only queue work, which the frame performs after
 * its updates. Callbacks can reenter nearly all of this, so flags are set before a callback and
 * state is tested again after it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"

namespace engine {

World* World::current_ = nullptr;

World::World()
    : activeScene_(std::make_unique<Scene>("")),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad")),
      prototypeScene_(std::make_unique<Scene>("Prototypes")) {
  if (current_) {
    // Two worlds would share the static facades: nothing after this holds.
    Debug::LogError("A second World was made while one exists; only one at a time");
    std::abort();
  }
  current_ = this;
  app_.version = NITRO_VERSION;
}

World::~World() {
  // Objects go first, with their callbacks, while the subsystems they talk
  // to still exist.
  UnloadScene(*activeScene_);
  UnloadScene(*persistentScene_);
  UnloadScene(*prototypeScene_);
  // UnloadScene only queues the roots, so this one flush is what runs the callbacks and frees the
  // trees of all three scenes.
  FlushDestructions();
  routines_.Clear();
  subsystems_.clear();
  subsystemOrder_.clear();
  subsystemIndex_.clear();
  // Cleared last, so that callbacks and subsystem destructors running above can still reach the
  // world through Current().
  current_ = nullptr;
}

World& World::Current() {
  if (!current_) {
    Debug::LogError("World::Current() used while no World exists");
    std::abort();
  }
  return *current_;
}

World* World::CurrentOrNull() { return current_; }

// Marks the tree as being walked for the scope's life; nests.
class World::WalkScope {
 public:
  WalkScope(World& world, const char* walk) : world_(world), previous_(world.walk_) {
    // The outermost walk keeps its name, and a nested scope puts back what it found, so the mark
    // goes only when the first scope ends.
    if (!previous_) world.walk_ = walk;
  }
  ~WalkScope() { world_.walk_ = previous_; }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  World& world_;
  const char* previous_;
};

bool World::RefusedDuringWalk(const char* call, const std::string& consequence) const {
  // The first match names the walk: a scene built at the end of a frame is reported as the frame
  // step, because walk_ is still set then. The other two flags matter when the work runs outside
  // Step, as in FlushSceneLoad or the destructor.
  const char* walk = walk_ ? walk_ : loadingScene_ ? "a scene build" : destroying_ ? "the destructions" : nullptr;
  if (!walk) return false;
  Debug::LogError(std::string("World::") + call + " refused: called during " + walk + "; " + consequence);
  return true;
}

RoutineScheduler::Clock World::RoutineClock() const {
  return {time_.frameCount, time_.time, time_.realtimeSinceStartup};
}

// ---- frame step ---------------------------------------------------------

void World::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(headlessFrameTime_);
}

void World::Step(double unscaledDelta) {
  if (RefusedDuringWalk("Step", "the frame goes on as it was")) return;
  WalkScope walk(*this, "the frame step");
  // Real time takes the whole delta while the game clocks take the capped one. With a delta of
  // 0.5, a maximum of 0.1 and a time scale of 0.5, unscaledTime gains 0.1, time gains 0.05 and,
  // with no clock set, realtimeSinceStartup gains 0.5. A negative delta counts as zero.
  const double realDelta = std::max(unscaledDelta, 0.0);
  unscaledDelta = std::clamp(unscaledDelta, 0.0, time_.maximumDeltaTime);
  time_.frameCount++;
  time_.unscaledDeltaTime = unscaledDelta;
  time_.deltaTime = unscaledDelta * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaledDelta;
  const double realBefore = time_.realtimeSinceStartup;
  // A set clock gives an absolute reading, so realtimeDeltaTime is the difference between two
  // readings and not the delta passed in.
  time_.realtimeSinceStartup = realtimeClock_ ? realtimeClock_() : realBefore + realDelta;
  time_.realtimeDeltaTime = time_.realtimeSinceStartup - realBefore;

  dispatcher_.Drain();
  ForEachSubsystem([](engine::Subsystem& s) { s.OnInput(); });
  // Starts come before the fixed steps and updates, because those passes skip a behaviour whose
  // started_ is false. One queued later in the frame waits for the next.
  RunStarts();
  RunFixedSteps();
  ForEachUpdatingBehaviour(BehaviourHook::Update, [](Behaviour* b) { b->Update(); });
  routines_.RunFramePhase(RoutineClock());
  ForEachSubsystem([](engine::Subsystem& s) { s.OnAfterRoutines(); });
  ForEachUpdatingBehaviour(BehaviourHook::LateUpdate, [](Behaviour* b) { b->LateUpdate(); });
  ForEachSubsystem([](engine::Subsystem& s) { s.OnRender(); });
  routines_.RunEndOfFramePhase(RoutineClock());
  ForEachSubsystem([](engine::Subsystem& s) { s.OnEndOfFrame(); });
  FlushDestructions();
  ApplySceneLoad();
  // Must stay after every pass, since it moves entries and renumbers the indices that the loops
  // above rely on.
  CompactLists();
}

template <typename Fn>
void World::ForEachUpdatingBehaviour(BehaviourHook hook, Fn&& fn) {
  std::vector<Behaviour*>& list = hookLists_[static_cast<size_t>(hook)];
  const size_t count = list.size();  // ones made during the pass wait for Start
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    // A null slot is a behaviour that was freed or does not use this hook. The flags are read at
    // its turn, so a behaviour disabled by an earlier one in the same pass is skipped.
    if (!b || !b->started_ || !b->enabled_ || !b->gameObject_->activeInHierarchy_) continue;
    fn(b);
    // The base hook ran: this behaviour does not use it. (A behaviour freed
    // by the call has left the list already.)
    if (list[i] == b && (b->unusedHooks_ & HookBit(hook))) {
      // Nulled rather than erased, so the running loop and the stored hookIndex_ values of the
      // others stay right until CompactLists.
      list[i] = nullptr;
      behavioursDirty_ = true;
    }
  }
}

template <typename Fn>
void World::ForEachSubsystem(Fn&& fn) {
  // By index: a hook may make a subsystem on first use. One that takes its
  // place after the caller joins this pass; one before it, the next.
  for (size_t i = 0; i < subsystems_.size(); ++i) {
    engine::Subsystem* s = subsystems_[i].get();
    fn(*s);
    // The slot holds another subsystem when the hook inserted one at or before it. With A, B and
    // the hook of B adding X between them, slot 1 now holds X, so i moves on to 2, where B is, and
    // B is not called twice.
    if (subsystems_[i].get() != s) {
      while (subsystems_[i].get() != s) ++i;
    }
  }
}

void World::InsertSubsystem(std::unique_ptr<engine::Subsystem> subsystem, FrameOrder order) {
  // upper_bound places equal orders after those already there, so subsystems of the same order run
  // in the order they were added. The two vectors must stay parallel.
  const auto at = std::upper_bound(subsystemOrder_.begin(), subsystemOrder_.end(), order);
  // Taken as a number before the insert below, which invalidates the iterator.
  const auto index = at - subsystemOrder_.begin();
  subsystemOrder_.insert(at, order);
  subsystems_.insert(subsystems_.begin() + index, std::move(subsystem));
}

std::vector<const engine::Subsystem*> World::subsystems() const {
  std::vector<const engine::Subsystem*> out;
  for (const auto& s : subsystems_) out.push_back(s.get());
  return out;
}

void World::RunStarts() {
  std::vector<Ref<Behaviour>> batch;
  // Swapped out first, so a behaviour queued by a Start callback goes into a fresh list and starts
  // in the next frame.
  batch.swap(pendingStart_);
  for (auto& ref : batch) {
    Behaviour* b = ref.Get();
    if (!b) continue;
    // Cleared even if the behaviour can't start now. Otherwise QueueStart would turn it away when
    // it is enabled again, and it would never start.
    b->startQueued_ = false;
    if (!b->started_ && b->isActiveAndEnabled() && b->enableCalled_) {
      b->started_ = true;
      b->Start();
    }
  }
}

void World::RunFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  // Read once, so a FixedUpdate that changes fixedDeltaTime affects the next frame and not the
  // steps still due in this one.
  const double step = time_.fixedDeltaTime;
  // Half a microsecond of slack so 0.02 s of 1/60 s frames does not drift.
  while (fixedAccumulator_ + 5e-7 >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    ForEachUpdatingBehaviour(BehaviourHook::FixedUpdate, [](Behaviour* b) { b->FixedUpdate(); });
    ForEachSubsystem([step](engine::Subsystem& s) { s.OnFixedStep(static_cast<float>(step)); });
    time_.inFixedStep = false;
  }
}

// ---- scenes --------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  sceneBuilders_[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const { return sceneBuilders_.count(name) != 0; }

// Only the last valid request before the load counts. An unknown name leaves an earlier request in
// place.
void World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  pendingScene_ = name;
}

void World::FlushSceneLoad() {
  if (pendingScene_.empty()) return;
  if (RefusedDuringWalk("FlushSceneLoad", "'" + pendingScene_ + "' stays queued for the end of the frame")) return;
  ApplySceneLoad();
}

// Replaces the active scene: the old objects are freed first, then the builder fills the new scene
// inside a construction batch. loadingScene_ stops a second load from nesting in this one.
void World::ApplySceneLoad() {
  if (pendingScene_.empty() || loadingScene_) return;
  loadingScene_ = true;
  // The request is taken out before any callback runs, so a LoadScene made during the unload or
  // the build is kept for a later load.
  const std::string name = std::exchange(pendingScene_, {});
  UnloadScene(*activeScene_);
  // The old trees must be gone before activeScene_ is replaced, because FreeTree works through
  // each object's scene_ pointer.
  FlushDestructions();
  activeScene_ = std::make_unique<Scene>(name);
  BeginConstruction(activeScene_.get());
  sceneBuilders_[name]();
  EndConstruction();
  // Stays set through EndConstruction, so the creation callbacks of the new scene are still
  // refused a nested Step or FlushSceneLoad.
  loadingScene_ = false;
  Debug::LogDebug("Loaded scene '" + name + "' with " + std::to_string(activeScene_->objectCount()) + " objects");
}

// Only queues the roots; their descendants are freed along with them at the next
// FlushDestructions.
void World::UnloadScene(Scene& scene) {
  for (GameObject* root : std::vector<GameObject*>(scene.roots_)) Destroy(root);
}

// ---- construction batches ------------------------------------------------

void World::BeginConstruction(Scene* target) {
  constructionDepth_++;
  // Without a target, a nested batch inherits the scene of the batch around it, and an outermost
  // one uses the active scene. One entry is pushed per call to match the pop in EndConstruction.
  constructionTargets_.push_back(target ? target : &creationScene());
}

Scene& World::creationScene() {
  if (!constructionTargets_.empty()) return *constructionTargets_.back();
  return *activeScene_;
}

void World::EndConstruction() {
  if (constructionDepth_ == 0) {
    Debug::LogError("World::EndConstruction without a BeginConstruction: ignored");
    return;
  }
  constructionTargets_.pop_back();
  if (--constructionDepth_ > 0) return;
  std::vector<GameObject*> made;
  // The batch is taken out and its flags cleared before any callback runs, so objects made by
  // those callbacks are handled on their own and activity changes take effect at once.
  made.swap(batchObjects_);
  std::unordered_set<GameObject*> inBatch(made.begin(), made.end());
  for (GameObject* go : made) go->inBatch_ = false;
  // Hierarchy order: each batch root, then its children depth first.
  std::vector<GameObject*> ordered;
  ordered.reserve(made.size());
  for (GameObject* go : made) {
    Transform* parent = go->transform_->parent();
    // An object is a batch root if it has no parent or its parent existed before the batch; the
    // rest are reached through their parents. If C, A and B were made in that order, with A above
    // B and B above C, only A is a root and the order becomes A, B, C.
    if (!parent || !inBatch.count(parent->gameObject())) CollectHierarchyOrder(go, inBatch, ordered);
  }
  std::vector<GameObject*> active;
  for (GameObject* go : ordered) {
    // Inactive objects get no callbacks here. ActivityChanged gives them theirs when they are
    // first activated.
    if (go->activeInHierarchy_) active.push_back(go);
  }
  RunActivation(active, true);
}

void World::CollectHierarchyOrder(GameObject* object, const std::unordered_set<GameObject*>& allowed,
                                  std::vector<GameObject*>& out) const {
  if (!allowed.count(object)) return;
  out.push_back(object);
  for (Transform* child : object->transform_->children()) {
    CollectHierarchyOrder(child->gameObject(), allowed, out);
  }
}

// ---- lifecycle -----------------------------------------------------------

void World::RegisterObject(GameObject* object, std::unique_ptr<GameObject> owned, Scene* target) {
  Scene& scene = *target;
  object->scene_ = &scene;
  // The scene owns the object through this slot, and FreeTree and MoveTree find it by the index,
  // so whatever moves slots must renumber it.
  object->sceneIndex_ = scene.objects_.size();
  scene.objects_.push_back(std::move(owned));
  if (constructionDepth_ > 0) {
    object->inBatch_ = true;
    batchObjects_.push_back(object);
  }
}

void World::ComponentAdded(GameObject* object, Component* component) {
  component->instanceId_ = NextInstanceId();
  // In an open batch or on an inactive object the callbacks wait for RunActivation.
  if (object->inBatch_ || !object->activeInHierarchy_) return;
  EnsureAwake(component);
  // Awake may have deactivated the object or destroyed this component, so both are tested again
  // before OnEnable.
  if (!object->activeInHierarchy_ || component->destroyQueued_) return;
  if (component->IsEnabledForCallbacks() && !component->enableCalled_) {
    // Set before the call, so an OnEnable that disables its own behaviour still gets the matching
    // OnDisable from BehaviourEnabledChanged.
    component->enableCalled_ = true;
    component->OnEnable();
    if (auto* b = dynamic_cast<Behaviour*>(component)) QueueStart(b);
  }
}

// Runs Awake once per component; the flag goes up first, so a nested call returns at once. A
// behaviour joins every hook list here, and a pass takes it out of those it turns out not to use.
void World::EnsureAwake(Component* component) {
  if (component->awakened_) return;
  component->awakened_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(component)) {
    b->inUpdateList_ = true;
    b->updateIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    for (size_t h = 0; h < hookLists_.size(); ++h) {
      b->hookIndex_[h] = hookLists_[h].size();
      hookLists_[h].push_back(b);
    }
  }
  component->Awake();
}

void World::QueueStart(Behaviour* behaviour) {
  // One queue entry at a time and no second Start, however often the behaviour is switched off and
  // on.
  if (behaviour->started_ || behaviour->startQueued_) return;
  behaviour->startQueued_ = true;
  pendingStart_.emplace_back(behaviour);
}

void World::ActivityChanged(GameObject* object, bool nowActive) {
  // Flags first for the whole subtree, then callbacks, so a callback sees
  // the final state of its children.
  std::vector<GameObject*> changed;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    // An object already in the wanted state ends the descent, as its subtree needs no change.
    if (go->activeInHierarchy_ == nowActive) continue;
    go->activeInHierarchy_ = nowActive;
    changed.push_back(go);
    const auto& kids = go->transform_->children();
    // Pushed in reverse because the stack pops the last one first: children A, B come out as A,
    // the subtree of A, then B. A child switched off by itself stays inactive either way, so its
    // branch is skipped.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      if ((*it)->gameObject()->activeSelf_) stack.push_back((*it)->gameObject());
    }
  }
  // Objects in an open batch get the new flag but no callbacks; EndConstruction reads the flag and
  // runs them.
  std::erase_if(changed, [](GameObject* go) { return go->inBatch_; });
  RunActivation(changed, nowActive);
}

void World::RunActivation(const std::vector<GameObject*>& objects, bool active) {
  for (GameObject* go : objects) {
    if (go->activeInHierarchy_ != active) continue;  // an earlier callback changed it again
    auto& comps = go->components_;
    // By index with the size read each time, because a callback may add components to this object.
    // One added while the object is active has already been through ComponentAdded, and its flags
    // prevent a second round.
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (c->destroyQueued_) continue;
      if (active) {
        EnsureAwake(c);
        // Awake switched the object off, so the remaining components wait for the next activation.
        if (!go->activeInHierarchy_) break;
        if (c->IsEnabledForCallbacks() && !c->enableCalled_) {
          c->enableCalled_ = true;
          c->OnEnable();
          if (auto* b = dynamic_cast<Behaviour*>(c)) QueueStart(b);
        }
      } else if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
    }
    // Deactivating an object stops the routines of its disabled behaviours too, which got no
    // OnDisable above.
    if (!active) {
      for (auto& c : go->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_.StopAll(b);
      }
    }
  }
}

void World::BehaviourEnabledChanged(Behaviour* b) {
  GameObject* go = b->gameObject_;
  // A behaviour not yet awake needs nothing here: RunActivation reads enabled_ when its time
  // comes. One queued for destruction gets its OnDisable when it is freed.
  if (go->inBatch_ || !go->activeInHierarchy_ || !b->awakened_ || b->destroyQueued_) return;
  if (b->enabled_ && !b->enableCalled_) {
    b->enableCalled_ = true;
    b->OnEnable();
    QueueStart(b);
  } else if (!b->enabled_ && b->enableCalled_) {
    b->enableCalled_ = false;
    b->OnDisable();
  }
}

void World::SetApplicationPaused(bool paused) {
  if (RefusedDuringWalk("SetApplicationPaused", "the application stays " +
                                                    std::string(applicationPaused_ ? "paused" : "running"))) {
    return;
  }
  WalkScope walk(*this, "an application pause");
  // Set before the callbacks, so they read the new state. Passing the current value again still
  // tells every component.
  applicationPaused_ = paused;
  // The objects and components there are now: a callback may add or destroy
  // some, and each is looked up again before it is told.
  std::vector<Ref<GameObject>> objects;
  for (GameObject* go : AllObjects(false)) objects.emplace_back(go);
  for (const Ref<GameObject>& ref : objects) {
    GameObject* go = ref.Get();
    if (!go) continue;
    std::vector<Ref<Component>> comps;
    comps.reserve(go->components_.size());
    for (auto& c : go->components_) comps.emplace_back(c.get());
    for (const Ref<Component>& cref : comps) {
      Component* c = cref.Get();
      // Tested at each component's turn, as an earlier callback may have disabled it or
      // deactivated the object. go itself stays valid, since destructions are only queued during
      // this walk.
      if (c && c->awakened_ && c->IsEnabledForCallbacks() && go->activeInHierarchy_) {
        c->OnApplicationPause(paused);
      }
    }
  }
}

// ---- destruction ---------------------------------------------------------

void World::Destroy(GameObject* object) {
  // Null and repeated calls are ignored. The object stays alive and usable until the next
  // FlushDestructions.
  if (!object || object->destroyQueued_) return;
  object->destroyQueued_ = true;
  pendingDestroy_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  // The rest of the engine reads transform_ without a null check, so the transform must live as
  // long as its object.
  if (dynamic_cast<Transform*>(component)) {
    Debug::LogError("Destroying the transform of '" + component->gameObject()->name() +
                    "' is not allowed; destroy the object instead");
    return;
  }
  component->destroyQueued_ = true;
  pendingComponentDestroy_.emplace_back(component);
}

void World::FlushDestructions() {
  if (destroying_) return;
  destroying_ = true;
  // Destruction callbacks may destroy more; each wave is flushed in turn.
  for (int wave = 0; wave < 1000 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++wave) {
    std::vector<Ref<Component>> comps;
    comps.swap(pendingComponentDestroy_);
    for (auto& ref : comps) {
      if (Component* c = ref.Get()) FreeComponent(c);
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(pendingDestroy_);
    for (auto& ref : objects) {
      GameObject* go = ref.Get();
      if (!go) continue;  // went with its parent
      // OnDisable runs and routines stop while the whole tree still exists; OnDestroy follows for
      // the whole tree, and only then is memory freed.
      if (go->activeInHierarchy_) ActivityChanged(go, false);
      std::vector<GameObject*> tree;
      go->CollectSubtree(tree, true);
      for (GameObject* node : tree) {
        // Marked before its callbacks, so a Destroy call on this node from one of them is ignored.
        node->destroyQueued_ = true;
        for (size_t i = 0; i < node->components_.size(); ++i) {
          Component* c = node->components_[i].get();
          if (c->awakened_) c->OnDestroy();
        }
      }
      if (Ref<GameObject>(go)) FreeTree(go);
    }
  }
  destroying_ = false;
}

// Each callback runs only if its counterpart did: OnDisable after OnEnable, OnDestroy after Awake.
// The behaviour leaves the lists before it is freed, so no pass meets a dangling pointer.
void World::FreeComponent(Component* c) {
  GameObject* go = c->gameObject_;
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (auto* b = dynamic_cast<Behaviour*>(c)) routines_.StopAll(b);
  if (c->awakened_) c->OnDestroy();
  if (auto* b = dynamic_cast<Behaviour*>(c); b && b->inUpdateList_) DropFromLists(b);
  c->MarkDead();
  auto& comps = go->components_;
  // Looked up after the callbacks, which may have changed the component vector. The erase deletes
  // c.
  auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

void World::FreeTree(GameObject* object) {
  // Each child removes itself from this list through RemoveChild, which is what ends the loop.
  // OnDestroy has already run for the whole tree in FlushDestructions.
  while (!object->transform_->children_.empty()) {
    FreeTree(object->transform_->children_.back()->gameObject());
  }
  for (auto& c : object->components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      routines_.StopAll(b);
      if (b->inUpdateList_) DropFromLists(b);
    }
    c->MarkDead();
  }
  object->MarkDead();
  if (Transform* parent = object->transform_->parent_) {
    parent->RemoveChild(object->transform_);
  } else {
    DetachRoot(object);
  }
  Scene* scene = object->scene_;
  scene->needsCompaction_ = true;
  // Deletes the object, so it has to come last. The slot stays as null to keep the other
  // sceneIndex_ values right.
  scene->objects_[object->sceneIndex_].reset();
}

void World::DropFromLists(Behaviour* b) {
  behaviours_[b->updateIndex_] = nullptr;
  for (size_t h = 0; h < hookLists_.size(); ++h) {
    std::vector<Behaviour*>& list = hookLists_[h];
    // The behaviour may have left this hook's list earlier, which makes its index stale. If it
    // held slot 2 of four and the list was compacted since, slot 2 now belongs to the next
    // behaviour, which must not be dropped.
    if (b->hookIndex_[h] < list.size() && list[b->hookIndex_[h]] == b) list[b->hookIndex_[h]] = nullptr;
  }
  b->inUpdateList_ = false;
  behavioursDirty_ = true;
}

void World::CompactLists() {
  if (behavioursDirty_) {
    // Erasing keeps the relative order, so behaviours go on updating in creation order; only their
    // indices change.
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->updateIndex_ = i;
    for (size_t h = 0; h < hookLists_.size(); ++h) {
      std::vector<Behaviour*>& list = hookLists_[h];
      std::erase(list, nullptr);
      for (size_t i = 0; i < list.size(); ++i) list[i]->hookIndex_[h] = i;
    }
    behavioursDirty_ = false;
  }
  for (Scene* scene : {activeScene_.get(), persistentScene_.get(), prototypeScene_.get()}) {
    if (!scene->needsCompaction_) continue;
    std::erase(scene->objects_, nullptr);
    for (size_t i = 0; i < scene->objects_.size(); ++i) scene->objects_[i]->sceneIndex_ = i;
    scene->needsCompaction_ = false;
  }
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->transform_->root()->gameObject();
  if (root->scene_ == persistentScene_.get()) return;
  // Detach and attach both use the root's current scene_, so one must come before MoveTree and the
  // other after it.
  DetachRoot(root);
  MoveTree(root, persistentScene_.get());
  AttachRoot(root);
}

void World::MoveTree(GameObject* object, Scene* to) {
  if (object->scene_ == to) return;
  std::vector<GameObject*> tree;
  object->CollectSubtree(tree, true);
  for (GameObject* go : tree) {
    Scene* from = go->scene_;
    auto& slot = from->objects_[go->sceneIndex_];
    from->needsCompaction_ = true;
    go->sceneIndex_ = to->objects_.size();
    go->scene_ = to;
    // Moving the pointer out leaves a null slot in the old scene, while the object keeps its
    // address, so pointers to it stay valid.
    to->objects_.push_back(std::move(slot));
  }
}

// ---- roots ---------------------------------------------------------------

void World::DetachRoot(GameObject* object) {
  auto& roots = object->scene_->roots_;
  auto it = std::find(roots.begin(), roots.end(), object);
  if (it != roots.end()) roots.erase(it);
}

void World::AttachRoot(GameObject* object) { object->scene_->roots_.push_back(object); }

int World::RootSiblingIndex(const GameObject* object) const {
  const auto& roots = object->scene_->roots_;
  // An object that is not in the list yields the number of roots.
  return static_cast<int>(std::find(roots.begin(), roots.end(), object) - roots.begin());
}

void World::SetRootSiblingIndex(GameObject* object, int index) {
  auto& roots = object->scene_->roots_;
  roots.erase(std::find(roots.begin(), roots.end(), object));
  // Clamped after the removal, so index is the final position. With A, B, C, moving A to 1 gives
  // B, A, C, and moving it to 5 clamps to 2 and puts it last. The object must already be a root.
  index = std::clamp(index, 0, static_cast<int>(roots.size()));
  roots.insert(roots.begin() + index, object);
}

// ---- queries -------------------------------------------------------------

std::vector<GameObject*> World::AllObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  // Prototypes are left out, so searches and pause callbacks don't reach them.
  for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
    for (const auto& o : scene->objects_) {
      if (o && (includeInactive || o->activeInHierarchy_)) out.push_back(o.get());
    }
  }
  return out;
}

size_t World::updatingBehaviourCount() const {
  return static_cast<size_t>(std::count_if(behaviours_.begin(), behaviours_.end(),
                                           [](const Behaviour* b) { return b != nullptr; }));
}

void World::NotifyQualityChanged(int level, bool applyExpensiveChanges) {
  ForEachSubsystem([&](engine::Subsystem& s) { s.OnQualityChanged(level, applyExpensiveChanges); });
}

GameObject* World::CachedPrototype(const std::string& prefabName) const {
  auto it = prototypes_.find(prefabName);
  // Null means either that nothing was cached or that the cached object has since been freed, as
  // the cache does not own it.
  return it == prototypes_.end() ? nullptr : it->second.Get();
}

void World::CachePrototype(const std::string& prefabName, GameObject* root) {
  prototypes_[prefabName] = Ref<GameObject>(root);
}

}  // namespace engine
