/*
 * Steps a world through scene loads, activation, destruction and pauses, and checks which hooks
 * run, in what order and in which frame. Recorder components write "Name:Hook" lines to a shared
 * journal and count their updates. Tests clear the journal between stages, so each expectation
 * covers just the calls made since. Activation calls its hooks at once, while Start, scene changes
 * and destruction wait for a frame, so where Frames is called matters as much as what is called.
 */
#include <gmock/gmock.h>

#include "TestWorld.h"

using namespace engine;
using ::testing::ElementsAre;

TEST_F(WorldTest, SceneLoadRunsAllCreationsBeforeAnyStart) {
  world.RegisterScene("Level", [&] {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>(&j);
    GameObject* b = GameObject::Create("B", a->transform());
    b->AddComponent<Recorder>(&j);
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(&j);
  });
  world.LoadScene("Level");
  // Carries out the requested load without stepping a frame, which is why the journal has no Start
  // line yet. Hidden adds no line at all, as it was made inactive.
  world.FlushSceneLoad();
  EXPECT_THAT(j.lines, ElementsAre("A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"));
  j.Clear();
  Frames(1);
  EXPECT_THAT(j.lines, ElementsAre("A:Start", "B:Start"));
  EXPECT_EQ(world.activeScene().name(), "Level");
}

TEST_F(WorldTest, InactiveTreeWakesOnFirstActivationAndStartsNextFrame) {
  GameObject* root = GameObject::Create("Root");
  // Deactivated before the component is added; on an active object the Recorder would wake as soon
  // as it was added.
  root->SetActive(false);
  auto* r = root->AddComponent<Recorder>(&j);
  GameObject* child = GameObject::Create("Child", root->transform());
  child->AddComponent<Recorder>(&j);
  Frames(2);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_FALSE(child->activeInHierarchy());

  // The whole tree wakes inside this call, parent before child. No frame has run, so updates is
  // still 0.
  root->SetActive(true);
  EXPECT_THAT(j.lines, ElementsAre("Root:Awake", "Root:OnEnable", "Child:Awake", "Child:OnEnable"));
  EXPECT_EQ(r->updates, 0);
  j.Clear();
  // Start and the first Update fall in the same frame, hence one update after one frame.
  Frames(1);
  EXPECT_THAT(j.lines, ElementsAre("Root:Start", "Child:Start"));
  EXPECT_EQ(r->updates, 1);

  j.Clear();
  // Awake and Start happen once in a lifetime, so going off and on again gives only the disable
  // and enable pairs.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_THAT(j.lines, ElementsAre("Root:OnDisable", "Child:OnDisable", "Root:OnEnable", "Child:OnEnable"));
}

TEST_F(WorldTest, DisabledBehaviourWakesButStartsOnlyWhenEnabled) {
  GameObject* go = GameObject::Create("Go");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>(&j);
  // Switched off while the object is still inactive, so activation brings Awake without OnEnable,
  // and Start waits until the component is enabled.
  r->enabled(false);
  go->SetActive(true);
  EXPECT_THAT(j.lines, ElementsAre("Go:Awake"));
  Frames(3);
  EXPECT_EQ(r->updates, 0);
  r->enabled(true);
  Frames(1);
  EXPECT_THAT(j.lines, ElementsAre("Go:Awake", "Go:OnEnable", "Go:Start"));
  EXPECT_EQ(r->updates, 1);
}

TEST_F(WorldTest, DestroyTakesEffectAtEndOfFrameAndRefsReadNullAfter) {
  GameObject* parent = GameObject::Create("Parent");
  parent->AddComponent<Recorder>(&j);
  GameObject* child = GameObject::Create("Child", parent->transform());
  auto* childRec = child->AddComponent<Recorder>(&j);
  Frames(1);
  j.Clear();

  // Taken while both objects are alive. After the destroying frame the raw pointers dangle, and
  // only the Refs may still be asked.
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> childRef(childRec);

  struct Killer : Behaviour {
    GameObject* target = nullptr;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      if (!target) return;
      engine::Destroy(target);
      // Read in the same Update as the Destroy call: until the frame ends, the Ref holds and
      // components can be looked up.
      sawAliveAfterDestroy = Ref<GameObject>(target) && target->GetComponent<Transform>() != nullptr;
      target = nullptr;
    }
  };
  auto* killer = GameObject::Create("Killer")->AddComponent<Killer>();
  Frames(1);  // Killer starts
  killer->target = parent;
  Frames(1);
  EXPECT_TRUE(killer->sawAliveAfterDestroy);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  // Destroying the parent takes the child along. The whole tree is disabled first, and only then
  // does OnDestroy run, parent first both times.
  EXPECT_THAT(j.lines, ElementsAre("Parent:OnDisable", "Child:OnDisable", "Parent:OnDestroy", "Child:OnDestroy"));
  EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

