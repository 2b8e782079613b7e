// The run's screens as a player sees them, drawn by the real renderer over
// the real gameplay scene at 16:9, a phone's 20:9 and a tablet's 4:3: the
// count-in, the HUD with each steering method, the pause, the win with one,
// two and three stars and a record, the revive offer and the fail screen.
// Each must show (many colours) and every element of the open screen must
// lie on the screen. With NITRO_SCREEN_SHOTS=DIR each frame is saved there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/resources/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlTestContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/GameContent.h"
#include "game/content/GamePlayScene.h"
#include "game/data/AppDataManager.h"
#include "game/data/LevelsManager.h"
#include "game/framework/GUIManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/Screen_GameplayHUD.h"
#include "game/screens/Screen_LevelWin.h"

using namespace engine;
using namespace game;

namespace {

struct Aspect {
  const char* name;
  int width, height;
};

class GlInGameScreensTest : public GameWorldTest {
 protected:
  void ShowEveryScreen(const Aspect& aspect);
  void Shoot(const std::string& state) {
    SCOPED_TRACE(state);
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    {
#if defined(__SANITIZE_ADDRESS__)
      __lsan::ScopedDisabler driverAllocations;
#endif
      Frames(1);
      ASSERT_TRUE(renderer->ReadFrame(rgb, w, h));
    }
    if (const char* dir = std::getenv("NITRO_SCREEN_SHOTS")) {
      std::string error;
      const auto file = std::filesystem::path(dir) / (state + "_" + aspect_.name + ".png");
      EXPECT_TRUE(renderer->SaveScreenshot(file, error)) << error;
    }
    std::set<int> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 7) colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    EXPECT_GT(colours.size(), 40u);
    GameObject* panel = GUIManager::Instance()->CURRENTPANEL();
    ASSERT_NE(panel, nullptr);
    for (RectTransform* rt : panel->GetComponentsInChildren<RectTransform>()) {
      if (!rt->gameObject()->activeInHierarchy()) continue;
      const Rect r = rt->ScreenRect();
      EXPECT_GE(r.xMin(), -0.5f) << rt->gameObject()->name();
      EXPECT_GE(r.yMin(), -0.5f) << rt->gameObject()->name();
      EXPECT_LE(r.xMax(), w + 0.5f) << rt->gameObject()->name();
      EXPECT_LE(r.yMax(), h + 0.5f) << rt->gameObject()->name();
    }
  }
  void Open(KTScreenName screen) { GUIManager::Instance()->OpenScreenExplicitly(screen); }

  std::unique_ptr<GlTestContext> gl;
  GlRenderer* renderer = nullptr;
  Aspect aspect_{};
};

void GlInGameScreensTest::ShowEveryScreen(const Aspect& aspect) {
  aspect_ = aspect;
  std::string reason;
  gl = GlTestContext::Create(aspect.width, aspect.height, reason);
  if (!gl) GTEST_SKIP() << "no OpenGL 3.3 window here: " << reason;
  AdSimulationSettings ads = AdSimulationSettings::ForMode(AdSimulationSettings::Mode::Off);
  ads.clock = AdClock::Synchronous;
  world.Subsystem<AdSimulator>().Configure(ads);
  std::string error;
  ASSERT_TRUE(GameContent::Register(NITRO_SOURCE_ASSETS, error)) << error;
  Screen::SetResolution(aspect.width, aspect.height);
  renderer = GlRenderer::Install(world, error);
  ASSERT_NE(renderer, nullptr) << error;
  // Ten frames a second: the count-in's real seconds pass in few draws.
  world.headlessFrameTime(0.1);
  world.LoadScene(GameContent::kFirstScene);
  world.FlushSceneLoad();
  Frames(1);
  AppDataManager::Instance()->LEVEL_SESSIONS(5);
  AppDataManager::Instance()->COINS(2500);
  LevelsManager* levels = LevelsManager::Instance();
  GamePlayScene::Play(levels->easyLevels[0], LevelType::EASY);
  Frames(21);
  Shoot("countin");
  Frames(20);
  GameManager* run = GameManager::Instance();
  ASSERT_EQ(GUIManager::Instance()->CURRENTSCREENNAME(), KTScreenName::Hud);
  for (auto [method, name] : {std::pair{VehicleControlType::STEERING, "hud_wheel"},
                              std::pair{VehicleControlType::BUTTONS, "hud_buttons"},
                              std::pair{VehicleControlType::TILT, "hud_tilt"}}) {
    run->VehicleControls(method);
    Frames(2);
    Shoot(name);
  }
  GUIManager::Instance()->CURRENTPANEL()->GetComponent<Screen_GameplayHUD>()->Button_PauseClicked();
  Frames(2);
  Shoot("pause");

  // The win screen as the level run opens it, with each result.
  const LevelRef level = levels->easyLevels[0];
  const struct {
    const char* name;
    float stored, time;
    int stars;
  } wins[] = {{"win_3stars_record", 40, 24, 3}, {"win_2stars", 24, 33, 2}, {"win_1star", 24, 45, 1}};
  for (const auto& w : wins) {
    levels->SetLevelTime(level.get(), w.stored);
    GUIManager::Instance()->Back();
    Open(KTScreenName::Win);
    ASSERT_EQ(GUIManager::Instance()->CURRENTSCREENNAME(), KTScreenName::Win);
    auto* win = GUIManager::Instance()->CURRENTPANEL()->GetComponent<Screen_LevelWin>();
    // Each run has a fresh scene, so a fresh screen: no stars of the last one.
    for (const auto& fill : win->image_starFill) fill->gameObject()->SetActive(false);
    win->Show(level, w.time, 118, w.stars);
    Frames(20);
    Shoot(w.name);
  }
  GUIManager::Instance()->Back();
  Open(KTScreenName::Revive);
  Frames(2);
  Shoot("revive");
  Open(KTScreenName::Lose);
  Frames(2);
  Shoot("fail");
  renderer->Shutdown();
}

TEST_F(GlInGameScreensTest, At16By9) { ShowEveryScreen({"1280x720", 1280, 720}); }
TEST_F(GlInGameScreensTest, AtAPhones20By9) { ShowEveryScreen({"2400x1080", 2400, 1080}); }
TEST_F(GlInGameScreensTest, AtATablets4By3) { ShowEveryScreen({"2048x1536", 2048, 1536}); }

}  // namespace
