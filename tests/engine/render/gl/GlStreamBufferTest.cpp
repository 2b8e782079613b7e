// Per-frame vertex data: what a stream buffer holds after each upload, and
// which uploads send nothing.
#include "engine/render/gl/GlStreamBuffer.h"

#include <cstdint>
#include <vector>

#include "engine/render/gl/GlTestContext.h"

using namespace engine;

namespace {

std::vector<uint8_t> Held(const GlStreamBuffer& stream, size_t bytes) {
  std::vector<uint8_t> out(bytes);
  glBindBuffer(GL_ARRAY_BUFFER, stream.buffer());
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), out.data());
  return out;
}

std::vector<uint8_t> Pattern(size_t bytes, uint8_t seed) {
  std::vector<uint8_t> v(bytes);
  for (size_t i = 0; i < bytes; ++i) v[i] = static_cast<uint8_t>(i * 7 + seed);
  return v;
}

}  // namespace

TEST(GlStreamBufferTest, EachUploadLeavesItsBytesBoundAndUnchangedBytesAreNotSentAgain) {
  NITRO_REQUIRE_GL(gl, 64, 64);
  GlStreamBuffer stream(GL_ARRAY_BUFFER);
  // Several pieces and a ragged end.
  const size_t bytes = GlStreamBuffer::kPieceBytes * 3 + 100;
  const std::vector<uint8_t> a = Pattern(bytes, 1);
  stream.Upload(a.data(), a.size());
  EXPECT_EQ(stream.sent(), 1u);
  EXPECT_EQ(Held(stream, bytes), a);
  const GLuint holdingA = stream.buffer();

  // The same bytes again (a still frame): nothing sent, the same buffer.
  stream.Upload(a.data(), a.size());
  EXPECT_EQ(stream.sent(), 1u);
  EXPECT_EQ(stream.buffer(), holdingA);

  // Frames that each change a byte in a different piece go round the ring,
  // each buffer patched from what it held some uploads ago: every one must
  // still end up holding exactly the frame's bytes.
  std::vector<uint8_t> frame = a;
  for (int i = 0; i < 3 * static_cast<int>(GlStreamBuffer::kRing); ++i) {
    SCOPED_TRACE(i);
    frame[(static_cast<size_t>(i) * 5003) % bytes] ^= 0x5a;
    stream.Upload(frame.data(), frame.size());
    EXPECT_EQ(Held(stream, bytes), frame);
  }

  // Two views taking turns (a shadow pass and a camera) both stay in the
  // ring: after one upload each, neither is sent again.
  const std::vector<uint8_t> b = Pattern(bytes, 9);
  stream.Upload(a.data(), a.size());
  stream.Upload(b.data(), b.size());
  const uint64_t sent = stream.sent();
  for (int i = 0; i < 4; ++i) {
    stream.Upload(a.data(), a.size());
    EXPECT_EQ(Held(stream, bytes), a);
    stream.Upload(b.data(), b.size());
    EXPECT_EQ(Held(stream, bytes), b);
  }
  EXPECT_EQ(stream.sent(), sent);

  // Another size takes a store of its own; nothing at all is an upload too.
  const std::vector<uint8_t> small = Pattern(10, 3);
  stream.Upload(small.data(), small.size());
  EXPECT_EQ(Held(stream, small.size()), small);
  stream.Upload(nullptr, 0);
  EXPECT_EQ(stream.sent(), sent + 2);
}
