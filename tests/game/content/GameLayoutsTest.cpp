// The shipped layouts, the screens built from them, and live reloading.
#include "game/content/GameLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AssetTree.h"
#include "GameWorld.h"
#include "engine/store/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/layout/LayoutBinding.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutLibrary.h"
#include "engine/layout/LayoutTheme.h"
#include "engine/ui/Text.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTScreen.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

// A screen that counts its activations.
class ActivationProbe : public Behaviour {
 public:
  int enables = 0;

 protected:
  void OnEnable() override { ++enables; }
};

// A file that cannot be opened gives an empty string, not an error: the failed stream has nothing
// to copy into `text`.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the whole text is written out before
// the next line of a test runs a reload.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

class GameLayoutsTest : public GameWorldTest {
 protected:
  GameLayoutsTest() { LoadShippedLayouts(); }
  ~GameLayoutsTest() override {
    // The library is the process's: put the shipped layouts back.
    std::string error;
    // A reload test leaves the library filled from its temporary folder, and a test after it would
    // otherwise see those layouts. The error is dropped, as no test is left to report it to.
    GameLayouts::Load(NITRO_SOURCE_ASSETS, error);
  }

  // A menu-like scene: a first screen, then `panels` built from layouts.
  void LoadScene(const std::string& name, const std::vector<std::string>& panels) {
    // The names are captured by copy, so the registered builder does not depend on the caller's
    // vector staying alive.
    world.RegisterScene(name, [panels] {
      GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
      canvas->AddComponent<Canvas>();
      auto* main = GameObject::CreateWith<RectTransform>("MainMenu", canvas->transform())->AddComponent<KTScreen>();
      main->screenName = KTScreenName::Main;
      main->fullScreen = true;
      main->firstScreen = true;
      // Built after MainMenu under the same canvas, so the first panel has sibling index 1; the
      // reload test counts on that.
      for (const std::string& key : panels) LayoutLibrary::Build(key, canvas->transform());
      // Added last, when every screen it has to manage is already in the scene.
      GameObject::Create("GUIManager")->AddComponent<GUIManager>();
    });
    world.LoadScene(name);
    world.FlushSceneLoad();
    Frames(1);
  }
};

TEST_F(GameLayoutsTest, EveryShippedLayoutLoadsAndBuildsWithoutAComplaint) {
  const std::vector<std::string> keys = LayoutLibrary::Keys();
  // Naming a few keys outright keeps the loop below from passing on an empty library.
  for (const char* expected : {"Common/Screen_GameLoader", "Common/Screen_RatingPopUp", "GamePlay/Screen_GameplayHUD"}) {
    EXPECT_NE(std::find(keys.begin(), keys.end(), expected), keys.end()) << expected;
  }
  GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
  canvas->AddComponent<Canvas>();
  for (const std::string& key : keys) {
    GameObject* panel = LayoutLibrary::Build(key, canvas->transform());
    ASSERT_NE(panel, nullptr) << key;
    // Every screen but a scene's first is hidden until its screen manager
    // shows it; the bars are no screens.
    const KTScreen* screen = panel->GetComponent<KTScreen>();
    if (key.ends_with("Bar")) continue;
    ASSERT_NE(screen, nullptr) << key;
    EXPECT_EQ(panel->activeSelf(), screen->firstScreen) << key;
  }
  Frames(1);
  EXPECT_FALSE(Debug::AnyCapturedMatches("Layout|cannot|missing")) << "a shipped layout complained";
}

