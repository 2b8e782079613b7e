// The default car's handling targets, on a flat course.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "CarTestScene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionReceiver.h"

using namespace engine;

namespace {

using CarTuningTest = CarTest;

TEST_F(CarTuningTest, ReachesHundredWithinFourSecondsAtFullThrottle) {
  FlatCourse();
  CarController* car = Car();
  DriveFor(0.6f);  // settle on the springs
  car->input.throttle = 1;
  int steps = 0;
  // The cap of 300 steps is 6 s, so a car that never reaches 100 fails the 4 s check below instead
  // of looping for good.
  while (car->speed() < 100 && steps < 300) {
    Steps(1);
    ++steps;
  }
  const float seconds = static_cast<float>(steps) * 0.02f;
  // Puts the measured time in the test report, where a slow drift shows before the limit is
  // broken.
  RecordProperty("zeroToHundredSeconds", std::to_string(seconds));
  EXPECT_LE(seconds, 4.0f);
  EXPECT_GT(seconds, 2.0f);  // a car, not a rocket
  EXPECT_GT(Up(car).y, 0.99f);
}

TEST_F(CarTuningTest, TopSpeedSettlesWithinFivePercentOfMaximum) {
  struct Case {
    float maxSpeed;
    float torque;
  };
  // The default, a slow car and the game's boost values.
  for (const Case& c : {Case{180, 4200}, Case{90, 4200}, Case{250, 20000}}) {
    SCOPED_TRACE(c.maxSpeed);
    GameObject* course = FlatCourse(2500);
    CarController* car = Car();
    car->maxSpeed = c.maxSpeed;
    car->engineTorque = c.torque;
    DriveFor(0.5f);
    // Starting at 80 percent leaves only the last stretch to gain, so three seconds are enough to
    // settle. For a maximum of 250 the car starts at 200 and must end up between 237.5 and 262.5.
    Launch(car, c.maxSpeed * 0.8f);
    car->input.throttle = 1;
    DriveFor(3.0f);
    float low = 1e9f, high = 0;
    for (int i = 0; i < 50; ++i) {
      Steps(1);
      // The lowest and highest speed over a full second both have to fit the band, so a speed that
      // swings around the right average fails as well.
      low = std::min(low, car->speed());
      high = std::max(high, car->speed());
    }
    EXPECT_GE(low, c.maxSpeed * 0.95f);
    EXPECT_LE(high, c.maxSpeed * 1.05f);
    Destroy(car->gameObject());
    Destroy(course);
    Frames(1);
  }
}

TEST_F(CarTuningTest, AtRestStaysAtRest) {
  FlatCourse();
  CarController* car = Car();
  DriveFor(1.5f);
  const Vector3 start = Body(car)->position();
  float fastest = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    // Keeps the peak over two seconds, because a car that trembles on its springs could still end
    // where it began and pass the position check.
    fastest = std::max(fastest, glm::length(Body(car)->velocity()));
  }
  EXPECT_LT(fastest, 0.01f);
  EXPECT_LT(glm::length(Body(car)->position() - start), 0.01f);
  EXPECT_EQ(car->groundedWheels(), 4);
}

// Counts the chassis touching the landing ground.
class BellyLog : public Behaviour, public CollisionReceiver {
 public:
  int hits = 0;
  // The ramp carries a tag of its own, so scraping it on the way up is not counted.
  void OnCollisionEnter(const Collision& c) override { hits += c.tag() == "Ground" ? 1 : 0; }
};

// A wedge rising at `degrees` from z = 0 to z = length, 6 m wide.
std::shared_ptr<CollisionMesh> Ramp(float degrees, float length) {
  // For 15 degrees and 9 m the top edge is about 2.4 m high.
  const float h = length * std::tan(degrees * 3.14159265f / 180.0f);
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-3, 0, 0}, {3, 0, 0}, {3, h, length}, {-3, h, length}, {-3, 0, length}, {3, 0, length}};
  // Two triangles each for the slope, the sides and the upright back; the underside is left open,
  // as it lies on the ground. The corners are ordered so that the normals point outwards by the
  // right-hand rule, and new triangles must keep to that.
  mesh->indices = {0, 3, 2, 0, 2, 1, 1, 2, 5, 0, 4, 3, 4, 5, 2, 4, 2, 3};
  return mesh;
}

