/*
 * Checks how a quality level becomes values in the world's RenderSettings. The tests fetch that
 * subsystem by reference, change the level through the static QualitySettings and read the same
 * reference again, so the settings must be updated in place. They cover full changes, one that
 * holds back the costly values, and a level set before the subsystem is first fetched.
 */
#include <gmock/gmock.h>

#include "TestWorld.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {
class RenderSettingsTest : public WorldTest {};
}  // namespace

TEST_F(RenderSettingsTest, PresetsApplyWhenTheQualityChanges) {
  struct Case {
    int level;
    ShadowQuality shadows;
    int anisotropy;
    float renderScale;
  } cases[] = {
      {0, ShadowQuality::None, 1, 0.75f}, {1, ShadowQuality::None, 1, 0.75f}, {2, ShadowQuality::Hard, 1, 1.0f},
      {3, ShadowQuality::Hard, 4, 1.0f},  {4, ShadowQuality::Soft, 8, 1.0f},  {5, ShadowQuality::Soft, 16, 1.0f},
  };
  RenderSettings& s = world.Subsystem<RenderSettings>();
  // Starting from zero makes the strict comparisons demand a positive budget and distance at level
  // 0 too.
  int previousBudget = 0;
  float previousDistance = 0;
  for (const Case& c : cases) {
    QualitySettings::SetQualityLevel(c.level);
    EXPECT_EQ(s.qualityLevel, c.level);
    EXPECT_EQ(s.shadows, c.shadows) << c.level;
    EXPECT_EQ(s.shadowMapSize == 0, c.shadows == ShadowQuality::None) << c.level;
    EXPECT_EQ(s.anisotropicFiltering, c.anisotropy) << c.level;
    EXPECT_FLOAT_EQ(s.renderScale, c.renderScale) << c.level;
    // Finer levels never give less.
    EXPECT_GT(s.particleBudget, previousBudget) << c.level;
    EXPECT_GT(s.drawDistance, previousDistance) << c.level;
    previousBudget = s.particleBudget;
    previousDistance = s.drawDistance;
  }
}

TEST_F(RenderSettingsTest, CheapChangeKeepsTheFrameBufferValues) {
  RenderSettings& s = world.Subsystem<RenderSettings>();
  QualitySettings::SetQualityLevel(5);
  const int samples = s.antiAliasing;
  // With false, shadows and particle budget drop at once while render scale and sample count stay
  // at level 5's.
  QualitySettings::SetQualityLevel(0, false);
  EXPECT_EQ(s.shadows, ShadowQuality::None);
  EXPECT_EQ(s.particleBudget, 150);
  EXPECT_FLOAT_EQ(s.renderScale, 1.0f);
  EXPECT_EQ(s.antiAliasing, samples);
  // The level is already 0, yet true must still apply the values held back.
  QualitySettings::SetQualityLevel(0, true);
  EXPECT_FLOAT_EQ(s.renderScale, 0.75f);
  EXPECT_EQ(s.antiAliasing, 0);
}

TEST_F(RenderSettingsTest, StartsFromTheLevelInForceWhenFirstUsed) {
  world.app().qualityLevel = 1;
  RenderSettings& s = world.Subsystem<RenderSettings>();
  EXPECT_EQ(s.qualityLevel, 1);
  EXPECT_EQ(s.shadows, ShadowQuality::None);
  // Scene look is left to the scene.
  s.fog = true;
  s.fogColor = Color::gray;
  QualitySettings::SetQualityLevel(4);
  EXPECT_TRUE(s.fog);
  EXPECT_EQ(s.fogColor, Color::gray);
}
