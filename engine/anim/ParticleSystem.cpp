/*
 * Simulates one emitter: Simulate settles a pending auto-play, ages the live particles, then emits
 * for the stretch of cycle time the step covers. Bursts, the steady rate and manual Emit calls all
 * go through EmitNow, which applies the limits and spawns each particle in simulation space. Play
 * only marks the random source for reseeding; StartRandom must run before the first draw that
 * follows. Stop ends emission, but Simulate keeps ageing particles until none are left.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// Floor for the cycle length in seconds. Without it a duration of 0 would keep Simulate's wrap
// loop from ever ending.
constexpr double kShortestCycle = 1e-3;

// A constant range takes no draw, so turning a constant into a range shifts every later value of
// the same seed.
float Pick(RandomSource& r, const ParticleSystem::Range& range) {
  return range.min == range.max ? range.min : r.Range(range.min, range.max);
}

// One draw blends all channels together, so results lie on the line between the two colours.
Color Pick(RandomSource& r, const ParticleSystem::ColorRange& range) {
  return range.min == range.max ? range.min : Color::Lerp(range.min, range.max, r.Value());
}

// Uniform height plus uniform angle covers the sphere evenly, without bunching at the poles. For z
// = 0.6 the circle's radius s is 0.8; the max guards the root against rounding below 0.
Vector3 UnitVector(RandomSource& r) {
  const float z = r.Range(-1.0f, 1.0f);
  const float theta = r.Range(0.0f, glm::two_pi<float>());
  const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {s * std::cos(theta), s * std::sin(theta), z};
}

}  // namespace

void ParticleSystem::OnEnable() {
  World::Current().Subsystem<AnimationSystem>().Add(this);
  // Decided at the first step, so fields set right after AddComponent count.
  autoPlayPending_ = true;
}

void ParticleSystem::OnDisable() {
  if (AnimationSystem* system = World::Current().GetSubsystem<AnimationSystem>()) system->Remove(this);
  particles_.clear();
  playing_ = emitting_ = false;
  autoPlayPending_ = false;
}

bool ParticleSystem::isPlaying() const { return playing_ || (autoPlayPending_ && playOnAwake); }

// Does nothing while already emitting. After Stop, or once a one-shot has finished emitting, it
// restarts the cycle and keeps the particles still alive.
void ParticleSystem::Play() {
  autoPlayPending_ = false;
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
  seedPending_ = true;
}

void ParticleSystem::Stop() {
  autoPlayPending_ = false;
  playing_ = emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

uint32_t ParticleSystem::DerivedSeed() const {
  // FNV-1a over the object's path, mixed with its instance id: stable for a
  // given scene build, different for look-alike emitters.
  uint32_t h = 2166136261u;
  auto mix = [&h](uint8_t byte) {
    h ^= byte;
    h *= 16777619u;
  };
  for (const Transform* t = transform(); t; t = t->parent()) {
    for (char c : t->gameObject()->name()) mix(static_cast<uint8_t>(c));
    // The separator keeps differently split paths apart, such as "ab" under "c" and "a" under
    // "bc".
    mix('/');
  }
  for (uint64_t id = GetInstanceID(); id; id >>= 8) mix(static_cast<uint8_t>(id & 0xff));
  // 0 in `seed` means "derive one", so a derived seed is never 0 and usedSeed() can be copied into
  // `seed` for a replay.
  return h ? h : 1u;
}

void ParticleSystem::StartRandom() {
  if (!seedPending_) return;
  seedPending_ = false;
  usedSeed_ = seed ? seed : DerivedSeed();
  random_.Seed(usedSeed_);
}

Matrix4 ParticleSystem::simulationToWorld() const {
  return simulationSpace == SimulationSpace::World ? Matrix4(1.0f) : transform()->localToWorldMatrix();
}

// The smaller of what maxParticles and the shared budget leave. With 200 own particles, a maximum
// of 1000, a budget of 1500 and LiveParticleCount returning 900, that is min(800, 400) = 400.
// Lowering a limit below the live count gives 0 and removes nothing.
int ParticleSystem::Room() const {
  const long own = static_cast<long>(particles_.size());
  long room = static_cast<long>(maxParticles) - own;
  if (World* world = World::CurrentOrNull()) {
    const long budget = world->Subsystem<RenderSettings>().particleBudget;
    const AnimationSystem& system = world->Subsystem<AnimationSystem>();
    room = std::min(room, budget - static_cast<long>(system.LiveParticleCount(this)) - own);
  }
  return static_cast<int>(std::max(0L, room));
}

void ParticleSystem::Emit(int count) {
  StartRandom();
  EmitNow(count);
}

void ParticleSystem::EmitNow(int count) {
  const int n = std::min(count, Room());
  if (n <= 0) return;
  const bool world = simulationSpace == SimulationSpace::World;
  const Matrix4 toSimulation = world ? transform()->localToWorldMatrix() : Matrix4(1.0f);
  // Velocity gets the rotation only, so the object's scale moves spawn points but leaves speed
  // unchanged.
  const Quaternion turn = world ? transform()->rotation() : IdentityRotation();
  for (int i = 0; i < n; ++i) SpawnOne(toSimulation, turn);
}

void ParticleSystem::SpawnOne(const Matrix4& toSimulation, const Quaternion& rotationToSimulation) {
  Vector3 origin(0, 0, 0);
  Vector3 direction(0, 0, 1);
  switch (shape.type) {
    case ShapeType::Point:
      direction = UnitVector(random_);
      break;
    case ShapeType::Sphere:
      direction = UnitVector(random_);
      // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius, which
      // encloses an eighth of the sphere.
      origin = direction * (shape.radius * std::cbrt(random_.Value()));
      break;
    case ShapeType::Cone: {
      const float theta = random_.Range(0.0f, glm::two_pi<float>());
      const float spread = std::sqrt(random_.Value());  // even over the disc
      // Shares `spread` with the origin, so particles lean more towards the rim. A draw of 0.25
      // gives spread 0.5: half the radius out and, at angle 25, tilted 12.5 degrees.
      const float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * spread;
      origin = Vector3(std::cos(theta), std::sin(theta), 0) * (shape.radius * spread);
      direction = {std::sin(tilt) * std::cos(theta), std::sin(tilt) * std::sin(theta), std::cos(tilt)};
      break;
    }
    case ShapeType::Box:
      origin = {random_.Range(-0.5f, 0.5f) * shape.boxSize.x, random_.Range(-0.5f, 0.5f) * shape.boxSize.y,
                random_.Range(-0.5f, 0.5f) * shape.boxSize.z};
      break;
  }
  Particle p;
  // The order of these draws is part of what a seed replays; reordering them changes the
  // particles. The lifetime test comes after them, and also protects Age from dividing by zero.
  p.lifetime = Pick(random_, startLifetime);
  const float speed = Pick(random_, startSpeed);
  p.startSize = Pick(random_, startSize);
  p.startColor = Pick(random_, startColor);
  if (p.lifetime <= 0) return;  // would be dead on arrival
  p.position = Vector3(toSimulation * Vector4(origin, 1.0f));
  p.velocity = rotationToSimulation * direction * speed;
  p.size = p.startSize * sizeOverLifetime.Evaluate(0.0f, 1.0f);
  p.color = p.startColor * colorOverLifetime.Evaluate(0.0f, Color::white);
  particles_.push_back(p);
}

void ParticleSystem::EmitOverInterval(double from, double to) {
  for (const Burst& b : bursts) {
    // The interval is half open, so a burst falling exactly on a step boundary fires once, in the
    // later step.
    if (b.time >= from && b.time < to) EmitNow(b.count);
  }
  // Carries the fraction between steps: at 10 per second and 0.016 s steps it gains 0.16 each
  // time, reaches 1.12 on the seventh, emits one and keeps 0.12. Particles refused for lack of
  // room are not owed later.
  rateCarry_ += std::max(0.0f, rateOverTime) * (to - from);
  const double whole = std::floor(rateCarry_);
  rateCarry_ -= whole;
  if (whole > 0) EmitNow(static_cast<int>(std::min(whole, 1e6)));
}

void ParticleSystem::Age(float dt) {
  Vector3 gravity(0, -kGravity * gravityModifier, 0);
  // Turns world-down into the object's frame, so local particles still fall downwards when the
  // emitter is tilted.
  if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform()->rotation()) * gravity;
  // Expired particles go first, so `life` below stays under 1 for the rest.
  std::erase_if(particles_, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  for (Particle& p : particles_) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float life = p.age / p.lifetime;
    p.size = p.startSize * sizeOverLifetime.Evaluate(life, 1.0f);
    p.color = p.startColor * colorOverLifetime.Evaluate(life, Color::white);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    if (playOnAwake) Play();
  }
  // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
  if (!IsAlive() || !(dt > 0)) return;
  // Ageing precedes emission, so newborn particles are first moved in the next step.
  Age(dt);
  if (emitting_) {
    StartRandom();
    const double cycle = std::max(static_cast<double>(duration), kShortestCycle);
    double from = cycleTime_;
    double to = from + dt;
    // Splits a step that crosses the cycle's end. With a cycle of 5, a start at 4.9 and dt 0.3, it
    // emits for 4.9 to 5, then for 0 to 0.2 if looping; a one-shot stops at 5.
    while (to >= cycle) {
      EmitOverInterval(from, cycle);
      if (!loop) {
        emitting_ = false;
        to = cycle;
        break;
      }
      from = 0;
      to -= cycle;
    }
    if (emitting_) EmitOverInterval(from, to);
    cycleTime_ = to;
  }
  // A finished one-shot system stops once its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
