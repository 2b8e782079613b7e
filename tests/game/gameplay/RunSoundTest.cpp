// A minute of an autopilot run through the headless mixer, as a player would
// hear it from the count-in on: the engine at full throttle, boosts, coins,
// stunts and, if it gets there, the finish. Nothing may reach full scale, and
// the loudest moment stays below -1 dBFS: after the master limiter, and
// before it too, so the clips' own balance keeps the mix clean and the
// limiter only guards against the unforeseen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/platform/ads/AdSimulator.h"
#include "engine/render/RenderPipeline.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsStore.h"
#include "game/content/GameContent.h"
#include "game/content/GamePlayScene.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameCatalogue.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/Autopilot.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

TEST(RunSoundTest, AMinuteOfAnAutopilotRunNeverClips) {
  Debug::SetStderr(false);
  const fs::path dir = fs::temp_directory_path() / ("nitro_run_sound_" + std::to_string(getpid()));
  fs::remove_all(dir);
  auto store = PrefsStore::Open(dir);
  PlayerPrefs::Use(store.get());
  long clipped = 0, samples = 0;
  float peak = 0, peakIn = 0;
  {
    World world;
    world.random().Seed(3);
    world.Subsystem<RenderPipeline>().drawsCameras(false);
    AdSimulationSettings ads = AdSimulationSettings::ForMode(AdSimulationSettings::Mode::Off);
    world.Subsystem<AdSimulator>().Configure(ads);
    AudioMixer& mixer = world.Subsystem<AudioMixer>();
    std::string error;
    ASSERT_TRUE(GameContent::Register(NITRO_SOURCE_ASSETS, error)) << error;
    world.LoadScene(GameContent::kFirstScene);
    world.FlushSceneLoad();
    world.StepFrames(1);
    LevelsManager::Instance()->currentSelectedLevel = GameCatalogue::Current().easyLevels.At(0);
    AppDataManager::Instance()->currentGameMode = LevelType::EASY;
    Autopilot::Engage(true);
    world.LoadScene(GamePlayScene::kName);
    mixer.DiscardOutput();
    std::vector<float> out;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      world.StepFrames(1);
      out.resize(static_cast<size_t>(mixer.bufferedFrames()) * mixer.channels());
      const int n = mixer.ReadOutput(out.data(), mixer.bufferedFrames());
      for (size_t i = 0; i < static_cast<size_t>(n) * mixer.channels(); ++i) {
        const float s = std::fabs(out[i]);
        peak = std::max(peak, s);
        if (s >= 1.0f) ++clipped;
        ++samples;
      }
    }
    peakIn = mixer.peakBeforeLimiter();
    Autopilot::Engage(false);
  }
  PlayerPrefs::Use(nullptr);
  store.reset();
  fs::remove_all(dir);
  Debug::SetStderr(true);
  ::testing::Test::RecordProperty("peak_dbfs", std::to_string(20 * std::log10(peak)));
  ::testing::Test::RecordProperty("peak_before_limiter_dbfs", std::to_string(20 * std::log10(peakIn)));
  ASSERT_GT(samples, 48000L * 2 * 55);  // the minute was mixed
  EXPECT_GT(peak, 0.05f) << "the run is silent";
  EXPECT_EQ(clipped, 0) << "of " << samples << " samples";
  EXPECT_LT(peak, 0.891f) << "the loudest moment, " << 20 * std::log10(peak) << " dBFS, is not below -1 dBFS";
  EXPECT_LT(peakIn, 0.891f) << "before the limiter the mix peaks at " << 20 * std::log10(peakIn)
                            << " dBFS: rebalance the clips (tools/sound-synth/synth.py, PEAK_DB)";
  std::printf("run sound: peak %.2f dBFS, before the limiter %.2f dBFS\n", 20 * std::log10(peak), 20 * std::log10(peakIn));
}
