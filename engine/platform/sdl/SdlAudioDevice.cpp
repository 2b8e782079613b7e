/*
 * Opens an SDL output whose callback thread pulls mixed audio until the device is closed or lost.
 * Open finishes all set-up while the device is still paused and starts it last. A stopped device
 * is noticed only when Check is called; Check and the destructor both end in Close, which does
 * nothing the second time. The mixer is held by reference and must outlive this object.
 */
#include "engine/platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {
// About 21 ms at 48 kHz: short enough for button clicks, long enough not to starve.
constexpr int kBufferFrames = 1024;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer) {
  std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice(mixer));
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("No sound: the audio system does not start (") + SDL_GetError() +
                      "); the game runs silent");
    return nullptr;
  }
  // Set only after the audio system has started: each early return below destroys d, whose
  // destructor then quits the subsystem exactly once.
  d->started_ = true;
  SDL_AudioSpec want{};
  want.freq = mixer.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(mixer.channels());
  want.samples = kBufferFrames;
  want.callback = &SdlAudioDevice::Callback;
  // The object lives on the heap, so this pointer stays good when the unique_ptr is handed to the
  // caller.
  want.userdata = d.get();
  SDL_AudioSpec got{};
  // The mixer follows the device's rate; SDL converts anything else.
  d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (d->device_ == 0) {
    Debug::LogWarning(std::string("No sound: no audio output device (") + SDL_GetError() + "); the game runs silent");
    return nullptr;
  }
  // SDL opens devices paused, so the mixer can be retuned here without a callback mixing at the
  // same time.
  if (got.freq != mixer.sampleRate() && !mixer.Configure(got.freq, mixer.channels())) {
    Debug::LogWarning("No sound: the audio device runs at " + std::to_string(got.freq) +
                      " Hz, which the mixer cannot; the game runs silent");
    return nullptr;
  }
  d->sampleRate_ = got.freq;
  d->channels_ = got.channels;
  d->bufferFrames_ = got.samples;
  const char* driver = SDL_GetCurrentAudioDriver();
  d->driver_ = driver ? driver : "";
  mixer.devicePulls(true);
  // Must come after channels_ is set, because the callback divides by it.
  SDL_PauseAudioDevice(d->device_, 0);
  Debug::Log("Sound: " + d->driver_ + " output, " + std::to_string(d->sampleRate_) + " Hz, " +
             std::to_string(d->channels_) + " channel(s), " + std::to_string(d->bufferFrames_) + " frame buffer");
  return d;
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  // One frame is one float per channel: 8192 bytes of stereo are 8192 / (4 * 2) = 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float) * static_cast<size_t>(d->channels_));
  d->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
  // Relaxed order is enough, since the count is not used to publish other data.
  d->played_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

uint64_t SdlAudioDevice::framesPlayed() const { return played_.load(std::memory_order_relaxed); }

bool SdlAudioDevice::Check() {
  if (device_ == 0) return false;
  if (SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED) return true;
  Debug::LogWarning("Sound: the audio device went away; the game runs silent");
  Close();
  return false;
}

void SdlAudioDevice::Close() {
  if (device_ != 0) {
    // Waits for a callback in progress, so the mixer is never mixed into afterwards.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_.devicePulls(false);
  }
}

SdlAudioDevice::~SdlAudioDevice() {
  Close();
  // Close has already run, so the device is gone before its subsystem quits.
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
