/*
 * Parses a RIFF/WAVE file in memory into a clip. Decode checks the outer header, walks the chunks
 * to find the first fmt and the first data chunk, and only then judges the format and converts the
 * samples. PCM of 8 or 16 bits stays integer, while wider PCM and float input becomes float
 * through DecodeSample. Each refusal returns null with the reason in the error string.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by the KSDATAFORMAT_SUBTYPE GUIDs; the first two bytes hold the format tag.
constexpr uint8_t kSubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian fields are put together byte by byte, so neither the alignment of p nor the host's
// byte order matters: 0x44 0xAC gives 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Bytes outside printable ASCII become '?', so a damaged chunk name cannot put control characters
// into an error message.
std::string FourCc(const uint8_t* p) {
  std::string s(reinterpret_cast<const char*>(p), 4);
  for (char& c : s) {
    if (c < 32 || c > 126) c = '?';
  }
  return s;
}

// The fmt chunk's fields that decoding needs. For an extensible header, tag ends up holding the
// sub-format's tag.
struct Format {
  uint16_t tag = 0;
  int channels = 0;
  uint32_t rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// A sample wider than 16 bits, or a float one.
float DecodeSample(const uint8_t* p, const Format& f) {
  if (f.tag == kFormatFloat) {
    if (f.bits == 32) {
      float v;
      // Copied rather than cast, since a sample may start at any byte offset in the file.
      std::memcpy(&v, p, 4);
      return v;
    }
    double v;
    std::memcpy(&v, p, 8);
    return static_cast<float>(v);
  }
  switch (f.bits) {
    case 24: {
      // The three bytes fill the top of a 32-bit word, and the shift back down by 8 carries the
      // sign along: 00 00 80 becomes -8388608 and so -1.0, FF FF FF becomes -1.
      int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24) >> 8;
      return static_cast<float>(v) / 8388608.0f;
    }
    // Only 32-bit PCM gets here, since Decode refuses other widths and keeps 8 and 16 bits out of
    // this function.
    default: return static_cast<float>(static_cast<double>(static_cast<int32_t>(U32(p))) / 2147483648.0);
  }
}

}  // namespace

std::shared_ptr<AudioClip> WavReader::Decode(const uint8_t* bytes, size_t size, std::string name,
                                             std::string& error) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }
  // Held in 64 bits so that adding 8 to a size near the 32-bit limit does not wrap round and pass
  // the check.
  const uint64_t riffSize = U32(bytes + 4);
  // The size counts "WAVE" itself, so less than 4 is as damaged as too much.
  if (riffSize < 4 || riffSize + 8 > size) {
    error = "RIFF header says " + std::to_string(riffSize + 8) + " bytes but the file has " + std::to_string(size);
    return nullptr;
  }
  const size_t end = static_cast<size_t>(riffSize + 8);

  Format fmt;
  bool haveFmt = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= end) {
    const uint8_t* chunk = bytes + pos;
    const uint64_t chunkSize = U32(chunk + 4);
    // The loop condition guarantees pos + 8 <= end, so the subtraction cannot go below zero.
    // Comparing this way also avoids adding an unchecked size to pos.
    if (chunkSize > end - pos - 8) {
      error = "chunk \"" + FourCc(chunk) + "\" at byte " + std::to_string(pos) + " claims " +
              std::to_string(chunkSize) + " bytes but only " + std::to_string(end - pos - 8) + " follow";
      return nullptr;
    }
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFmt) {
      if (chunkSize < 16) {
        error = "fmt chunk is " + std::to_string(chunkSize) + " bytes, at least 16 expected";
        return nullptr;
      }
      fmt.tag = U16(body);
      fmt.channels = U16(body + 2);
      fmt.rate = U32(body + 4);
      fmt.blockAlign = U16(body + 12);
      fmt.bits = U16(body + 14);
      if (fmt.tag == kFormatExtensible) {
        // The 16-byte sub-format GUID starts at byte 24 of the body: two bytes of format tag, then
        // the 14-byte tail compared here. Together they end at byte 40, hence the minimum size.
        if (chunkSize < 40 || std::memcmp(body + 26, kSubformatTail, sizeof kSubformatTail) != 0) {
          error = "fmt chunk: extensible format without a known sub-format";
          return nullptr;
        }
        fmt.tag = U16(body + 24);
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
      data = body;
      dataSize = static_cast<size_t>(chunkSize);
    }
    // A chunk of 5 bytes advances by 8 + 5 + 1 = 14. If the last chunk is odd and its padding byte
    // is absent, pos ends one past the end and the walk stops without an error.
    pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);  // chunks are padded to even sizes
    if (pos > end) break;
  }

  // Checked after the walk rather than during it, so a data chunk placed before the fmt chunk is
  // accepted.
  if (!haveFmt) {
    error = "no fmt chunk";
    return nullptr;
  }
  if (!data) {
    error = "no data chunk";
    return nullptr;
  }
  if (fmt.tag != kFormatPcm && fmt.tag != kFormatFloat) {
    error = "fmt chunk: format " + std::to_string(fmt.tag) + " is neither PCM (1) nor float (3)";
    return nullptr;
  }
  const bool bitsOk = fmt.tag == kFormatPcm ? (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32)
                                            : (fmt.bits == 32 || fmt.bits == 64);
  if (!bitsOk) {
    error = "fmt chunk: " + std::to_string(fmt.bits) + "-bit " + (fmt.tag == kFormatPcm ? "PCM" : "float") +
            " samples are not supported";
    return nullptr;
  }
  if (fmt.channels < 1 || fmt.channels > AudioClip::kMaxChannels) {
    error = "fmt chunk: " + std::to_string(fmt.channels) + " channels (only mono and stereo are played)";
    return nullptr;
  }
  const int bytesPerSample = fmt.bits / 8;
  // With channels and width already checked, a match also proves that blockAlign is not zero
  // before it is used as a divisor. Stereo at 24 bits needs 2 x 3 = 6.
  if (fmt.blockAlign != fmt.channels * bytesPerSample) {
    error = "fmt chunk: block align " + std::to_string(fmt.blockAlign) + " does not match " +
            std::to_string(fmt.channels) + " x " + std::to_string(fmt.bits) + "-bit samples";
    return nullptr;
  }
  // A trailing partial frame is what a cut-off writer leaves; the whole frames still play.
  const size_t frames = dataSize / static_cast<size_t>(fmt.blockAlign);
  // Ten data bytes with a block align of 4 make 2 frames and leave 2 bytes unread; 3 bytes make
  // none and are refused.
  if (frames == 0) {
    error = "data chunk holds no whole frame";
    return nullptr;
  }

  // The cap keeps an absurd 32-bit rate within the range of int.
  const int rate = static_cast<int>(std::min<uint32_t>(fmt.rate, 1u << 30));
  if (fmt.tag != kFormatFloat && fmt.bits <= 16) {
    // 8 and 16 bits fit 16-bit samples exactly (8-bit WAV is unsigned: an
    // 8-bit v is (v - 128) * 256).
    std::vector<int16_t> pcm(frames * static_cast<size_t>(fmt.channels));
    const uint8_t* p = data;
    for (int16_t& s : pcm) {
      // For 8 bits, 0 maps to -32768, 128 to 0 and 255 to 32512. For 16 bits the same bit pattern
      // is reread as signed.
      s = fmt.bits == 8 ? static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256) : static_cast<int16_t>(U16(p));
      p += bytesPerSample;
    }
    return AudioClip::Create(std::move(name), fmt.channels, rate, std::move(pcm), &error);
  }
  std::vector<float> samples(frames * static_cast<size_t>(fmt.channels));
  const uint8_t* p = data;
  for (float& s : samples) {
    s = DecodeSample(p, fmt);
    p += bytesPerSample;
  }
  return AudioClip::Create(std::move(name), fmt.channels, rate, std::move(samples), &error);
}

}  // namespace engine
