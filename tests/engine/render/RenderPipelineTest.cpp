#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "TestWorld.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/core/Time.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {

class RenderPipelineTest : public WorldTest {
 protected:
  RenderPipelineTest() {
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->farClipPlane = 2000;
  }
  MeshRenderer* Put(const std::string& name, Vector3 at, ShaderKind shader = ShaderKind::Lit) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    go->AddComponent<MeshFilter>(MeshBuilder::Box());
    return go->AddComponent<MeshRenderer>(std::make_shared<Material>(name, shader));
  }
  std::vector<std::string> Drawn() {
    CameraFrame frame;
    world.Subsystem<RenderPipeline>().BuildFrame(*camera, frame);
    std::vector<std::string> names;
    for (const auto& d : frame.draws) names.push_back(d.material->name);
    return names;
  }
  Camera* camera;
};

}  // namespace

TEST_F(RenderPipelineTest, CullsWhatTheCameraCannotSeeAndOrdersTheRest) {
  Put("Far", {0, 0, 40});
  Put("Near", {0, 0, 5});
  Put("Behind", {0, 0, -5});
  Put("OffToTheSide", {200, 0, 10});
  Put("Glass", {0, 0, 8}, ShaderKind::Transparent);
  Put("Smoke", {0, 0, 30}, ShaderKind::Transparent);
  Put("Sky", {0, 0, 1500}, ShaderKind::Sky);
  Put("Beyond", {0, 0, 1500});
  Put("Hidden", {0, 0, 10})->gameObject()->SetActive(false);
  Put("Off", {0, 0, 10})->enabled(false);
  // Sky first, opaque near to far, blended far to near; the draw distance
  // (700 at the default quality) drops "Beyond" but not the sky.
  EXPECT_THAT(Drawn(), ::testing::ElementsAre("Sky", "Near", "Far", "Smoke", "Glass"));
  world.Subsystem<RenderSettings>().drawDistance = 2000;
  EXPECT_THAT(Drawn(), ::testing::Contains("Beyond"));
}

TEST_F(RenderPipelineTest, GroundLikeSurfacesComeAfterWhatStandsOnThemTheSmallerFirst) {
  // A camera above a ground and a road, with boxes standing on them; the
  // ground's centre is nearer than the boxes', the road's centre farther.
  camera->transform()->position({0, 6, -8});
  camera->transform()->LookAt({0, 0, 10});
  Put("Ground", {0, 0, 0})->transform()->localScale({80, 0.2f, 80});
  Put("Road", {0, 0.15f, 30})->transform()->localScale({8, 0.1f, 60});
  Put("Box", {2, 1, 8});
  Put("Far Box", {-2, 1, 20});
  // Wide but standing up (a wall), or lying flat but small (a step): not ground-like.
  Put("Wall", {0, 3, 25})->transform()->localScale({30, 6, 0.5f});
  Put("Step", {3, 0.1f, 6})->transform()->localScale({2, 0.2f, 2});
  EXPECT_THAT(Drawn(), ::testing::ElementsAre("Step", "Box", "Far Box", "Wall", "Road", "Ground"));
}

TEST_F(RenderPipelineTest, EachMaterialSlotDrawsItsSubMesh) {
  MeshBuilder b;
  b.AddBox({1, 1, 1});
  b.BeginSubMesh();
  b.AddWedge({1, 1, 1});
  GameObject* go = GameObject::Create("Car");
  go->transform()->position({0, 0, 10});
  go->AddComponent<MeshFilter>(b.Build("Car"));
  auto* r = go->AddComponent<MeshRenderer>();
  r->sharedMaterials({std::make_shared<Material>("Body"), std::make_shared<Material>("Trim"),
                      std::make_shared<Material>("Decal")});
  CameraFrame frame;
  world.Subsystem<RenderPipeline>().BuildFrame(*camera, frame);
  ASSERT_EQ(frame.draws.size(), 3u);
  std::map<std::string, int> subMesh;
  for (const auto& d : frame.draws) subMesh[d.material->name] = d.subMesh;
  EXPECT_EQ(subMesh["Body"], 0);
  EXPECT_EQ(subMesh["Trim"], 1);
  EXPECT_EQ(subMesh["Decal"], 1);  // past the last sub-mesh: the last again
}

