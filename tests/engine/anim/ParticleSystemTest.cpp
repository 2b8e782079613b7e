/*
 * Exercises ParticleSystem components in a stepped test world: seeding, timed and burst emission,
 * stop and play state, caps, emitter shapes, simulation space, curves over a particle's life, and
 * activation. A test creates an emitter, sets its public fields before any time passes, then lets
 * the world run with Seconds or Frames and reads the outcome from particleCount and particles. The
 * burst tests set the rate to zero, while the shape, space and curve tests turn playOnAwake off
 * and call Emit, so that nothing else adds particles to the count.
 */
#include <gmock/gmock.h>

#include "TestWorld.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {

class ParticleSystemTest : public WorldTest {
 protected:
  // The object is moved before the component is added, so the emitter is in place from its first
  // moment. Callers get back to the object through gameObject(), as the burst test does to destroy
  // it.
  ParticleSystem* Make(const std::string& name = "Sparks", Vector3 at = Vector3(0)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(at);
    return go->AddComponent<ParticleSystem>();
  }
};

// Compares exactly and in order, with no tolerance, because equal seeds must give equal draws at
// equal indices. Two empty lists also match, which is why the seed test first asserts that there
// are more than 20 particles.
bool SameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].position != b[i].position || a[i].velocity != b[i].velocity || a[i].size != b[i].size ||
        !(a[i].color == b[i].color) || a[i].lifetime != b[i].lifetime) {
      return false;
    }
  }
  return true;
}

// Gives speed, size, lifetime and colour a real range each, so that a different seed has something
// to change. In one second the rate adds about 40 particles and the burst 12, less those whose
// life of 0.5 to 2 s has already ended.
void Randomise(ParticleSystem* ps, uint32_t seed) {
  ps->seed = seed;
  ps->shape.type = ParticleSystem::ShapeType::Sphere;
  ps->startSpeed = {1.0f, 4.0f};
  ps->startSize = {0.1f, 0.5f};
  ps->startLifetime = {0.5f, 2.0f};
  ps->startColor = {Color::red, Color::yellow};
  ps->rateOverTime = 40;
  ps->bursts = {{0.25f, 12}};
}

}  // namespace

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticlesAndAnotherSeedDoesNot) {
  ParticleSystem* a = Make("A");
  ParticleSystem* b = Make("B");
  ParticleSystem* c = Make("C");
  Randomise(a, 7);
  Randomise(b, 7);
  Randomise(c, 8);
  Seconds(1.0);
  ASSERT_GT(a->particleCount(), 20);
  EXPECT_TRUE(SameParticles(a->particles(), b->particles()));
  EXPECT_FALSE(SameParticles(a->particles(), c->particles()));

  // A replay from the start draws the same sequence again.
  const std::vector<Particle> first = a->particles();
  // Stop leaves live particles in place, so Clear is needed as well; otherwise the replay would
  // add to the old list.
  a->Stop();
  a->Clear();
  a->Play();
  Seconds(1.0);
  EXPECT_TRUE(SameParticles(a->particles(), first));
  EXPECT_EQ(a->usedSeed(), 7u);
}

TEST_F(ParticleSystemTest, DerivedSeedsAreStableButDifferPerEmitter) {
  ParticleSystem* a = Make("Firework");
  ParticleSystem* b = Make("Firework");
  Frames(1);
  // No seed is assigned here, so the system chooses its own. Both objects are called "Firework",
  // so the name alone cannot be what decides it.
  EXPECT_NE(a->usedSeed(), 0u);
  EXPECT_NE(a->usedSeed(), b->usedSeed());
  const uint32_t before = a->usedSeed();
  a->Stop();
  a->Play();
  Frames(1);
  EXPECT_EQ(a->usedSeed(), before);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishTheirLives) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 100;
  ps->startLifetime = 1.0f;
  // Half a second at 100 per second gives about 50 particles, none of them old enough to have
  // died. The bound of 40 leaves room for how emission falls on the steps.
  Seconds(0.5);
  const int alive = ps->particleCount();
  ASSERT_GT(alive, 40);

  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  int previous = alive;
  // Thirty frames of 1/60 s are half a second. A stopped system adds nothing, so from frame to
  // frame the count may stay or fall but not rise.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    EXPECT_LE(ps->particleCount(), previous);
    previous = ps->particleCount();
  }
  EXPECT_GT(ps->particleCount(), 0);  // the youngest have a while to go
  // With the half second of the loop, this puts 1.1 s between the stop and the check, past the
  // one-second life of even the last particle emitted.
  Seconds(0.6);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesEachCycle) {
  struct Case {
    bool loop;
    double at;
    int expected;
  } cases[] = {
      {false, 1 / 60.0, 5},  // the burst at 0 fires in the first step
      {false, 0.48, 5},
      {false, 0.52, 15},
      {false, 1.5, 15},  // one cycle only
      {true, 1.02, 20},  // the next cycle's burst at 0
      {true, 1.52, 30},
  };
  for (const Case& c : cases) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 0;
    // Ten seconds is longer than any case runs, so no particle dies and the count equals
    // everything emitted so far. Looping to 1.52 s gives 5 + 10 in the first cycle and 5 + 10 in
    // the second, which is 30.
    ps->startLifetime = 10;
    ps->duration = 1.0f;
    ps->loop = c.loop;
    ps->bursts = {{0.0f, 5}, {0.5f, 10}};
    Seconds(c.at);
    EXPECT_EQ(ps->particleCount(), c.expected) << (c.loop ? "loop " : "once ") << c.at;
    // Each case makes its own emitter; the frame after Destroy lets the removal take effect before
    // the next one starts.
    Destroy(ps->gameObject());
    Frames(1);
  }
}

