#pragma once
// Every GLSL program the GL renderer runs, as source text: the surface
// shaders (lit, unlit, transparent, water, sky meshes), the sky background,
// shadow depth, particles, UI, the plain copy and the image effects that
// materials name. GlRenderBackend builds them at start-up; the tests build
// each one in both GLSL dialects.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class GlProgramId {
  Lit,
  Unlit,
  Transparent,
  Water,
  SkyMesh,
  SkyBackground,
  ShadowDepth,
  Particles,
  Ui,
  UiPlain,
  Copy,
  MotionBlurSample,
  MotionBlurCombine,
  Count
};

inline constexpr int kGlProgramCount = static_cast<int>(GlProgramId::Count);

// The compiled-in choices of a program: the sun's shadows (0 none, 1 one
// tap, 2 four taps), the fog (0 off, 1 linear, 2 exponential, 3 exponential
// squared), whether the surface has a texture to sample, and the lamps:
// none, the lamps of the pixel's screen tile looked up one by one (GPUs),
// or the first 4, 8 or 16 lamps of the set each written out with its own
// index (software renderers: see the surface shader). Software renderers
// run every side of a branch and every loop at least once, so what a
// surface does not need is left out of its program rather than skipped.
struct GlShaderVariant {
  enum Lamps { kNoLamps, kTileLamps, kFourLamps, kEightLamps, kSixteenLamps, kLampChoices };
  int shadows = 0;
  int fog = 0;
  bool textured = true;
  int lamps = kTileLamps;
  static constexpr int kCount = 3 * 4 * 2 * kLampChoices;
  int index() const { return ((shadows * 4 + fog) * 2 + (textured ? 1 : 0)) * kLampChoices + lamps; }
  static GlShaderVariant FromIndex(int i) {
    return {i / (8 * kLampChoices), (i / (2 * kLampChoices)) % 4, (i / kLampChoices) % 2 == 1, i % kLampChoices};
  }
  // The written-out choice that takes `count` lamps.
  static int WrittenOut(int count) { return count <= 4 ? kFourLamps : count <= 8 ? kEightLamps : kSixteenLamps; }
};

struct GlShaderSource {
  const char* name;
  const char* defines;
  const char* vertex;
  std::array<const char*, 4> fragment;  // pieces in order; unused ones null
};

class GlShaderLibrary {
 public:
  // Point lights a surface takes at once (the nearest and brightest).
  static constexpr int kMaxPointLights = 16;

  static const GlShaderSource& Source(GlProgramId id);
  // The vertex and fragment text with the program's and the variant's
  // defines put in front.
  static std::string Vertex(GlProgramId id, GlShaderVariant variant = {});
  static std::string Fragment(GlProgramId id, GlShaderVariant variant = {});
  // Whether shadows or fog change the program (else variant 0 serves all).
  static bool HasVariants(GlProgramId id);
  // The passes of the image effect a material of this name runs, in pass
  // order; empty for a name no effect answers to.
  static std::span<const GlProgramId> EffectPasses(std::string_view materialName);

 private:
  static std::string Defines(GlProgramId id, GlShaderVariant variant);
};

}  // namespace engine
