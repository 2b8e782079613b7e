// Subsystems run in the order the frame table declares, whichever was made
// first; ones made by a hook in the middle of a phase find their place too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/InputState.h"
#include "engine/render/RenderPipeline.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

namespace {

using Maker = std::function<void(World&)>;

std::vector<std::string> OrderAfterMaking(const std::vector<Maker>& makers) {
  World world;
  for (const Maker& make : makers) make(world);
  std::vector<std::string> names;
  for (const engine::Subsystem* s : world.subsystems()) names.push_back(typeid(*s).name());
  return names;
}

// A subsystem of a test: not in the table, so it runs after the engine's.
struct Probe : engine::Subsystem {
  std::vector<std::string>* journal = nullptr;
  void OnInput() override { journal->push_back("probe"); }
};

}  // namespace

TEST(FrameOrderTest, SubsystemsRunInTheDeclaredOrderWhateverTheOrderOfFirstUse) {
  const std::vector<Maker> makers = {
      [](World& w) { w.Subsystem<EventSystem>(); },     [](World& w) { w.Subsystem<RenderPipeline>(); },
      [](World& w) { w.Subsystem<InputState>(); },      [](World& w) { w.Subsystem<AudioMixer>(); },
      [](World& w) { w.Subsystem<AnimationSystem>(); }, [](World& w) { w.Subsystem<TweenSystem>(); },
      [](World& w) { w.Subsystem<PhysicsWorld>(); },
  };
  const std::vector<std::string> forwards = OrderAfterMaking(makers);
  const std::vector<std::string> backwards = OrderAfterMaking({makers.rbegin(), makers.rend()});
  EXPECT_EQ(forwards, backwards);
  const std::vector<std::string> expected = {
      typeid(InputState).name(),     typeid(PhysicsWorld).name(), typeid(TweenSystem).name(),
      typeid(AnimationSystem).name(), typeid(AudioMixer).name(),  typeid(RenderPipeline).name(),
      typeid(EventSystem).name(),
  };
  EXPECT_EQ(forwards, expected);
}

TEST(FrameOrderTest, ASubsystemMadeDuringAPhaseTakesItsPlaceInThatPhaseOrTheNext) {
  World world;
  std::vector<std::string> journal;
  struct Spawner : engine::Subsystem {
    std::vector<std::string>* journal = nullptr;
    void OnInput() override {
      journal->push_back("maker");
      // Made by a hook: the input state's place is before this one, the probe's after.
      World::Current().Subsystem<InputState>();
      if (!World::Current().GetSubsystem<Probe>()) World::Current().Subsystem<Probe>().journal = journal;
    }
  };
  world.Subsystem<Spawner>().journal = &journal;
  world.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"maker", "probe"}));
  ASSERT_EQ(world.subsystems().size(), 3u);
  EXPECT_EQ(typeid(*world.subsystems()[0]), typeid(InputState));
  journal.clear();
  world.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"maker", "probe"}));
}
