// Changes to the tree from inside a walk of it: the ones the engine defers
// wait for their flush point, the ones that would act at once are refused
// with one log line, and no walk reads freed memory.
#include <gmock/gmock.h>

#include <functional>

#include "TestWorld.h"

using namespace engine;

namespace {

// Runs whatever the test hands it from its callbacks.
struct Hooked : Behaviour {
  std::function<void(Hooked&)> onUpdate;
  std::function<void(Hooked&, bool)> onPause;
  int pauses = 0;
  bool updateFinished = false;
  void Update() override {
    if (onUpdate) onUpdate(*this);
    updateFinished = true;  // the behaviour is still there to say so
  }
  void OnApplicationPause(bool paused) override {
    ++pauses;
    if (onPause) onPause(*this, paused);
  }
};

int LinesContaining(const std::string& text) {
  int n = 0;
  for (const std::string& line : Debug::Captured()) n += line.find(text) != std::string::npos;
  return n;
}

}  // namespace

TEST_F(WorldTest, ApplicationPauseSurvivesCallbacksThatAddAndDestroy) {
  GameObject* adder = GameObject::Create("Adder");
  auto* grow = adder->AddComponent<Hooked>();
  // Enough new components that the object's list must move in memory.
  grow->onPause = [](Hooked& self, bool) {
    for (int i = 0; i < 16; ++i) self.gameObject()->AddComponent<Hooked>();
  };
  GameObject* doomed = GameObject::Create("Doomed");
  doomed->AddComponent<Hooked>()->onPause = [](Hooked& self, bool) { Destroy(self.gameObject()); };
  auto* sibling = doomed->AddComponent<Hooked>();
  Ref<GameObject> doomedRef(doomed);
  GameObject* later = GameObject::Create("Later");
  auto* hidden = later->AddComponent<Hooked>();
  grow->onPause = [grow = grow->onPause, later](Hooked& self, bool p) {
    grow(self, p);
    later->SetActive(false);
  };
  Frames(1);

  world.SetApplicationPaused(true);
  // The components made by the callback were not there when the pause began.
  const auto all = adder->GetComponents<Hooked>();
  ASSERT_EQ(all.size(), 17u);
  EXPECT_EQ(all[0]->pauses, 1);
  for (size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i]->pauses, 0) << i;
  // Destruction waits for the end of the frame, so the rest of the object still hears it.
  EXPECT_EQ(sibling->pauses, 1);
  EXPECT_TRUE(doomedRef);
  // An object an earlier callback deactivated is not told.
  EXPECT_EQ(hidden->pauses, 0);

  Frames(1);
  EXPECT_FALSE(doomedRef);
  all[0]->onPause = nullptr;
  world.SetApplicationPaused(false);
  for (Hooked* h : adder->GetComponents<Hooked>()) EXPECT_EQ(h->pauses, h == all[0] ? 2 : 1);
}

TEST_F(WorldTest, CallsThatWouldChangeTheTreeMidWalkAreRefusedWithOneLine) {
  world.RegisterScene("Other", [] { GameObject::Create("InOther"); });
  struct Case {
    const char* name;
    std::function<void(Hooked&)> onUpdate;
    std::function<void(Hooked&, bool)> onPause;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"flush a load from Update",
       [](Hooked&) {
         SceneManager::LoadScene("Other");
         World::Current().FlushSceneLoad();
       },
       nullptr, "World::FlushSceneLoad refused: called during the frame step; 'Other' stays queued"},
      {"step from Update", [](Hooked&) { World::Current().Step(1.0 / 60.0); }, nullptr,
       "World::Step refused: called during the frame step"},
      {"pause from a pause callback", nullptr,
       [](Hooked&, bool) { World::Current().SetApplicationPaused(false); },
       "World::SetApplicationPaused refused: called during an application pause; the application stays paused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Debug::ClearCapture();
    world.SetApplicationPaused(false);
    world.LoadScene("Other");
    world.FlushSceneLoad();
    GameObject* go = GameObject::Create("Walker");
    DontDestroyOnLoad(go);
    auto* h = go->AddComponent<Hooked>();
    Ref<Hooked> ref(h);
    h->onUpdate = c.onUpdate;
    h->onPause = c.onPause;
    const int framesBefore = Time::frameCount();
    Frames(1);
    ASSERT_TRUE(ref);
    if (c.onPause) world.SetApplicationPaused(true);
    EXPECT_TRUE(h->updateFinished);
    EXPECT_EQ(Time::frameCount(), framesBefore + 1);
    EXPECT_EQ(LinesContaining(c.logged), 1) << c.logged;
    EXPECT_EQ(world.applicationPaused(), c.onPause != nullptr);
    // The scene still exists whole, and a queued load took place at the frame's end.
    EXPECT_NE(GameObject::Find("InOther"), nullptr);
    EXPECT_EQ(world.pendingSceneLoad(), "");
    Destroy(go);
    Frames(1);
  }
}

TEST_F(WorldTest, ASceneBuilderCannotFlushALoadFromInsideTheBuild) {
  world.RegisterScene("Second", [] { GameObject::Create("InSecond"); });
  world.RegisterScene("First", [] {
    GameObject::Create("InFirst");
    SceneManager::LoadScene("Second");
    World::Current().FlushSceneLoad();
  });
  world.LoadScene("First");
  world.FlushSceneLoad();
  EXPECT_EQ(world.activeScene().name(), "First");
  EXPECT_NE(GameObject::Find("InFirst"), nullptr);
  EXPECT_TRUE(Debug::AnyCapturedMatches("World::FlushSceneLoad refused: called during a scene build; 'Second' stays"));
  // Deferred, not lost: the queued load happens at the end of the next frame.
  Frames(1);
  EXPECT_EQ(world.activeScene().name(), "Second");
}
