#pragma once
// The look of a course: its sky, the ground around it, the fog and the time
// of day, which sets the sun and the ambient light.
#include <string_view>

#include "engine/core/Color.h"

namespace game {

enum class TimeOfDay { Morning, Day, Sunset, Night };

struct CourseTheme {
  TimeOfDay timeOfDay = TimeOfDay::Day;
  engine::Color skyTop{0.23f, 0.45f, 0.80f, 1};
  engine::Color skyHorizon{0.72f, 0.83f, 0.93f, 1};
  engine::Color ground{0.36f, 0.58f, 0.28f, 1};
  bool fog = false;
  engine::Color fogColor{0.72f, 0.83f, 0.93f, 1};
  float fogStart = 0;
  float fogEnd = 0;

  // The sun's heading and height (degrees), colour and strength, and the
  // ambient light, for the time of day.
  struct Sun {
    float pitch;
    float yaw;
    engine::Color color;
    float intensity;
    engine::Color ambient;
  };
  Sun SunFor() const;

  static std::string_view Name(TimeOfDay time);
};

}  // namespace game
