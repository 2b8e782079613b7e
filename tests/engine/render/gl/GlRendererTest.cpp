// The GL renderer drawing real frames: what lands on the window's pixels.
#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTargets.h"
#include "engine/render/gl/GlSceneTest.h"
#include "engine/store/TempDir.h"

using namespace engine;

namespace {

bool Near(int value, int expected, int tolerance = 12) { return std::abs(value - expected) <= tolerance; }

}  // namespace

TEST_F(GlSceneTest, SunLightsTheWorldCastsShadowsAndTheSkyFillsTheRest) {
  Settings().skyTopColor = Color(0.1f, 0.2f, 0.9f);
  Settings().skyHorizonColor = Color(0.8f, 0.8f, 0.8f);
  Settings().ambientLight = Color(0.2f, 0.2f, 0.2f);
  Camera* cam = MakeCamera({0, 6, -12}, {0, 0, 0}, CameraClearFlags::Skybox);
  MakeSun({90, 0, 0}, true);  // straight down: the shadow falls right below the box
  // A textured ground and a plain box: two builds of the lit program, each set up for the camera.
  auto ground = Surface(ShaderKind::Lit, Color::white);
  ground->mainTexture = std::make_shared<Texture>("White", 2, 2, std::vector<uint8_t>(16, 255));
  MakeProp("Ground", MeshBuilder::Plane({40, 40}), ground, {0, 0, 0});
  MakeProp("Box", MeshBuilder::Box({2, 2, 2}), Surface(ShaderKind::Lit, Color::red), {0, 3, 0});
  QualitySettings::SetQualityLevel(3);
  Draw();

  // The sky: blue above, turning to the horizon's grey just over the ground's edge.
  const Rgb sky = At(kWidth / 2, kHeight - 1);
  EXPECT_GT(sky.b, sky.r + 25);
  // Sunlit ground is bright; the ground under the box is in its shadow.
  const Rgb lit = At(cam->WorldToScreenPoint({6, 0, 0}));
  const Rgb shaded = At(cam->WorldToScreenPoint({0, 0, 0}));
  EXPECT_GT(lit.Sum(), 600);
  EXPECT_LT(shaded.Sum(), lit.Sum() / 2);
  // The box's sunlit top is red.
  const Rgb top = At(cam->WorldToScreenPoint({0, 4, 0}));
  EXPECT_GT(top.r, 150);
  EXPECT_LT(top.g, 60);
  EXPECT_GT(renderer->stats().shadowMapSize, 0);
  EXPECT_EQ(renderer->stats().shadowMapsDrawn, 1);
  EXPECT_EQ(renderer->stats().shadowCasters, 2);

  // A box whose shadow cannot fall into the view (far behind, the sun
  // straight down) is left out of the map.
  MakeProp("Far Box", MeshBuilder::Box({2, 2, 2}), Surface(ShaderKind::Lit, Color::red), {0, 3, -80});
  Draw();
  EXPECT_EQ(renderer->stats().shadowCasters, 2);
  // Nothing in the map moved: it is kept, and still shows.
  Draw();
  EXPECT_EQ(renderer->stats().shadowMapsDrawn, 0);
  EXPECT_LT(At(cam->WorldToScreenPoint({0, 0, 0})).Sum(), lit.Sum() / 2);
  // The box moves: the map is drawn again and the shadow goes with it.
  GameObject* box = GameObject::Find("Box");
  ASSERT_NE(box, nullptr);
  box->transform()->position({5, 3, 0});
  Draw();
  EXPECT_EQ(renderer->stats().shadowMapsDrawn, 1);
  EXPECT_GT(At(cam->WorldToScreenPoint({0, 0, 0})).Sum(), 600);
  EXPECT_LT(At(cam->WorldToScreenPoint({5, 0, 0})).Sum(), lit.Sum() / 2);

  // The lowest quality has no shadows: the same spot is lit like the rest.
  QualitySettings::SetQualityLevel(0);
  Draw();
  EXPECT_EQ(renderer->stats().shadowMapSize, 0);
  const Rgb unshaded = At(cam->WorldToScreenPoint({0, 0, 0}));
  EXPECT_GT(unshaded.Sum(), 600);
}

