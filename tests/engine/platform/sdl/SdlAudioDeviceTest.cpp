// The sound card pulling from the mixer, and the game without one.
#include "engine/platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TestWorld.h"
#include "engine/audio/AudioMixer.h"

using namespace engine;

namespace {

// SDL reads its audio driver from the environment when the audio system starts.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    // The old value is copied into a string before setenv() runs, because the pointer from
    // getenv() may not survive a change to the environment.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    // An empty saved_ means that there was nothing to restore, so the variable is removed rather
    // than set to an empty string.
    if (saved_.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
  }

 private:
  std::string saved_;
};

}  // namespace

class SdlAudioDeviceTest : public WorldTest {};

TEST_F(SdlAudioDeviceTest, TheDevicePullsMixedFramesUntilItCloses) {
  AudioDriver driver("dummy");
  AudioMixer& mixer = world.Subsystem<AudioMixer>();
  auto device = SdlAudioDevice::Open(mixer);
  if (!device) GTEST_SKIP() << "SDL has no dummy audio driver here: " << Debug::Captured().back();
  EXPECT_TRUE(mixer.devicePulls());
  EXPECT_EQ(device->sampleRate(), mixer.sampleRate());
  // The device pulls frames in real time, so the test polls for them. The deadline turns a device
  // that never pulls into a failed expectation instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (device->framesPlayed() < 4096 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(device->framesPlayed(), 4096u);
  EXPECT_TRUE(device->Check());
  device.reset();
  // Closed: the mixer is its own clock again.
  EXPECT_FALSE(mixer.devicePulls());
}

TEST_F(SdlAudioDeviceTest, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
  AudioDriver driver("no-such-driver");
  AudioMixer& mixer = world.Subsystem<AudioMixer>();
  EXPECT_EQ(SdlAudioDevice::Open(mixer), nullptr);
  EXPECT_FALSE(mixer.devicePulls());
  int lines = 0;
  // The comparison binds tighter than the addition, so each matching line adds 1 and the others
  // add 0.
  for (const std::string& line : Debug::Captured()) lines += line.find("No sound") != std::string::npos;
  EXPECT_EQ(lines, 1);
}
