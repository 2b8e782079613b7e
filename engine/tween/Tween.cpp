/*
 * Turns one-line requests into running tweens: it checks the arguments, fills a ValueTween with
 * target, property, axis, end value and duration, hands it to the current world's TweenSystem and
 * returns a Tweener that carries its id. Plain values and counters get their start value here,
 * while transform tweens leave it unset so that Begin reads it when motion starts. A missing
 * required target, counter owner or text setter is logged and gives an empty handle with id 0, on
 * which chained calls do nothing. Kills and queries go straight to the system.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace engine {
namespace {

std::string Where(const char* what, const GameObject* target) {
  return std::string("Tween::") + what + (target ? " on '" + target->name() + "'" : std::string());
}

// NaN fails the >= 0 test, so it takes the error path along with negative and infinite values.
// Zero is accepted: the system's finished test then holds on the first step after any delay, which
// writes the end value at once.
double CheckedDuration(const char* what, const GameObject* target, float duration) {
  if (duration >= 0 && !std::isinf(duration)) return duration;
  Debug::LogError(Where(what, target) + ": duration " + std::to_string(duration) +
                  " s is not a finite number of seconds >= 0; it ends on its first step");
  return 0;
}

template <typename T>
ValueTween<T>* Make(const char* what, GameObject* target, bool targetRequired, TweenProperty property,
                    int axis, const T& to, float duration) {
  if (!target && targetRequired) {
    Debug::LogError(Where(what, nullptr) + ": no target object; nothing is tweened");
    return nullptr;
  }
  auto tween = std::make_unique<ValueTween<T>>();
  // The system skips a tween while startFrame >= the stepped frame, so one made in frame 10 first
  // moves in frame 11, after the caller has chained its settings.
  tween->startFrame = World::Current().time().frameCount;
  tween->target = target;
  // Kept apart from the reference, which reads null once the object is freed: Alive must tell a
  // tween that lost its target from one that never had any.
  tween->hasTarget = target != nullptr;
  tween->property = property;
  tween->axis = axis;
  tween->to = to;
  tween->duration = CheckedDuration(what, target, duration);
  // The system owns the tween from here on. The raw pointer serves only to finish the setup, and
  // the cast holds because the object was made as a ValueTween<T> just above.
  return static_cast<ValueTween<T>*>(&TweenSystem::Current().Add(std::move(tween)));
}

// A null tween becomes a handle with id 0, which no tween has, since the system numbers them from
// 1.
template <typename T>
Tweener<T> Handle(const ValueTween<T>* tween) {
  return tween ? Tweener<T>(tween->id) : Tweener<T>();
}

// With property None nothing is written to a transform; the value reaches the caller only through
// OnUpdate. Begin has no property to read either, so the start must be set here.
template <typename T>
Tweener<T> MakeValue(GameObject* owner, const T& from, const T& to, float duration) {
  ValueTween<T>* t = Make<T>("Value", owner, false, TweenProperty::None, -1, to, duration);
  if (t) {
    t->from = from;
    t->fromSet = true;
  }
  return Handle(t);
}

// T follows from the type of the end value and must match the axis: a Vector3 goes with -1, a
// float with 0, 1 or 2, because the float path uses the axis as an index into the vector.
template <typename T>
Tweener<T> MakeProperty(const char* what, GameObject* target, TweenProperty property, int axis, const T& to,
                        float duration) {
  return Handle(Make<T>(what, target, true, property, axis, to, duration));
}

}  // namespace

Tweener<float> Tween::Value(GameObject* owner, float from, float to, float duration) {
  return MakeValue(owner, from, to, duration);
}
Tweener<Vector2> Tween::Value(GameObject* owner, const Vector2& from, const Vector2& to, float duration) {
  return MakeValue(owner, from, to, duration);
}
Tweener<Vector3> Tween::Value(GameObject* owner, const Vector3& from, const Vector3& to, float duration) {
  return MakeValue(owner, from, to, duration);
}
Tweener<Vector4> Tween::Value(GameObject* owner, const Vector4& from, const Vector4& to, float duration) {
  return MakeValue(owner, from, to, duration);
}
Tweener<Color> Tween::Value(GameObject* owner, const Color& from, const Color& to, float duration) {
  return MakeValue(owner, from, to, duration);
}

Tweener<Vector3> Tween::Move(GameObject* target, const Vector3& to, float duration) {
  return MakeProperty("Move", target, TweenProperty::Position, -1, to, duration);
}
Tweener<Vector3> Tween::MoveLocal(GameObject* target, const Vector3& to, float duration) {
  return MakeProperty("MoveLocal", target, TweenProperty::LocalPosition, -1, to, duration);
}
// The axis is 0 for x, 1 for y and 2 for z, here and in the other single-axis calls.
Tweener<float> Tween::MoveX(GameObject* target, float to, float duration) {
  return MakeProperty("MoveX", target, TweenProperty::Position, 0, to, duration);
}
Tweener<float> Tween::MoveY(GameObject* target, float to, float duration) {
  return MakeProperty("MoveY", target, TweenProperty::Position, 1, to, duration);
}
Tweener<float> Tween::MoveZ(GameObject* target, float to, float duration) {
  return MakeProperty("MoveZ", target, TweenProperty::Position, 2, to, duration);
}
Tweener<float> Tween::MoveLocalX(GameObject* target, float to, float duration) {
  return MakeProperty("MoveLocalX", target, TweenProperty::LocalPosition, 0, to, duration);
}
Tweener<float> Tween::MoveLocalY(GameObject* target, float to, float duration) {
  return MakeProperty("MoveLocalY", target, TweenProperty::LocalPosition, 1, to, duration);
}
Tweener<float> Tween::MoveLocalZ(GameObject* target, float to, float duration) {
  return MakeProperty("MoveLocalZ", target, TweenProperty::LocalPosition, 2, to, duration);
}

Tweener<Vector3> Tween::Scale(GameObject* target, const Vector3& to, float duration) {
  return MakeProperty("Scale", target, TweenProperty::LocalScale, -1, to, duration);
}
// Widening the factor to a vector makes this a whole-vector tween: 1.3 drives all three axes to
// 1.3, each from its own start value.
Tweener<Vector3> Tween::Scale(GameObject* target, float to, float duration) {
  return MakeProperty("Scale", target, TweenProperty::LocalScale, -1, Vector3(to), duration);
}
Tweener<float> Tween::ScaleX(GameObject* target, float to, float duration) {
  return MakeProperty("ScaleX", target, TweenProperty::LocalScale, 0, to, duration);
}
Tweener<float> Tween::ScaleY(GameObject* target, float to, float duration) {
  return MakeProperty("ScaleY", target, TweenProperty::LocalScale, 1, to, duration);
}
Tweener<float> Tween::ScaleZ(GameObject* target, float to, float duration) {
  return MakeProperty("ScaleZ", target, TweenProperty::LocalScale, 2, to, duration);
}

Tweener<int64_t> Tween::Counter(Ref<Component> owner, TextSetter setText, int64_t from, int64_t to,
                                float duration, Format format) {
  Component* component = owner.Get();
  if (!component || !setText) {
    Debug::LogError(std::string("Tween::Counter: ") + (component ? "no text setter" : "no owner component") +
                    "; nothing is counted");
    return {};
  }
  // The property is None because the number goes to the text through the sink; the object is
  // passed as target so that kills and queries by object find the counter.
  ValueTween<int64_t>* t =
      Make<int64_t>("Counter", component->gameObject(), true, TweenProperty::None, -1, to, duration);
  if (!t) return {};
  // The component may be removed while its object lives on, so it is watched as well as the
  // target.
  t->guard = owner;
  t->hasGuard = true;
  t->from = from;
  t->fromSet = true;
  // The fallback has to be in place before format is moved into the sink below, which calls it
  // without a test.
  if (!format) format = &Tween::FormatThousands;
  // Written on every step, even when the number stays: of two counters on one
  // text the later one must keep winning, as for any other property.
  t->sink = [setText = std::move(setText), format = std::move(format)](const int64_t& v) { setText(format(v)); };
  // Shows the start value now; the first step comes a frame later at the earliest, or after the
  // delay.
  t->sink(from);
  return Handle(t);
}

std::string Tween::FormatThousands(int64_t value) {
  // Through the unsigned magnitude, so the most negative value has one too.
  const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out = value < 0 ? "-" : "";
  // One comma per three digits is an upper bound: six digits reserve two and use one.
  out.reserve(out.size() + digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: in 12500 that is at i = 2,
    // with three left. The i > 0 test keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

bool Tween::Kill(uint64_t id) { return TweenSystem::Current().Kill(id); }
// Tweens made by Value without an owner match no object; their id or KillAll reaches them.
int Tween::Kill(GameObject* target) { return TweenSystem::Current().Kill(target); }
void Tween::KillAll() { TweenSystem::Current().KillAll(); }
bool Tween::IsTweening(GameObject* target) { return TweenSystem::Current().IsTweening(target); }
// A tween still waiting out its delay counts as running.
bool Tween::IsTweening(uint64_t id) { return TweenSystem::Current().Find(id) != nullptr; }
size_t Tween::ActiveCount() { return TweenSystem::Current().ActiveCount(); }

}  // namespace engine
