/*
 * Plain per-channel arithmetic on four floats, with alpha treated like the other channels. Results
 * are not clamped along the way, so values may leave 0..1 until ToByte brings them back.
 */
#pragma once
// A linear RGBA colour with float channels (1 = full). Meshes, materials,
// lights, cameras, particles, UI graphics and tweens all speak it; the
// renderer converts to bytes.
#include <algorithm>
#include <cstdint>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  // Only declared here, because the type is still incomplete inside its own body; the constexpr
  // definitions follow the struct.
  static const Color white, black, clear, red, green, blue, yellow, gray;

  static constexpr Color FromBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
    return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
  }
  // Limits t, so the result stays between the two colours: t = 1.5 returns the end colour.
  static constexpr Color Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
  }
  // Overshooting curves need t outside 0..1.
  static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) { return from + (to - from) * t; }

  // There is no range check: an index other than 0, 1 or 2 selects alpha.
  float& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  float operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Multiplies channel by channel, as for a tint: white leaves a colour unchanged, and two alphas
  // of 0.5 give 0.25.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Exact float comparison, so colours that differ by a rounding error are unequal.
  constexpr bool operator==(const Color&) const = default;

  // Channel clamped to 0..1 and rounded to 0..255.
  static uint8_t ToByte(float channel) {
    // Adding 0.5 turns the cast's truncation into rounding: 0.5 gives 127.5 + 0.5 = 128, and 1
    // gives 255.5, cut to 255.
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};

}  // namespace engine
