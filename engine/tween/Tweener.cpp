/*
 * Each call on a handle looks its tween up by id again and changes the live state directly, so a
 * setting takes effect from the tween's next step. If the lookup finds nothing, the call does
 * nothing and setters still return the handle for chaining.
 */
#include "engine/tween/Tweener.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace engine {
namespace {

template <typename T>
ValueTween<T>* Lookup(uint64_t id) {
  // Id 0 is the empty handle, and a handle may outlive its world, so both are ruled out before the
  // system is asked.
  if (id == 0 || !World::CurrentOrNull()) return nullptr;
  TweenSystem* system = World::Current().GetSubsystem<TweenSystem>();
  // Every id handed out as a Tweener<T> belongs to a ValueTween<T>.
  return system ? static_cast<ValueTween<T>*>(system->Find(id)) : nullptr;
}

}  // namespace

template <typename T>
bool Tweener<T>::IsActive() const {
  return Lookup<T>(id_) != nullptr;
}

template <typename T>
Tweener<T> Tweener<T>::SetEase(Ease ease) const {
  if (auto* t = Lookup<T>(id_)) t->ease = ease;
  return *this;
}

template <typename T>
Tweener<T> Tweener<T>::SetDelay(float seconds) const {
  auto* t = Lookup<T>(id_);
  if (!t) return *this;
  // The negated test also catches NaN.
  if (!(seconds >= 0) || std::isinf(seconds)) {
    Debug::LogError("Tween " + std::to_string(id_) + ": delay " + std::to_string(seconds) +
                    " s is not a finite number of seconds >= 0; starting without delay");
    seconds = 0;
  }
  // Progress is elapsed minus delay, so with a delay of 0.5 s and a duration of 1 s, 0.75 s on the
  // clock is a quarter of the way.
  t->delay = seconds;
  return *this;
}

template <typename T>
Tweener<T> Tweener<T>::SetRealTime(bool realTime) const {
  if (auto* t = Lookup<T>(id_)) t->realTime = realTime;
  return *this;
}

template <typename T>
Tweener<T> Tweener<T>::From(const T& value) const {
  // Setting fromSet keeps Begin from overwriting this value with the property's own.
  if (auto* t = Lookup<T>(id_)) {
    t->from = value;
    t->fromSet = true;
  }
  return *this;
}

template <typename T>
Tweener<T> Tweener<T>::OnUpdate(std::function<void(const T&)> fn) const {
  if (auto* t = Lookup<T>(id_)) t->onUpdate = std::move(fn);
  return *this;
}

template <typename T>
Tweener<T> Tweener<T>::OnComplete(std::function<void()> fn) const {
  // Holds one callback; a second call replaces the first.
  if (auto* t = Lookup<T>(id_)) t->onComplete = std::move(fn);
  return *this;
}

template <typename T>
void Tweener<T>::Kill() const {
  if (Lookup<T>(id_)) TweenSystem::Current().Kill(id_);
}

// The member bodies live in this source file, so a new value type needs its own line here or its
// calls will not link.
template class Tweener<float>;
template class Tweener<Vector2>;
template class Tweener<Vector3>;
template class Tweener<Vector4>;
template class Tweener<Color>;
template class Tweener<int64_t>;

}  // namespace engine