TEST_F(RenderPipelineTest, LampsSwitchedOffAreLeftOutAndParticlesCounted) {
  GameObject* bar = GameObject::Create("PoliceLights");
  auto* red = GameObject::Create("Red", bar->transform())->AddComponent<Light>();
  auto* blue = GameObject::Create("Blue", bar->transform())->AddComponent<Light>();
  red->color = Color::red;
  blue->color = Color::blue;
  blue->enabled(false);
  auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  sparks->playOnAwake = false;
  sparks->Emit(12);
  CameraFrame frame;
  world.Subsystem<RenderPipeline>().BuildFrame(*camera, frame);
  EXPECT_THAT(frame.lights, ::testing::ElementsAre(red));
  EXPECT_EQ(frame.particleCount, 12);
  red->enabled(false);
  blue->enabled(true);
  world.Subsystem<RenderPipeline>().BuildFrame(*camera, frame);
  EXPECT_THAT(frame.lights, ::testing::ElementsAre(blue));
}

TEST_F(RenderPipelineTest, CamerasDrawInDepthOrderEveryFrame) {
  struct Order : RenderBackend {
    std::vector<std::string>* log;
    void DrawCamera(const CameraFrame& f, RenderTarget&, const Vector4&) override {
      log->push_back(f.camera->gameObject()->name());
    }
    void Blit(const RenderTarget&, RenderTarget&, const Vector4&, const Material*, int) override {}
  };
  std::vector<std::string> log;
  auto order = std::make_unique<Order>();
  order->log = &log;
  world.Subsystem<RenderPipeline>().backend(std::move(order));
  camera->depth = 5;
  GameObject::Create("Background")->AddComponent<Camera>()->depth = -1;
  GameObject::Create("Overlay")->AddComponent<Camera>()->depth = 10;
  Frames(2);
  EXPECT_THAT(log, ::testing::ElementsAre("Background", "Camera", "Overlay", "Background", "Camera", "Overlay"));
}

TEST_F(RenderPipelineTest, HeadlessBackendCountsWhatEachFrameDrew) {
  Put("A", {0, 0, 5});
  Put("B", {0, 0, 9});
  Put("Behind", {0, 0, -9});
  auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  sparks->playOnAwake = false;
  sparks->Emit(7);
  auto counting = std::make_unique<HeadlessRenderBackend>();
  const HeadlessRenderBackend* headless = counting.get();
  world.Subsystem<RenderPipeline>().backend(std::move(counting));
  Frames(3);
  EXPECT_EQ(headless->counters().frames, 3u);
  EXPECT_EQ(headless->counters().cameras, 3u);
  EXPECT_EQ(headless->counters().draws, 6u);
  EXPECT_EQ(headless->counters().particles, 21u);
  EXPECT_EQ(world.Subsystem<RenderPipeline>().lastFrameDraws(), 2);
  // The default camera clears to the sky's horizon colour.
  const Color horizon = world.Subsystem<RenderSettings>().skyHorizonColor;
  EXPECT_EQ(world.Subsystem<RenderPipeline>().screen().GetPixel(10, 10),
            Color::FromBytes(Color::ToByte(horizon.r), Color::ToByte(horizon.g), Color::ToByte(horizon.b)));
}

