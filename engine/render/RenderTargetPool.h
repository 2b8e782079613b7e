#pragma once
// The pool behind RenderTargets: temporary targets handed out for one use
// and given back, matched by size and format on the next request, and freed
// once they have sat unused for a few frames (the backend is told, so it can
// drop its frame buffer).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderTarget.h"

namespace engine {

class RenderBackend;

class RenderTargetPool {
 public:
  // Frames a returned target waits for reuse before it is freed.
  static constexpr uint64_t kIdleFrames = 8;

  RenderTarget* Get(int width, int height, int depthBits, RenderTextureFormat format);
  // False (and a log line) for a target not handed out by this pool.
  bool Release(RenderTarget* target);
  // A target of the pool by id, in use or idle; null once freed.
  RenderTarget* Find(uint32_t id) const;
  void EndFrame(uint64_t frame, RenderBackend* backend);
  void Clear(RenderBackend* backend);
  // An id no pooled target will use, for targets made elsewhere (the screen).
  uint32_t NewId() { return nextId_++; }

  size_t size() const { return entries_.size(); }
  size_t inUse() const;

 private:
  struct Entry {
    std::unique_ptr<RenderTarget> target;
    bool inUse = false;
    uint64_t lastUsed = 0;
  };
  std::vector<Entry> entries_;
  uint32_t nextId_ = 1;
  uint64_t frame_ = 0;
  bool warnedHeld_ = false;
};

}  // namespace engine
