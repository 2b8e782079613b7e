/*
 * Exercises the manager that collects a scene's panels and keeps a stack of open screens. Build
 * registers a scene with one canvas, lets the test fill it with panels, adds the manager last,
 * then loads the scene and runs a frame. The tests open screens by object or by name, go back, and
 * check the stack, the top screen and which panels are active. ActivationCounter tells a panel
 * that stayed visible from one that was hidden and shown again.
 */
#include <gmock/gmock.h>

#include "GameWorld.h"
#include "engine/ui/Canvas.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTScreen.h"

using namespace engine;
using namespace game;

namespace {

// Counts how often each screen's activation code runs.
class ActivationCounter : public Behaviour {
 public:
  int enables = 0;
  void OnEnable() override { ++enables; }
};

class GUIManagerTest : public GameWorldTest {
 protected:
  GameObject* canvas = nullptr;

  // Without a parent the panel goes under canvas, which exists only once the scene callback has
  // run that far, so this is called from inside a fill function.
  GameObject* Panel(const std::string& name, KTScreenName screen, bool full, bool first = false,
                    GameObject* parent = nullptr) {
    GameObject* p = GameObject::Create(name, (parent ? parent : canvas)->transform());
    auto* s = p->AddComponent<KTScreen>();
    s->screenName = screen;
    s->fullScreen = full;
    s->firstScreen = first;
    p->AddComponent<ActivationCounter>();
    return p;
  }
  // Only for objects made by Panel: the counter is used without a null check.
  static int Enables(GameObject* p) { return p->GetComponent<ActivationCounter>()->enables; }

  // Builds a scene from `fill`, then starts the manager.
  GUIManager* Build(const std::function<void()>& fill) {
    // The fill function is copied into the callback because the scene stays registered and a later
    // LoadScene runs it again. Whatever it captured by reference must still be alive then.
    world.RegisterScene("UI", [this, fill] {
      canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      fill();
      GameObject::Create("GUIManager")->AddComponent<GUIManager>();
    });
    world.LoadScene("UI");
    world.FlushSceneLoad();
    Frames(1);
    return GUIManager::Instance();
  }
};

}  // namespace

TEST_F(GUIManagerTest, CollectsDirectChildrenOfActiveCanvasesAndShowsTheFirstMarked) {
  GameObject *main = nullptr, *second = nullptr, *deep = nullptr, *nested = nullptr, *offCanvasPanel = nullptr;
  GUIManager* gui = Build([&] {
    main = Panel("MainMenu", KTScreenName::Main, true, true);
    second = Panel("AlsoFirst", KTScreenName::Garage, true, true);
    // Sits under a panel instead of directly under a canvas, so it must not be collected.
    deep = Panel("Deep", KTScreenName::Settings, false, false, main);
    // The inner canvas has no KTScreen and is not listed itself, but its direct child is.
    GameObject* inner = GameObject::Create("InnerCanvas", canvas->transform());
    inner->AddComponent<Canvas>();
    nested = Panel("Nested", KTScreenName::Pause, false, false, inner);
    GameObject* off = GameObject::Create("OffCanvas");
    off->AddComponent<Canvas>();
    offCanvasPanel = Panel("OffPanel", KTScreenName::Win, false, false, off);
    // Switched off before the manager is created, so the panel beneath it is left out.
    off->SetActive(false);
  });
  ASSERT_NE(gui, nullptr);
  std::vector<std::string> names;
  for (auto& p : gui->panels()) names.push_back(p->name());
  EXPECT_THAT(names, ::testing::ElementsAre("MainMenu", "AlsoFirst", "Nested"));
  EXPECT_TRUE(main->activeSelf());
  // Both panels are marked as first; the earlier one wins and the later one is hidden.
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(gui->CURRENTSCREENNAME(), KTScreenName::Main);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  (void)deep;
  (void)nested;
  (void)offCanvasPanel;
}

TEST_F(GUIManagerTest, NoFirstScreenLeavesEverythingHiddenAndOpenByNameDoesNothing) {
  GameObject* main = nullptr;
  GUIManager* gui = Build([&] { main = Panel("MainMenu", KTScreenName::Main, true); });
  EXPECT_FALSE(main->activeSelf());
  // The panel was collected, yet opening by name is ignored while the stack is empty. Opening the
  // same panel by object works from that state.
  gui->OpenScreenExplicitly(KTScreenName::Main);
  EXPECT_FALSE(main->activeSelf());
  EXPECT_EQ(gui->CURRENTPANEL(), nullptr);
  gui->Back();  // harmless on an empty stack
  gui->OpenScreen(main);  // a bound button still works
  EXPECT_TRUE(main->activeSelf());
}

