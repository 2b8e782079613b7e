// Every vehicle template has the parts the run, the boost button, the brake,
// the coins and the garage look for, with the engine values of its
// catalogue record, and drives.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/content/vehicles/VehicleTemplates.h"
#include "game/data/GameCatalogue.h"
#include "game/gameplay/ObjectRotator.h"
#include "game/gameplay/VehicleController.h"

using namespace game;
using engine::GameObject;

namespace {

// Also the root that the sound test puts back after pointing Resources at a temporary folder.
const std::filesystem::path kAssets = NITRO_SOURCE_ASSETS;

// Reads the file anew on each call. A failed load is reported with EXPECT, because ASSERT returns
// without a value and cannot be used in a function that returns one; the caller then goes on with
// whatever was read.
VehicleList Catalogue() {
  VehicleList list;
  std::string error;
  EXPECT_TRUE(GameCatalogue::LoadVehicles(kAssets / "catalogue" / "vehicles.json", list, error)) << error;
  return list;
}

class VehicleTemplateTest : public GameWorldTest {
 protected:
  // Runs before each test body, so the templates are there by the time a test looks one up by
  // name.
  VehicleTemplateTest() { VehicleTemplates::Register(); }
};

TEST_F(VehicleTemplateTest, EveryCatalogueRecordHasATemplateWithItsEngineValues) {
  const VehicleList vehicles = Catalogue();
  std::string error;
  // An ASSERT, because the loop below dereferences each record's template without a check of its
  // own.
  ASSERT_TRUE(VehicleTemplates::Check(vehicles, error)) << error;
  ASSERT_GE(VehicleTemplates::Styles().size(), 6u);
  for (const VehicleRef& v : vehicles) {
    SCOPED_TRACE(v->vehicleTemplate);
    GameObject* car = engine::Instantiate(*v->FindTemplate(), {0, 0.3f, 0}, engine::IdentityRotation());
    auto* controller = car->GetComponent<engine::CarController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->maxSpeed, v->engineSpeed);
    EXPECT_FLOAT_EQ(controller->engineTorque, v->engineTorque);
    EXPECT_FLOAT_EQ(controller->steerAngle, v->steeringAngle);
    EXPECT_FLOAT_EQ(controller->brakeTorque, v->brake);
    engine::Destroy(car);
  }
}

TEST_F(VehicleTemplateTest, ANameNoTemplateHasIsReported) {
  VehicleList vehicles = Catalogue();
  // The list holds shared pointers, so the record is copied first; renaming the template in place
  // would change the entry in `vehicles` too.
  auto odd = std::make_shared<Vehicle>(*vehicles[2]);
  odd->vehicleTemplate = "vehicle_hovercraft";
  VehicleList list;
  list.Add(vehicles[0]);
  list.Add(odd);
  std::string error;
  EXPECT_FALSE(VehicleTemplates::Check(list, error));
  // The entry number is the place in the list being checked, not in the catalogue: the record was
  // `vehicles[2]` but stands second here, hence 1. "Pickup" is the name the copy kept.
  EXPECT_EQ(error, "vehicles.json: entry 1 \"Pickup\": vehicleTemplate \"vehicle_hovercraft\" names no vehicle template");
}