TEST_F(GameLayoutsTest, AScreenHiddenAtStartRunsNoActivationCodeUntilOpened) {
  // The layout text below names the component by this string, so it is registered before the text
  // is parsed and built.
  RegisterLayoutComponent<ActivationProbe>("ActivationProbe");
  std::string error;
  const std::string file = R"j({"active": false, "components": {"KTScreen": {"screenName": "Settings", "fullScreen": true},
      "ActivationProbe": {}}})j";
  auto doc = LayoutDocument::Parse(file, "Test/Probe", "Probe.json", "Settings", LayoutTheme::Current(), error);
  ASSERT_NE(doc, nullptr) << error;
  ActivationProbe* probe = nullptr;
  // The locals are captured by reference, which holds because the scene is loaded within this
  // test; `probe` stays null until that load runs the builder.
  world.RegisterScene("Probe", [&] {
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    auto* main = GameObject::CreateWith<RectTransform>("MainMenu", canvas->transform())->AddComponent<KTScreen>();
    main->firstScreen = true;
    probe = LayoutBuilder::Build(doc, canvas->transform())->GetComponent<ActivationProbe>();
    GameObject::Create("GUIManager")->AddComponent<GUIManager>();
  });
  world.LoadScene("Probe");
  world.FlushSceneLoad();
  Frames(2);
  EXPECT_EQ(probe->enables, 0);
  GUIManager::Instance()->OpenScreenExplicitly(KTScreenName::Settings);
  // Exactly one, and without a frame in between: opening the screen enables the component at once
  // and only once.
  EXPECT_EQ(probe->enables, 1);
}

TEST_F(GameLayoutsTest, ReloadingRebuildsTheScenesPanelsInPlaceAndABrokenFileKeepsTheOld) {
  // An asset root of links to the shipped assets, with its own layouts.
  nitro_test::TempDir temp{"nitro-layout-reload"};
  const fs::path root = AssetsWithCopyOf(temp.Path(), "layouts");
  const fs::path loaderFile = root / "layouts" / "Common" / "Screen_GameLoader.json";
  const std::string shipped = Read(loaderFile);

  LoadScene("MainMenu", {"Common/Screen_GameLoader"});
  // The panel has to be the open one before the reload, so that the test can tell whether its
  // replacement is opened again.
  GUIManager::Instance()->OpenScreenExplicitly(KTScreenName::GameLoader);
  GameObject* before = GUIManager::Instance()->CURRENTPANEL();
  ASSERT_NE(before, nullptr);
  // Looked up anew on each call, since a rebuild replaces the objects and a kept pointer would
  // still mean the old label.
  auto label = [] { return GameObject::Find("GameLoader/Button_TapToContinue/Text_TapToContinue"); };

  std::string edited = shipped;
  // 15 is the length of "TAP TO CONTINUE". Were the text not in the file, `find` would give npos
  // and `replace` would throw, ending the test here.
  edited.replace(edited.find("TAP TO CONTINUE"), 15, "TAP TO GO ON");
  Write(loaderFile, edited);
  ASSERT_TRUE(GameLayouts::ReloadActiveScene(root));
  Frames(1);
  GameObject* after = GUIManager::Instance()->CURRENTPANEL();
  ASSERT_NE(after, nullptr);
  // Only the addresses are compared; `before` is not dereferenced after the reload.
  EXPECT_NE(after, before);
  EXPECT_TRUE(after->activeInHierarchy()) << "the open screen stays open";
  EXPECT_EQ(after->transform()->GetSiblingIndex(), 1);
  ASSERT_NE(label(), nullptr);
  EXPECT_EQ(label()->GetComponent<Text>()->text(), "TAP TO GO ON");
  EXPECT_TRUE(Debug::AnyCapturedMatches("Layouts reloaded: 1 panels of 'MainMenu' rebuilt"));

  // Half the file leaves its outermost JSON object unclosed. It is cut from the shipped text, not
  // the edited one, so a label still reading "TAP TO GO ON" can only come from the panel of the
  // first reload.
  Write(loaderFile, shipped.substr(0, shipped.size() / 2));
  EXPECT_FALSE(GameLayouts::ReloadActiveScene(root));
  Frames(1);
  EXPECT_TRUE(Debug::AnyCapturedMatches("Layouts not reloaded: layouts/Common/Screen_GameLoader.json: not valid JSON"));
  // The same object as before, so the refused reload did not even rebuild the panel from the old
  // layout.
  EXPECT_EQ(GUIManager::Instance()->CURRENTPANEL(), after);
  EXPECT_EQ(label()->GetComponent<Text>()->text(), "TAP TO GO ON");
  EXPECT_EQ(LayoutLibrary::Find("Common/Screen_GameLoader")->file, "layouts/Common/Screen_GameLoader.json");
}

}  // namespace
