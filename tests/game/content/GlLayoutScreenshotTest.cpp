// A themed layout drawn by the real renderer at a 16:9 and a phone's 20:9
// screen: something must show (not one flat colour), and nothing of the
// panel may reach past the screen or spill out of its own rectangle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/resources/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlTestContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct Aspect {
  const char* name;
  int width, height;
};

class GlLayoutScreenshotTest : public GameWorldTest {
 protected:
  void Show(const std::string& key, const Aspect& aspect);
};

// Whatever of `root` is drawn lies on the screen, and each text fits its box.
void ExpectInside(GameObject* root, const Vector2& screen) {
  for (RectTransform* rt : root->GetComponentsInChildren<RectTransform>()) {
    const Rect r = rt->ScreenRect();
    const std::string name = rt->gameObject()->name();
    EXPECT_GE(r.xMin(), -0.5f) << name;
    EXPECT_GE(r.yMin(), -0.5f) << name;
    EXPECT_LE(r.xMax(), screen.x + 0.5f) << name;
    EXPECT_LE(r.yMax(), screen.y + 0.5f) << name;
    if (auto* text = rt->gameObject()->GetComponent<Text>()) {
      const Rect own = rt->rect();
      EXPECT_LE(text->preferredWidth(), own.width + 0.5f) << name << " '" << text->text() << "'";
      EXPECT_LE(text->preferredHeight(), own.height + 0.5f) << name << " '" << text->text() << "'";
    }
  }
}

void GlLayoutScreenshotTest::Show(const std::string& key, const Aspect& aspect) {
  std::string reason;
  auto gl = GlTestContext::Create(aspect.width, aspect.height, reason);
  if (!gl) GTEST_SKIP() << "no OpenGL 3.3 window here: " << reason;
  Resources::SetRoot(NITRO_SOURCE_ASSETS);
  Screen::SetResolution(aspect.width, aspect.height);
  std::string error;
  GlRenderer* renderer = GlRenderer::Install(world, error);
  ASSERT_NE(renderer, nullptr) << error;
  LoadShippedLayouts();

  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0.2f, 0.45f, 0.8f);
  GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* popUp = LayoutLibrary::Build(key, canvas->transform());
  ASSERT_NE(popUp, nullptr);
  popUp->SetActive(true);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    Frames(2);
    ASSERT_TRUE(renderer->ReadFrame(rgb, w, h));
  }
  if (const char* dir = std::getenv("NITRO_LAYOUT_SHOTS")) {
    ASSERT_TRUE(renderer->SaveScreenshot(std::filesystem::path(dir) / (key.substr(key.find('/') + 1) + "-" + aspect.name + ".png"), error))
        << error;
  }
  renderer->Shutdown();

  // Not blank: the dimmed backdrop, the window, the stars and the buttons
  // give many colours; a panel that failed to draw leaves one or two.
  std::set<int> colours;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 7) colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  EXPECT_GT(colours.size(), 40u);
  ExpectInside(popUp, {static_cast<float>(w), static_cast<float>(h)});
}

TEST_F(GlLayoutScreenshotTest, TheRatingPopUpShowsAndStaysOnA16By9Screen) { Show("Common/Screen_RatingPopUp", {"16x9", 1280, 720}); }

TEST_F(GlLayoutScreenshotTest, TheRatingPopUpShowsAndStaysOnAPhones20By9Screen) {
  Show("Common/Screen_RatingPopUp", {"20x9", 2400, 1080});
}

}  // namespace
