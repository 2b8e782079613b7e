#pragma once
// Audio: clips decoded from WAV or Ogg Vorbis (WavReader, VorbisReader, or
// Resources::LoadAudioClip by path), AudioSource components that play them on
// game objects, the AudioListener's global pause and master volume, and the
// AudioMixer subsystem that resamples and sums every voice into the output:
// an audio device's callback pulls it in windowed runs, and headless frame
// steps pull each frame's share into a buffer tests can read. Sound is 2D:
// where a source stands does not change how it sounds.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VorbisReader.h"
#include "engine/audio/WavReader.h"
