/*
 * Passes the listener's pause and volume on to the current world's AudioMixer, looked up on each
 * call, so nothing is stored here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace engine {
namespace {

AudioMixer& Mixer() { return World::Current().Subsystem<AudioMixer>(); }

}  // namespace

bool AudioListener::pause() { return Mixer().paused(); }
void AudioListener::pause(bool value) { Mixer().paused(value); }
float AudioListener::volume() { return Mixer().volume(); }
void AudioListener::volume(float value) { Mixer().volume(value); }

}  // namespace engine
