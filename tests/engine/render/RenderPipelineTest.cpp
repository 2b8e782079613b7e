#include <gmock/gmock.h>

#include "TestWorld.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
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
