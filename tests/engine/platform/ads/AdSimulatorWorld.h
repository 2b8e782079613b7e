#pragma once
// A headless world whose simulated ad networks answer on a synchronous
// clock: loads end exactly when the world's real-time clock passes their
// latency, on the main thread, so tests step frames and never wait.
#include "GameWorld.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/platform/ads/TestAdView.h"

class AdSimulatorWorld : public GameWorldTest {
 protected:
  // Every load takes exactly `latency` real seconds.
  static engine::AdSimulationSettings Fixed(double latency,
                                            engine::AdSimulationSettings::Mode mode = engine::AdSimulationSettings::Mode::Test) {
    engine::AdSimulationSettings s = engine::AdSimulationSettings::ForMode(mode);
    s.clock = engine::AdClock::Synchronous;
    s.minLatency = s.maxLatency = latency;
    return s;
  }
  engine::AdSimulator& Simulate(const engine::AdSimulationSettings& settings = Fixed(1.0)) {
    engine::AdSimulator& simulator = world.Subsystem<engine::AdSimulator>();
    simulator.Configure(settings);
    return simulator;
  }
  engine::TestAdView& View() { return world.Subsystem<engine::AdSimulator>().view(); }
};
