#pragma once
// One frame of UI as triangles, in screen pixels from the bottom-left, with
// the commands that draw them: consecutive triangles that share a texture
// and a clip rectangle form one command, so a screen of text and panels
// (which share the glyph atlas) is a handful of draw calls.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct UiVertex {
  float x, y;
  float u, v;  // texture coordinates; atlas pixels for atlas commands
  uint8_t color[4];
  float coverage;  // 1: the texture's red channel is the alpha (glyphs, plain colour)
};

struct UiClip {
  bool enabled = false;
  int x = 0, y = 0, width = 0, height = 0;  // screen pixels
  bool operator==(const UiClip&) const = default;
  bool Empty() const { return enabled && (width <= 0 || height <= 0); }
  UiClip Intersect(const UiClip& other) const;
};

struct UiDrawCommand {
  std::shared_ptr<Texture> texture;  // null with atlas: the glyph atlas; null without: white
  bool atlas = false;
  UiClip clip;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
};

class UiDrawList {
 public:
  void Clear();
  // Adds a convex (or centre-first star-shaped) polygon as a triangle fan.
  void AddFan(const std::vector<UiVertex>& polygon, const std::shared_ptr<Texture>& texture, bool atlas,
              const UiClip& clip);
  // Adds two triangles a b c, a c d.
  void AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d,
               const std::shared_ptr<Texture>& texture, bool atlas, const UiClip& clip);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }

  static UiVertex Vertex(Vector2 position, Vector2 uv, const Color& color, bool coverage);

 private:
  UiDrawCommand& CommandFor(const std::shared_ptr<Texture>& texture, bool atlas, const UiClip& clip);

  std::vector<UiVertex> vertices_;
  std::vector<UiDrawCommand> commands_;
};

}  // namespace engine
