/*
 * Maps a tween's progress from 0 to 1 onto an eased value, and easing kinds onto their names.
 * Evaluate settles both ends itself and passes only what lies between to Curve, which works in
 * double before the result is narrowed. A new kind needs a case in Curve and an entry in the name
 * table.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
// The angle grows with 10 * t, so one full wave spans 0.3 of the run; the in-out version below
// uses 20 * t and spans 0.225.
constexpr double kElastic = 2 * kPi / 3;
constexpr double kElasticInOut = 2 * kPi / 4.5;

// Four parabolas, tested in rising order of t. Each later one moves t to its own centre and adds
// its low point. Since n is d squared, the arcs meet at 1: at t = 2 / d the second gives 0.25 +
// 0.75.
double OutBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
  if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

double Curve(Ease ease, double t) {
  const double u = 1 - t;    // distance to the end, for the "out" halves
  const double h = 2 * t;    // each half of an in-out curve runs over 0..1
  // Falls from 1 to 0 over the second half. At t = 0.75 it is 0.5, so InOutQuad gives 1 - 0.25 / 2
  // = 0.875.
  const double g = 2 - h;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - u * u;
    case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - g * g / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - u * u * u;
    case Ease::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - g * g * g / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - u * u * u * u;
    case Ease::InOutQuart: return t < 0.5 ? 8 * t * t * t * t : 1 - g * g * g * g / 2;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    // Dips below zero before rising, to about -0.1 near t = 0.42.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 + (kBack + 1) * -u * u * u + kBack * u * u;
    case Ease::InOutBack:
      // Both halves give 0.5 at t = 0.5, where h and g are 1, so the curve has no jump.
      return t < 0.5 ? h * h * ((kBackInOut + 1) * h - kBackInOut) / 2
                     : (g * g * ((kBackInOut + 1) * -g + kBackInOut) + 2) / 2;
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75) * kElastic);
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75) * kElastic) + 1;
    case Ease::InOutElastic:
      return t < 0.5 ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2
                     : std::exp2(10 - 20 * t) * std::sin((20 * t - 11.125) * kElasticInOut) / 2 + 1;
    case Ease::InBounce: return 1 - OutBounce(u);
    case Ease::OutBounce: return OutBounce(t);
    // At t = 0.25, h is 0.5 and OutBounce gives 0.765625, so the result is about 0.117.
    case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - h)) / 2 : (1 + OutBounce(h - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then runs linearly.
  return t;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  // The curves' closed forms miss the ends by a hair (expo, elastic); a
  // finished tween must land exactly on its target.
  if (!(t > 0)) return 0;  // NaN too
  if (t >= 1) return 1;
  // Not clamped, as the back and elastic curves go outside 0..1 on purpose.
  return static_cast<float>(Curve(ease, t));
}

std::string_view Easing::Name(Ease ease) {
  // Indexed by the enum's number, so the order must match it.
  static constexpr std::string_view kNames[kCount] = {
      "Linear",
      "InQuad", "OutQuad", "InOutQuad",
      "InCubic", "OutCubic", "InOutCubic",
      "InQuart", "OutQuart", "InOutQuart",
      "InSine", "OutSine", "InOutSine",
      "InExpo", "OutExpo", "InOutExpo",
      "InBack", "OutBack", "InOutBack",
      "InElastic", "OutElastic", "InOutElastic",
      "InBounce", "OutBounce", "InOutBounce",
  };
  const int i = static_cast<int>(ease);
  return i >= 0 && i < kCount ? kNames[i] : std::string_view("Unknown");
}

}  // namespace engine