TEST_F(VehicleTemplateTest, AMissingOrDamagedLoopStopsTheStartNamingTheClip) {
  namespace fs = std::filesystem;
  const VehicleList vehicles = Catalogue();
  const fs::path sounds = kAssets / "sounds";
  // Copied in under the name of the real skid loop, so that case has a file which exists but
  // cannot be played, while the other two lack theirs altogether.
  const fs::path cut = fs::path(NITRO_FIXTURES) / "audio" / "skid_loop_cut.wav";
  const struct {
    const char* label;
    std::vector<std::pair<fs::path, const char*>> files;  // copied into the asset folder's sounds/
    // Index into the catalogue. The message still says entry 0, because each record is checked in
    // a list of its own.
    int vehicle;
    std::string message;
  } cases[] = {
      {"no engine loop", {{sounds / "skid_loop.wav", "skid_loop.wav"}}, 0,
       "vehicles.json: entry 0 \"Buggy\": its engine loop \"sounds/engine_loop\" is not a playable WAV or Ogg clip"},
      {"cut skid loop", {{sounds / "engine_loop.wav", "engine_loop.wav"}, {cut, "skid_loop.wav"}}, 0,
       "vehicles.json: entry 0 \"Buggy\": its skid loop \"sounds/skid_loop\" is not a playable WAV or Ogg clip"},
      {"police car without its siren",
       {{sounds / "engine_loop.wav", "engine_loop.wav"}, {sounds / "skid_loop.wav", "skid_loop.wav"}}, 4,
       "vehicles.json: entry 0 \"Interceptor\": its siren \"sounds/siren_wail\" is not a playable WAV or Ogg clip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The process id keeps test programs running side by side out of each other's folder. Clearing
    // it first matters as well: a clip left by an earlier run could supply the very one the case
    // leaves out.
    const fs::path root = fs::temp_directory_path() / ("nitro-vehicle-sounds-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "sounds");
    for (const auto& [from, to] : c.files) fs::copy_file(from, root / "sounds" / to);
    engine::Resources::SetRoot(root);
    VehicleList one;
    one.Add(vehicles[c.vehicle]);
    std::string error;
    EXPECT_FALSE(VehicleTemplates::Check(one, error));
    // `rfind` with position 0 can match only at the start, so the message must begin with the
    // expected text but may go on with further detail.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    // The checks above are EXPECTs, so a failed one still reaches this line and later cases and
    // tests find the real assets again.
    engine::Resources::SetRoot(kAssets);
    fs::remove_all(root);
  }
}

TEST_F(VehicleTemplateTest, EveryTemplateHasTheNamedAndTaggedParts) {
  std::set<int> shapes;
  int police = 0;
  for (const VehicleTemplateStyle& style : VehicleTemplates::Styles()) {
    SCOPED_TRACE(style.name);
    shapes.insert(static_cast<int>(style.shape));
    // The prototype itself is examined, so these are the parts as the template builds them, before
    // any instance has run a frame.
    GameObject* car = engine::Prefab::Find(style.name)->Prototype();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->tag(), "Player");
    ASSERT_NE(car->GetComponent<engine::Rigidbody>(), nullptr);
    ASSERT_NE(car->GetComponent<engine::CarController>(), nullptr);
    auto* vc = car->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_TRUE(vc->isWheelHittedToGround);
    ASSERT_EQ(vc->wheels.size(), 4u);
    for (const auto& wheel : vc->wheels) {
      ASSERT_TRUE(wheel);
      EXPECT_NE(wheel->GetComponent<ObjectRotator>(), nullptr);
    }
    GameObject* body = car->transform()->Find("Body")->gameObject();
    EXPECT_EQ(body->tag(), "Vehicle");
    EXPECT_NE(body->GetComponent<engine::BoxCollider>(), nullptr);
    engine::Transform* carBody = car->transform()->Find("CarBody");
    ASSERT_NE(carBody, nullptr);
    EXPECT_EQ(carBody->gameObject()->tag(), "CarBody");
    auto* animator = carBody->gameObject()->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_GE(animator->controller()->FindParameter("Suspension"), 0);
    EXPECT_NE(car->transform()->Find("All Audio Sources"), nullptr);
    engine::Transform* flames = car->transform()->Find("BoostParticle");
    ASSERT_NE(flames, nullptr);
    EXPECT_FALSE(flames->gameObject()->activeSelf());  // until a boost shows it
    EXPECT_FALSE(flames->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true).empty());
    if (style.police) {
      ++police;
      ASSERT_TRUE(vc->policeLightsObject);
      EXPECT_EQ(vc->policeLightsObject->name(), "PoliceLights");
      EXPECT_EQ(vc->RedLights.size(), 2u);
      EXPECT_EQ(vc->BlueLights.size(), 2u);
      for (const auto& lamp : vc->RedLights) EXPECT_EQ(lamp->color.r, 1.0f);
      ASSERT_TRUE(vc->policeAudioSource);
      EXPECT_EQ(vc->policeAudioSource->gameObject()->name(), "Siren");
    } else {
      EXPECT_FALSE(vc->policeLightsObject);
      EXPECT_TRUE(vc->RedLights.empty() && vc->BlueLights.empty());
      EXPECT_FALSE(vc->policeAudioSource);
    }
  }
  // The set drops duplicates: six styles of which two share a shape would leave five entries and
  // fail here.
  EXPECT_EQ(shapes.size(), VehicleTemplates::Styles().size());  // no two look alike
  EXPECT_EQ(police, 2);
}

