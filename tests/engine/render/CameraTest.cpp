/*
 * Checks cameras from their projection maths to the pixels they leave on a headless screen. The
 * first tests convert points between world, screen and viewport, choose the main camera and repair
 * bad clip planes without rendering a frame. The later ones step frames with Tint effects attached
 * and read pixels back from the pipeline's screen, to prove the order of the chain, the area
 * written and the return of temporary targets. The last one works on the pool of temporary targets
 * directly.
 */
#include <gmock/gmock.h>

#include "TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTargets.h"

using namespace engine;

namespace {

class RenderCameraTest : public WorldTest {
 protected:
  Camera* MakeCamera(const std::string& name, Vector3 at = Vector3(0), Vector3 euler = Vector3(0)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    go->transform()->eulerAngles(euler);
    return go->AddComponent<Camera>();
  }
  // A camera that clears to `colour` on a screen of the given size.
  Camera* SolidCamera(const std::string& name, Color colour, int screenWidth, int screenHeight) {
    // The pixel coordinates that the tests read back depend on this size, so it is set before the
    // camera is made.
    world.Subsystem<RenderPipeline>().SetScreenSize(screenWidth, screenHeight);
    Camera* cam = MakeCamera(name);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = colour;
    return cam;
  }
  RenderTarget& Screen() { return world.Subsystem<RenderPipeline>().screen(); }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace

TEST_F(RenderCameraTest, WorldToScreenAndBackReturnsThePoint) {
  struct Case {
    const char* name;
    Vector3 at, euler;
    bool ortho;
    Vector4 rect;
  } cases[] = {
      {"level", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
      {"chase", {3, 4, -10}, {15, 30, 0}, false, {0, 0, 1, 1}},
      {"rolled", {-5, 2, 7}, {-20, 200, 35}, false, {0, 0, 1, 1}},
      {"split", {0, 10, 0}, {90, 0, 0}, false, {0.5f, 0.25f, 0.5f, 0.5f}},
      {"map", {0, 50, 0}, {90, 0, 0}, true, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    Camera* cam = MakeCamera(c.name, c.at, c.euler);
    cam->orthographic = c.ortho;
    cam->orthographicSize = 20;
    cam->rect = c.rect;
    const Transform* t = cam->transform();
    const Vector3 points[] = {
        t->position() + t->forward() * 10.0f,
        t->position() + t->forward() * 50.0f + t->right() * 7.0f - t->up() * 3.0f,
        t->position() + t->forward() * 0.5f + t->up() * 0.1f,
    };
    for (const Vector3& p : points) {
      const Vector3 screen = cam->WorldToScreenPoint(p);
      EXPECT_GT(screen.z, 0.0f) << c.name;
      // The allowed error grows with distance, as float precision falls: 0.05 for a point 50 units
      // ahead, but never less than 0.001 for the one at half a unit.
      ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-3f * std::max(1.0f, screen.z), c.name);
    }
    // The point straight ahead lands in the middle of the camera's rect.
    const Vector3 ahead = cam->WorldToScreenPoint(points[0]);
    // For the split case on a 1920 by 1080 screen the rect starts at (960, 270) and measures 960
    // by 540, so its middle is (1440, 540).
    const Vector4 r = cam->pixelRect();
    EXPECT_NEAR(ahead.x, r.x + r.z / 2, 1e-2f) << c.name;
    EXPECT_NEAR(ahead.y, r.y + r.w / 2, 1e-2f) << c.name;
    EXPECT_NEAR(ahead.z, 10.0f, 1e-3f) << c.name;
    // Removed before the next case, so that cameras do not pile up in the world.
    Destroy(cam->gameObject());
  }
}

TEST_F(RenderCameraTest, RightIsRightAndUpIsUpOnScreen) {
  Camera* cam = MakeCamera("Cam", {0, 1, -10}, {0, 90, 0});  // looking along +X
  const Transform* t = cam->transform();
  const Vector3 centre = t->position() + t->forward() * 10.0f;
  const Vector3 mid = cam->WorldToScreenPoint(centre);
  const Vector3 right = cam->WorldToScreenPoint(centre + t->right() * 2.0f);
  const Vector3 up = cam->WorldToScreenPoint(centre + t->up() * 2.0f);
  // The margin of 50 pixels is generous. At 10 units the half height is 10 * tan(30°), about 5.77
  // units over 540 pixels, so an offset of 2 units moves the point by about 187 pixels.
  EXPECT_GT(right.x, mid.x + 50);
  EXPECT_NEAR(right.y, mid.y, 1e-2f);
  EXPECT_GT(up.y, mid.y + 50);
  // Behind the camera reads as a negative distance.
  EXPECT_LT(cam->WorldToScreenPoint(t->position() - t->forward()).z, 0.0f);
  // The viewport's top-right corner at 20 units sits inside the field of view.
  const Vector3 corner = cam->ViewportToWorldPoint({1, 1, 20});
  // Undoing the camera's position and rotation gives the corner in camera axes, where z is the
  // distance ahead.
  const Vector3 local = glm::inverse(t->rotation()) * (corner - t->position());
  EXPECT_NEAR(local.z, 20.0f, 1e-3f);
  // Half of a 60 degree field of view. At 20 units that makes y about 11.55, and the aspect ratio
  // of the screen then makes x about 20.53.
  EXPECT_NEAR(local.y, 20.0f * std::tan(glm::radians(30.0f)), 1e-3f);
  EXPECT_NEAR(local.x, local.y * 1920.0f / 1080.0f, 1e-3f);
}

TEST_F(RenderCameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* intro = MakeCamera("Cinematic");
  Camera* drive = MakeCamera("Drive");
  // Neither camera has the tag yet, so the one made first is chosen.
  EXPECT_EQ(Camera::main(), intro);
  drive->gameObject()->tag("MainCamera");
  EXPECT_EQ(Camera::main(), drive);
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  drive->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), intro);
  intro->enabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
  // The first camera is still disabled, so the list holds just the one that has been switched on
  // again.
  drive->gameObject()->SetActive(true);
  EXPECT_THAT(Camera::allCameras(), ::testing::ElementsAre(drive));
}

TEST_F(RenderCameraTest, UnusableClipPlanesAreFixedWithOneWarning) {
  Camera* cam = MakeCamera("Broken");
  cam->nearClipPlane = 0;
  cam->farClipPlane = -5;
  const Matrix4 p = cam->projectionMatrix();
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(p[i][k]));
  }
  // A second call with the same bad planes must stay quiet; the count below would otherwise be 2.
  cam->projectionMatrix();
  int warnings = 0;
  for (const std::string& line : Debug::Captured()) warnings += line.find("Camera 'Broken': clip planes") == 0;
  EXPECT_EQ(warnings, 1);
}

