/*
 * Hands out heap-allocated targets and keeps owning them: Get marks an entry as in use, Release
 * marks it idle, and EndFrame frees idle ones that have waited too long. Callers hold plain
 * pointers, which stay valid while the entry exists, even when the vector grows. Entries are
 * stamped with the frame number last given to EndFrame.
 */
#include "engine/render/RenderTargetPool.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/RenderBackend.h"

namespace engine {

RenderTarget* RenderTargetPool::Get(int width, int height, int depthBits, RenderTextureFormat format) {
  if (width < 1 || height < 1) {
    Debug::LogError("RenderTargets::GetTemporary(" + std::to_string(width) + ", " + std::to_string(height) +
                    "): a size below 1 pixel was raised to 1");
    width = std::max(1, width);
    height = std::max(1, height);
  }
  // Only an exact match is reused, and its pixels are not cleared: the new user finds what the
  // last one drew.
  for (Entry& e : entries_) {
    if (!e.inUse && e.target->Matches(width, height, depthBits, format)) {
      e.inUse = true;
      e.lastUsed = frame_;
      return e.target.get();
    }
  }
  entries_.push_back({std::make_unique<RenderTarget>(NewId(), width, height, depthBits, format), true, frame_});
  return entries_.back().target.get();
}

bool RenderTargetPool::Release(RenderTarget* target) {
  for (Entry& e : entries_) {
    // Compares addresses only, so an unknown pointer is never followed.
    if (e.target.get() != target) continue;
    if (!e.inUse) {
      Debug::LogError("RenderTargets::ReleaseTemporary: target " + std::to_string(target->id()) +
                      " was already given back");
      return false;
    }
    e.inUse = false;
    e.lastUsed = frame_;
    return true;
  }
  Debug::LogError("RenderTargets::ReleaseTemporary: that target did not come from GetTemporary");
  return false;
}

RenderTarget* RenderTargetPool::Find(uint32_t id) const {
  for (const Entry& e : entries_) {
    if (e.target->id() == id) return e.target.get();
  }
  return nullptr;
}

void RenderTargetPool::EndFrame(uint64_t frame, RenderBackend* backend) {
  frame_ = frame;
  // Warns once in the pool's life; held targets are kept, not taken back.
  if (const size_t held = inUse(); held > 0 && !warnedHeld_) {
    warnedHeld_ = true;
    Debug::LogWarning("RenderTargets: " + std::to_string(held) +
                      " temporary target(s) were not given back by the end of the frame");
  }
  std::erase_if(entries_, [&](Entry& e) {
    // Stamped 10, a target survives EndFrame(18) and is freed at EndFrame(19). The subtraction is
    // unsigned, so frame numbers must not go backwards.
    const bool stale = !e.inUse && frame_ - e.lastUsed > kIdleFrames;
    // The backend is told while the target still exists, before the entry is erased.
    if (stale && backend) backend->TargetFreed(*e.target);
    return stale;
  });
}

void RenderTargetPool::Clear(RenderBackend* backend) {
  // Targets still in use go too, so pointers from Get end here.
  for (Entry& e : entries_) {
    if (backend) backend->TargetFreed(*e.target);
  }
  entries_.clear();
}

size_t RenderTargetPool::inUse() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.inUse; }));
}

}  // namespace engine
