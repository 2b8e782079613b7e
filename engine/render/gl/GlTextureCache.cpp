/*
 * Maps texture objects, keyed by address, to GL textures. Get is the way in: it uploads when an
 * entry is new, its address was taken over by another texture or its revision moved, and it falls
 * back to the white texture when the upload was refused. Upload builds the whole mip chain and
 * ends in ApplyFiltering, which the two quality setters also run over the cached entries. Sweep
 * and Clear delete GL textures, so a name from Get must not be kept across them.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// An entry last used in frame 100 survives the sweep of frame 700 and goes in that of frame 701.
constexpr uint64_t kIdleFrames = 600;

bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (ext && std::strcmp(ext, name) == 0) return true;
  }
  return false;
}

}  // namespace

// The + 2 rounds to nearest: a 2x1 image with values 10 and 11 gives (10 + 11 + 10 + 11 + 2) / 4 =
// 11. A width of 5 gives 2 texels, from columns 0-1 and 2-3. `dst` is resized before `src` is
// read, so the two must be different vectors.
void GlTextureCache::HalveRgba(const std::vector<uint8_t>& src, int width, int height, std::vector<uint8_t>& dst) {
  // Each texel is the mean of the 2x2 above it. Sizes halve rounding down,
  // as GL's levels do: an odd last row or column is left out, and a side of
  // 1 stays 1 (its texel counts twice).
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  dst.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
      const uint8_t* a = &src[(static_cast<size_t>(y0) * width + x0) * 4];
      const uint8_t* b = &src[(static_cast<size_t>(y0) * width + x1) * 4];
      const uint8_t* c = &src[(static_cast<size_t>(y1) * width + x0) * 4];
      const uint8_t* d = &src[(static_cast<size_t>(y1) * width + x1) * 4];
      uint8_t* out = &dst[(static_cast<size_t>(y) * w + x) * 4];
      for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
}

GlTextureCache::GlTextureCache() {
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
  // Without either extension maxAnisotropy_ stays 1, and ApplyFiltering then never sets a
  // parameter the driver does not know.
  if (HasExtension("GL_EXT_texture_filter_anisotropic") || HasExtension("GL_ARB_texture_filter_anisotropic")) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &maxAnisotropy_);
    maxAnisotropy_ = std::max(1.0f, maxAnisotropy_);
  }
  const uint8_t pixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
  Clear();
  if (white_) glDeleteTextures(1, &white_);
}

// The caller binds the returned name itself: a plain hit binds nothing, while an upload or a
// filtering change leaves the entry's texture bound to the active unit.
GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture, bool world, uint64_t frame) {
  if (!texture) return white_;
  Entry& e = entries_[texture.get()];
  // A freed texture's entry is stale even if this one landed at its address.
  const bool replaced = e.uploaded && e.owner.expired();
  if (!e.uploaded || replaced || e.revision != texture->revision) {
    e.owner = texture;
    // A new texture at a reused address takes over the GL name but not the world use of its
    // predecessor.
    e.world = e.world && !replaced;
    Upload(e, *texture);
  }
  // World use is only ever added here, so a texture shared by the UI and the world keeps its
  // anisotropy whichever asks last.
  if (world && !e.world) {
    e.world = true;
    ApplyFiltering(e);
  }
  e.lastUsed = frame;
  return e.valid ? e.texture : white_;
}

void GlTextureCache::Upload(Entry& e, const Texture& texture) {
  // Recorded before the checks, so a refused texture is not tried again on each Get but only once
  // its revision changes.
  e.revision = texture.revision;
  e.uploaded = true;
  std::string problem;
  if (!texture.valid()) {
    problem = texture.width > 0 && texture.height > 0
                  ? "has " + std::to_string(texture.pixels.size()) + " bytes of pixels for " +
                        std::to_string(texture.width) + "x" + std::to_string(texture.height)
                  : "has no pixels (" + std::to_string(texture.width) + "x" + std::to_string(texture.height) + ")";
  } else if (texture.width > maxSize_ || texture.height > maxSize_) {
    problem = "is " + std::to_string(texture.width) + "x" + std::to_string(texture.height) +
              ", larger than this GPU's " + std::to_string(maxSize_) + " pixels";
  }
  if (!problem.empty()) {
    e.valid = false;
    // The set is keyed by name: textures that share a name share one log line, and a later failure
    // under that name stays silent.
    if (warned_.insert(texture.name).second) {
      Debug::LogError("Texture '" + texture.name + "' " + problem + "; it is drawn white");
    }
    return;
  }
  // Rows arrive top to bottom; GL puts the first row at v = 0, the bottom.
  const size_t row = static_cast<size_t>(texture.width) * 4;
  std::vector<uint8_t> flipped(texture.pixels.size());
  for (int y = 0; y < texture.height; ++y) {
    std::memcpy(&flipped[static_cast<size_t>(y) * row], &texture.pixels[static_cast<size_t>(texture.height - 1 - y) * row],
                row);
  }
  // A changed texture keeps its GL name, and a refused one keeps the name it had for a later
  // upload that succeeds.
  if (e.texture == 0) glGenTextures(1, &e.texture);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The mip chain is made here rather than by glGenerateMipmap: Mesa's
  // llvmpipe draws that one, and from then on every frame's first draw with
  // the texture waits until all the drawing queued before it is done.
  int w = texture.width, h = texture.height, level = 0;
  glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  std::vector<uint8_t> smaller;
  // `flipped` holds the level last sent and is the source of the next; 5x2 goes on to 2x1 and 1x1,
  // ending with `level` at 2.
  while (w > 1 || h > 1) {
    HalveRgba(flipped, w, h, smaller);
    flipped.swap(smaller);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  }
  // A smaller image under the same name leaves the old higher levels in place: after 4x4 becomes
  // 2x2, level 2 is still the old one, and this limit keeps it from being sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  e.valid = true;
  ApplyFiltering(e);
}

void GlTextureCache::ApplyFiltering(const Entry& e) const {
  if (!e.valid) return;
  glBindTexture(GL_TEXTURE_2D, e.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, trilinear_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  if (maxAnisotropy_ <= 1.0f) return;
  // A setting of 16 on a GPU that allows 8 gives 8. Entries outside the world get an explicit 1,
  // since a reused GL name may still carry a higher value.
  const float samples = e.world ? std::clamp(static_cast<float>(anisotropy_), 1.0f, maxAnisotropy_) : 1.0f;
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, samples);
}

void GlTextureCache::trilinear(bool on) {
  if (on == trilinear_) return;
  trilinear_ = on;
  for (const auto& [texture, e] : entries_) ApplyFiltering(e);
}

void GlTextureCache::anisotropy(int samples) {
  samples = std::max(1, samples);
  if (samples == anisotropy_) return;
  anisotropy_ = samples;
  for (const auto& [texture, e] : entries_) {
    if (e.world) ApplyFiltering(e);
  }
}

// The subtraction is unsigned, so `frame` must not be behind any lastUsed, or the entry would
// count as long idle. A live texture dropped for idleness is uploaded again by its next Get.
void GlTextureCache::Sweep(uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.owner.expired() || frame - e.lastUsed > kIdleFrames) {
      if (e.texture) glDeleteTextures(1, &e.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// The white texture and the logged names stay, so Get still works afterwards and uploads afresh.
void GlTextureCache::Clear() {
  for (auto& [texture, e] : entries_) {
    if (e.texture) glDeleteTextures(1, &e.texture);
  }
  entries_.clear();
}

}  // namespace engine
