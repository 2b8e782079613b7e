/*
 * Collects triangles in drawing order and groups them into commands, each covering one unbroken
 * run of vertices. Both Add methods drop work under an empty clip, get a command from CommandFor,
 * append vertices and then recompute that command's count from the end of the list.
 */
#include "engine/render/gl/UiDrawList.h"

#include <algorithm>

namespace engine {

UiClip UiClip::Intersect(const UiClip& other) const {
  // A disabled clip is unlimited, so the other one decides.
  if (!enabled) return other;
  if (!other.enabled) return *this;
  UiClip c;
  c.enabled = true;
  c.x = std::max(x, other.x);
  c.y = std::max(y, other.y);
  // Clips that do not meet give a negative size: 0 to 100 against 150 to 200 makes -50, which
  // Empty() reports as empty.
  c.width = std::min(x + width, other.x + other.width) - c.x;
  c.height = std::min(y + height, other.y + other.height) - c.y;
  return c;
}

void UiDrawList::Clear() {
  vertices_.clear();
  commands_.clear();
}

UiVertex UiDrawList::Vertex(Vector2 p, Vector2 uv, const Color& color, bool coverage) {
  return {p.x,
          p.y,
          uv.x,
          uv.y,
          {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b), Color::ToByte(color.a)},
          coverage ? 1.0f : 0.0f};
}

UiDrawCommand& UiDrawList::CommandFor(const std::shared_ptr<Texture>& texture, bool atlas, const UiClip& clip) {
  // Only the last command can be extended: joining an earlier one would change the order of
  // blending and break its run of vertices.
  if (!commands_.empty()) {
    UiDrawCommand& last = commands_.back();
    if (last.texture == texture && last.atlas == atlas && last.clip == clip) return last;
  }
  UiDrawCommand c;
  c.texture = texture;
  c.atlas = atlas;
  c.clip = clip;
  c.firstVertex = static_cast<uint32_t>(vertices_.size());
  commands_.push_back(std::move(c));
  return commands_.back();
}

void UiDrawList::AddFan(const std::vector<UiVertex>& polygon, const std::shared_ptr<Texture>& texture, bool atlas,
                        const UiClip& clip) {
  if (polygon.size() < 3 || clip.Empty()) return;
  UiDrawCommand& c = CommandFor(texture, atlas, clip);
  // A polygon of n points becomes n - 2 triangles, so five points add nine vertices.
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    vertices_.push_back(polygon[0]);
    vertices_.push_back(polygon[i]);
    vertices_.push_back(polygon[i + 1]);
  }
  c.vertexCount = static_cast<uint32_t>(vertices_.size()) - c.firstVertex;
}

void UiDrawList::AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d,
                         const std::shared_ptr<Texture>& texture, bool atlas, const UiClip& clip) {
  if (clip.Empty()) return;
  UiDrawCommand& cmd = CommandFor(texture, atlas, clip);
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  cmd.vertexCount = static_cast<uint32_t>(vertices_.size()) - cmd.firstVertex;
}

}  // namespace engine
