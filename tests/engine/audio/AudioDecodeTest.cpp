/*
 * Checks the WAV and Vorbis decoders: well-formed input must give the expected clip, and damaged
 * input must give no clip and, where checked, an error text that says why. WAV input is built in
 * memory by WavFile, whose fields a test changes before Bytes() lays out the file, so one builder
 * serves valid and damaged cases alike. Vorbis input is read from fixture files under
 * NITRO_FIXTURES, and one test cuts and overwrites those bytes. Two parameterised suites run a
 * single test body over a table, one of sample formats and one of kinds of damage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioTestClips.h"
#include "engine/audio/VorbisReader.h"
#include "engine/audio/WavReader.h"

using namespace engine;
using audiotest::WavFile;

namespace {

// The byte buffer is gone when this returns, so the clip must hold its own copy of the samples for
// the tests to read.
std::shared_ptr<AudioClip> Decode(const WavFile& wav, std::string& error) {
  const std::vector<uint8_t> bytes = wav.Bytes();
  return WavReader::Decode(bytes.data(), bytes.size(), "test", error);
}

// format is the WAVE format tag, 1 for integer PCM and 3 for IEEE float. extensible asks for the
// longer header form that carries the tag in a sub-format field.
struct WavFormatCase {
  const char* label;
  uint16_t format;
  uint16_t bits;
  uint16_t channels;
  bool extensible;
};

class AudioWavFormats : public ::testing::TestWithParam<WavFormatCase> {};

}  // namespace

// Values every format holds exactly, so decoding must give them back bit for bit.
TEST_P(AudioWavFormats, SamplesRoundTrip) {
  const WavFormatCase& c = GetParam();
  WavFile wav;
  wav.format = c.format;
  wav.bits = c.bits;
  wav.channels = c.channels;
  wav.extensible = c.extensible;
  wav.rate = 22050;
  // Each value is a small multiple of a power of two, exact even in 8 bits: -0.125 is -16/128.
  // Plus 1.0 is left out because integer PCM stops one step short of it.
  const std::vector<double> values = {0.0, 0.5, -0.5, -1.0, 0.25, -0.125};
  for (double v : values) {
    // The second channel gets -v/2, so swapped or duplicated channels would show up as wrong
    // values.
    for (int ch = 0; ch < c.channels; ++ch) wav.Add(ch == 0 ? v : -v / 2);
  }
  std::string error;
  auto clip = Decode(wav, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), c.channels);
  EXPECT_EQ(clip->frequency(), 22050);
  ASSERT_EQ(clip->samples(), static_cast<int64_t>(values.size()));
  EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(values.size()) / 22050.0f);
  // What 16 bits hold exactly is kept in 16 bits, the rest as float.
  const bool sixteen = c.format == 1 && c.bits <= 16;
  EXPECT_EQ(clip->sixteenBit(), sixteen);
  // For pcm16stereo this is 6 frames × 2 channels × 2 bytes = 24; for float64stereo, kept as
  // 32-bit float, it is 6 × 2 × 4 = 48.
  EXPECT_EQ(clip->bytes(), values.size() * static_cast<size_t>(c.channels) * (sixteen ? 2 : 4));
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(clip->Sample(static_cast<int64_t>(i), 0), static_cast<float>(values[i])) << "frame " << i;
    if (c.channels == 2) {
      EXPECT_EQ(clip->Sample(static_cast<int64_t>(i), 1), static_cast<float>(-values[i] / 2));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllFormats, AudioWavFormats,
    ::testing::Values(WavFormatCase{"pcm8mono", 1, 8, 1, false}, WavFormatCase{"pcm16stereo", 1, 16, 2, false},
                      WavFormatCase{"pcm24mono", 1, 24, 1, false}, WavFormatCase{"pcm32stereo", 1, 32, 2, false},
                      WavFormatCase{"float32mono", 3, 32, 1, false}, WavFormatCase{"float64stereo", 3, 64, 2, false},
                      WavFormatCase{"extensible16", 1, 16, 2, true}, WavFormatCase{"extensibleFloat", 3, 32, 1, true}),
    [](const auto& info) { return std::string(info.param.label); });

// RIFF chunks start on even offsets, so a chunk of 3 bytes takes up 4. A reader that missed the
// padding would look for the next chunk header one byte too early.
TEST(AudioWav, SkipsUnknownChunksIncludingOddSizedOnes) {
  WavFile wav;
  wav.junkBeforeFmt = {'a', 'b', 'c'};  // odd: padded with one byte
  wav.Add(0.5);
  wav.Add(-0.5);
  std::string error;
  auto clip = Decode(wav, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), 2);
  EXPECT_EQ(clip->Sample(1, 0), -0.5f);
}

TEST(AudioWav, DropsATrailingPartialFrame) {
  WavFile wav;
  wav.channels = 2;
  wav.Add(0.5);
  wav.Add(0.25);
  // A 16-bit stereo frame takes four bytes and the data now has five, so the frame count must
  // round down to 1.
  wav.data.push_back(0x12);  // half a sample of a second frame
  std::string error;
  auto clip = Decode(wav, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), 1);
}

// A NaN or infinity would spread to every sum it is mixed into, so such samples become zero one by
// one, and the finite 0.75 after them must survive.
TEST(AudioWav, NonFiniteFloatSamplesBecomeSilence) {
  WavFile wav;
  wav.format = 3;
  wav.bits = 32;
  wav.Add(std::nan(""));
  wav.Add(INFINITY);
  wav.Add(0.75);
  std::string error;
  auto clip = Decode(wav, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Sample(0, 0), 0.0f);
  EXPECT_EQ(clip->Sample(1, 0), 0.0f);
  EXPECT_EQ(clip->Sample(2, 0), 0.75f);
}

namespace {

// The damage function changes the builder's fields, not the finished bytes, so sizes that the case
// leaves alone still follow from the fields.
struct DamagedCase {
  const char* label;
  std::function<void(WavFile&)> damage;
  const char* reason;  // part of the error text
};

class AudioWavDamaged : public ::testing::TestWithParam<DamagedCase> {};

}  // namespace

TEST_P(AudioWavDamaged, IsRefusedWithAReason) {
  WavFile wav;
  for (int i = 0; i < 8; ++i) wav.Add(0.25);
  GetParam().damage(wav);
  std::string error;
  EXPECT_FALSE(Decode(wav, error));
  // Matching part of the text shows that the file was refused for the intended reason and not for
  // some other defect.
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// For riffSizeZero, the size field normally holds the file length less 8, so a delta of 8 minus
// the length makes it 0, and the error adds the 8 header bytes back. noChannels keeps a non-zero
// block align, so the channel count is what the error must name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioWavDamaged,
    ::testing::Values(
        DamagedCase{"riffLongerThanFile", [](WavFile& w) { w.riffSizeDelta = 100; }, "RIFF header says"},
        // A size of 0 once sent the chunk walk past the end of the file.
        DamagedCase{"riffSizeZero", [](WavFile& w) { w.riffSizeDelta = -static_cast<int>(w.Bytes().size()) + 8; },
                    "RIFF header says 8 bytes"},
        DamagedCase{"dataLongerThanFile", [](WavFile& w) { w.dataSizeDelta = 1000; }, "chunk \"data\""},
        DamagedCase{"noFmt", [](WavFile& w) { w.writeFmt = false; }, "no fmt chunk"},
        DamagedCase{"noData", [](WavFile& w) { w.writeData = false; }, "no data chunk"},
        DamagedCase{"emptyData", [](WavFile& w) { w.data.clear(); }, "no whole frame"},
        DamagedCase{"adpcm", [](WavFile& w) { w.format = 2; }, "format 2"},
        DamagedCase{"pcm12", [](WavFile& w) { w.bits = 12; }, "12-bit PCM"},
        DamagedCase{"float16", [](WavFile& w) { w.format = 3; w.bits = 16; }, "16-bit float"},
        DamagedCase{"noChannels", [](WavFile& w) { w.channels = 0; w.blockAlign = 2; }, "0 channels"},
        DamagedCase{"sixChannels", [](WavFile& w) { w.channels = 6; }, "6 channels"},
        DamagedCase{"badBlockAlign", [](WavFile& w) { w.blockAlign = 3; }, "block align 3"},
        DamagedCase{"zeroRate", [](WavFile& w) { w.rate = 0; }, "sample rate 0"}),
    [](const auto& info) { return std::string(info.param.label); });

// The empty input may come with a null data pointer, so the length has to be checked before the
// tag is read. The last input has a proper RIFF tag but a form type other than WAVE.
TEST(AudioWav, RefusesBytesThatAreNoWav) {
  std::vector<std::vector<uint8_t>> inputs = {
      {}, {'R', 'I', 'F', 'F'}, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}};
  for (const auto& bytes : inputs) {
    std::string error;
    EXPECT_FALSE(WavReader::Decode(bytes.data(), bytes.size(), "x", error));
    EXPECT_EQ(error, "not a RIFF/WAVE file");
  }
}

// The RIFF header gives the full length, so every cut of a file is refused before anything is read past its end.
TEST(AudioWav, EveryTruncationIsSafe) {
  WavFile wav;
  wav.channels = 2;
  for (int i = 0; i < 10; ++i) wav.Add(i / 10.0);
  const std::vector<uint8_t> bytes = wav.Bytes();
  // The loop stops one byte short of the full length, since the whole file would decode. Each cut
  // gets a vector of its own, so a read past the cut also leaves the buffer, where a memory
  // checker can notice it.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
    std::string error;
    EXPECT_FALSE(WavReader::Decode(cut.data(), cut.size(), "cut", error)) << n << " bytes";
  }
}

TEST(AudioVorbis, DecodesTheToneFixture) {
  std::ifstream in(std::string(NITRO_FIXTURES) + "/audio/tone440.ogg", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A fixture that cannot be opened reads as no bytes, and this reports it before the decoder is
  // blamed.
  ASSERT_FALSE(bytes.empty());
  std::string error;
  auto clip = VorbisReader::Decode(bytes.data(), bytes.size(), "tone440", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
  // Half amplitude and 440 Hz: about 110 upward zero crossings in a quarter second.
  float peak = 0;
  int crossings = 0;
  // Starts at 1 because each frame is compared with the one before it.
  for (int64_t i = 1; i < clip->samples(); ++i) {
    peak = std::max(peak, std::fabs(clip->Sample(i, 0)));
    if (clip->Sample(i - 1, 0) < 0 && clip->Sample(i, 0) >= 0) ++crossings;
  }
  // Vorbis is lossy, so the peak and the crossings are only near those of the original tone.
  EXPECT_NEAR(peak, 0.5f, 0.08f);
  EXPECT_NEAR(crossings, 110, 3);
}

TEST(AudioVorbis, RefusesDamagedStreams) {
  std::ifstream in(std::string(NITRO_FIXTURES) + "/audio/tone440.ogg", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 200u);
  std::vector<std::vector<uint8_t>> inputs = {
      {},
      {'O', 'g', 'g', 'S', 0, 2, 0, 0},
      std::vector<uint8_t>(bytes.begin(), bytes.begin() + 60),  // inside the headers
      std::vector<uint8_t>(500, 0x5A)};
  std::ifstream damaged(std::string(NITRO_FIXTURES) + "/audio/tone440_vendor_length.ogg", std::ios::binary);
  inputs.emplace_back(std::istreambuf_iterator<char>(damaged), std::istreambuf_iterator<char>());
  // Equal sizes mean the damaged fixture differs in content and not in length. A missing file
  // would read as empty and fail here.
  ASSERT_EQ(inputs.back().size(), bytes.size());
  // Every 32-bit field of the headers set to a huge value, one at a time.
  for (size_t at = 0; at + 4 <= 400; ++at) {
    std::vector<uint8_t> b = bytes;
    // Stored low byte first, the value becomes 08 ff fe fe. The start moves one byte at a time, so
    // fields at any alignment get hit.
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(0xfefeff08u >> (8 * i));
    std::string error;
    // Some overwrites may land where they do not prevent decoding, so success is allowed. A
    // refusal must give a reason, and each call must return at all.
    if (!VorbisReader::Decode(b.data(), b.size(), "bad", error)) {
      EXPECT_FALSE(error.empty()) << "at " << at;
    }
  }
  for (const auto& b : inputs) {
    std::string error;
    EXPECT_FALSE(VorbisReader::Decode(b.data(), b.size(), "bad", error)) << b.size() << " bytes";
    EXPECT_FALSE(error.empty());
  }
}
