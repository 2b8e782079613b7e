// Per-frame cost of the animation step and of gathering a camera's frame.
// Goals, for one 60 fps frame on a desktop build (phones are some 4x slower,
// so these leave room inside their 16 ms):
//   - 50 emitters with 400 live particles each step in under 1 ms;
//   - 200 animators, half of them blending, step in under 0.25 ms;
//   - culling and ordering 2000 renderers for a camera takes under 0.5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"

namespace {

using namespace engine;

// Times the animation step alone; building the emitters and warming them up happen outside the
// timed loop. Each emitter settles at 200 particles a second times 2 s of life, 400 live ones, so
// 50 emitters hold about 20000.
void BM_ParticleStep(benchmark::State& state) {
  Debug::SetStderr(false);
  World world;
  // Far above those 20000, so the budget does not decide how many particles are measured.
  world.Subsystem<RenderSettings>().particleBudget = 1 << 30;
  const int systems = static_cast<int>(state.range(0));
  for (int i = 0; i < systems; ++i) {
    auto* ps = GameObject::Create("Emitter" + std::to_string(i))->AddComponent<ParticleSystem>();
    ps->shape.type = ParticleSystem::ShapeType::Sphere;
    ps->rateOverTime = 200;
    ps->startLifetime = 2.0f;
    ps->startSpeed = {1.0f, 3.0f};
    ps->gravityModifier = 0.3f;
    ps->sizeOverLifetime = AnimationCurve<float>::Line(0, 1, 1, 0);
    ps->colorOverLifetime = AnimationCurve<Color>::Line(0, Color::white, 1, Color::clear);
  }
  // At the headless 1/60 s a frame this is 2.5 s, longer than the 2 s lifetime, so births and
  // deaths balance before timing starts.
  world.StepFrames(150);  // to the steady state
  AnimationSystem& anim = world.Subsystem<AnimationSystem>();
  for (auto _ : state) anim.Step();
  state.counters["particles"] = static_cast<double>(anim.LiveParticleCount());
  // The count is read once after the loop and stands for every iteration, which holds because the
  // number is steady by then. The rate reported is particles a second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(anim.LiveParticleCount()));
}
BENCHMARK(BM_ParticleStep)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// Times the step for rigs that share one controller and its two clips. With 200 rigs, the 100 even
// ones blend from Front to Side while the 100 odd ones stay in Front.
void BM_AnimatorStep(benchmark::State& state) {
  Debug::SetStderr(false);
  World world;
  auto front = std::make_shared<AnimationClip>("Front");
  front->SetPosition("Camera", AnimationCurve<Vector3>::Line(0, {0, 2, -6}, 1, {0, 2.5f, -6}));
  front->SetRotation("Camera", AnimationCurve<Quaternion>::Constant(IdentityRotation()));
  front->wrapMode = AnimationWrapMode::Loop;
  auto side = std::make_shared<AnimationClip>("Side");
  side->SetPosition("Camera", AnimationCurve<Vector3>::Line(0, {6, 2, 0}, 1, {6, 2.5f, 0}, CurveInterpolation::Smooth));
  side->SetRotation("Camera", AnimationCurve<Quaternion>::Constant(EulerDegrees(0, -90, 0)));
  auto controller = std::make_shared<AnimatorController>("Rig");
  controller->AddBool("RightView");
  controller->AddState("Front", front);
  controller->AddState("Side", side);
  // The duration is far above the one-second clips to keep the blend going while it is timed; a
  // finished blend would no longer measure the mixing of two clips.
  controller->AddTransition("Front", {.to = "Side", .conditions = {{"RightView", true}}, .duration = 1000.0f});
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    GameObject* rig = GameObject::Create("Rig");
    // The clips address their curves to "Camera", so each rig needs a child of that name. It is a
    // bare object with no Camera component.
    GameObject::Create("Camera", rig->transform());
    auto* a = rig->AddComponent<Animator>(controller);
    a->SetBool("RightView", i % 2 == 0);  // half blend for the whole run
  }
  // Two untimed frames keep first-frame work and the start of the transition out of the
  // measurement.
  world.StepFrames(2);
  AnimationSystem& anim = world.Subsystem<AnimationSystem>();
  for (auto _ : state) anim.Step();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorStep)->Arg(200)->Unit(benchmark::kMicrosecond);

// Times BuildFrame for one camera over boxes that share a mesh and two materials. Nothing is
// drawn, so the figure is the cost of gathering the frame and not of rendering it.
void BM_BuildFrame(benchmark::State& state) {
  Debug::SetStderr(false);
  World world;
  auto box = MeshBuilder::Box();
  auto paint = std::make_shared<Material>("Paint");
  auto glass = std::make_shared<Material>("Glass", ShaderKind::Transparent);
  const int count = static_cast<int>(state.range(0));
  // A fixed seed scatters the boxes the same way each time, so results of different runs can be
  // compared.
  RandomSource random(3);
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("Piece");
    go->transform()->position({random.Range(-400.0f, 400.0f), 0, random.Range(-100.0f, 900.0f)});
    go->AddComponent<MeshFilter>(box);
    // One box in ten is glass: of 2000, 200 are transparent and 1800 opaque, so the ordering has
    // both kinds to handle.
    go->AddComponent<MeshRenderer>(i % 10 == 0 ? glass : paint);
  }
  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  RenderPipeline& pipeline = world.Subsystem<RenderPipeline>();
  // Declared outside the loop, so storage it holds can carry over from one iteration to the next,
  // as with a frame kept between real frames.
  CameraFrame frame;
  for (auto _ : state) {
    pipeline.BuildFrame(*camera, frame);
    // Makes the result count as used, so the compiler cannot drop the work that produced it.
    benchmark::DoNotOptimize(frame.draws.data());
  }
  state.counters["drawn"] = static_cast<double>(frame.draws.size());
  // Counts the boxes offered, not those drawn; the "drawn" counter tells how many draws the last
  // frame kept.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Needs no world. Each iteration builds a new sphere and releases it, so allocation is part of the
// time.
void BM_BuildSphere(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MeshBuilder::Sphere(1.0f, 48, 32));
}
BENCHMARK(BM_BuildSphere)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which runs the benchmarks registered above; --benchmark_filter picks some of them
// by name.
BENCHMARK_MAIN();
