/*
 * Copies one row of a constant table into the public quality fields. The constructor applies a
 * whole row, so no field keeps its header default by accident; later level changes arrive through
 * OnQualityChanged and end in the same ApplyPreset.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct Preset {
  ShadowQuality shadows;
  int shadowMapSize;
  float shadowDistance;
  int anisotropicFiltering;
  int antiAliasing;
  float renderScale;
  int particleBudget;
  float drawDistance;
};

// Very Low, Low, Medium, High, Very High, Ultra. The low end is for older
// phones: no shadows, no anisotropy, three quarters of the pixels.
constexpr Preset kPresets[kQualityLevelCount] = {
    {ShadowQuality::None, 0, 0.0f, 1, 0, 0.75f, 150, 250.0f},
    {ShadowQuality::None, 0, 0.0f, 1, 0, 0.75f, 300, 350.0f},
    {ShadowQuality::Hard, 1024, 40.0f, 1, 0, 1.0f, 600, 500.0f},
    {ShadowQuality::Hard, 2048, 60.0f, 4, 2, 1.0f, 1000, 700.0f},
    {ShadowQuality::Soft, 2048, 90.0f, 8, 4, 1.0f, 2000, 1000.0f},
    {ShadowQuality::Soft, 4096, 120.0f, 16, 4, 1.0f, 4000, 1500.0f},
};

}  // namespace

RenderSettings::RenderSettings() {
  World* world = World::CurrentOrNull();
  // With no current world this falls back to row 3, whose numbers equal the header's defaults.
  ApplyPreset(world ? world->app().qualityLevel : 3, true);
}

void RenderSettings::ApplyPreset(int level, bool applyExpensiveChanges) {
  // Keeps the table index in range: 9 selects row 5 and -1 selects row 0. The clamped number is
  // what qualityLevel records.
  level = std::clamp(level, 0, kQualityLevelCount - 1);
  const Preset& p = kPresets[level];
  qualityLevel = level;
  shadows = p.shadows;
  shadowMapSize = p.shadowMapSize;
  shadowDistance = p.shadowDistance;
  anisotropicFiltering = p.anisotropicFiltering;
  particleBudget = p.particleBudget;
  drawDistance = p.drawDistance;
  // When false, going from 5 to 0 leaves antiAliasing at 4 and renderScale at 1.0 although
  // qualityLevel now reads 0.
  if (applyExpensiveChanges) {
    antiAliasing = p.antiAliasing;
    renderScale = p.renderScale;
  }
}

}  // namespace engine
