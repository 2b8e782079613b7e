#pragma once
// How a surface is drawn: the shader kind, its colour and main texture (with
// offset and scale, which scrolling decorations animate), emission, and the
// render queue that orders opaque, transparent and sky drawing. Effects pass
// further shader inputs by name (SetFloat, SetMatrix, SetTexture); the names
// "_Color", "_MainTex" and "_EmissionColor" are the fields themselves.
// Materials are shared by every renderer that holds them; MeshRenderer hands
// out a renderer's own copy when one object alone should change.
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTarget;

enum class ShaderKind { Lit, Unlit, Transparent, Water, Sky };

// Render queue bands: lower draws first.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, ShaderKind shader = ShaderKind::Lit) : name(std::move(name)), shader(shader) {}

  std::string name;
  ShaderKind shader = ShaderKind::Lit;
  Color color = Color::white;
  std::shared_ptr<Texture> mainTexture;
  Vector2 mainTextureOffset{0, 0};
  Vector2 mainTextureScale{1, 1};
  Color emissionColor = Color::black;

  // The shader's band unless set; -1 goes back to the shader's.
  int renderQueue() const;
  void renderQueue(int value) { renderQueue_ = value; }
  // Drawn after the opaque world, back to front, blended.
  bool transparent() const { return renderQueue() >= 2500 && renderQueue() < RenderQueue::Overlay; }

  // ---- named inputs ------------------------------------------------------
  void SetFloat(const std::string& property, float value);
  float GetFloat(const std::string& property, float fallback = 0.0f) const;
  void SetVector(const std::string& property, const Vector4& value);
  Vector4 GetVector(const std::string& property, const Vector4& fallback = Vector4(0)) const;
  void SetColor(const std::string& property, const Color& value);
  Color GetColor(const std::string& property, const Color& fallback = Color::black) const;
  void SetMatrix(const std::string& property, const Matrix4& value);
  Matrix4 GetMatrix(const std::string& property, const Matrix4& fallback = Matrix4(1.0f)) const;
  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  // Render targets are held by id: a target given back to the pool and
  // freed later reads as absent instead of dangling.
  void SetTexture(const std::string& property, const RenderTarget& target);
  uint32_t GetRenderTargetId(const std::string& property) const;  // 0: none
  bool HasProperty(const std::string& property) const;

 private:
  struct TargetId {
    uint32_t id = 0;
  };
  using Value = std::variant<float, Vector4, Color, Matrix4, std::shared_ptr<Texture>, TargetId>;
  template <typename T>
  const T* Find(const std::string& property) const;

  int renderQueue_ = -1;
  std::map<std::string, Value> properties_;
};

}  // namespace engine