TEST_F(ParticleSystemTest, OneShotSystemStopsPlayingWhenItsLastParticleDies) {
  ParticleSystem* ps = Make();
  ps->loop = false;
  ps->duration = 0.5f;
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, 8}};
  ps->startLifetime = 1.0f;
  // At 0.75 s the duration of 0.5 s is over, so emission has ended, but the eight particles still
  // have about a quarter second to live. The system counts as playing until they are gone.
  Seconds(0.75);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  Seconds(0.5);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, WorldBudgetAndMaxParticlesCapEmission) {
  world.Subsystem<RenderSettings>().particleBudget = 50;
  ParticleSystem* a = Make("A");
  ParticleSystem* b = Make("B");
  ParticleSystem* small = Make("Small");
  // Each emitter asks for about 1000 particles in half a second, and with lives of 5 s none makes
  // room by dying. The shared budget of 50 is therefore what decides the total.
  for (ParticleSystem* ps : {a, b, small}) {
    ps->rateOverTime = 2000;
    ps->startLifetime = 5;
  }
  small->maxParticles = 4;
  Seconds(0.5);
  const size_t total = world.Subsystem<AnimationSystem>().LiveParticleCount();
  EXPECT_EQ(total, 50u);
  EXPECT_LE(small->particleCount(), 4);
  a->Emit(100);  // manual emission obeys the same limits
  EXPECT_EQ(world.Subsystem<AnimationSystem>().LiveParticleCount(), 50u);

  // The quality preset sets the budget: Very Low allows 150.
  a->Clear();
  b->Clear();
  // The preset overwrites the 50 set by hand above. The particles of `small` were not cleared and
  // still count towards the new total.
  QualitySettings::SetQualityLevel(0);
  ASSERT_EQ(world.Subsystem<RenderSettings>().particleBudget, 150);
  Seconds(0.5);
  EXPECT_EQ(world.Subsystem<AnimationSystem>().LiveParticleCount(), 150u);
}

TEST_F(ParticleSystemTest, ShapesEmitFromWhereTheySay) {
  using Shape = ParticleSystem::ShapeType;
  struct Case {
    Shape shape;
    const char* name;
  } cases[] = {{Shape::Point, "point"}, {Shape::Sphere, "sphere"}, {Shape::Cone, "cone"}, {Shape::Box, "box"}};
  for (const Case& c : cases) {
    ParticleSystem* ps = Make(c.name);
    ps->playOnAwake = false;
    ps->shape.type = c.shape;
    ps->shape.radius = 2.0f;
    ps->shape.angle = 30.0f;
    ps->shape.boxSize = {1, 2, 3};
    ps->startSpeed = 1.0f;
    // Earlier emitters stay in the world, so 800 particles are alive by the last case. The budget
    // and maxParticles must leave room for them, since Emit obeys both.
    ps->Emit(200);
    ASSERT_EQ(ps->particleCount(), 200) << c.name;
    float spread = 0;
    for (const Particle& p : ps->particles()) {
      const Vector3 dir = glm::normalize(p.velocity);
      switch (c.shape) {
        case Shape::Point:
          EXPECT_EQ(p.position, Vector3(0)) << c.name;
          spread = std::max(spread, -dir.z);  // some go backwards
          break;
        case Shape::Sphere:
          EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f) << c.name;
          // The dot product is positive when a particle moves away from the centre and zero when
          // it starts there; the tolerance covers rounding.
          EXPECT_GE(glm::dot(dir, p.position), -1e-4f) << c.name;  // outwards
          break;
        case Shape::Cone:
          // The cone starts on a flat disc of radius 2 at z = 0 and leans at most 30 degrees from
          // +z, so dir.z is at least cos 30°, about 0.866.
          EXPECT_NEAR(p.position.z, 0.0f, 1e-5f) << c.name;
          EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f) << c.name;
          EXPECT_GE(dir.z, std::cos(glm::radians(30.0f)) - 1e-4f) << c.name;
          break;
        case Shape::Box:
          // boxSize holds full extents, so {1, 2, 3} allows 0.5, 1 and 1.5 to either side of the
          // centre.
          EXPECT_LE(std::fabs(p.position.x), 0.5f + 1e-5f) << c.name;
          EXPECT_LE(std::fabs(p.position.y), 1.0f + 1e-5f) << c.name;
          EXPECT_LE(std::fabs(p.position.z), 1.5f + 1e-5f) << c.name;
          EXPECT_EQ(dir, Vector3(0, 0, 1)) << c.name;
          break;
      }
    }
    if (c.shape == Shape::Point) {
      // Among 200 directions from a point, at least one must lean more than 30 degrees behind the
      // xy plane, which a forward-only emitter would not give.
      EXPECT_GT(spread, 0.5f);
    }
  }
}

