/*
 * Builds the horizon as a ring of 36 stretched spheres, merged into one mesh so that a single
 * renderer draws them all. The loop gives each hill a random place, size and tint and adds it to
 * the builder. The finished ring hangs under a root that is handed back switched off.
 */
#include "game/content/GamePlayEnvironment.h"

#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Drawn before the world and never culled by distance, so the horizon is
// never bare.
GameObject* GamePlayEnvironment::Build() {
  GameObject* environment = GameObject::Create("Environment");
  engine::MeshBuilder hills;
  engine::RandomSource shapes(7);
  constexpr int kHills = 36;
  for (int i = 0; i < kHills; ++i) {
    // A step is 10 degrees and the shift at most 0.3 of one, so hill 1 stands between 7 and 13
    // degrees and neighbours stay 4 to 16 apart.
    const float around = 6.2831853f * (static_cast<float>(i) + shapes.Range(-0.3f, 0.3f)) / kHills;
    const float radius = shapes.Range(420.0f, 700.0f);
    const float height = shapes.Range(140.0f, 320.0f);
    // Centres lie 2950 to 3450 from the origin. Even with a radius of 700 the ring ends by 4150,
    // within the driving camera's far plane of 4700.
    const float distance = kHillDistance + shapes.Range(-250.0f, 250.0f);
    hills.vertexColor = Color::Lerp(Color(0.42f, 0.5f, 0.58f), Color(0.55f, 0.62f, 0.68f), shapes.Value());
    engine::Matrix4 place = glm::translate(engine::Matrix4(1.0f), Vector3(std::sin(around) * distance, -30,
                                                                         std::cos(around) * distance));
    place = glm::scale(place, Vector3(radius, height, radius));
    hills.AddSphere(1, 12, 6, place);
  }
  GameObject* ring = GameObject::Create("FarHills", environment->transform());
  ring->AddComponent<engine::MeshFilter>(hills.Build("FarHills"));
  auto look = std::make_shared<engine::Material>("FarHills", engine::ShaderKind::Unlit);
  look->renderQueue(engine::RenderQueue::Background + 100);
  auto* renderer = ring->AddComponent<engine::MeshRenderer>(look);
  renderer->castShadows = false;
  renderer->receiveShadows = false;
  environment->SetActive(false);
  return environment;
}

}  // namespace game
