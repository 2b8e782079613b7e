#include <cmath>

#include "CarTestScene.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/ChaseCamera.h"

using namespace engine;

namespace {

class VehicleChaseCameraTest : public CarTest {
 protected:
  VehicleChaseCameraTest() { world.headlessFrameTime(1.0 / 60.0); }

  // A flat course, the default car on it and a camera set to follow it.
  ChaseCamera* CameraOnACar(CarController*& car) {
    FlatCourse();
    car = Car();
    ChaseCamera* cam = MakeCamera();
    cam->target = Ref<CarController>(car);
    return cam;
  }
  // Without a Camera: drawing frames is no part of these tests.
  ChaseCamera* MakeCamera() { return GameObject::Create("Chase Camera")->AddComponent<ChaseCamera>(); }
  static float YawAround(const Vector3& from, const Vector3& centre) {
    const Vector3 d = from - centre;
    return std::atan2(d.x, d.z) * 57.2957795f;
  }
  static PointerEventData Drag(float dx) {
    PointerEventData e;
    e.delta = {dx, 0};
    return e;
  }
};

TEST_F(VehicleChaseCameraTest, SitsBehindAndAboveThePlayersCarLookingAhead) {
  FlatCourse();
  CarController* car = Car();
  car->externalController = false;
  car->enabled(false);
  car->enabled(true);
  ChaseCamera* cam = MakeCamera();
  EXPECT_EQ(ChaseCamera::Active(), cam);
  Frames(2);
  EXPECT_EQ(cam->followed(), car);
  const Vector3 p = cam->transform()->position();
  const Vector3 c = car->transform()->position();
  EXPECT_NEAR(p.x, c.x, 0.05f);
  EXPECT_NEAR(p.z, c.z - cam->distance, 0.05f);
  EXPECT_NEAR(p.y, c.y + cam->height, 0.05f);
  const Vector3 look = cam->transform()->forward();
  EXPECT_GT(look.z, 0.9f);
  EXPECT_LT(look.y, 0.0f);  // down towards the car
}

TEST_F(VehicleChaseCameraTest, SwingsRoundAfterTheCarSmoothly) {
  CarController* car = nullptr;
  ChaseCamera* cam = CameraOnACar(car);
  Frames(2);
  Body(car)->rotation(EulerDegrees(0, 90, 0));  // now facing +X
  Frames(1);
  // A frame later it has only begun to come round from behind (180) to -90.
  const float early = YawAround(cam->transform()->position(), car->transform()->position());
  EXPECT_GT(std::fabs(early), 170.0f);
  Frames(120);
  // Behind a car facing +X is on its -X side.
  EXPECT_NEAR(YawAround(cam->transform()->position(), car->transform()->position()), -90.0f, 2.0f);
}

TEST_F(VehicleChaseCameraTest, StopsInFrontOfAWallRatherThanInsideIt) {
  CarController* car = nullptr;
  ChaseCamera* cam = CameraOnACar(car);
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->position({0, 2, -4});  // across the road, 4 m behind the car
  wall->AddComponent<BoxCollider>()->size({20, 6, 1});
  Frames(3);
  const Vector3 p = cam->transform()->position();
  EXPECT_GT(p.z, -3.5f + cam->wallRadius - 0.05f);  // on the car's side of the wall's face
  EXPECT_LT(p.z, car->transform()->position().z);
}

TEST_F(VehicleChaseCameraTest, DragTurnsTheViewAndItSwingsBackAfterRelease) {
  CarController* car = nullptr;
  ChaseCamera* cam = CameraOnACar(car);
  Frames(2);
  for (int i = 0; i < 4; ++i) {
    cam->OnDrag(Drag(100));  // 400 px at 0.25 degrees a pixel
    Frames(1);
  }
  EXPECT_NEAR(cam->orbit(), 100.0f, 1e-3f);
  EXPECT_NEAR(YawAround(cam->transform()->position(), car->transform()->position()), -80.0f, 1.0f);
  Frames(120);  // still held: it stays put
  EXPECT_NEAR(cam->orbit(), 100.0f, 1e-3f);
  cam->OnEndDrag(Drag(0));
  Frames(30);  // within the delay it waits
  EXPECT_NEAR(cam->orbit(), 100.0f, 1e-3f);
  Frames(180);
  EXPECT_LT(std::fabs(cam->orbit()), 2.0f);
  EXPECT_GT(std::fabs(YawAround(cam->transform()->position(), car->transform()->position())), 178.0f);  // behind
}

TEST_F(VehicleChaseCameraTest, FieldOfViewWidensWithSpeed) {
  CarController* car = nullptr;
  ChaseCamera* cam = CameraOnACar(car);
  Frames(2);
  EXPECT_NEAR(cam->fieldOfView(), cam->minimumFieldOfView, 0.5f);
  Launch(car, 180);
  car->input.throttle = 1;
  Frames(120);
  EXPECT_GT(cam->fieldOfView(), cam->maximumFieldOfView - 1.5f);
  EXPECT_LE(cam->fieldOfView(), cam->maximumFieldOfView);
  // A Camera on the same object takes it on (switched off: nothing to draw).
  auto* camera = cam->gameObject()->AddComponent<Camera>();
  camera->enabled(false);
  Frames(1);
  EXPECT_EQ(camera->fieldOfView, cam->fieldOfView());
}

TEST_F(VehicleChaseCameraTest, TheActiveCameraIsTheLastOneSwitchedOn) {
  ChaseCamera* a = MakeCamera();
  ChaseCamera* b = MakeCamera();
  EXPECT_EQ(ChaseCamera::Active(), b);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(ChaseCamera::Active(), a);
  a->enabled(false);
  EXPECT_EQ(ChaseCamera::Active(), nullptr);
}

}  // namespace