TEST_F(RenderPipelineTest, CullingSeesMovesOfTheObjectItsParentsAndItsMesh) {
  MeshRenderer* box = Put("Box", {0, 0, 10});
  GameObject* holder = GameObject::Create("Holder");
  ASSERT_THAT(Drawn(), ::testing::ElementsAre("Box"));
  box->transform()->position({0, 0, -10});  // behind the camera
  EXPECT_THAT(Drawn(), ::testing::IsEmpty());
  box->transform()->SetParent(holder->transform(), true);
  holder->transform()->position({0, 0, 20});  // carried back in front
  EXPECT_THAT(Drawn(), ::testing::ElementsAre("Box"));
  holder->transform()->localScale({0.01f, 0.01f, 0.01f});  // shrunk and taken behind the camera
  holder->transform()->position({0, 0, -1});
  EXPECT_THAT(Drawn(), ::testing::IsEmpty());
  // A mesh whose vertices move into the view is drawn.
  holder->transform()->localScale({1, 1, 1});
  holder->transform()->position({0, 0, 0});
  box->transform()->localPosition({0, 0, -10});
  ASSERT_THAT(Drawn(), ::testing::IsEmpty());
  auto grown = std::make_shared<Mesh>(*box->GetComponent<MeshFilter>()->sharedMesh());
  box->GetComponent<MeshFilter>()->sharedMesh(grown);
  ASSERT_THAT(Drawn(), ::testing::IsEmpty());
  std::vector<Vector3> points = grown->positions();
  for (Vector3& p : points) p.z += 20;  // the same cube, 20 m further along its own axis
  ASSERT_TRUE(grown->positions(points));
  EXPECT_THAT(Drawn(), ::testing::ElementsAre("Box"));
}

TEST_F(RenderPipelineTest, AnUnwatchedRunBeginsAndEndsFramesButDrawsNoCamera) {
  Put("A", {0, 0, 5});
  auto counting = std::make_unique<HeadlessRenderBackend>();
  const HeadlessRenderBackend* headless = counting.get();
  RenderPipeline& pipeline = world.Subsystem<RenderPipeline>();
  pipeline.backend(std::move(counting));
  pipeline.drawsCameras(false);
  Frames(3);
  EXPECT_EQ(headless->counters().frames, 3u);
  EXPECT_EQ(headless->counters().cameras, 0u);
  EXPECT_EQ(headless->counters().draws, 0u);
  EXPECT_EQ(pipeline.lastFrameCameras(), 0);
  pipeline.drawsCameras(true);
  Frames(1);
  EXPECT_EQ(headless->counters().cameras, 1u);
  EXPECT_EQ(headless->counters().draws, 1u);
}

namespace {

// Draws nothing but logs what the pipeline asked of it, and keeps pictures.
struct KeepingBackend : HeadlessRenderBackend {
  std::string* log;
  bool refuse = false;
  void DrawCamera(const CameraFrame& f, RenderTarget& t, const Vector4& v) override {
    *log += "D";
    HeadlessRenderBackend::DrawCamera(f, t, v);
  }
  bool CanKeepWorld() const override { return true; }
  bool KeepWorld(RenderTarget&) override {
    *log += "K";
    return !refuse;
  }
  bool ShowKeptWorld(RenderTarget&) override {
    *log += "S";
    return true;
  }
};

}  // namespace

