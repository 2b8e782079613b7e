#pragma once
// A long flat course and the default car (CarBlueprint) on it, one fixed
// step per frame. The car is driven by the test (externalController).
#include <functional>
#include <string>

#include "TestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarBlueprint.h"
#include "engine/vehicle/CarController.h"

class CarTest : public WorldTest {
 protected:
  CarTest() { world.headlessFrameTime(0.02); }

  void Steps(int n) { Frames(n); }
  void DriveFor(float seconds) { Frames(static_cast<int>(seconds / 0.02f + 0.5f)); }

  // Ground `width` wide from z = -100 to z = `length`, top at y = 0.
  engine::GameObject* FlatCourse(float length = 1500, float width = 80, const std::string& tag = "Ground") {
    engine::GameObject* g = engine::GameObject::Create("Course");
    g->tag(tag);
    g->transform()->position({0, -0.5f, (length - 100) * 0.5f});
    g->AddComponent<engine::BoxCollider>()->size({width, 1, length + 100});
    return g;
  }

  engine::CarController* Car(engine::Vector3 at = {0, 0.05f, 0}, float yawDegrees = 0) {
    engine::GameObject* go = engine::CarBlueprint().Build();
    go->transform()->SetPositionAndRotation(at, engine::EulerDegrees(0, yawDegrees, 0));
    auto* car = go->GetComponent<engine::CarController>();
    car->externalController = true;
    return car;
  }

  // The default car made as a template is, so `author` sets it up before it
  // wakes; driven by the test.
  engine::CarController* InstantiateCar(const std::function<void(engine::CarController&)>& author) {
    engine::GameObject* made = nullptr;
    engine::Prefab prefab("Car", [&] {
      made = engine::CarBlueprint().Build();
      author(*made->GetComponent<engine::CarController>());
      return made;
    });
    engine::Instantiate(prefab, engine::Vector3(0, 0.05f, 0), engine::IdentityRotation());
    auto* car = made->GetComponent<engine::CarController>();
    car->externalController = true;
    return car;
  }

  // The default car on a flat course, settled on its springs.
  engine::CarController* SettledCar(engine::Vector3 at = {0, 0.05f, 0}) {
    FlatCourse();
    engine::CarController* car = Car(at);
    DriveFor(0.4f);
    return car;
  }

  static engine::Rigidbody* Body(engine::CarController* car) { return car->body(); }
  static engine::Vector3 Up(engine::CarController* car) { return Body(car)->rotation() * engine::Vector3(0, 1, 0); }
  static engine::Vector3 Forward(engine::CarController* car) {
    return Body(car)->rotation() * engine::Vector3(0, 0, 1);
  }
  // Puts the car on the move along its heading, as if it had got there.
  static void Launch(engine::CarController* car, float kmh) { Body(car)->velocity(Forward(car) * (kmh / 3.6f)); }
};
