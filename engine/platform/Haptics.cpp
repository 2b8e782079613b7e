/*
 * Forwards static calls to the backend owned by the current world's subsystem, so each world has
 * its own.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/World.h"
#include "engine/platform/DesktopHaptics.h"

namespace engine {

Haptics::Haptics() : backend_(std::make_unique<DesktopHaptics>()) {}
Haptics::~Haptics() = default;

Haptics& Haptics::Current() { return World::Current().Subsystem<Haptics>(); }

void Haptics::Play(HapticPattern pattern) { Current().backend_->Play(pattern); }

void Haptics::Install(std::unique_ptr<HapticsBackend> backend) {
  // The old backend is destroyed here, so references from Backend() do not survive an Install.
  Current().backend_ = backend ? std::move(backend) : std::make_unique<DesktopHaptics>();
}

HapticsBackend& Haptics::Backend() { return *Current().backend_; }

}  // namespace engine