namespace {

// Records what it was given and writes a colour of its own over the frame.
class Tint : public ImageEffect {
 public:
  explicit Tint(Color c) : colour(c) {}
  Color colour;
  int calls = 0;
  int sourceWidth = 0, sourceHeight = 0;
  Color seen;
  bool wroteScreen = false;
  // Reads the middle pixel of its input, then fills a smaller temporary target and stretches it
  // over the destination, so an 800 by 400 source gets a 200 by 100 one. The temporary must be
  // given back here, because a test expects none in use after the frame.
  void OnRenderImage(RenderTarget& source, RenderTarget& destination) override {
    ++calls;
    sourceWidth = source.width();
    sourceHeight = source.height();
    seen = source.GetPixel(source.width() / 2, source.height() / 2);
    RenderTarget* half = RenderTargets::GetTemporary(source.width() / 4, source.height() / 4);
    half->Fill(colour);
    Graphics::Blit(*half, destination);
    RenderTargets::ReleaseTemporary(half);
    // Compares addresses: just the last effect in a chain is handed the real screen, and earlier
    // ones write to a target in between.
    wroteScreen = &destination == &World::Current().Subsystem<RenderPipeline>().screen();
  }
};

}  // namespace

TEST_F(RenderCameraTest, ImageEffectsRunAfterTheirCameraInComponentOrder) {
  Camera* cam = SolidCamera("BoostCamera", Color::blue, 800, 400);
  auto* first = cam->gameObject()->AddComponent<Tint>(Color::red);
  auto* second = cam->gameObject()->AddComponent<Tint>(Color::green);
  Frames(1);
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 1);
  EXPECT_EQ(first->sourceWidth, 800);
  EXPECT_EQ(first->seen, Color::blue);  // the camera had drawn
  EXPECT_EQ(second->seen, Color::red);  // the first effect's output
  EXPECT_FALSE(first->wroteScreen);
  EXPECT_TRUE(second->wroteScreen);
  EXPECT_EQ(Screen().GetPixel(400, 200), Color::green);
  // Both the effects' own temporaries and the targets that link the chain must have been returned
  // by the end of the frame.
  EXPECT_EQ(world.Subsystem<RenderPipeline>().targets().inUse(), 0u);

  // Switching an effect off takes it out of the chain.
  second->enabled(false);
  Frames(1);
  EXPECT_EQ(first->calls, 2);
  EXPECT_EQ(second->calls, 1);
  EXPECT_EQ(Screen().GetPixel(400, 200), Color::red);

  // At a reduced render scale the effects work on the smaller frame.
  QualitySettings::SetQualityLevel(0);
  Frames(1);
  // The lowest quality level renders at three quarters of the size, so 800 by 400 becomes 600 by
  // 300.
  EXPECT_EQ(first->sourceWidth, 600);
  EXPECT_EQ(first->sourceHeight, 300);
}