TEST_F(GlSceneTest, ShadowsStartAtTheFeetOfWhatCastsThemAndLeaveSunlitSurfacesClean) {
  Settings().ambientLight = Color(0.2f, 0.2f, 0.2f);
  // Looking down at a pillar whose shadow falls towards the camera.
  Camera* cam = MakeCamera({0, 9, -16}, {0, 0, -2});
  MakeSun({50, 180, 0}, true);
  // The ground casts too (an open sheet, both sides) and must not shadow itself.
  MakeProp("Ground", MeshBuilder::Plane({60, 60}), Surface(ShaderKind::Lit, Color::white), {0, 0, 0});
  MakeProp("Pillar", MeshBuilder::Cylinder(1, 4, 12), Surface(ShaderKind::Lit, Color::white), {0, 2, 0});
  QualitySettings::SetQualityLevel(3);
  for (const bool limits : {false, true}) {
    SCOPED_TRACE(limits ? "software renderer's map" : "the preset's map");
    renderer->softwareLimits(limits);
    Draw();
    ASSERT_GT(renderer->stats().shadowMapSize, 0);
    // Open ground beside the shadow: evenly lit, no acne.
    int darkest = 765, brightest = 0;
    for (float x = -6; x <= 6; x += 0.5f) {
      for (float z = -8; z <= 1; z += 0.5f) {
        if (std::fabs(x) < 2.5f) continue;
        const int sum = At(cam->WorldToScreenPoint({x, 0, z})).Sum();
        darkest = std::min(darkest, sum);
        brightest = std::max(brightest, sum);
      }
    }
    EXPECT_GT(darkest, brightest * 9 / 10) << darkest << " vs " << brightest;
    // The pillar's sunlit top likewise.
    const int top = At(cam->WorldToScreenPoint({0, 4, 0})).Sum();
    for (const Vector3 p : {Vector3(-0.5f, 4, -0.5f), Vector3(0.5f, 4, 0.5f), Vector3(-0.5f, 4, 0.5f)}) {
      EXPECT_TRUE(Near(At(cam->WorldToScreenPoint(p)).Sum(), top, 12));
    }
    // The shadow starts right at the pillar's foot and runs on along the ground.
    for (const float z : {-1.1f, -1.3f, -2.0f}) {
      EXPECT_LT(At(cam->WorldToScreenPoint({0, 0, z})).Sum(), brightest * 2 / 3) << "z = " << z;
    }
  }
}

TEST_F(GlSceneTest, SlopesUnderUnevenScaleAndMirroringAreLitAsTheyStand) {
  // The sun straight down: a surface's light is the cosine of its slope.
  Settings().ambientLight = Color::black;
  Settings().fog = false;
  Camera* cam = MakeCamera({0, 8, -6}, {0, 0, 0});
  MakeSun({90, 0, 0}, false);
  auto white = Surface(ShaderKind::Lit, Color::white);
  // A plane tilted 45 degrees, squashed to half its height by its parent,
  // stands at atan(1/2): as steep as a plane simply tilted that far.
  const float slope = glm::degrees(std::atan(0.5f));
  MakeProp("Reference", MeshBuilder::Plane({2, 2}), white, {0, 0, 0})
      ->transform()->localRotation(EulerDegrees({0, 0, slope}));
  auto squashed = [&](const char* name, float x, float mirror) {
    GameObject* parent = GameObject::Create(name);
    parent->transform()->position({x, 0, 0});
    parent->transform()->localScale({mirror, 0.5f, 1});
    GameObject* plane = MakeProp(std::string(name) + " Plane", MeshBuilder::Plane({2, 2}), white, {x, 0, 0});
    plane->transform()->SetParent(parent->transform(), false);
    plane->transform()->localPosition({0, 0, 0});
    plane->transform()->localRotation(EulerDegrees({0, 0, 45}));
  };
  squashed("Squashed", -3, 1);
  squashed("Mirrored", 3, -1);  // its faces wind the other way, its normals must not turn inward
  Draw();
  const Rgb reference = At(cam->WorldToScreenPoint({0, 0, 0}));
  // cos(26.6 degrees) of full sunlight; a normal taken through the plain
  // matrix would give cos(63.4), and an inward one none.
  EXPECT_TRUE(Near(reference.r, static_cast<int>(255 * std::cos(glm::radians(slope))), 14)) << reference.r;
  for (const float x : {-3.0f, 3.0f}) {
    SCOPED_TRACE(x);
    const Rgb squashedLight = At(cam->WorldToScreenPoint({x, 0, 0}));
    EXPECT_TRUE(Near(squashedLight.r, reference.r, 6)) << squashedLight.r << " vs " << reference.r;
  }
}

