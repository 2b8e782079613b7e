/*
 * Turns an Ogg Vorbis file held in memory into a clip of interleaved float samples. Decode lends
 * libvorbisfile a cursor over the caller's bytes through the Read, Seek and Tell callbacks, checks
 * the stream and channel counts, then pulls blocks until the decoder reports the end. A refusal on
 * the way returns null with the reason in the error string, which is also handed to
 * AudioClip::Create for the last step.
 */
#include "engine/audio/VorbisReader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// libvorbisfile reads through callbacks; these serve it the bytes in memory.
struct MemoryStream {
  const uint8_t* bytes;
  size_t size;
  size_t at = 0;
};

// Follows fread: only whole items are copied and their number is returned. With 10 bytes left, a
// request for 5 items of 4 bytes copies 8 bytes and returns 2; a return of 0 marks the end.
size_t Read(void* out, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (s->size - s->at) / size);
  if (items == 0) return 0;
  std::memcpy(out, s->bytes + s->at, items * size);
  s->at += items * size;
  return items;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  ogg_int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<ogg_int64_t>(s->at); break;
    case SEEK_END: base = static_cast<ogg_int64_t>(s->size); break;
    default: return -1;
  }
  // Both limits are checked before adding, so the sum cannot overflow. In a 100-byte stream at
  // position 40, SEEK_CUR takes offsets from -40 to 60; landing exactly on the end is allowed.
  if (offset < -base || offset > static_cast<ogg_int64_t>(s->size) - base) return -1;
  s->at = static_cast<size_t>(base + offset);
  return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

std::string Reason(int code) {
  switch (code) {
    case OV_EREAD: return "the stream cannot be read";
    case OV_ENOTVORBIS: return "not Vorbis data";
    case OV_EVERSION: return "an unknown Vorbis version";
    case OV_EBADHEADER: return "a damaged Vorbis header";
    case OV_EFAULT: return "the decoder failed";
    case OV_EBADLINK: return "a damaged link in the stream";
    case OV_HOLE: return "the stream has a gap or damaged page";
    default: return "decoder error " + std::to_string(code);
  }
}

// A clip is a sound effect or a music loop: minutes at most. Far more is a
// damaged length, not something to fill memory with.
constexpr size_t kMaxSamples = size_t{64} << 20;

}  // namespace

std::shared_ptr<AudioClip> VorbisReader::Decode(const uint8_t* bytes, size_t size, std::string name,
                                                std::string& error) {
  // Tell reports the position as a long, which has 32 bits on some platforms, so a larger buffer
  // could not be described.
  if (size > static_cast<size_t>(LONG_MAX)) {
    error = "file too large for the Vorbis decoder";
    return nullptr;
  }
  MemoryStream stream{bytes, size};
  // The close callback is null because the bytes belong to the caller.
  const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  OggVorbis_File file;
  if (const int code = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks); code != 0) {
    error = "not a playable Ogg Vorbis stream (" + Reason(code) + ")";
    return nullptr;
  }
  // Declared only after a successful open, so that every return from here on releases the
  // decoder's state.
  struct Closer {
    OggVorbis_File* file;
    ~Closer() { ov_clear(file); }
  } closer{&file};
  // Chained streams may each have their own rate and channel count, while a clip has one of each.
  if (ov_streams(&file) != 1) {
    error = "the Ogg file chains " + std::to_string(ov_streams(&file)) + " streams (only one is played)";
    return nullptr;
  }
  const vorbis_info* info = ov_info(&file, 0);
  if (!info || info->channels < 1 || info->channels > AudioClip::kMaxChannels) {
    error = std::to_string(info ? info->channels : 0) + " channels (only mono and stereo are played)";
    return nullptr;
  }
  const int channels = info->channels;
  const long rate = info->rate;
  std::vector<float> samples;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Returns frames, that is samples per channel, at most 4096 at a time; 0 is the end and a
    // negative value an error code. The pcm arrays belong to the decoder, so they are copied out
    // before the next call.
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames < 0) {
      error = "damaged audio data after " + std::to_string(samples.size() / static_cast<size_t>(channels)) +
              " frames (" + Reason(static_cast<int>(frames)) + ")";
      return nullptr;
    }
    // Checked before the block is appended. The limit of 67108864 counts the samples of all
    // channels, so stereo at 44100 Hz is refused past about 760 s.
    if (samples.size() + static_cast<size_t>(frames * channels) > kMaxSamples) {
      error = "longer than " + std::to_string(kMaxSamples / static_cast<size_t>(channels) / std::max(rate, 1L)) +
              " s, more than a clip is";
      return nullptr;
    }
    for (long f = 0; f < frames; ++f) {
      // The decoder gives one array per channel; the clip's samples are interleaved, so stereo
      // goes in as left 0, right 0, left 1, right 1.
      for (int c = 0; c < channels; ++c) samples.push_back(pcm[c][f]);
    }
  }
  if (samples.empty()) {
    error = "the Vorbis stream decodes to no audio";
    return nullptr;
  }
  return AudioClip::Create(std::move(name), channels, static_cast<int>(std::clamp(rate, 0L, long{INT_MAX})),
                           std::move(samples), &error);
}

}  // namespace engine