TEST_F(RenderCameraTest, EffectOnAHalfScreenCameraWritesOnlyItsHalf) {
  Camera* back = SolidCamera("Back", Color::black, 100, 50);
  // The lower depth makes this camera draw first. Drawn second, its full-screen clear would cover
  // the inset.
  back->depth = -1;
  Camera* inset = MakeCamera("Inset");
  // Covers x from 50 to 100 on the 100 pixel wide screen, so the pixels read at 25 and 75 lie in
  // the middle of the two halves.
  inset->rect = {0.5f, 0, 0.5f, 1};
  inset->gameObject()->AddComponent<Tint>(Color::yellow);
  Frames(1);
  EXPECT_EQ(Screen().GetPixel(25, 25), Color::black);
  EXPECT_EQ(Screen().GetPixel(75, 25), Color::FromBytes(255, 235, 4));
  EXPECT_EQ(world.Subsystem<RenderPipeline>().lastFrameCameras(), 2);
}

TEST_F(RenderCameraTest, TemporaryTargetsAreReusedAndMisuseIsReported) {
  RenderTarget* a = RenderTargets::GetTemporary(480, 270);
  RenderTargets::ReleaseTemporary(a);
  RenderTarget* b = RenderTargets::GetTemporary(480, 270);
  // The same size and depth bits get back the very target that was just released, not merely an
  // equal one.
  EXPECT_EQ(a, b);
  RenderTarget* c = RenderTargets::GetTemporary(480, 270, 24);
  EXPECT_NE(c, b);  // another depth buffer: another target
  RenderTargets::ReleaseTemporary(b);
  // Released twice on purpose: the second call must be reported and not put the target into the
  // pool again.
  RenderTargets::ReleaseTemporary(b);
  // Built directly rather than taken from the pool, so giving it back has to be refused with a
  // message.
  RenderTarget stray(999, 4, 4, 0, RenderTextureFormat::Default);
  RenderTargets::ReleaseTemporary(&stray);
  RenderTarget* tiny = RenderTargets::GetTemporary(0, 0);
  EXPECT_EQ(tiny->width(), 1);
  EXPECT_TRUE(Debug::AnyCapturedMatches("target [0-9]+ was already given back"));
  EXPECT_TRUE(Debug::AnyCapturedMatches("did not come from GetTemporary"));
  EXPECT_TRUE(Debug::AnyCapturedMatches(R"(GetTemporary\(0, 0\): a size below 1 pixel)"));
}
