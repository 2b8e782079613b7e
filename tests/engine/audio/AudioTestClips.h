/*
 * Makes audio input for tests in two forms: clips filled from a function of frame and channel, and
 * the bytes of a WAV file. For a WavFile, a test sets the fields, calls Add for each sample and
 * then Bytes. Add encodes by format and bits at the moment of the call, so both must be set before
 * the first sample. The switches and deltas leave out a chunk or make a header disagree with its
 * content.
 */
#pragma once
// Small clips and WAV files made in code, so the audio tests know every sample.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

// A clip whose frame i holds fn(i, channel).
inline std::shared_ptr<engine::AudioClip> MakeClip(int frames, int rate, int channels,
                                                   const std::function<float(int, int)>& fn,
                                                   const std::string& name = "clip") {
  // Samples are interleaved: with 2 channels, frame 3 of channel 1 lands at 3 * 2 + 1 = 7. The
  // cast comes before the product, so long clips do not overflow int.
  std::vector<float> data(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) data[static_cast<size_t>(i) * channels + c] = fn(i, c);
  }
  return engine::AudioClip::Create(name, channels, rate, std::move(data));
}

inline std::shared_ptr<engine::AudioClip> Constant(float value, int frames, int rate = 48000) {
  return MakeClip(frames, rate, 1, [value](int, int) { return value; }, "constant");
}

// Frame i holds i / frames: every frame is distinct and interpolation is exact.
inline std::shared_ptr<engine::AudioClip> Ramp(int frames, int rate = 48000) {
  return MakeClip(frames, rate, 1, [frames](int i, int) { return static_cast<float>(i) / frames; }, "ramp");
}

// RIFF/WAVE bytes put together field by field, independently of the reader.
struct WavFile {
  uint16_t format = 1;  // 1 PCM, 3 float
  uint16_t channels = 1;
  uint32_t rate = 48000;
  uint16_t bits = 16;
  int blockAlign = -1;      // -1: channels * bits / 8
  bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE with `format` as sub-format
  std::vector<uint8_t> data;
  bool writeFmt = true;
  bool writeData = true;
  std::vector<uint8_t> junkBeforeFmt;  // an extra "LIST" chunk, odd sizes included
  // Added to the size fields alone; the bytes stay as they are, so a header can claim more or less
  // than follows.
  int64_t riffSizeDelta = 0;
  int64_t dataSizeDelta = 0;

  static void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
  }
  static void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

  // Appends one sample of `value` (-1..1) in this file's format.
  void Add(double value) {
    if (format == 3 && bits == 32) {
      float f = static_cast<float>(value);
      uint32_t u;
      std::memcpy(&u, &f, 4);
      Put32(data, u);
    } else if (format == 3) {
      uint64_t u;
      std::memcpy(&u, &value, 8);
      Put32(data, static_cast<uint32_t>(u));
      Put32(data, static_cast<uint32_t>(u >> 32));
    } else if (bits == 8) {
      // 8-bit samples are unsigned around 128: 0 gives 128, -0.5 gives 64.
      data.push_back(static_cast<uint8_t>(static_cast<int>(value * 128) + 128));
    } else {
      // Full scale is 2^(bits - 1), cut towards zero: 0.5 at 16 bits is 16384, stored low byte
      // first as 0x00 0x40.
      const int64_t v = static_cast<int64_t>(value * static_cast<double>(int64_t{1} << (bits - 1)));
      for (int byte = 0; byte < bits / 8; ++byte) data.push_back(static_cast<uint8_t>(v >> (8 * byte)));
    }
  }

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    if (!junkBeforeFmt.empty()) {
      PutTag(body, "LIST");
      Put32(body, static_cast<uint32_t>(junkBeforeFmt.size()));
      body.insert(body.end(), junkBeforeFmt.begin(), junkBeforeFmt.end());
      // Chunks take an even number of bytes, but the pad is not counted: 3 bytes of junk state 3
      // and occupy 4.
      if (junkBeforeFmt.size() % 2) body.push_back(0);
    }
    if (writeFmt) {
      PutTag(body, "fmt ");
      // 40 is the plain 16 plus a 2-byte extension length and its 22 bytes: 2 valid bits, 4
      // channel mask, 16 sub-format.
      Put32(body, extensible ? 40 : 16);
      Put16(body, extensible ? 0xFFFE : format);
      Put16(body, channels);
      Put32(body, rate);
      // An override, 0 included, also changes the byte rate below; by default 2 channels of 16
      // bits give 4.
      const uint32_t align = blockAlign >= 0 ? static_cast<uint32_t>(blockAlign) : channels * bits / 8u;
      Put32(body, rate * align);
      Put16(body, align);
      Put16(body, bits);
      if (extensible) {
        Put16(body, 22);
        Put16(body, bits);
        Put32(body, channels == 2 ? 3 : 4);
        const uint8_t guid[16] = {static_cast<uint8_t>(format), 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        body.insert(body.end(), guid, guid + 16);
      }
    }
    if (writeData) {
      PutTag(body, "data");
      Put32(body, static_cast<uint32_t>(static_cast<int64_t>(data.size()) + dataSizeDelta));
      body.insert(body.end(), data.begin(), data.end());
      if (data.size() % 2) body.push_back(0);
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The size covers what follows it, the WAVE tag and pad bytes included, so the body has to be
    // finished first.
    Put32(out, static_cast<uint32_t>(static_cast<int64_t>(body.size()) + riffSizeDelta));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
};

}  // namespace audiotest
