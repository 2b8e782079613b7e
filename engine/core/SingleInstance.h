#pragma once
// The single-instance rule of long-lived managers and per-scene services: the
// first live component becomes the instance; a later one destroys its own
// object (at the end of the frame). An instance whose object was destroyed
// reads as absent, so the next one takes over.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// True when `self` is the instance after the call.
template <typename T>
bool ClaimSingleInstance(Ref<T>& instance, T* self) {
  if (!instance) {
    instance = Ref<T>(self);
    return true;
  }
  if (instance.Get() == self) return true;
  Destroy(self->gameObject());
  return false;
}

}  // namespace engine