TEST_F(WorldTest, SceneLoadKeepsSurvivorsAndDropsTheRest) {
  int builds = 0;
  world.RegisterScene("Menu", [&] {
    ++builds;
    GameObject::Create("Keeper")->AddComponent<Recorder>(&j);
    GameObject::Create("Local")->AddComponent<Recorder>(&j);
  });
  world.RegisterScene("Play", [&] { GameObject::Create("PlayThing"); });
  world.LoadScene("Menu");
  world.FlushSceneLoad();
  GameObject* keeper = GameObject::Find("Keeper");
  ASSERT_NE(keeper, nullptr);
  // Marks the one object that outlives the change of scene, so its raw pointer stays valid; Local
  // is held through a Ref because it goes.
  DontDestroyOnLoad(keeper);
  Ref<GameObject> local(GameObject::Find("Local"));
  Frames(1);

  SceneManager::LoadScene("Play");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");  // not before the frame ends
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Play");
  EXPECT_FALSE(local);
  // The same pointer shows that the object itself survived; the update counts below show that it
  // goes on running.
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_NE(GameObject::Find("PlayThing"), nullptr);
  auto* rec = keeper->GetComponent<Recorder>();
  const int before = rec->updates;
  Frames(2);
  EXPECT_EQ(rec->updates, before + 2);
}

TEST_F(WorldTest, UnknownSceneLogsOnceAndChangesNothing) {
  world.RegisterScene("Menu", [] { GameObject::Create("M"); });
  world.LoadScene("Menu");
  world.FlushSceneLoad();
  // An unknown name does not fail at the call: the scene and its objects stay, and the log names
  // the missing scene.
  SceneManager::LoadScene("Nowhere");
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_NE(GameObject::Find("M"), nullptr);
  EXPECT_TRUE(Debug::AnyCapturedMatches("Nowhere"));
}

TEST_F(WorldTest, FixedStepsFollowScaledTime) {
  auto* r = GameObject::Create("R")->AddComponent<Recorder>(&j);
  // Gets Start out of the way, so the steps are counted from a known baseline.
  Frames(1);  // start
  const int fixedBefore = r->fixedUpdates;
  Seconds(1.0);  // 60 frames of 1/60 s -> 50 steps of 0.02 s
  EXPECT_EQ(r->fixedUpdates - fixedBefore, 50);
  // Zero scale stops the fixed steps but not the frames: one more second still brings 60 updates.
  Time::timeScale(0);
  const int frozen = r->fixedUpdates;
  const int updates = r->updates;
  Seconds(1.0);
  EXPECT_EQ(r->fixedUpdates, frozen);
  EXPECT_EQ(r->updates, updates + 60);
}