TEST_F(ParticleSystemTest, LocalParticlesTravelWithTheEmitterWorldOnesStayBehind) {
  ParticleSystem* local = Make("Local", {0, 0, 0});
  ParticleSystem* global = Make("World", {0, 0, 0});
  global->simulationSpace = ParticleSystem::SimulationSpace::World;
  for (ParticleSystem* ps : {local, global}) {
    ps->playOnAwake = false;
    ps->shape.type = ParticleSystem::ShapeType::Point;
    ps->startSpeed = 0.0f;
    ps->Emit(1);
    // The move comes after Emit; before it, both spaces would give the same position.
    ps->transform()->position({10, 0, 0});
  }
  auto worldOf = [](ParticleSystem* ps) {
    return Vector3(ps->simulationToWorld() * Vector4(ps->particles()[0].position, 1));
  };
  EXPECT_EQ(worldOf(local), Vector3(10, 0, 0));
  EXPECT_EQ(worldOf(global), Vector3(0, 0, 0));
}

TEST_F(ParticleSystemTest, SizeColourAndGravityFollowTheParticleLife) {
  ParticleSystem* ps = Make();
  ps->playOnAwake = false;
  ps->shape.type = ParticleSystem::ShapeType::Box;
  // A box of no size and a speed of zero leave gravity as the only thing that moves the particle.
  ps->shape.boxSize = Vector3(0);
  ps->startSpeed = 0.0f;
  ps->startLifetime = 1.0f;
  ps->startSize = 2.0f;
  ps->gravityModifier = 0.5f;
  ps->sizeOverLifetime = AnimationCurve<float>::Line(0, 1, 1, 0);
  ps->colorOverLifetime = AnimationCurve<Color>::Line(0, Color::white, 1, Color(1, 1, 1, 0));
  ps->Emit(1);
  ps->Simulate(0.25f);
  ps->Simulate(0.25f);
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  // Two steps of 0.25 s reach half of the one-second life: size 2 × 0.5 = 1, alpha 0.5, and a fall
  // speed of 9.81 × 0.5 (modifier) × 0.5 s = 2.4525.
  EXPECT_NEAR(p.size, 1.0f, 1e-5f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f * 0.5f, 1e-4f);
  EXPECT_LT(p.position.y, 0.0f);
  // This brings the age to exactly 1.0 s, and a particle that reaches its lifetime is removed in
  // that step.
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ActivationPlaysOnAwakeAndDeactivationClears) {
  GameObject* go = GameObject::Create("WinParticles");
  // Deactivating before the component is added keeps playOnAwake from acting until SetActive(true)
  // below.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->rateOverTime = 50;
  Seconds(0.5);
  EXPECT_EQ(ps->particleCount(), 0);
  go->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  Seconds(0.5);
  EXPECT_GT(ps->particleCount(), 0);
  go->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  // The flag is consulted again at the next activation, so changing it on an inactive object is
  // enough.
  ps->playOnAwake = false;
  go->SetActive(true);
  Seconds(0.5);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, GameTimeFreezesThemUnlessTheyAskForUnscaledTime) {
  ParticleSystem* game = Make("Game");
  ParticleSystem* real = Make("Real");
  real->useUnscaledTime = true;
  Frames(1);
  const int gameBefore = game->particleCount(), realBefore = real->particleCount();
  Time::timeScale(0);
  Seconds(1.0);
  EXPECT_EQ(game->particleCount(), gameBefore);
  // The default emission rate applies here, so the check asks only for clear growth and not for an
  // exact count.
  EXPECT_GT(real->particleCount(), realBefore + 5);
}
