/*
 * Builds small PNG files in memory, and reads two from disk, to compare the exact text
 * PngCheck::Problem returns for each. Chunks are assembled by Png from a type and a body, and
 * Header supplies the IHDR body. An empty string means the check found no problem.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/resources/PngCheck.h"

using engine::PngCheck;

namespace {

std::vector<uint8_t> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Appends v most significant byte first, the order PNG uses for lengths and sizes.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG of the given chunks (the check reads no CRC, so they are zero).
std::vector<uint8_t> Png(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const auto& [type, body] : chunks) {
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, 0);
  }
  return out;
}

std::vector<uint8_t> Header(uint32_t width, uint32_t height) {
  std::vector<uint8_t> body;
  Put32(body, width);
  Put32(body, height);
  // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace. With two 4-byte
  // sides these make the 13 bytes an IHDR must have.
  body.insert(body.end(), {8, 6, 0, 0, 0});
  return body;
}

TEST(PngCheckTest, ChunksMustFitTheFileBeforeTheDecoderTrustsThem) {
  const std::vector<uint8_t> whole = Png({{"IHDR", Header(4, 4)}, {"IDAT", std::vector<uint8_t>(20)}, {"IEND", {}}});
  // Signature (8) and IHDR (25) put IDAT at byte 33 and its body at 41. Cutting at 47 leaves 6
  // bytes, and the message says 2 because 4 are kept for the CRC.
  const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 47);
  // A length past the file, the fault itself, with the chunk's header whole.
  std::vector<uint8_t> huge = Png({{"IHDR", Header(4, 4)}, {"IDAT", {1, 2, 3}}, {"IEND", {}}});
  // Turns the length 3 into 0x7f000003, which is 2130706435. The file has 60 bytes, 19 of them
  // after the chunk's header, so 15 remain beside the CRC.
  huge[33] = 0x7f;
  const struct {
    const char* label;
    std::vector<uint8_t> bytes;
    std::string problem;
  } cases[] = {
      {"a shipped avatar", Read(std::string(NITRO_SOURCE_ASSETS) + "/Avatars-assets/0.png"), ""},
      {"the fuzzer's 2 GB IDAT", Read(std::string(NITRO_FIXTURES) + "/pictures/idat_past_end.png"),
       "chunk at byte 61 is cut off (the file ends without IEND)"},
      {"IDAT length past the file", huge, "chunk \"IDAT\" at byte 33 claims 2130706435 bytes but only 15 follow"},
      {"cut inside a chunk", cut, "chunk \"IDAT\" at byte 33 claims 20 bytes but only 2 follow"},
      {"no IEND", Png({{"IHDR", Header(4, 4)}, {"IDAT", {1, 2}}}), "chunk at byte 47 is cut off (the file ends without IEND)"},
      {"no pixels", Png({{"IHDR", Header(4, 4)}, {"IEND", {}}}), "no IDAT chunk: the file holds no pixels"},
      {"data before the header", Png({{"IDAT", {1}}, {"IHDR", Header(4, 4)}}), "the first chunk is not a 13-byte IHDR"},
      {"too wide", Png({{"IHDR", Header(100000, 4)}, {"IDAT", {1}}, {"IEND", {}}}),
       "100000 x 4 pixels (each side 1 to 8192)"},
      {"no height", Png({{"IHDR", Header(4, 0)}, {"IDAT", {1}}, {"IEND", {}}}), "4 x 0 pixels (each side 1 to 8192)"},
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, "not a PNG file"},
  };
  for (const auto& c : cases) {
    // Read returns no bytes for a file it cannot open, so a missing fixture stops here under its
    // own label.
    ASSERT_FALSE(c.bytes.empty()) << c.label;
    EXPECT_EQ(PngCheck::Problem(c.bytes.data(), c.bytes.size()), c.problem) << c.label;
  }
}

}  // namespace