TEST_F(WorldTest, FindsByNamePathAndTagOnlyActiveObjects) {
  GameObject* bar = GameObject::Create("TopBar");
  GameObject* settings = GameObject::Create("Button_Settings", bar->transform());
  settings->tag("UI");
  GameObject* other = GameObject::Create("Button_Settings");
  EXPECT_EQ(GameObject::Find("TopBar/Button_Settings"), settings);
  // The leading slash asks for a root object, which picks the second of two objects with the same
  // name.
  EXPECT_EQ(GameObject::Find("/Button_Settings"), other);
  EXPECT_EQ(GameObject::FindWithTag("UI"), settings);
  bar->SetActive(false);
  // Settings was not switched off itself; an inactive parent is enough to hide it from the global
  // searches.
  EXPECT_EQ(GameObject::Find("TopBar/Button_Settings"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("UI"), nullptr);
  // The search from a transform still finds children in an inactive tree.
  EXPECT_EQ(bar->transform()->Find("Button_Settings"), settings->transform());
}

TEST_F(WorldTest, ApplicationPauseReachesActiveEnabledBehavioursOnly) {
  struct Listener : Behaviour {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  };
  auto* awake = GameObject::Create("On")->AddComponent<Listener>();
  auto* off = GameObject::Create("Off")->AddComponent<Listener>();
  off->enabled(false);
  GameObject* sleeping = GameObject::Create("Sleeping");
  sleeping->SetActive(false);
  auto* inactive = sleeping->AddComponent<Listener>();
  // No frame is stepped here, so both calls arrive within SetApplicationPaused, even at a
  // behaviour that has not started.
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(false);
  EXPECT_THAT(awake->calls, ElementsAre(true, false));
  EXPECT_TRUE(off->calls.empty());
  EXPECT_TRUE(inactive->calls.empty());
}

TEST_F(WorldTest, DestroyingAComponentAloneKeepsTheObject) {
  GameObject* go = GameObject::Create("Go");
  auto* r = go->AddComponent<Recorder>(&j);
  Ref<Recorder> ref(r);
  Frames(1);
  j.Clear();
  // The component leaves at the end of the frame, with OnDisable before OnDestroy, and its object
  // stays.
  Destroy(r);
  Destroy(go->transform());  // refused with a log line
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(go->transform(), nullptr);
  EXPECT_THAT(j.lines, ElementsAre("Go:OnDisable", "Go:OnDestroy"));
  EXPECT_TRUE(Debug::AnyCapturedMatches("transform of 'Go'"));
}

TEST_F(WorldTest, ObjectsMadeDuringUpdateStartNextFrame) {
  struct Spawner : Behaviour {
    Journal* j = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      GameObject::Create("Spawned")->AddComponent<Recorder>(j);
    }
  };
  auto* s = GameObject::Create("Spawner")->AddComponent<Spawner>();
  // Must be set before the first frame, since Update hands the pointer to the Recorder it makes.
  s->j = &j;
  Frames(2);  // Spawner starts in 1 and spawns; Spawned wakes at once
  EXPECT_THAT(j.lines, ElementsAre("Spawned:Awake", "Spawned:OnEnable", "Spawned:Start"));
  auto* spawned = GameObject::Find("Spawned")->GetComponent<Recorder>();
  // Frame 1 brings Awake and OnEnable, frame 2 Start and the first Update.
  EXPECT_EQ(spawned->updates, 1);  // frame 3 will be its second
}

namespace {
// Uses LateUpdate alone; the world learns that it needs no other hook.
class LateOnly : public Behaviour {
 public:
  int lateUpdates = 0;
  std::vector<GameObject*> destroyOnFirst;
  void LateUpdate() override {
    // The old value is 0 in the first call alone, so the list is used once; its pointers are stale
    // in later frames.
    if (lateUpdates++ == 0) {
      for (GameObject* go : destroyOnFirst) Destroy(go);
    }
  }
};
}  // namespace

TEST_F(WorldTest, HooksABehaviourLeavesAloneStopAndTheOnesItUsesGoOn) {
  GameObject* a = GameObject::Create("A");
  auto* first = a->AddComponent<Recorder>(&j);
  auto* late = a->AddComponent<LateOnly>();
  GameObject* b = GameObject::Create("B");
  auto* second = b->AddComponent<Recorder>(&j);
  late->destroyOnFirst = {b};  // gone while the lists are being walked
  const Ref<Recorder> secondRef(second);
  Frames(1);
  EXPECT_FALSE(secondRef);
  Frames(3);
  // One frame plus three; losing its neighbour during the walk cost the first Recorder no call.
  EXPECT_EQ(first->updates, 4);
  EXPECT_EQ(first->lateUpdates, 4);
  EXPECT_EQ(late->lateUpdates, 4);
  // Switched off and on again, and made after the lists were trimmed: all as before.
  late->enabled(false);
  Frames(2);
  late->enabled(true);
  auto* third = GameObject::Create("C")->AddComponent<Recorder>(&j);
  Frames(3);
  // 4 before, none in the two frames switched off, then 3. The first Recorder ran through all: 4 +
  // 2 + 3 = 9.
  EXPECT_EQ(late->lateUpdates, 7);
  EXPECT_EQ(first->updates, 9);
  EXPECT_EQ(third->updates, 3);
  EXPECT_GT(third->fixedUpdates, 0);
  // Both take fixed steps, but the first has had nine frames of them and the third only three.
  EXPECT_GT(first->fixedUpdates, third->fixedUpdates);
}
