#pragma once
// Vertex data that is written anew each frame (instances, particles, UI).
// Each upload goes into the buffer of a small ring least recently drawn
// from, so a draw still in flight never has its data written under it (a
// driver would wait for that draw), and in pieces: a driver that queues GL
// calls for a thread of its own (Mesa's glthread) copies a small piece into
// its queue, but waits for everything queued so far before taking a large
// one. Bytes equal to what a buffer of the ring already holds are not sent
// again (a still camera or an unchanged UI costs no upload), and of bytes
// the same size as what the chosen buffer holds only the changed pieces go.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gl/GlApi.h"

namespace engine {

class GlStreamBuffer {
 public:
  // The largest piece a single call sends.
  static constexpr size_t kPieceBytes = 4096;
  static constexpr size_t kRing = 4;

  explicit GlStreamBuffer(GLenum target);
  ~GlStreamBuffer();
  GlStreamBuffer(const GlStreamBuffer&) = delete;
  GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

  // Leaves the buffer that holds `bytes` bound to the target.
  void Upload(const void* data, size_t bytes);
  // Gives the buffer bound to `target` a new store holding `bytes`, sent in
  // pieces.
  static void Fill(GLenum target, const void* data, size_t bytes, GLenum usage);
  GLuint buffer() const { return buffers_[current_]; }
  // Uploads that sent data (the rest found it there already).
  uint64_t sent() const { return sent_; }

 private:
  GLenum target_;
  std::array<GLuint, kRing> buffers_{};
  std::array<std::vector<uint8_t>, kRing> held_;  // what each buffer holds
  std::array<uint64_t, kRing> lastUse_{};
  uint64_t uses_ = 0;
  size_t current_ = 0;
  uint64_t sent_ = 0;
};

}  // namespace engine
