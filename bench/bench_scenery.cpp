// The per-frame cost of a course's decorations and pickups: 400 spinners,
// 60 scrolling textures, 40 movers, 200 coins waiting in their triggers and
// a fixed camera turning after the player, in whole headless frames; and
// the same course while 200 coins rise away at once (one tween each).
// Goal: well under 1 ms a frame, a small share of a 60 fps frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/CoinsController.h"
#include "game/gameplay/MaterialTilesRotator.h"
#include "game/gameplay/ObjectRotator.h"
#include "game/gameplay/Runner.h"

namespace {

using namespace engine;

constexpr int kSpinners = 400;
constexpr int kTiles = 60;
constexpr int kRunners = 40;
constexpr int kCoins = 200;

struct CourseScene {
  CourseScene() {
    Debug::SetStderr(false);
    world = std::make_unique<World>();
    auto material = std::make_shared<Material>("Belt");
    for (int i = 0; i < kSpinners; ++i) {
      GameObject* go = GameObject::Create("Spinner" + std::to_string(i));
      go->transform()->position({static_cast<float>(i % 20) * 4, 0, static_cast<float>(i / 20) * 4});
      go->AddComponent<game::ObjectRotator>()->direction = {0, 1, 0};
    }
    for (int i = 0; i < kTiles; ++i) {
      GameObject* go = GameObject::Create("Belt" + std::to_string(i));
      go->AddComponent<MeshRenderer>(material);
      auto* tiles = go->AddComponent<game::MaterialTilesRotator>();
      tiles->offset_X = 1;
      tiles->offset_Y = 0.25f;
    }
    for (int i = 0; i < kRunners; ++i) {
      GameObject::Create("Runner" + std::to_string(i))->AddComponent<game::Runner>()->acceleration = 0;
    }
    MakeCoins();
    player = GameObject::Create("Car");
    player->tag("Player");
    player->transform()->position({0, 0, 30});
    GameObject::Create("Follow camera")->AddComponent<game::CameraFollow>();
    GameObject* part = GameObject::Create("Car body");
    part->tag("Vehicle");
    part->transform()->position({0, -100, 0});
    vehiclePart = part->AddComponent<BoxCollider>();
    world->StepFrames(2);
  }
  ~CourseScene() { world.reset(); }

  void MakeCoins() {
    coins.clear();
    for (int i = 0; i < kCoins; ++i) {
      GameObject* go = GameObject::Create("Coin" + std::to_string(i));
      go->transform()->position({0, 1, static_cast<float>(i) * 3});
      go->AddComponent<SphereCollider>()->isTrigger(true);
      coins.push_back(go->AddComponent<game::CoinsController>());
    }
  }
  void PickAll() {
    for (game::CoinsController* coin : coins) coin->OnTriggerEnter(*vehiclePart);
  }

  std::unique_ptr<World> world;
  std::vector<game::CoinsController*> coins;
  GameObject* player = nullptr;
  Collider* vehiclePart = nullptr;
};

void BM_FrameWithCourseDecorations(benchmark::State& state) {
  CourseScene scene;
  for (auto _ : state) {
    scene.player->transform()->position(scene.player->transform()->position() + Vector3(0.1f, 0, 0));
    scene.world->StepFrames(1);
  }
  state.SetLabel("400 spinners, 60 scrolling textures, 40 movers, 200 coins, 1 follow camera");
}
BENCHMARK(BM_FrameWithCourseDecorations)->Unit(benchmark::kMicrosecond);

// Every frame of a four-second rise of all 200 coins; a fresh set is laid
// (untimed) when they have all been counted.
void BM_FrameWith200CoinsRising(benchmark::State& state) {
  CourseScene scene;
  scene.PickAll();
  int frames = 0;
  for (auto _ : state) {
    scene.world->StepFrames(1);
    if (++frames == 245) {
      state.PauseTiming();
      for (game::CoinsController* coin : scene.coins) {
        if (coin->gameObject()->activeSelf()) state.SkipWithError("a coin was not counted after its rise");
        Destroy(coin->gameObject());
      }
      scene.MakeCoins();
      scene.world->StepFrames(1);
      scene.PickAll();
      frames = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FrameWith200CoinsRising)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