TEST_F(GlSceneTest, PointLightsColourWhatIsInTheirReachOnly) {
  Settings().ambientLight = Color::black;
  Camera* cam = MakeCamera({0, 10, -1}, {0, 0, 0});
  // Two triangles: a software renderer draws the lamps' code only in their part of the screen.
  MakeProp("Ground", MeshBuilder::Plane({40, 40}), Surface(ShaderKind::Lit, Color::white), {0, 0, 0});
  MakeProp("Near Box", MeshBuilder::Box({1, 0.5f, 1}), Surface(ShaderKind::Lit, Color::white), {-3, 0.25f, 1});
  MakeProp("Far Box", MeshBuilder::Box({1, 0.5f, 1}), Surface(ShaderKind::Lit, Color::white), {5, 0.25f, 1});
  // More lamps than a surface takes at once, all far away, plus one red lamp by the camera's centre.
  for (int i = 0; i < 20; ++i) {
    auto* far = GameObject::Create("Far Lamp")->AddComponent<Light>();
    far->color = Color::blue;
    far->range = 2;
    far->transform()->position({-18.0f + static_cast<float>(i) * 0.1f, 0.5f, 18});
  }
  auto* red = GameObject::Create("Red Lamp")->AddComponent<Light>();
  red->color = Color::red;
  red->intensity = 2;
  red->range = 4;
  red->transform()->position({-3, 1, 0});
  // Lamps per screen tile as on a GPU (limits off), and written out as on a
  // software renderer: the same light.
  Rgb before;
  for (const bool limits : {false, true}) {
    SCOPED_TRACE(limits ? "software renderer's lamps" : "GPU's lamps");
    renderer->softwareLimits(limits);
    Draw();
    const Rgb near = At(cam->WorldToScreenPoint({-3, 0, 0}));
    const Rgb outside = At(cam->WorldToScreenPoint({4, 0, 0}));
    EXPECT_GT(near.r, 120);
    EXPECT_LT(near.b, 30);
    EXPECT_LT(outside.Sum(), 20);
    EXPECT_GT(At(cam->WorldToScreenPoint({-3, 0.5f, 1})).r, 120);    // the near box's top
    EXPECT_LT(At(cam->WorldToScreenPoint({5, 0.5f, 1})).Sum(), 20);  // the far one's
    if (limits) {
      EXPECT_TRUE(Near(near.r, before.r, 3)) << near.r << " vs " << before.r;
    }
    before = near;
  }
  // Switching the lamp off takes its light away at once.
  red->enabled(false);
  Draw();
  EXPECT_LT(At(cam->WorldToScreenPoint({-3, 0, 0})).Sum(), 20);
}

TEST_F(GlSceneTest, GlassWaterAndParticlesBlendOverTheSolidWorld) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  MakeProp("Red Wall", MeshBuilder::Box({20, 20, 0.2f}), Surface(ShaderKind::Unlit, Color::red), {0, 0, 5});
  MakeProp("Blue Glass", MeshBuilder::Box({3, 3, 0.2f}), Surface(ShaderKind::Unlit, Color(0, 0, 1, 1)), {-3, 0, 0})
      ->GetComponent<MeshRenderer>()
      ->material()
      ->renderQueue(RenderQueue::Transparent);
  MakeProp("Glass", MeshBuilder::Box({3, 3, 0.2f}), Surface(ShaderKind::Transparent, Color(0, 0, 1, 0.5f)), {3, 0, 0});
  auto* ps = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->rateOverTime = 0;
  ps->shape.type = ParticleSystem::ShapeType::Point;
  ps->startSpeed = 0.0f;
  ps->startSize = 3.0f;
  ps->startColor = ParticleSystem::ColorRange(Color(0, 1, 0, 1));
  ps->transform()->position({0, -4, 0});
  ps->Emit(1);
  Draw();
  // A solid colour moved to the transparent queue still covers what is behind it.
  const Rgb blue = At(cam->WorldToScreenPoint({-3, 0, 0}));
  EXPECT_GT(blue.b, 200);
  EXPECT_LT(blue.r, 30);
  // Half-transparent glass (lit by the ambient light alone) over the red wall: both show.
  const Rgb glass = At(cam->WorldToScreenPoint({3, 0, 0}));
  EXPECT_TRUE(glass.r > 100 && glass.r < 160) << glass.r;
  EXPECT_GT(glass.b, 40);
  // The particle's soft disc is green at its centre over the red wall.
  const Rgb puff = At(cam->WorldToScreenPoint({0, -4, 0}));
  EXPECT_GT(puff.g, 150);
  EXPECT_EQ(renderer->stats().particles, 1);
  // Only the wall shows beside them.
  const Rgb wall = At(cam->WorldToScreenPoint({0, 3, 5}));
  EXPECT_GT(wall.r, 200);
  EXPECT_LT(wall.b + wall.g, 20);
}