TEST_F(GUIManagerTest, OverlaysAndFullScreensStackAsTheyShould) {
  GameObject *main = nullptr, *mode = nullptr, *settings = nullptr;
  GUIManager* gui = Build([&] {
    main = Panel("MainMenu", KTScreenName::Main, true, true);
    mode = Panel("ModeSelect", KTScreenName::ModeSelect, false);
    settings = Panel("Settings", KTScreenName::Settings, true);
  });
  // Loading may already have activated the panel, so later checks compare against this count
  // instead of zero.
  const int mainEnables = Enables(main);

  gui->OpenScreen(mode);  // overlay
  EXPECT_TRUE(main->activeSelf());
  EXPECT_TRUE(mode->activeSelf());
  gui->Back();
  EXPECT_FALSE(mode->activeSelf());
  EXPECT_TRUE(main->activeSelf());
  EXPECT_EQ(Enables(main), mainEnables);  // never hidden, so not re-activated

  gui->OpenScreenExplicitly(KTScreenName::Settings);  // full screen
  EXPECT_FALSE(main->activeSelf());
  EXPECT_TRUE(settings->activeSelf());
  const int settingsEnables = Enables(settings);
  gui->OpenScreenExplicitly(KTScreenName::Settings);  // already on top
  // Main and Settings: reopening the top screen adds no third entry.
  EXPECT_EQ(gui->navPanel().size(), 2u);
  EXPECT_EQ(Enables(settings), settingsEnables);
  gui->Back();
  EXPECT_FALSE(settings->activeSelf());
  EXPECT_TRUE(main->activeSelf());
  // Settings covered the main screen and hid it, so going back activates it exactly once more.
  EXPECT_EQ(Enables(main), mainEnables + 1);

  gui->Back();  // the only screen
  EXPECT_FALSE(main->activeSelf());
  EXPECT_EQ(gui->CURRENTPANEL(), nullptr);
}

TEST_F(GUIManagerTest, OpeningAScreenLowerInTheStackPushesItAgain) {
  GameObject *main = nullptr, *settings = nullptr;
  GUIManager* gui = Build([&] {
    main = Panel("MainMenu", KTScreenName::Main, true, true);
    settings = Panel("Settings", KTScreenName::Settings, true);
  });
  gui->OpenScreenExplicitly(KTScreenName::Settings);
  // Main is already at the bottom. It gets a second entry instead of unwinding the stack down to
  // the first one.
  gui->OpenScreenExplicitly(KTScreenName::Main);
  std::vector<std::string> stack;
  for (auto& p : gui->navPanel()) stack.push_back(p->name());
  EXPECT_THAT(stack, ::testing::ElementsAre("MainMenu", "Settings", "MainMenu"));
  EXPECT_FALSE(settings->activeSelf());
  gui->Back();
  // Main is still at the bottom of the stack, but the full screen above it keeps it hidden.
  EXPECT_FALSE(main->activeSelf());
  EXPECT_TRUE(settings->activeSelf());
  EXPECT_EQ(gui->CURRENTSCREENNAME(), KTScreenName::Settings);
}

TEST_F(GUIManagerTest, UnknownScreensChangeNothing) {
  GameObject* main = nullptr;
  GUIManager* gui = Build([&] { main = Panel("MainMenu", KTScreenName::Main, true, true); });
  gui->OpenScreenExplicitly(KTScreenName::Win);
  // A KTScreen marker is not enough: this object was created after the panels were collected and
  // sits under no canvas, so opening it is refused.
  GameObject* stray = GameObject::Create("Stray");
  auto* marker = stray->AddComponent<KTScreen>();
  marker->screenName = KTScreenName::Lose;
  marker->fullScreen = true;
  gui->OpenScreen(stray);
  EXPECT_EQ(gui->navPanel().size(), 1u);
  EXPECT_TRUE(main->activeSelf());
}

TEST_F(GUIManagerTest, EachSceneLoadBringsItsOwnManager) {
  // By reference, not address: the new manager may well reuse the old one's memory.
  const Ref<GUIManager> first(Build([&] { Panel("MainMenu", KTScreenName::Main, true, true); }));
  // Runs the stored callback again, giving the second manager a main panel of its own.
  world.LoadScene("UI");
  Frames(2);
  GUIManager* second = GUIManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(first) << "the first scene's manager outlived its scene";
  EXPECT_EQ(second->CURRENTSCREENNAME(), KTScreenName::Main);
  EXPECT_EQ(FindObjectsOfType<GUIManager>().size(), 1u);
}
