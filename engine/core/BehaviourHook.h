#pragma once
// The per-frame hooks a Behaviour may use; the world keeps a list for each.
#include <cstddef>
#include <cstdint>

namespace engine {

enum class BehaviourHook : uint8_t { Update, FixedUpdate, LateUpdate };
inline constexpr size_t kBehaviourHookCount = 3;

constexpr uint8_t HookBit(BehaviourHook h) { return static_cast<uint8_t>(1u << static_cast<unsigned>(h)); }

}  // namespace engine