namespace {

// A two-pass effect as the motion blur does it: a reduced-size pass, then
// the combine onto the output.
class TwoPassEffect : public ImageEffect {
 public:
  std::shared_ptr<Material> material = std::make_shared<Material>("FastMotionBlur");
  int divisor = 4;
  void OnRenderImage(RenderTarget& source, RenderTarget& destination) override {
    material->SetMatrix("_CurrentToPreviousViewProjectionMatrix", Matrix4(1.0f));
    material->SetFloat("_Distance", 0.5f);
    RenderTarget* half = RenderTargets::GetTemporary(source.width() / divisor, source.height() / divisor);
    Graphics::Blit(source, *half, material.get(), 0);
    material->SetTexture("_BlurTex", *half);
    RenderTargets::ReleaseTemporary(half);
    Graphics::Blit(source, destination, material.get(), 1);
  }
};

class UnknownEffect : public ImageEffect {
 public:
  Material material{"NoSuchEffect"};
  void OnRenderImage(RenderTarget& source, RenderTarget& destination) override {
    Graphics::Blit(source, destination, &material, -1);
  }
};

}  // namespace

TEST_F(GlSceneTest, ImageEffectsTakeTheCameraFrameThroughReducedTargetsToTheScreen) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  MakeProp("Red", MeshBuilder::Box({4, 4, 1}), Surface(ShaderKind::Unlit, Color::red), {0, 0, 0});
  auto* effect = cam->gameObject()->AddComponent<TwoPassEffect>();
  Draw();
  // A still camera blurs nothing: the frame arrives as drawn.
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2).r, 255));
  EXPECT_LT(At(5, 5).Sum(), 20);
  EXPECT_EQ(renderer->stats().blits, 2);

  // An effect whose material no program answers to still passes the frame on.
  effect->enabled(false);
  cam->gameObject()->AddComponent<UnknownEffect>();
  Draw(2);
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2).r, 255));
  EXPECT_TRUE(Debug::AnyCapturedMatches("no image effect answers to material 'NoSuchEffect'"));
  int warnings = 0;
  for (const std::string& line : Debug::Captured()) warnings += line.find("NoSuchEffect") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(GlSceneTest, QualityLevelsSetRenderScaleAntialiasingAndShadowsAtOnce) {
  MakeCamera({0, 6, -12}, {0, 0, 0}, CameraClearFlags::Skybox);
  MakeSun({60, 0, 0}, true);
  MakeProp("Ground", MeshBuilder::Plane({40, 40}), Surface(ShaderKind::Lit, Color::white), {0, 0, 0});
  MakeProp("Box", MeshBuilder::Box({2, 2, 2}), Surface(ShaderKind::Lit, Color::red), {0, 1, 0});
  struct Case {
    int level;
    int worldWidth;
    int shadowMap;
    bool multisampled;
  };
  const Case cases[] = {{0, 240, 0, false},   {1, 240, 0, false},   {2, 320, 1024, false},
                        {3, 320, 2048, true}, {4, 320, 2048, true}, {5, 320, 4096, true}};
  // As a GPU would draw them; what a software renderer leaves out is checked below.
  renderer->softwareLimits(false);
  for (const Case& c : cases) {
    QualitySettings::SetQualityLevel(c.level);
    Draw();
    SCOPED_TRACE("quality level " + std::to_string(c.level));
    EXPECT_EQ(renderer->stats().worldWidth, c.worldWidth);
    EXPECT_EQ(renderer->stats().shadowMapSize, c.shadowMap);
    EXPECT_EQ(renderer->stats().samples > 0, c.multisampled);
    // Whatever the buffer, the finished frame fills the window.
    EXPECT_GT(At(kWidth / 2, kHeight - 2).Sum(), 200);
  }
  // On a software renderer the finest level still has shadows, from a
  // smaller map, but no multisampling.
  renderer->softwareLimits(true);
  Draw();
  EXPECT_EQ(renderer->stats().shadowMapSize, renderer->softwareRenderer() ? 1024 : 4096);
  EXPECT_EQ(renderer->stats().samples > 0, !renderer->softwareRenderer());
  if (renderer->softwareRenderer()) {
    EXPECT_TRUE(Debug::AnyCapturedMatches("software renderer draws here"));
  }
}

