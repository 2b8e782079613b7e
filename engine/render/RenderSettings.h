#pragma once
// The look of the world and the graphics quality knobs, one per world. The
// sky, ambient light and fog belong to the scene: its builder sets them. The
// quality values come from six presets, 0 (fastest) to 5 (finest), applied
// when the world is made and whenever QualitySettings changes level; a
// change made without "expensive changes" keeps the current anti-aliasing
// and render scale, which would mean rebuilding the frame buffers.
#include "engine/core/Subsystem.h"
#include "engine/core/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class ShadowQuality { None, Hard, Soft };

class RenderSettings : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::RenderSettings;
  RenderSettings();

  // ---- sky, ambient, fog -----------------------------------------------
  Color skyTopColor{0.23f, 0.45f, 0.80f, 1};
  Color skyHorizonColor{0.72f, 0.83f, 0.93f, 1};
  Color skyGroundColor{0.42f, 0.40f, 0.38f, 1};
  Color ambientLight{0.45f, 0.47f, 0.52f, 1};
  float ambientIntensity = 1.0f;
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.72f, 0.83f, 0.93f, 1};
  float fogStartDistance = 80.0f;  // linear
  float fogEndDistance = 400.0f;   // linear
  float fogDensity = 0.01f;        // exponential kinds

  // ---- quality ---------------------------------------------------------
  int qualityLevel = -1;  // the preset last applied
  ShadowQuality shadows = ShadowQuality::Hard;
  int shadowMapSize = 2048;  // texels per side; 0 without shadows
  float shadowDistance = 60.0f;
  int anisotropicFiltering = 4;  // 1: off
  int antiAliasing = 2;          // MSAA samples; 0: off
  float renderScale = 1.0f;      // of the screen's pixels
  int particleBudget = 1000;     // live particles in the whole world
  float drawDistance = 700.0f;   // renderers further than this are culled

  // Sets the quality values of preset `level` (clamped to 0..5).
  void ApplyPreset(int level, bool applyExpensiveChanges = true);
  void OnQualityChanged(int level, bool applyExpensiveChanges) override {
    ApplyPreset(level, applyExpensiveChanges);
  }
};

}  // namespace engine
