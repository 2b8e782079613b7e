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
    if (lastUse_[slot] < lastUse_[oldest]) oldest = slot;
  }
  // Into the buffer no draw has read for longest.
  current_ = oldest;
  lastUse_[current_] = uses_;
  ++sent_;
  glBindBuffer(target_, buffers_[current_]);
  // A fresh store: the driver need not keep the old one for a draw in flight.
  Fill(target_, p, bytes, GL_STREAM_DRAW);
  held_[current_].assign(p, p + bytes);
}

void GlStreamBuffer::Fill(GLenum target, const void* data, size_t bytes, GLenum usage) {
  glBufferData(target, static_cast<GLsizeiptr>(std::max<size_t>(bytes, 1)), nullptr, usage);
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t offset = 0; offset < bytes; offset += kPieceBytes) {
    glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(std::min(kPieceBytes, bytes - offset)),
                    p + offset);
  }
}

}  // namespace engine
