#pragma once
// The easing curves of the tween package: each maps progress 0..1 to an eased
// 0..1 and hits both ends exactly. Back and elastic overshoot on the way.
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

class Easing {
 public:
  static constexpr Ease kDefault = Ease::OutQuad;
  static constexpr int kCount = static_cast<int>(Ease::InOutBounce) + 1;

  // Progress outside 0..1 is clamped, so 0 gives 0 and 1 gives 1 exactly.
  static float Evaluate(Ease ease, float t);
  static std::string_view Name(Ease ease);
};

}  // namespace engine
