/*
 * Keeps vertex bytes in a ring of GL buffers with a CPU copy of each buffer's contents. Upload
 * searches those copies first; on a miss it takes the least recently used slot, patching it when
 * the sizes match and refilling it through Fill otherwise. Each copy must stay equal to its GL
 * store, because the comparisons look at nothing else.
 */
#include "engine/render/gl/GlStreamBuffer.h"

#include <algorithm>
#include <cstring>

namespace engine {

GlStreamBuffer::GlStreamBuffer(GLenum target) : target_(target) {
  glGenBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
}

GlStreamBuffer::~GlStreamBuffer() { glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data()); }

void GlStreamBuffer::Upload(const void* data, size_t bytes) {
  const auto* p = static_cast<const uint8_t*>(data);
  ++uses_;
  size_t oldest = 0;
  for (size_t slot = 0; slot < kRing; ++slot) {
    const std::vector<uint8_t>& held = held_[slot];
    if (held.size() == bytes && bytes > 0 && std::memcmp(held.data(), p, bytes) == 0) {
      current_ = slot;
      lastUse_[slot] = uses_;
      glBindBuffer(target_, buffers_[slot]);
      return;
    }
    // A tie keeps the lower slot: four different first uploads fill slots 0 to 3, and a fifth goes
    // to slot 0 unless that one was matched again meanwhile.
    if (lastUse_[slot] < lastUse_[oldest]) oldest = slot;
  }
  // Into the buffer no draw has read for longest: no draw in flight reads it.
  current_ = oldest;
  lastUse_[current_] = uses_;
  ++sent_;
  glBindBuffer(target_, buffers_[current_]);
  std::vector<uint8_t>& held = held_[current_];
  if (held.size() == bytes) {
    // Much of it is often as it was (a UI with one changed text): only the
    // pieces that differ go.
    for (size_t offset = 0; offset < bytes; offset += kPieceBytes) {
      const size_t piece = std::min(kPieceBytes, bytes - offset);
      if (std::memcmp(held.data() + offset, p + offset, piece) == 0) continue;
      glBufferSubData(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(piece), p + offset);
      std::memcpy(held.data() + offset, p + offset, piece);
    }
    return;
  }
  Fill(target_, p, bytes, GL_STREAM_DRAW);
  held.assign(p, p + bytes);
}

void GlStreamBuffer::Fill(GLenum target, const void* data, size_t bytes, GLenum usage) {
  // The store is at least 1 byte even for empty data; 10000 bytes then go as pieces of 4096, 4096
  // and 1808.
  glBufferData(target, static_cast<GLsizeiptr>(std::max<size_t>(bytes, 1)), nullptr, usage);
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t offset = 0; offset < bytes; offset += kPieceBytes) {
    glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(std::min(kPieceBytes, bytes - offset)),
                    p + offset);
  }
}

}  // namespace engine
