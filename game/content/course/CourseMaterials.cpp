/*
 * Makes the materials that courses share, painting their small textures in code rather than
 * reading image files. Each accessor keeps its material in a function-local static: the first call
 * builds it, later calls return the same object, and C++ makes that first build thread-safe. Plain
 * materials come straight from Make, while patterned ones also pass MakeTexture a function of the
 * pixel's position. The pointers are shared and not const, so a change made through one shows on
 * everything drawn with that material.
 */
#include "game/content/course/CourseMaterials.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace game {
namespace {

using engine::Color;
using engine::Material;
using engine::ShaderKind;

template <typename Paint>
std::shared_ptr<engine::Texture> MakeTexture(const char* name, int width, int height, Paint&& paint) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color c = paint(x, y);
      // Rows are packed without padding, four bytes a pixel: at width 64, pixel (3, 2) starts at
      // byte (2 * 64 + 3) * 4 = 524.
      uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      px[0] = Color::ToByte(c.r), px[1] = Color::ToByte(c.g), px[2] = Color::ToByte(c.b), px[3] = Color::ToByte(c.a);
    }
  }
  return std::make_shared<engine::Texture>(name, width, height, std::move(rgba));
}

std::shared_ptr<Material> Make(const char* name, ShaderKind shader, Color color) {
  auto m = std::make_shared<Material>(name, shader);
  m->color = color;
  return m;
}

}  // namespace

std::shared_ptr<Material> CourseMaterials::Painted() {
  static const auto m = Make("Course Painted", ShaderKind::Lit, Color::white);
  return m;
}

std::shared_ptr<Material> CourseMaterials::Glow() {
  static const auto m = Make("Course Glow", ShaderKind::Unlit, Color::white);
  return m;
}

std::shared_ptr<Material> CourseMaterials::Water() {
  static const auto m = Make("Course Water", ShaderKind::Water, Color(0.16f, 0.42f, 0.62f, 0.82f));
  return m;
}

std::shared_ptr<Material> CourseMaterials::BoosterStrip() {
  static const auto m = [] {
    auto material = Make("Course Booster", ShaderKind::Transparent, Color::white);
    // Bright chevrons pointing down the strip (+v) on a faint orange glow.
    material->mainTexture = MakeTexture("Booster Chevrons", 64, 64, [](int x, int y) {
      // Dividing by 63 puts the two edge columns at exactly -0.5 and 0.5, so the arrow is
      // symmetric. v divides by 64, so a repeat does not show the same row twice.
      const float u = static_cast<float>(x) / 63.0f - 0.5f;
      const float v = static_cast<float>(y) / 64.0f;
      // The middle is lit for v from 0.35 to 0.7, the edges (|u| = 0.5 adds 0.45) only below 0.25,
      // so the tip leads towards +v.
      const float chevron = std::abs(u) * 0.9f + v;
      const bool lit = chevron > 0.35f && chevron < 0.7f;
      return lit ? Color(1.0f, 0.93f, 0.35f, 1.0f) : Color(1.0f, 0.45f, 0.05f, 0.45f);
    });
    material->emissionColor = Color(0.9f, 0.45f, 0.08f, 1);
    return material;
  }();
  return m;
}

std::shared_ptr<Material> CourseMaterials::Chequers() {
  static const auto m = [] {
    auto material = Make("Course Chequers", ShaderKind::Lit, Color::white);
    material->mainTexture = MakeTexture("Chequers", 16, 16, [](int x, int y) {
      // Squares of 4 pixels, four to a side. The even number keeps light and dark alternating
      // where the texture repeats.
      return ((x / 4) + (y / 4)) % 2 == 0 ? Color(0.96f, 0.96f, 0.96f, 1) : Color(0.06f, 0.06f, 0.07f, 1);
    });
    return material;
  }();
  return m;
}

std::shared_ptr<Material> CourseMaterials::Billboard() {
  static const auto m = [] {
    auto material = Make("Course Billboard", ShaderKind::Lit, Color::white);
    // A bold "NITRO" poster: flame bands and lightning stripes that scroll.
    material->mainTexture = MakeTexture("Billboard", 64, 32, [](int x, int y) {
      const int band = (x + y / 2) / 8;
      // Adding 64 keeps the left side of % positive, as y reaches 31. Stripes win over bands: (10,
      // 4) gives 70 % 21 = 7, no stripe, so band 1 paints it orange.
      if ((x + 64 - y) % 21 < 3) return Color(1.0f, 0.95f, 0.3f, 1);
      switch (band % 4) {
        case 0: return Color(0.9f, 0.18f, 0.12f, 1);
        case 1: return Color(1.0f, 0.55f, 0.1f, 1);
        case 2: return Color(0.12f, 0.22f, 0.55f, 1);
        default: return Color(0.95f, 0.95f, 0.95f, 1);
      }
    });
    material->emissionColor = Color(0.12f, 0.12f, 0.12f, 1);
    return material;
  }();
  return m;
}

std::shared_ptr<Material> CourseMaterials::Portal() {
  static const auto m = [] {
    auto material = Make("Course Portal", ShaderKind::Transparent, Color(0.55f, 0.3f, 1.0f, 0.45f));
    material->emissionColor = Color(0.35f, 0.15f, 0.8f, 1);
    return material;
  }();
  return m;
}

// Set up like Painted but a separate object, so the two can be changed independently.
std::shared_ptr<Material> CourseMaterials::Hurdle() {
  static const auto m = Make("Course Hurdle", ShaderKind::Lit, Color::white);
  return m;
}

}  // namespace game
