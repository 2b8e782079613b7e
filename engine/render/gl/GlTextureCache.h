#pragma once
// GPU copies of textures, uploaded on first use (flipped so that uv (0, 0)
// is the image's bottom-left, as meshes expect) with mipmaps made on the
// CPU, and again when the texture's revision changes. A texture that cannot
// be uploaded (no pixels, a size that does not match its data, too large
// for the GPU) is drawn plain white, with one log line naming it.
//
// Anisotropic filtering goes only on textures that surfaces in the world
// use: screen-aligned UI gains nothing from it, and software renderers pay
// heavily for every texture that has it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The GL texture for `texture` (null: the white texture). `world` asks for
  // the world's filtering (anisotropy) rather than the UI's.
  GLuint Get(const std::shared_ptr<Texture>& texture, bool world, uint64_t frame);
  GLuint white() const { return white_; }

  // Samples for anisotropic filtering on world textures (1: off); applied to
  // every cached one at once.
  void anisotropy(int samples);
  int anisotropy() const { return anisotropy_; }
  float maxAnisotropy() const { return maxAnisotropy_; }
  // Blending between mip levels (else the nearest level), on every cached texture at once.
  void trilinear(bool on);
  bool trilinear() const { return trilinear_; }

  void Sweep(uint64_t frame);
  // The next mip level of RGBA8 pixels: a 2x2 box filter.
  static void HalveRgba(const std::vector<uint8_t>& pixels, int width, int height, std::vector<uint8_t>& out);
  void Clear();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    GLuint texture = 0;
    uint64_t revision = 0;
    std::weak_ptr<Texture> owner;
    bool world = false;
    bool uploaded = false;
    bool valid = false;
    uint64_t lastUsed = 0;
  };
  void Upload(Entry& entry, const Texture& texture);
  void ApplyFiltering(const Entry& entry) const;

  std::unordered_map<const Texture*, Entry> entries_;
  std::unordered_set<std::string> warned_;
  GLuint white_ = 0;
  int anisotropy_ = 1;
  bool trilinear_ = true;
  float maxAnisotropy_ = 1.0f;
  GLint maxSize_ = 0;
};

}  // namespace engine
