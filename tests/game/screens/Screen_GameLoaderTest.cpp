/*
 * Checks what the loader's continue button does with the step it was given. The fixture builds its
 * own small scene, with a main screen to go back to and the loader from the shipped layout. Each
 * test opens the loader through GUIManager, may hand it a step with Show(), then taps and looks at
 * the current screen, the scene or a counter.
 */
#include "game/screens/Screen_GameLoader.h"

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTScreen.h"

using namespace engine;
using namespace game;

namespace {

class GameLoaderTest : public GameWorldTest {
 protected:
  GameLoaderTest() {
    // Has to come before the scene loads, because the scene function builds the loader from the
    // layout library.
    LoadShippedLayouts();
    world.RegisterScene("Menu", [this] {
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      auto* main = GameObject::Create("MainMenu", canvas->transform())->AddComponent<KTScreen>();
      main->screenName = KTScreenName::Main;
      main->fullScreen = true;
      main->firstScreen = true;
      loader = engine::LayoutLibrary::Build("Common/Screen_GameLoader", canvas->transform())->GetComponent<Screen_GameLoader>();
      GameObject::Create("GUIManager")->AddComponent<GUIManager>();
    });
    world.RegisterScene("Next", [] { GameObject::Create("NextSceneMarker"); });
    world.LoadScene("Menu");
    world.FlushSceneLoad();
    Frames(1);
  }
  // As the ads manager does: open the screen, then hand it the step.
  void Open(TapToContinueAction step) {
    // The order matters: each opening forgets the earlier step, so Show() has to follow it.
    GUIManager::Instance()->OpenScreenExplicitly(KTScreenName::GameLoader);
    ASSERT_EQ(GUIManager::Instance()->CURRENTPANEL(), loader->gameObject());
    // An empty step is not passed on, which leaves the loader as if Show() had never been called.
    if (step) loader->Show(std::move(step));
  }
  void Tap() {
    GameObject* button = GameObject::Find("GameLoader/Button_TapToContinue");
    ASSERT_NE(button, nullptr);
    // Calls the button's handlers directly, without any pointer input.
    button->GetComponent<Button>()->onClick.Invoke();
  }
  static KTScreenName Current() { return GUIManager::Instance()->CURRENTSCREENNAME(); }

  Screen_GameLoader* loader = nullptr;
};

}  // namespace

TEST_F(GameLoaderTest, IsAFullScreenHiddenUntilOpened) {
  const auto* marker = loader->GetComponent<KTScreen>();
  EXPECT_EQ(marker->screenName, KTScreenName::GameLoader);
  EXPECT_TRUE(marker->fullScreen);
  EXPECT_FALSE(loader->gameObject()->activeSelf());
}

TEST_F(GameLoaderTest, OpenedWithoutAStepContinueGoesBack) {
  Open(nullptr);
  Tap();
  EXPECT_EQ(Current(), KTScreenName::Main);
  EXPECT_FALSE(loader->gameObject()->activeSelf());
}

TEST_F(GameLoaderTest, TheFirstTapStartsTheSceneLoad) {
  Open([] { World::Current().LoadScene("Next"); });
  Tap();
  EXPECT_EQ(Current(), KTScreenName::GameLoader) << "the screen stays until the scene changes";
  // The tap just requests the load; the switch happens in the next frame.
  Frames(1);
  EXPECT_EQ(world.activeScene().name(), "Next");
  EXPECT_NE(GameObject::Find("NextSceneMarker"), nullptr);
}

TEST_F(GameLoaderTest, ShowAgainReplacesTheStepAndEveryTapRunsIt) {
  int first = 0, second = 0;
  Open([&] { ++first; });
  // No reopening in between: two taps give second = 2, while the replaced step stays at 0.
  loader->Show([&] { ++second; });
  Tap();
  Tap();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
}

TEST_F(GameLoaderTest, EachOpeningForgetsTheStepOfTheLastOne) {
  int runs = 0;
  Open([&] { ++runs; });
  GUIManager::Instance()->Back();
  Open(nullptr);
  Tap();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Current(), KTScreenName::Main);
}

TEST_F(GameLoaderTest, AStepThatHandsOverANewOneRunsOnlyItselfThisTap) {
  int outer = 0, inner = 0;
  Open([&] {
    ++outer;
    // The step replaces itself while it is still running. The first tap gives outer 1 and inner 0,
    // and the second tap runs the new step.
    loader->Show([&] { ++inner; });
  });
  Tap();
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 0);
  Tap();
  EXPECT_EQ(inner, 1);
}