// A couple of seconds of flat-out driving at the run's scale: every template
// gets going briskly, stays on its wheels and goes straight.
TEST_F(VehicleTemplateTest, EveryTemplateDrives) {
  // At 0.02 s a frame, the 25 frames below are half a second for settling and the 150 are three
  // seconds at full throttle.
  world.headlessFrameTime(0.02);
  GameObject* ground = GameObject::Create("Ground");
  // The box is 1 high and centred at -0.5, so its top is at y = 0. Along z it runs from -50 to
  // 450, which leaves road behind the start and plenty ahead.
  ground->transform()->position({0, -0.5f, 200});
  ground->AddComponent<engine::BoxCollider>()->size({60, 1, 500});
  for (const VehicleTemplateStyle& style : VehicleTemplates::Styles()) {
    SCOPED_TRACE(style.name);
    GameObject* car = engine::Instantiate(*engine::Prefab::Find(style.name), {0, 0.3f, 0}, engine::IdentityRotation());
    car->transform()->localScale(engine::Vector3(1.3f));
    auto* controller = car->GetComponent<engine::CarController>();
    controller->externalController = true;
    // The car is placed 0.3 above the ground; it comes to rest on its wheels before the throttle
    // opens.
    Frames(25);
    controller->input.throttle = 1;
    Frames(150);
    // The car's own up axis in world space. Its y is the cosine of the tilt, so 0.95 allows about
    // 18 degrees of pitch or roll.
    const engine::Vector3 up = controller->body()->rotation() * engine::Vector3(0, 1, 0);
    EXPECT_GT(controller->speed(), 70.0f);
    EXPECT_GT(up.y, 0.95f);
    EXPECT_EQ(controller->groundedWheels(), 4);
    EXPECT_LT(std::fabs(car->transform()->position().x), 1.5f);
    engine::Destroy(car);
    // A frame for the destroyed car to go, as the next one is placed at the same spot.
    Frames(1);
  }
}

// Whether the segment from `a` to `b` passes through the box (slab test).
bool SegmentHitsBox(const engine::Vector3& a, const engine::Vector3& b, const engine::Bounds& box) {
  // Fractions of the way from `a` to `b`. Starting from 0 to 1 confines the test to the segment,
  // so a box beyond either end is not hit.
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    const float d = b[i] - a[i];
    // Along this axis the segment hardly moves, and dividing by `d` would blow up. It is either
    // outside the slab all the way, a miss, or inside all the way, which narrows nothing.
    if (std::fabs(d) < 1e-6f) {
      if (a[i] < box.min()[i] || a[i] > box.max()[i]) return false;
      continue;
    }
    // Where the line crosses the two faces. Going from 4 down to 0 past a box from 1 to 2, d is -4
    // and the crossings are 0.75 and 0.5; the swap puts them in order, so the segment is within
    // this slab from 0.5 to 0.75.
    float t0 = (box.min()[i] - a[i]) / d, t1 = (box.max()[i] - a[i]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    // The stretches inside the slabs must overlap on all three axes. Equal values pass, so just
    // touching an edge counts as a hit.
    if (enter > leave) return false;
  }
  return true;
}

// From the chase camera, at the run's scale, the road 30 m ahead of every
// car is on the screen and no part of the car stands in front of it: the
// monster truck's tailgate and the buggy's roll cage included.
TEST_F(VehicleTemplateTest, TheChaseCameraSeesTheRoadAheadOverEveryCar) {
  world.headlessFrameTime(0.02);
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->position({0, -0.5f, 200});
  ground->AddComponent<engine::BoxCollider>()->size({60, 1, 500});
  GameObject* eye = GameObject::Create("Chase Camera");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->fieldOfView = 62;
  auto* chase = eye->AddComponent<engine::ChaseCamera>();
  for (const VehicleRef& v : Catalogue()) {
    SCOPED_TRACE(v->vehicleTemplate);
    GameObject* car = engine::Instantiate(*v->FindTemplate(), {0, 0.3f, 0}, engine::IdentityRotation());
    car->transform()->localScale(engine::Vector3(1.3f));
    auto* controller = car->GetComponent<engine::CarController>();
    controller->externalController = true;
    // One camera serves all the cars and is handed the new target each time; the 30 frames, 0.6 s,
    // let it move in behind before its position is read.
    chase->target = engine::Ref<engine::CarController>(controller);
    Frames(30);
    const engine::Vector3 from = eye->transform()->position();
    engine::Vector3 ahead = car->transform()->forward();
    // Flattened before it is normalised, so a car pitched on its springs still gives a point a
    // full 30 along the ground. The y of `road` is then set to 0, the top of the ground box.
    ahead.y = 0;
    engine::Vector3 road = car->transform()->position() + glm::normalize(ahead) * 30.0f;
    road.y = 0;
    const engine::Vector3 onScreen = camera->WorldToViewportPoint(road);
    // Checked along with x and y because a point behind the camera can also project to coordinates
    // between 0 and 1.
    EXPECT_GT(onScreen.z, 0);
    EXPECT_GT(onScreen.x, 0.05f);
    EXPECT_LT(onScreen.x, 0.95f);
    EXPECT_GT(onScreen.y, 0.05f);
    EXPECT_LT(onScreen.y, 0.95f);
    // Each part is tested by its bounding box, which can be larger than the mesh, so a sight line
    // that clears every box clears the parts within them too.
    for (const auto* part : car->GetComponentsInChildren<engine::MeshRenderer>()) {
      EXPECT_FALSE(SegmentHitsBox(from, road, part->bounds())) << part->gameObject()->name() << " hides the road";
    }
    engine::Destroy(car);
    Frames(1);
  }
}

}  // namespace
