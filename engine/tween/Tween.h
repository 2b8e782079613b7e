#pragma once
// Tweens: values, positions and scales that move from where they are to a
// target over a duration, along an easing curve, and integer counters shown
// in a text. Build one with a Tween:: call and tune it through the returned
// Tweener:
//
//   Tween::Scale(car, 1.3f, 0.5f).SetEase(Ease::OutQuad).OnComplete(fn);
//   Tween::Counter(coinsText, before, after, 1.0f).SetRealTime();
//
// The world's TweenSystem steps every tween once a frame, after the timed
// routines and before LateUpdate. A tween runs on game time unless told to
// use real time; game time stands still at time scale 0, and a tween on a
// still clock neither moves nor calls back. A new tween first moves on the
// frame after it was made; its start value is read then (after any delay),
// so a chain started from a completion picks up where the last one ended.
//
// A tween dies with its target: once the object (or a counter's component)
// is freed, nothing of it runs again. Callbacks may start and kill tweens
// freely, their own included. Tweens of inactive objects keep running.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweener.h"

namespace engine {

class GameObject;

class Tween {
 public:
  using Format = std::function<std::string(int64_t)>;
  using TextSetter = std::function<void(const std::string&)>;

  // Plain values for a per-step callback. The owner may be null; with one,
  // the tween dies with it and counts as its tween.
  static Tweener<float> Value(GameObject* owner, float from, float to, float duration);
  static Tweener<Vector2> Value(GameObject* owner, const Vector2& from, const Vector2& to, float duration);
  static Tweener<Vector3> Value(GameObject* owner, const Vector3& from, const Vector3& to, float duration);
  static Tweener<Vector4> Value(GameObject* owner, const Vector4& from, const Vector4& to, float duration);
  static Tweener<Color> Value(GameObject* owner, const Color& from, const Color& to, float duration);

  // Moves to a world point, or to a point relative to the parent.
  static Tweener<Vector3> Move(GameObject* target, const Vector3& to, float duration);
  static Tweener<Vector3> MoveLocal(GameObject* target, const Vector3& to, float duration);
  // Moves along one axis; the other two stay wherever anything else puts them.
  static Tweener<float> MoveX(GameObject* target, float to, float duration);
  static Tweener<float> MoveY(GameObject* target, float to, float duration);
  static Tweener<float> MoveZ(GameObject* target, float to, float duration);
  static Tweener<float> MoveLocalX(GameObject* target, float to, float duration);
  static Tweener<float> MoveLocalY(GameObject* target, float to, float duration);
  static Tweener<float> MoveLocalZ(GameObject* target, float to, float duration);

  // Local scale: per axis, uniform, or one axis alone.
  static Tweener<Vector3> Scale(GameObject* target, const Vector3& to, float duration);
  static Tweener<Vector3> Scale(GameObject* target, float to, float duration);
  static Tweener<float> ScaleX(GameObject* target, float to, float duration);
  static Tweener<float> ScaleY(GameObject* target, float to, float duration);
  static Tweener<float> ScaleZ(GameObject* target, float to, float duration);

  // Counts whole numbers from `from` to `to`, writing the number through
  // `setText` on every step as `format` spells it (default: FormatThousands).
  // The start value is written at once. Dies with `owner`, which must be given; the
  // owner's object is the tween's target.
  static Tweener<int64_t> Counter(Ref<Component> owner, TextSetter setText, int64_t from, int64_t to,
                                  float duration, Format format = {});
  // The same straight onto a text component (anything with text(std::string)).
  template <typename TText>
    requires std::derived_from<TText, Component> && requires(TText& t, const std::string& s) { t.text(s); }
  static Tweener<int64_t> Counter(TText* text, int64_t from, int64_t to, float duration, Format format = {}) {
    Ref<TText> ref(text);
    return Counter(Ref<Component>(text), [ref](const std::string& s) {
      if (TText* t = ref.Get()) t->text(s);
    }, from, to, duration, std::move(format));
  }

  // Decimal with a comma between groups of three digits, whatever the
  // locale: 12500 -> "12,500", -1234 -> "-1,234".
  static std::string FormatThousands(int64_t value);

  static bool Kill(uint64_t id);
  // Kills every tween of the object; returns how many there were.
  static int Kill(GameObject* target);
  static void KillAll();
  static bool IsTweening(GameObject* target);
  static bool IsTweening(uint64_t id);
  static size_t ActiveCount();
};

}  // namespace engine