TEST_F(CarTuningTest, FifteenDegreeRampAtHundredTwentyLandsOnTheWheels) {
  int landed = 0;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    // Seeding anew on every pass makes an approach repeatable from the seed named in the trace.
    // The order of the draws below matters too: swapping two of them changes the approach a seed
    // stands for.
    world.random().Seed(seed);
    GameObject* course = FlatCourse(400, 200);
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->tag("Ramp");
    ramp->transform()->position({0, 0, 30});
    ramp->AddComponent<MeshCollider>()->mesh(Ramp(15, 9));
    // Not every approach is the same: a little off line, off heading and off speed.
    const float x = Random::Range(-0.6f, 0.6f);
    const float yaw = Random::Range(-2.0f, 2.0f);
    const float kmh = 120 + Random::Range(-3.0f, 3.0f);
    const float wobble = Random::Range(-0.05f, 0.05f);
    CarController* car = Car({x, 0.05f, 8}, yaw);
    auto* belly = car->transform()->Find("Body")->gameObject()->AddComponent<BellyLog>();
    DriveFor(0.3f);
    Launch(car, kmh);

    bool flew = false, down = false, upright = true;
    int airSteps = 0;
    for (int i = 0; i < 250 && !down; ++i) {
      // Holding the speed, a touch off straight until it leaves the ramp.
      car->input.throttle = car->speed() < kmh ? 1.0f : 0.0f;
      car->input.steer = airSteps == 0 ? wobble : 0.0f;
      Steps(1);
      upright = upright && Up(car).y > 0.7f;
      // The ramp starts at z = 30 and is 9 m long, so 39 is its top edge; a hop before that does
      // not count as flight. More than 25 such steps, over half a second, make a jump, and the
      // first wheel contact after that is the landing.
      if (car->groundedWheels() == 0 && Body(car)->position().z > 39) ++airSteps;
      flew = flew || airSteps > 25;
      down = flew && car->groundedWheels() > 0;
    }
    const int bellyAtTouchdown = belly->hits;
    car->input.throttle = 0.3f;
    for (int i = 0; i < 150; ++i) {
      Steps(1);
      // One bad step clears the flag for good. The limit is a tilt of about 37 degrees here,
      // against about 45 during the approach and the flight.
      upright = upright && Up(car).y > 0.8f;
    }
    const bool ok = flew && down && bellyAtTouchdown == 0 && belly->hits == 0 && upright &&
                    car->groundedWheels() >= 3 && car->forwardSpeed() > 60 && std::fabs(Body(car)->position().x) < 60;
    // An expectation rather than an assertion, so that after a failed landing the objects are
    // still destroyed and the remaining seeds still run.
    EXPECT_TRUE(ok) << "flew " << flew << " down " << down << " belly " << belly->hits << " upright " << upright
                    << " grounded " << car->groundedWheels() << " speed " << car->forwardSpeed();
    landed += ok ? 1 : 0;
    Destroy(car->gameObject());
    Destroy(ramp);
    Destroy(course);
    Frames(1);
  }
  EXPECT_EQ(landed, 10);
}

