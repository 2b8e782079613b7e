// The cars' bodies under the sun, as drawn: a body must not shadow itself
// in blotches. Each body is drawn casting its shadow and again not casting
// it; only where one part really shades another (a cabin over its deck, a
// roll cage) may the first be darker.
#include "engine/render/gl/GlSceneTest.h"
#include "game/content/vehicles/VehicleBodyMesh.h"
#include "game/content/vehicles/VehicleTemplates.h"

using namespace engine;

namespace {

class GlVehicleShadowTest : public GlSceneTest {};

}  // namespace

TEST_F(GlVehicleShadowTest, ABodyInTheSunIsNotMottledByItsOwnShadow) {
  Settings().ambientLight = Color(0.5f, 0.53f, 0.58f);
  MakeCamera({3.5f, 2.6f, -5.5f}, {0, 0.8f, 0});
  MakeSun({22, 70, 0}, true);  // the courses' morning sun, low and long
  // Dark, and taking no shadows: only the body's own pixels can change.
  GameObject* ground =
      MakeProp("Ground", MeshBuilder::Plane({60, 60}), Surface(ShaderKind::Lit, Color(0.2f, 0.2f, 0.2f)), {0, 0, 0});
  ground->GetComponent<MeshRenderer>()->receiveShadows = false;
  for (const game::VehicleTemplateStyle& style : game::VehicleTemplates::Styles()) {
    SCOPED_TRACE(style.name);
    GameObject* car = MakeProp("Body", game::VehicleBodyMesh::Body(style), Surface(ShaderKind::Lit, Color::white), {0, 0, 0});
    car->transform()->localScale(Vector3(1.3f));  // the run's vehicle size
    auto* body = car->GetComponent<MeshRenderer>();
    for (const int level : {3, 5}) {
      SCOPED_TRACE("quality level " + std::to_string(level));
      QualitySettings::SetQualityLevel(level);
      body->castShadows = false;
      Draw(2);
      const std::vector<uint8_t> clear = pixels_;
      body->castShadows = true;
      Draw(2);
      int covered = 0, darker = 0;
      for (size_t i = 0; i + 2 < pixels_.size(); i += 3) {
        const int before = clear[i] + clear[i + 1] + clear[i + 2];
        if (before < 200) continue;  // the dark ground and what is unlit anyway
        ++covered;
        darker += pixels_[i] + pixels_[i + 1] + pixels_[i + 2] < before * 0.8;
      }
      ASSERT_GT(covered, 150);
      EXPECT_LT(darker, covered / 16) << darker << " of " << covered << " sunlit pixels shaded by the body itself";
    }
    Destroy(car);
    Frames(1);
  }
}
