/*
 * Routes named shader inputs to storage. Three reserved names are served by public fields, and the
 * rest live in one map of variants, so a name holds one value of one type at a time. The typed
 * getters go through Find and copy the value out, falling back when it finds nothing.
 */
#include "engine/render/Material.h"

#include "engine/render/RenderTarget.h"

namespace engine {

namespace {
const std::string kColor = "_Color";
const std::string kMainTex = "_MainTex";
const std::string kEmission = "_EmissionColor";
}  // namespace

int Material::renderQueue() const {
  // Zero counts as an explicit queue; only negative values fall through to the shader's band, so
  // an unset Water material gives 3000.
  if (renderQueue_ >= 0) return renderQueue_;
  switch (shader) {
    case ShaderKind::Sky: return RenderQueue::Background;
    case ShaderKind::Transparent:
    case ShaderKind::Water: return RenderQueue::Transparent;
    case ShaderKind::Lit:
    case ShaderKind::Unlit: break;
  }
  return RenderQueue::Geometry;
}

template <typename T>
const T* Material::Find(const std::string& property) const {
  // Null means absent or stored as another type: after SetColor on a name, GetFloat on it returns
  // its fallback. The pointer aims into the map, so use it before the entry is next set.
  auto it = properties_.find(property);
  return it == properties_.end() ? nullptr : std::get_if<T>(&it->second);
}

void Material::SetFloat(const std::string& property, float value) { properties_[property] = value; }

float Material::GetFloat(const std::string& property, float fallback) const {
  const float* v = Find<float>(property);
  return v ? *v : fallback;
}

void Material::SetVector(const std::string& property, const Vector4& value) { properties_[property] = value; }

Vector4 Material::GetVector(const std::string& property, const Vector4& fallback) const {
  const Vector4* v = Find<Vector4>(property);
  return v ? *v : fallback;
}

void Material::SetColor(const std::string& property, const Color& value) {
  if (property == kColor) color = value;
  else if (property == kEmission) emissionColor = value;
  else properties_[property] = value;
}

Color Material::GetColor(const std::string& property, const Color& fallback) const {
  // The field always has a value, so the fallback is not used for the two reserved colours.
  if (property == kColor) return color;
  if (property == kEmission) return emissionColor;
  const Color* v = Find<Color>(property);
  return v ? *v : fallback;
}

void Material::SetMatrix(const std::string& property, const Matrix4& value) { properties_[property] = value; }

Matrix4 Material::GetMatrix(const std::string& property, const Matrix4& fallback) const {
  const Matrix4* v = Find<Matrix4>(property);
  return v ? *v : fallback;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
  if (property == kMainTex) mainTexture = std::move(texture);
  else properties_[property] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
  if (property == kMainTex) return mainTexture;
  const auto* v = Find<std::shared_ptr<Texture>>(property);
  return v ? *v : nullptr;
}

void Material::SetTexture(const std::string& property, const RenderTarget& target) {
  // This overload has no case for "_MainTex": the id goes into the map and mainTexture keeps its
  // value, so GetTexture still returns the field.
  properties_[property] = TargetId{target.id()};
}

uint32_t Material::GetRenderTargetId(const std::string& property) const {
  const TargetId* v = Find<TargetId>(property);
  return v ? v->id : 0;
}

bool Material::HasProperty(const std::string& property) const {
  // The reserved names always count as present, even while mainTexture is null.
  return property == kColor || property == kMainTex || property == kEmission || properties_.count(property) != 0;
}

}  // namespace engine