// The centre and radius of the circle nearest to the points (a least-squares fit).
void FitCircle(const std::vector<Vector2>& p, Vector2& centre, float& radius) {
  // x^2 + y^2 + D x + E y + F = 0, solved by its normal equations.
  double m[3][4] = {};
  // Sums the products for the unknowns D, E and F: the left three columns take the products of (x,
  // y, 1) with itself, the last those with -(x^2 + y^2). Doubles keep these sums of squares
  // precise.
  for (const Vector2& q : p) {
    const double row[3] = {q.x, q.y, 1.0};
    const double rhs = -(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] += row[r] * row[c];
      m[r][3] += row[r] * rhs;
    }
  }
  // Elimination without row swaps. The pivots are nonzero as long as the points do not all lie on
  // one line; with such points, or fewer than three, the division has no usable result.
  for (int c = 0; c < 3; ++c) {
    for (int r = c + 1; r < 3; ++r) {
      const double f = m[r][c] / m[c][c];
      for (int k = c; k < 4; ++k) m[r][k] -= f * m[c][k];
    }
  }
  double x[3];
  // Solves from the last row up, since each row needs the unknowns after its own.
  for (int r = 2; r >= 0; --r) {
    double v = m[r][3];
    for (int k = r + 1; k < 3; ++k) v -= m[r][k] * x[k];
    x[r] = v / m[r][r];
  }
  // Completing the square gives the centre (-D/2, -E/2). A circle round (3, 0) with radius 2 has D
  // = -6, E = 0 and F = 5, and the square root of 9 - 5 gives the 2 back.
  centre = Vector2(static_cast<float>(-x[0] / 2), static_cast<float>(-x[1] / 2));
  radius = static_cast<float>(std::sqrt(x[0] * x[0] / 4 + x[1] * x[1] / 4 - x[2]));
}

TEST_F(CarTuningTest, FullSteeringAtSixtyHoldsACircleWithoutRollingOver) {
  FlatCourse(200, 200);
  CarController* car = Car();
  DriveFor(0.4f);
  Launch(car, 60);
  car->input.steer = 1;
  float turned = 0;
  float lastYaw = std::atan2(Forward(car).x, Forward(car).z);
  float lowestUp = 1;
  float slowest = 1e9f, fastest = 0;
  std::vector<Vector2> path;
  for (int i = 0; i < 300; ++i) {
    // Hold about 60 km/h, as a driver would.
    car->input.throttle = car->speed() < 60 ? 1.0f : 0.0f;
    Steps(1);
    const float yaw = std::atan2(Forward(car).x, Forward(car).z);
    float d = yaw - lastYaw;
    // Yaw jumps by a full turn when the car faces straight back. From 3.1 to -3.1 the raw
    // difference is -6.2, and adding 6.283 leaves the true step of about 0.083. Without this the
    // sum would lose a whole turn.
    if (d > 3.14159265f) d -= 6.2831853f;
    if (d < -3.14159265f) d += 6.2831853f;
    turned += d;
    lastYaw = yaw;
    lowestUp = std::min(lowestUp, Up(car).y);
    // The first two seconds are the way into the turn and would spoil the fit, so only the last
    // 200 steps are kept.
    if (i >= 100) {
      slowest = std::min(slowest, car->speed());
      fastest = std::max(fastest, car->speed());
      const Vector3 p = Body(car)->position();
      path.emplace_back(p.x, p.z);
    }
  }
  Vector2 centre;
  float radius;
  FitCircle(path, centre, radius);
  float worst = 0;
  // The largest distance of a path point from the fitted circle, inside or outside; a spiral or a
  // slide shows up here even when the radius looks right.
  for (const Vector2& q : path) worst = std::max(worst, std::fabs(glm::length(q - centre) - radius));
  // 1.25 pi is 225 degrees, so the fit rests on a long arc and not on a short bend.
  EXPECT_GT(turned, 1.25f * 3.14159265f);  // to the right, and well round
  EXPECT_LT(radius, 40.0f);
  EXPECT_LT(worst, 0.1f * radius) << "radius " << radius;
  EXPECT_GT(lowestUp, 0.9f);
  EXPECT_GE(car->groundedWheels(), 3);
  EXPECT_GT(slowest, 45.0f);
  EXPECT_LT(fastest, 66.0f);
}

}  // namespace
