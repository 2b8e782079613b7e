// The software mixer's cost per second of sound: 32 voices mixed into 48 kHz
// stereo in device-sized blocks, as the audio callback asks for them. Goal:
// at most 2 % of one core, i.e. 20 ms of CPU per second mixed. The voices are
// a game's mix: looping engine-like sounds at the output rate, 44.1 kHz stereo
// effects that need resampling, and pitched sounds whose pitch moves.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace {

using namespace engine;

constexpr int kOutputRate = 48000;

struct MixScene {
  explicit MixScene(int voices) {
    Debug::SetStderr(false);
    AudioMixer& mixer = world.Subsystem<AudioMixer>();
    mixer.devicePulls(true);
    // 16-bit samples, as the game's WAV files load.
    auto tone = [](int rate, int channels, float hz) {
      std::vector<int16_t> pcm(static_cast<size_t>(rate) * 2 * channels);
      for (size_t k = 0; k < pcm.size(); ++k) {
        const int i = static_cast<int>(k) / channels, c = static_cast<int>(k) % channels;
        pcm[k] = static_cast<int16_t>(
            6553.0f * std::sin(6.2831853f * hz * (static_cast<float>(i) / rate) + static_cast<float>(c)));
      }
      return AudioClip::Create("tone", channels, rate, std::move(pcm));
    };
    const std::shared_ptr<AudioClip> clips[] = {tone(48000, 1, 110.0f), tone(44100, 2, 440.0f), tone(22050, 1, 220.0f)};
    for (int i = 0; i < voices; ++i) {
      auto* s = GameObject::Create("Voice" + std::to_string(i))->AddComponent<AudioSource>();
      s->clip(clips[i % 3]);
      s->loop(true);
      s->volume(0.5f);
      if (i % 4 == 3) s->pitch(1.0f + 0.05f * static_cast<float>(i % 7));
      s->Play();
      sources.push_back(s);
    }
  }
  ~MixScene() { Debug::SetStderr(true); }

  World world;
  std::vector<AudioSource*> sources;
};

// One iteration mixes one second of audio.
void BM_MixOneSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  MixScene scene(voices);
  AudioMixer& mixer = scene.world.Subsystem<AudioMixer>();
  std::vector<float> out(static_cast<size_t>(block) * 2);
  for (auto _ : state) {
    for (int done = 0; done < kOutputRate; done += block) {
      mixer.Mix(out.data(), block);
      benchmark::DoNotOptimize(out.data());
    }
    benchmark::ClobberMemory();
  }
  if (mixer.activeVoices() != voices) state.SkipWithError("voices stopped during the run");
  state.counters["voices"] = voices;
  state.SetLabel("per second of 48 kHz stereo");
}
BENCHMARK(BM_MixOneSecond)->Args({32, 512})->Args({32, 128})->Args({64, 512})->Unit(benchmark::kMillisecond);

// The same second with the game changing every source's volume and pitch each
// 1/60 s frame, as engine sounds do, so the voices glide all the time.
void BM_MixOneSecondWithMovingSettings(benchmark::State& state) {
  MixScene scene(32);
  AudioMixer& mixer = scene.world.Subsystem<AudioMixer>();
  std::vector<float> out(800 * 2);
  int frame = 0;
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f, ++frame) {
      for (size_t i = 0; i < scene.sources.size(); ++i) {
        scene.sources[i]->pitch(1.0f + 0.5f * std::sin(0.05f * static_cast<float>(frame + static_cast<int>(i))));
        scene.sources[i]->volume(0.5f + 0.4f * std::cos(0.07f * static_cast<float>(frame)));
      }
      mixer.Mix(out.data(), 800);
      benchmark::DoNotOptimize(out.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel("per second of 48 kHz stereo");
}
BENCHMARK(BM_MixOneSecondWithMovingSettings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
