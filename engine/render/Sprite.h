#pragma once
// A rectangle of a texture drawn by UI images; its size in pixels is the
// image's native size.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
 public:
  std::string name;
  std::shared_ptr<Texture> texture;
  // Pixel rectangle inside the texture: x, y (from the top-left), width, height.
  Vector4 rect{0, 0, 0, 0};
  Vector2 pivot{0.5f, 0.5f};
  // Nine-slice borders in the sprite's pixels: left, bottom, right, top.
  Vector4 border{0, 0, 0, 0};

  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->name = texture ? texture->name : "";
    if (texture) s->rect = Vector4(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    s->texture = std::move(texture);
    return s;
  }
  Vector2 size() const { return {rect.z, rect.w}; }
};

}  // namespace engine
