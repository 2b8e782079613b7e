#include "engine/platform/ads/AdSimulator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/ads/AdUnitSdk.h"
#include "engine/platform/ads/PlacementSdk.h"
#include "engine/platform/ads/TestAdView.h"

namespace engine {

AdSimulator::AdSimulator() { Configure(AdSimulationSettings{}); }

// The thread stops while the worker can still be reached: work running at
// that moment may be scheduling more.
AdSimulator::~AdSimulator() { worker_->Stop(); }

AdSimulator& AdSimulator::Current() { return World::Current().Subsystem<AdSimulator>(); }

void AdSimulator::Configure(const AdSimulationSettings& settings) {
  if (worker_) worker_->Stop();  // nothing runs on the old SDKs any more
  settings_ = settings;
  {
    std::lock_guard lock(randomMutex_);
    random_.seed(settings.seed);
  }
  adUnits_ = std::make_unique<AdUnitSdk>(*this);
  placements_ = std::make_unique<PlacementSdk>(*this);
  worker_ = std::make_unique<AdWorker>(settings.clock);
  if (World* world = World::CurrentOrNull()) worker_->AdvanceTo(world->time().realtimeSinceStartup);
}

TestAdView& AdSimulator::view() {
  if (!view_) {
    GameObject* holder = GameObject::Create("TestAdView");
    DontDestroyOnLoad(holder);
    view_ = Ref<TestAdView>(holder->AddComponent<TestAdView>());
  }
  return *view_;
}

AdSimulator::LoadOutcome AdSimulator::DrawLoad() {
  // Our own arithmetic over the generator, so a seed gives the same draws
  // with every standard library.
  double u[3];
  {
    std::lock_guard lock(randomMutex_);
    for (double& x : u) x = static_cast<double>(random_()) / 4294967296.0;
  }
  LoadOutcome outcome;
  outcome.answered = settings_.answers;
  outcome.latency = settings_.minLatency + (settings_.maxLatency - settings_.minLatency) * u[0];
  if (u[1] < settings_.errorRate) {
    outcome.result = LoadOutcome::Result::Error;
  } else if (u[2] < settings_.fillRate) {
    outcome.result = LoadOutcome::Result::Filled;
  } else {
    outcome.result = LoadOutcome::Result::NoFill;
  }
  return outcome;
}

void AdSimulator::OnInput() {
  if (worker_->clock() != AdClock::Wall) worker_->AdvanceTo(World::Current().time().realtimeSinceStartup);
}

}  // namespace engine
