#pragma once
// The sound card: an SDL audio device whose callback pulls interleaved float
// frames from the world's AudioMixer (its thread-safe Mix entry). Open takes
// the mixer's rate where the device allows and retunes the mixer to what the
// device gives. With no device the game runs silent and says so in one log
// line; the mixer then keeps mixing for nobody, so sounds still start and
// end on time. A device that goes away mid-run (unplugged) is noticed by
// Check and dropped the same way.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioMixer;

class SdlAudioDevice {
 public:
  // Null when there is no usable output (logged once).
  static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer);
  // Stops the callback before returning, so the mixer may go after it.
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // False once the device stopped for good; it is then closed and the
  // mixer mixes headless again.
  bool Check();
  bool open() const { return device_ != 0; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  int bufferFrames() const { return bufferFrames_; }
  const std::string& driver() const { return driver_; }
  // Frames the callback has handed to the device so far.
  uint64_t framesPlayed() const;

 private:
  SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
  static void Callback(void* self, uint8_t* stream, int bytes);
  void Close();

  AudioMixer& mixer_;
  uint32_t device_ = 0;
  bool started_ = false;
  int sampleRate_ = 0;
  int channels_ = 0;
  int bufferFrames_ = 0;
  std::string driver_;
  std::atomic<uint64_t> played_{0};  // written by the callback thread
};

}  // namespace engine