TEST_F(GlSceneTest, ChangedMeshesAndTexturesAreDrawnAsTheyAreNow) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  auto material = Surface(ShaderKind::Unlit, Color::white);
  GameObject* box = MakeProp("Box", MeshBuilder::Box({4, 4, 1}), material, {0, 0, 0});
  Draw();
  EXPECT_GT(At(kWidth / 2, kHeight / 2).Sum(), 700);

  // New vertex colours: the mesh's revision moves and it is uploaded again.
  const std::shared_ptr<Mesh>& mesh = box->GetComponent<MeshFilter>()->mesh();
  mesh->colors(std::vector<Color>(static_cast<size_t>(mesh->vertexCount()), Color::green));
  Draw();
  const Rgb green = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(green.g, 200);
  EXPECT_LT(green.r + green.b, 30);

  // A texture edited in place shows once its revision moves.
  auto texture = std::make_shared<Texture>("Swatch", 2, 2, std::vector<uint8_t>(16, 255));
  material->mainTexture = texture;
  Draw();
  EXPECT_GT(At(kWidth / 2, kHeight / 2).g, 200);
  for (size_t i = 0; i < texture->pixels.size(); i += 4) texture->pixels[i + 1] = 0;
  ++texture->revision;
  Draw();
  EXPECT_LT(At(kWidth / 2, kHeight / 2).g, 20);

  // A damaged texture draws white and is named once in the log.
  material->mainTexture = std::make_shared<Texture>("Broken", 4, 4, std::vector<uint8_t>(7, 0));
  Draw(3);
  EXPECT_GT(At(cam->WorldToScreenPoint({0, 0, 0})).g, 200);
  int lines = 0;
  for (const std::string& line : Debug::Captured()) lines += line.find("Texture 'Broken'") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(GlSceneTest, ScreenshotsSaveTheFinishedFrameWholeOrNotAtAll) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  MakeProp("Red", MeshBuilder::Box({4, 4, 1}), Surface(ShaderKind::Unlit, Color::red), {0, 0, 0});
  Draw();
  nitro_test::TempDir dir;
  const std::filesystem::path file = dir.Path() / "shots" / "frame.png";
  std::string error;
  ASSERT_TRUE(renderer->SaveScreenshot(file, error)) << error;
  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load(file.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  const size_t centre = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 3;
  EXPECT_GT(png[centre], 200);
  EXPECT_LT(png[centre + 1], 30);
  const size_t corner = 0;
  EXPECT_LT(png[corner], 30);
  stbi_image_free(png);

  // Under a plain file no folder can be made: a reason, and nothing left behind.
  std::ofstream(dir.Path() / "blocker") << "x";
  const std::filesystem::path bad = dir.Path() / "blocker" / "frame.png";
  EXPECT_FALSE(renderer->SaveScreenshot(bad, error));
  EXPECT_NE(error.find("blocker"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "blocker" / "frame.png.partial"));
}

// A still world is drawn once: later frames show the kept picture, and a
// frame like the last one is not drawn at all (no swap needed), yet reads
// back whole. Both ways of keeping: a copy of the window, and the world
// buffer of a reduced render scale.
TEST_F(GlSceneTest, AStillFrameIsNotDrawnAgainYetReadsBackWholeAndAChangeShowsAtOnce) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::black;
  GameObject* box = MakeProp("Box", MeshBuilder::Box({4, 4, 1}), Surface(ShaderKind::Unlit, Color::white), {0, 0, 0});
  for (const float scale : {1.0f, 0.5f}) {
    world.Subsystem<RenderSettings>().renderScale = scale;
    box->transform()->position({0, 0, 0});
    Draw();
    EXPECT_FALSE(renderer->frameUnchanged()) << scale;
    Draw(3);
    EXPECT_TRUE(world.Subsystem<RenderPipeline>().lastFrameKept()) << scale;
    EXPECT_TRUE(renderer->frameUnchanged()) << scale;
    EXPECT_EQ(renderer->stats().drawCalls, 0) << scale;
    EXPECT_GT(At(kWidth / 2, kHeight / 2).Sum(), 700) << scale;
    EXPECT_LT(At(5, 5).Sum(), 30) << scale;
    box->transform()->position({3, 0, 0});
    Draw();
    EXPECT_FALSE(renderer->frameUnchanged()) << scale;
    EXPECT_GT(renderer->stats().drawCalls, 0) << scale;
    EXPECT_GT(At(cam->WorldToScreenPoint({3, 0, 0})).Sum(), 700) << scale;
    EXPECT_LT(At(cam->WorldToScreenPoint({-1.5f, 0, 0})).Sum(), 30) << scale;
  }
}
