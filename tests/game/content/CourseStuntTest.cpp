// The validator's flight against the real car: the default car, at the
// run's scale, launched by the first booster of a shipped course at the
// level's speed (or driven up its first ramp without booster at the speed
// the line advises there), lands on the road beyond the water, on its
// wheels, where the validator said it would; and with NITRO pressed 20 m
// before that ramp (and let go at the lip), no faster than the fastest the validator flies it, and
// on its wheels on the road too. A few simulated seconds each.
#include <algorithm>
#include <string>

#include "GameWorld.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionReceiver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarBlueprint.h"
#include "engine/vehicle/CarController.h"
#include "game/content/course/CourseCatalogue.h"
#include "game/content/course/CourseGeometry.h"
#include "game/content/course/CourseLoader.h"
#include "game/content/course/CourseValidator.h"
#include "game/data/GameCatalogue.h"
#include "game/gameplay/Booster.h"

using namespace game;
using engine::Vector3;

namespace {

const std::filesystem::path kAssets = NITRO_SOURCE_ASSETS;

// What the player vehicle does at a booster (its launch), and what it meets.
class Launcher : public engine::Behaviour, public engine::CollisionReceiver {
 public:
  float boostSpeed = 0;
  bool launched = false;
  bool failed = false;
  void OnTriggerEnter(engine::Collider& other) override {
    if (other.CompareTag("SpeedBooster") && !launched) {
      launched = true;
      auto* body = GetComponent<engine::Rigidbody>();
      body->velocity(body->rotation() * Vector3(0, 0, 1) * boostSpeed);
    }
    failed = failed || other.CompareTag("Fail");
  }
};

struct StuntCase {
  const char* course;
  bool hard;
  int level;
  bool ownSpeed;  // the first ramp without booster, not the first booster
  bool nitro;     // NITRO pressed 20 m before its foot, let go at the lip
};

class CourseStuntTest : public GameWorldTest, public ::testing::WithParamInterface<StuntCase> {
 protected:
  CourseStuntTest() { world.headlessFrameTime(0.02); }
};

TEST_P(CourseStuntTest, TheCarLandsWhereTheValidatorSaysOnItsWheels) {
  GameCatalogue levels;
  std::string error;
  ASSERT_TRUE(GameCatalogue::LoadLevels(kAssets / "catalogue" / "levels.json", levels, error)) << error;
  const LevelRef level = (GetParam().hard ? levels.hardLevels : levels.easyLevels)[GetParam().level];
  auto data = std::make_shared<CourseData>();
  ASSERT_TRUE(CourseLoader::Load(kAssets / "courses", GetParam().course, *data, error)) << error;
  const auto flights = CourseValidator::Flights(*data, level->boostSpeed);
  const auto found = std::find_if(flights.begin(), flights.end(), [&](const CourseValidator::Flight& f) {
    return (f.booster < 0) == GetParam().ownSpeed;
  });
  ASSERT_NE(found, flights.end());
  const CourseValidator::Flight& flight = *found;
  ASSERT_TRUE(flight.problem.empty()) << flight.problem;
  engine::Instantiate(CourseCatalogue::MakePrefab(data));

  // On the approach, 25 m before the ramp, lined up with it and rolling:
  // slowly towards a booster, at the line's advice up a ramp without one.
  const CoursePiece& ramp = data->pieces[static_cast<size_t>(flight.ramp)];
  const Vector3 heading = ramp.Rotation() * Vector3(0, 0, 1);
  float approach = 18;
  if (GetParam().ownSpeed) {
    float nearest = 1e9f;
    for (const CourseData::Waypoint& w : data->waypoints) {
      const float d = glm::distance(w.position, ramp.position);
      if (d < nearest) nearest = d, approach = w.speed / 3.6f;
    }
  }
  engine::GameObject* car = engine::CarBlueprint().Build();
  car->transform()->SetPositionAndRotation(ramp.position - heading * (GetParam().nitro ? 20.0f : 25.0f) +
                                               Vector3(0, 0.35f, 0),
                                           ramp.Rotation());
  car->transform()->localScale(Vector3(1.3f));
  auto* controller = car->GetComponent<engine::CarController>();
  controller->externalController = true;
  auto* launcher = car->AddComponent<Launcher>();
  launcher->boostSpeed = level->boostSpeed;
  Frames(10);
  controller->body()->velocity(heading * approach);
  controller->input.throttle = 1;
  const bool nitro = GetParam().nitro;
  const float ownMaxSpeed = controller->maxSpeed, ownTorque = controller->engineTorque;
  if (nitro) {
    // The press: the push, and the boost's engine while it is held.
    controller->body()->velocity(heading * std::max(approach, 30.0f));
    controller->maxSpeed = Booster::kBoostMaxSpeed;
    controller->engineTorque = Booster::kBoostTorque;
  }

  bool flew = false, landed = false, upright = true;
  Vector3 touchdown{0};
  float footSpeed = 0;
  for (int i = 0; i < 300 && !landed; ++i) {
    if (footSpeed == 0 && ramp.ToLocal(controller->body()->position()).z >= 0) {
      footSpeed = glm::dot(controller->body()->velocity(), heading);
    }
    // Up to a ramp without booster the driver keeps to the advice.
    if (GetParam().ownSpeed && !flew && !nitro) {
      controller->input.throttle = glm::dot(controller->body()->velocity(), heading) < approach ? 1.0f : 0.0f;
    }
    Frames(1);
    if (nitro && controller->groundedWheels() == 0) {
      controller->maxSpeed = ownMaxSpeed;
      controller->engineTorque = ownTorque;
    }
    const Vector3 up = controller->body()->rotation() * Vector3(0, 1, 0);
    upright = upright && up.y > 0.75f;
    if ((launcher->launched || GetParam().ownSpeed) && controller->groundedWheels() == 0) flew = true;
    if (flew && controller->groundedWheels() >= 2) {
      landed = true;
      touchdown = controller->body()->position();
    }
  }
  controller->input.throttle = 0.3f;
  // Settled on its wheels (after a NITRO jump before the car, running on
  // unsteered at that speed, reaches the next bend).
  Frames(nitro ? 15 : 60);
  ASSERT_NE(launcher->launched, GetParam().ownSpeed);
  ASSERT_TRUE(landed);
  EXPECT_FALSE(launcher->failed);
  EXPECT_TRUE(upright);
  EXPECT_GE(controller->groundedWheels(), 3);
  EXPECT_GT((controller->body()->rotation() * Vector3(0, 1, 0)).y, 0.95f);
  if (nitro) {
    RecordProperty("foot_speed_factor", std::to_string(footSpeed / approach));
    EXPECT_GT(footSpeed, approach * 1.05f) << "the nitro made no difference";
    EXPECT_LE(footSpeed, approach * CourseValidator::kOwnFastest) << "faster than the checks fly it";
    const bool onRoad = std::any_of(data->pieces.begin(), data->pieces.end(), [&](const CoursePiece& p) {
      float h = 0;
      return CourseGeometry::IsSurface(p) && CourseGeometry::SurfaceHeight(p, touchdown.x, touchdown.z, h);
    });
    EXPECT_TRUE(onRoad) << "came down off the road at (" << touchdown.x << ", " << touchdown.z << ")";
    return;
  }
  // Down the line from the lip, within a few metres of where the sums put it.
  const float predicted = glm::dot(flight.touchdown - flight.lip, heading);
  const float actual = glm::dot(touchdown - flight.lip, heading);
  RecordProperty("predicted_m", std::to_string(predicted));
  RecordProperty("actual_m", std::to_string(actual));
  EXPECT_NEAR(actual, predicted, 0.15f * predicted + 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, CourseStuntTest,
                         ::testing::Values(StuntCase{"easy_02", false, 1, false, false},
                                           StuntCase{"hard_10", true, 9, false, false},
                                           StuntCase{"easy_05", false, 4, true, false},
                                           StuntCase{"hard_09", true, 8, true, false},
                                           StuntCase{"easy_05", false, 4, true, true},
                                           StuntCase{"hard_09", true, 8, true, true}),
                         [](const auto& info) {
                           return std::string(info.param.course) + (info.param.ownSpeed ? "_own_speed" : "") +
                                  (info.param.nitro ? "_nitro" : "");
                         });

}  // namespace
