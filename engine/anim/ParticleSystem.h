#pragma once
// A particle emitter and its simulation: boost flames, dust, the fireworks of
// a won run. Particles are born from a shape at a rate over time and in timed
// bursts, fly at their start speed under an optional share of gravity, and
// change size and colour over their life along curves; the renderer draws
// particles() each frame.
//
// The animation step advances every playing system once a frame, in game
// time unless useUnscaledTime is set. Each system draws from its own random
// source, reseeded at every Play from `seed` (0: a value derived from the
// object's name and instance id), so the same seed replays the same
// particles. Emission stops at maxParticles and at the world-wide budget of
// RenderSettings::particleBudget, which the quality presets set.
#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Particle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"

namespace engine {

class ParticleSystem : public Behaviour {
 public:
  enum class ShapeType {
    Point,   // from the origin in every direction
    Sphere,  // from inside the sphere, outwards
    Cone,    // from a disc of `radius`, along +Z, spreading by `angle`
    Box,     // from inside the box, along +Z
  };
  enum class SimulationSpace { Local, World };

  // A constant, or a value drawn evenly between two.
  struct Range {
    float min = 0, max = 0;
    Range(float value = 0) : min(value), max(value) {}
    Range(float lo, float hi) : min(lo), max(hi) {}
  };
  struct ColorRange {
    Color min = Color::white, max = Color::white;
    ColorRange(Color value = Color::white) : min(value), max(value) {}
    ColorRange(Color a, Color b) : min(a), max(b) {}
  };
  struct Burst {
    float time = 0;  // seconds into each cycle
    int count = 0;
  };
  struct Shape {
    ShapeType type = ShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle, degrees
    Vector3 boxSize{1, 1, 1};
  };

  // ---- main -------------------------------------------------------------
  float duration = 5.0f;  // one cycle, seconds
  bool loop = true;
  bool playOnAwake = true;  // plays each time the object becomes active
  Range startLifetime{5.0f};
  Range startSpeed{5.0f};
  Range startSize{1.0f};
  ColorRange startColor{Color::white};
  float gravityModifier = 0;  // share of the standard 9.81 m/s^2 downwards
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  bool useUnscaledTime = false;
  uint32_t seed = 0;
  // ---- emission and shape ----------------------------------------------
  float rateOverTime = 10.0f;  // particles per second
  std::vector<Burst> bursts;
  Shape shape;
  // ---- over the lifetime (0..1 of it); an empty curve changes nothing --
  AnimationCurve<float> sizeOverLifetime;   // multiplies startSize
  AnimationCurve<Color> colorOverLifetime;  // multiplies startColor

  // Starts (or restarts, once stopped) from the beginning of a cycle.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Removes every live particle; emission goes on if playing.
  void Clear();
  // Emits `count` particles now (also while stopped), within the limits.
  void Emit(int count);
  // Advances the simulation by `dt` seconds.
  void Simulate(float dt);

  bool isPlaying() const;
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return static_cast<float>(cycleTime_); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Maps particle positions to the world (identity in world space).
  Matrix4 simulationToWorld() const;
  // The seed the random source was last started from.
  uint32_t usedSeed() const { return usedSeed_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartRandom();
  void EmitNow(int count);
  int Room() const;
  void SpawnOne(const Matrix4& toSimulation, const Quaternion& rotationToSimulation);
  void EmitOverInterval(double from, double to);
  void Age(float dt);
  uint32_t DerivedSeed() const;

  std::vector<Particle> particles_;
  RandomSource random_;
  uint32_t usedSeed_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool autoPlayPending_ = false;
  bool seedPending_ = true;  // the random source starts at the first draw
  double cycleTime_ = 0;
  double rateCarry_ = 0;
};

}  // namespace engine