// The second frame in a row that looks the same is drawn and kept, the ones
// after it are shown kept; whatever changes what the camera sees (a move of
// the camera or of what it sees, a material, a light, particles, the water's
// clock) draws again, and what it cannot see changes nothing.
TEST_F(RenderPipelineTest, AStillWorldIsDrawnOnceAndShownKeptUntilWhatItShowsChanges) {
  MeshRenderer* box = Put("Box", {0, 0, 10});
  MeshRenderer* hidden = Put("Behind", {0, 0, -500});
  hidden->castShadows = false;
  MeshRenderer* merged = Put("Merged", {3, 0, 12});
  merged->isStatic = true;
  std::string log;
  auto backend = std::make_unique<KeepingBackend>();
  backend->log = &log;
  KeepingBackend* keeping = backend.get();
  RenderPipeline& pipeline = world.Subsystem<RenderPipeline>();
  pipeline.backend(std::move(backend));
  auto step = [&](const std::function<void()>& change) {
    log.clear();
    if (change) change();
    Frames(1);
    return log;
  };
  // Views that moved are not looked into: the world is compared again from
  // the frame after they stopped.
  EXPECT_EQ(step(nullptr), "D");
  EXPECT_EQ(step(nullptr), "D");
  EXPECT_EQ(step(nullptr), "DK");
  EXPECT_EQ(step(nullptr), "S");
  EXPECT_TRUE(pipeline.lastFrameKept());
  EXPECT_EQ(step(nullptr), "S");
  EXPECT_EQ(step([&] { hidden->transform()->position({5, 0, -500}); }), "S");
  GameObject* sparks = nullptr;
  const struct {
    const char* what;
    std::function<void()> change;
    bool view;    // a camera or the screen changed
    bool moving;  // goes on changing by itself
  } changes[] = {
      {"camera", [&] { camera->transform()->position({0, 0.1f, 0}); }, true, false},
      {"quality", [&] { world.Subsystem<RenderSettings>().drawDistance = 650; }, true, false},
      {"object", [&] { box->transform()->position({0, 0, 11}); }, false, false},
      {"material", [&] { box->material()->color = Color::red; }, false, false},
      // Drawn from a merged cell: the cell's look counts.
      {"merged material", [&] { merged->sharedMaterial()->color = Color::blue; }, false, false},
      {"merged object off", [&] { merged->enabled(false); }, false, false},
      {"light", [&] { GameObject::Create("Lamp")->AddComponent<Light>(); }, false, false},
      {"flying particles", [&] {
         sparks = GameObject::Create("Sparks");
         auto* ps = sparks->AddComponent<ParticleSystem>();
         ps->playOnAwake = false;
         ps->Emit(3);
       }, false, true},
      {"water", [&] { box->material()->shader = ShaderKind::Water; }, false, true},
  };
  for (const auto& c : changes) {
    EXPECT_EQ(step(c.change), "D") << c.what;
    if (c.view) {
      EXPECT_EQ(step(nullptr), "D") << c.what;
    }
    EXPECT_EQ(step(nullptr), c.moving ? "D" : "DK") << c.what;
    if (!c.moving) {
      EXPECT_EQ(step(nullptr), "S") << c.what;
    }
    if (sparks) sparks->SetActive(false);
  }
  // The clock stopped, the water stands too.
  Time::timeScale(0);
  EXPECT_EQ(step(nullptr), "DK");
  EXPECT_EQ(step(nullptr), "S");
  Time::timeScale(1);
  box->material()->shader = ShaderKind::Lit;

  // A backend that could not keep the picture draws every frame.
  keeping->refuse = true;
  EXPECT_EQ(step([&] { box->transform()->position({0, 0, 12}); }), "D");
  EXPECT_EQ(step(nullptr), "DK");
  EXPECT_EQ(step(nullptr), "DK");
  // Switched off, or with an image effect running, the world is drawn every frame.
  keeping->refuse = false;
  pipeline.keepsStillWorld(false);
  EXPECT_EQ(step(nullptr), "D");
  EXPECT_EQ(step(nullptr), "D");
  EXPECT_EQ(step(nullptr), "D");
  EXPECT_FALSE(pipeline.lastFrameKept());
  pipeline.keepsStillWorld(true);
  struct Copy : ImageEffect {
    void OnRenderImage(RenderTarget& source, RenderTarget& destination) override {
      World::Current().Subsystem<RenderPipeline>().Blit(source, destination, nullptr, 0);
    }
  };
  camera->gameObject()->AddComponent<Copy>();
  EXPECT_EQ(step(nullptr), "D");
  EXPECT_EQ(step(nullptr), "D");
  EXPECT_EQ(step(nullptr), "D");
}
