/*
 * Turns a time of day into fixed light values and into a lower-case name, through two switches
 * that keep no state.
 */
#include "game/content/course/CourseTheme.h"

namespace game {

CourseTheme::Sun CourseTheme::SunFor() const {
  switch (timeOfDay) {
    case TimeOfDay::Morning: return {22, 70, {1.0f, 0.90f, 0.78f, 1}, 1.0f, {0.46f, 0.50f, 0.58f, 1}};
    case TimeOfDay::Day: return {55, 35, {1.0f, 0.97f, 0.90f, 1}, 1.1f, {0.50f, 0.53f, 0.58f, 1}};
    case TimeOfDay::Sunset: return {12, -60, {1.0f, 0.62f, 0.38f, 1}, 0.95f, {0.48f, 0.38f, 0.42f, 1}};
    case TimeOfDay::Night: return {40, 150, {0.55f, 0.62f, 0.85f, 1}, 0.45f, {0.20f, 0.23f, 0.33f, 1}};
  }
  // Reached only by a value outside the four enumerators, such as one cast from an integer.
  return {55, 35, engine::Color::white, 1.0f, {0.5f, 0.5f, 0.5f, 1}};
}

std::string_view CourseTheme::Name(TimeOfDay time) {
  switch (time) {
    case TimeOfDay::Morning: return "morning";
    case TimeOfDay::Day: return "day";
    case TimeOfDay::Sunset: return "sunset";
    case TimeOfDay::Night: return "night";
  }
  return "?";
}

}  // namespace game
