/*
 * Builds a scene entirely in code, with generated textures and meshes, to exercise the renderer's
 * lit, blended, particle and UI drawing together. Registering stores a copy of the options under a
 * scene name, and loading that scene runs Build. Build first creates the RenderTestMotion object,
 * then hands it to BuildWorld and BuildUi, which create the objects and enter the moving ones in
 * its lists. With motion switched off, the props, lamps and road are not entered and stay still,
 * while the gauges and the frame label are entered regardless.
 */
#include "game/content/RenderTestScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "game/content/RenderTestMotion.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

using namespace engine;

namespace {

// Grey asphalt-like noise with a faint grid, so texture filtering shows.
std::shared_ptr<Texture> GroundTexture() {
  constexpr int n = 128;
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
  uint32_t seed = 12345;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // A linear congruential step that relies on unsigned wrap-around. The fixed seed gives the
      // same picture on each run, and the top byte is used because the low bits of such a
      // generator repeat after short periods.
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>((seed >> 24) % 28);
      const bool line = x % 32 == 0 || y % 32 == 0;
      // Noise runs from 0 to 27, so v is 96 to 123, or 150 on a grid line. With the +6 and -4
      // below, the channels stay between 92 and 156 and the byte casts lose nothing.
      const int v = line ? 150 : 96 + noise;
      uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v + 6);
      p[2] = static_cast<uint8_t>(v - 4);
      p[3] = 255;
    }
  }
  return std::make_shared<Texture>("RenderTest ground", n, n, std::move(px));
}

// Dark road with a dashed white centre line and yellow edges.
std::shared_ptr<Texture> RoadTexture() {
  constexpr int w = 64, h = 64;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      Color c{0.16f, 0.16f, 0.18f, 1};
      // The edges are the outer three texels on each side, x 0 to 2 and 61 to 63.
      if (x < 3 || x >= w - 3) c = Color{0.95f, 0.78f, 0.1f, 1};
      else if (std::abs(x - w / 2) <= 1 && y < h / 2) c = Color{0.95f, 0.95f, 0.95f, 1};
      p[0] = Color::ToByte(c.r);
      p[1] = Color::ToByte(c.g);
      p[2] = Color::ToByte(c.b);
      p[3] = 255;
    }
  }
  return std::make_shared<Texture>("RenderTest road", w, h, std::move(px));
}

// The position is local to the parent, so the car's parts are given relative to the car; without a
// parent it is a world position.
GameObject* MeshObject(const std::string& name, const std::shared_ptr<Mesh>& mesh,
                       const std::shared_ptr<Material>& material, const Vector3& position,
                       Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->localPosition(position);
  go->AddComponent<MeshFilter>(mesh);
  go->AddComponent<MeshRenderer>(material);
  return go;
}

std::shared_ptr<Material> Lit(const std::string& name, Color color) {
  auto m = std::make_shared<Material>(name, ShaderKind::Lit);
  m->color = color;
  return m;
}

// Both anchors are the same point, so sizeDelta is the element's real size rather than a
// difference from its parent's. The callers here pass the pivot equal to the anchor, which makes
// the position an inset from that corner or edge: {1, 1} with {-40, -36} sits 40 in from the right
// and 36 down from the top.
RectTransform* UiRect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                      Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->anchorMin(anchor);
  rt->anchorMax(anchor);
  rt->pivot(pivot);
  rt->anchoredPosition(position);
  rt->sizeDelta(size);
  return rt;
}

Text* Label(RectTransform* rt, const std::string& text, int size, TextAnchor alignment, Color color = Color::white) {
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text(text);
  t->fontSize = size;
  t->alignment = alignment;
  t->color = color;
  return t;
}

// Sets the world's render settings and creates the camera, the sun and all the 3D objects. The
// order matters only where something is shared: materials and meshes have to exist before the
// objects that use them, and the car before its parts.
void BuildWorld(const RenderTestScene::Options& options, RenderTestMotion& motion) {
  RenderSettings& settings = World::Current().Subsystem<RenderSettings>();
  settings.skyTopColor = Color(0.18f, 0.38f, 0.78f);
  settings.skyHorizonColor = Color(0.74f, 0.84f, 0.95f);
  settings.skyGroundColor = Color(0.46f, 0.43f, 0.39f);
  settings.ambientLight = Color(0.40f, 0.44f, 0.52f);
  settings.fog = true;
  settings.fogMode = FogMode::Linear;
  // Fog in the horizon's colour lets distant objects melt into the sky. It is linear, so halfway
  // between start and end, at 205, an object is half fogged. It is complete at 340, well before
  // the camera's far plane at 600 could cut anything off visibly.
  settings.fogColor = settings.skyHorizonColor;
  settings.fogStartDistance = 70;
  settings.fogEndDistance = 340;

  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 55;
  camera->farClipPlane = 600;
  cam->transform()->position(Vector3(-4, 9, -24));
  // LookAt aims from where the camera stands, so the position has to be set first.
  cam->transform()->LookAt(Vector3(2, 1.5f, 8));

  GameObject* sun = GameObject::Create("Sun");
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->color = Color(1.0f, 0.95f, 0.86f);
  light->intensity = 1.05f;
  light->shadows = true;
  sun->transform()->localRotation(EulerDegrees(50, -35, 0));

  // Ground and road.
  auto groundMat = Lit("Ground", Color(0.85f, 0.9f, 0.8f));
  groundMat->mainTexture = GroundTexture();
  groundMat->mainTextureScale = Vector2(30, 30);
  // Nothing lies under the ground: it takes shadows but casts none. Lit per
  // pixel, a flat plane needs no more than its two triangles.
  MeshObject("Ground", MeshBuilder::Plane(Vector2(300, 300)), groundMat, Vector3(0, 0, 0))
      ->GetComponent<MeshRenderer>()
      ->castShadows = false;
  auto roadMat = Lit("Road", Color::white);
  roadMat->mainTexture = RoadTexture();
  roadMat->mainTextureScale = Vector2(1, 40);
  // A box 0.1 high centred at 0.05 rests on the ground, with its surface at 0.1. It reaches from z
  // -70 to 190.
  auto* road = MeshObject("Road", MeshBuilder::Box(Vector3(8, 0.1f, 260)), roadMat, Vector3(0, 0.05f, 60));
  road->GetComponent<MeshRenderer>()->castShadows = false;
  // The motion gets the very material the road was built with, so moving its texture offset
  // scrolls the stripes without touching the mesh.
  if (options.motion) motion.scrolling.push_back(roadMat);

  // Props in rows on both sides of the road, sharing a few meshes and
  // materials as a real course does.
  // Course-like pieces: mostly boxes and ramps, some low-poly pillars and balls.
  const std::array<std::shared_ptr<Mesh>, 4> shapes = {MeshBuilder::Box(Vector3(2, 2, 2)),
                                                       MeshBuilder::Wedge(Vector3(3, 1.6f, 4)),
                                                       MeshBuilder::Cylinder(0.8f, 3.0f, 12),
                                                       MeshBuilder::Sphere(1.1f, 12, 8)};
  const std::array<std::shared_ptr<Material>, 6> palette = {
      Lit("Red", Color(0.86f, 0.22f, 0.18f)),  Lit("Orange", Color(0.95f, 0.55f, 0.12f)),
      Lit("Teal", Color(0.12f, 0.62f, 0.62f)), Lit("Cream", Color(0.92f, 0.88f, 0.76f)),
      Lit("Blue", Color(0.20f, 0.36f, 0.80f)), Lit("Green", Color(0.30f, 0.66f, 0.28f))};
  // Ten props make a row, five columns on each side: even numbers go left, odd ones right. Prop 13
  // is on the right in column 1 of row 1, at x = 7.5 + 5 = 12.5 and z = -8 + 7 = -1. The default
  // 120 props fill twelve rows, the last at z = 69.
  for (int i = 0; i < options.props; ++i) {
    const int side = i % 2 == 0 ? -1 : 1;
    const int column = (i / 2) % 5;
    const int row = i / 10;
    const float x = static_cast<float>(side) * (7.5f + static_cast<float>(column) * 5.0f);
    const float z = -8.0f + static_cast<float>(row) * 7.0f;
    // Since 7 and 10 share no factor, ten consecutive props take each value from 0 to 9 once, and
    // the row number shifts the pattern. A full row therefore has four boxes, three ramps, two
    // pillars and one ball. Prop 13 gives (91 + 1) % 10 = 2, a box.
    const int pick = (i * 7 + row) % 10;
    const int kind = pick < 4 ? 0 : pick < 7 ? 1 : pick < 9 ? 2 : 3;
    // Matches the sizes in shapes: half the height of the box and the pillar, the radius of the
    // ball, and nothing for the ramp. A change to a shape's height needs the same change here, or
    // the props sink into the ground or float.
    const float lift = kind == 1 ? 0.0f : kind == 2 ? 1.5f : kind == 3 ? 1.1f : 1.0f;
    GameObject* prop = MeshObject("Prop " + std::to_string(i), shapes[static_cast<size_t>(kind)],
                                  palette[static_cast<size_t>((i * 5 + row) % 6)], Vector3(x, lift, z));
    // Spreads the headings without random numbers, so the scene is identical each time: prop 13 is
    // turned by 481 % 360 = 121 degrees.
    prop->transform()->localRotation(EulerDegrees(0, static_cast<float>((i * 37) % 360), 0));
    if (options.motion && i % 5 == 0) motion.spinners.emplace_back(prop->transform());
  }

  // Water and glass: the blended pass.
  auto water = std::make_shared<Material>("Water", ShaderKind::Water);
  water->color = Color(0.10f, 0.36f, 0.55f, 0.62f);
  // Lies 0.12 above the ground, since two surfaces at the same height would flicker against each
  // other.
  MeshObject("Pond", MeshBuilder::Plane(Vector2(26, 20)), water, Vector3(-22, 0.12f, 22))
      ->GetComponent<MeshRenderer>()
      ->castShadows = false;
  auto glass = std::make_shared<Material>("Glass", ShaderKind::Transparent);
  glass->color = Color(0.70f, 0.86f, 1.0f, 0.32f);
  MeshObject("Glass Cube", MeshBuilder::Box(Vector3(3, 3, 3)), glass, Vector3(4.5f, 1.5f, 2));

  // The police car with its light bar: lamps alternate red and blue.
  GameObject* car = GameObject::Create("Police Car");
  car->transform()->position(Vector3(-1.8f, 0, 4));
  car->transform()->localRotation(EulerDegrees(0, 20, 0));
  MeshObject("Body", MeshBuilder::Box(Vector3(2.0f, 0.8f, 4.4f)), Lit("Car White", Color(0.94f, 0.94f, 0.96f)),
             Vector3(0, 0.75f, 0), car->transform());
  MeshObject("Cabin", MeshBuilder::Box(Vector3(1.8f, 0.7f, 2.2f)), Lit("Car Black", Color(0.08f, 0.08f, 0.1f)),
             Vector3(0, 1.5f, -0.2f), car->transform());
  // A negative count is treated as no lamps.
  const int lamps = std::max(0, options.pointLights);
  const std::shared_ptr<Mesh> lensMesh = MeshBuilder::Box(Vector3(0.35f, 0.2f, 0.35f));  // one batch for all lenses
  for (int i = 0; i < lamps; ++i) {
    const bool red = i % 2 == 0;
    const Color glow = red ? Color(1, 0.08f, 0.05f) : Color(0.1f, 0.25f, 1);
    // Each lamp needs a material of its own because the motion changes its emission as it blinks.
    // It starts at full glow, so without motion all lamps stay lit.
    auto lens = std::make_shared<Material>("Lamp " + std::to_string(i), ShaderKind::Unlit);
    lens->color = glow * 0.4f;
    lens->emissionColor = glow;
    // A light bar across the roof, then lamps at the car's corners and sides.
    const float angle = static_cast<float>(i) / static_cast<float>(std::max(lamps, 1)) * 6.2832f;
    // The first four stand in a row at x -0.6, -0.2, 0.2 and 0.6. The cabin's roof is at 1.5 +
    // 0.35 = 1.85, so a lens 0.2 high centred at 1.95 sits right on it. Later lamps lie on an
    // ellipse around the car: with eight lamps, lamp 4 has half a turn and lands at x -2.2, z 0.
    const Vector3 where = i < 4 ? Vector3(-0.6f + 0.4f * static_cast<float>(i), 1.95f, -0.2f)
                                : Vector3(std::cos(angle) * 2.2f, 0.9f, std::sin(angle) * 3.0f);
    GameObject* lamp = MeshObject("Lamp " + std::to_string(i), lensMesh, lens, where, car->transform());
    lamp->GetComponent<MeshRenderer>()->castShadows = false;
    auto* pl = lamp->AddComponent<Light>();
    pl->type = LightType::Point;
    pl->color = glow;
    pl->intensity = 2.5f;
    pl->range = 6.0f;
    // The phase has the same parity as the colour, so red lamps are phase 0 and blue ones phase 1,
    // and the two colours take turns.
    if (options.motion) motion.lamps.push_back({Ref<Light>(pl), lens, glow, i % 2});
  }

  // Fire, smoke and sparks: about 200 live particles.
  GameObject* fire = GameObject::Create("Fire");
  fire->transform()->position(Vector3(9, 0.2f, -2));
  // Pitching by -90 degrees turns the local z axis to point straight up, the way the flames should
  // rise.
  fire->transform()->localRotation(EulerDegrees(-90, 0, 0));
  auto* flames = fire->AddComponent<ParticleSystem>();
  // Rate times the middle of the lifetime range gives the live count: 60 * 1.3 is about 78 flames,
  // and 30 * 3.5 about 105 puffs of smoke below. The sparks add up to 40 per burst.
  flames->rateOverTime = 60;
  flames->startLifetime = ParticleSystem::Range(1.0f, 1.6f);
  flames->startSpeed = ParticleSystem::Range(1.5f, 2.8f);
  flames->startSize = ParticleSystem::Range(0.6f, 1.1f);
  flames->startColor = ParticleSystem::ColorRange(Color(1, 0.75f, 0.2f, 0.9f), Color(1, 0.45f, 0.1f, 0.9f));
  flames->shape.radius = 0.6f;
  flames->shape.angle = 12;
  flames->simulationSpace = ParticleSystem::SimulationSpace::World;
  flames->sizeOverLifetime = AnimationCurve<float>::Line(0, 1.0f, 1, 0.3f);
  // Ends at alpha 0, so a flame fades out instead of vanishing at full strength when its lifetime
  // is over.
  flames->colorOverLifetime = AnimationCurve<Color>::Line(0, Color::white, 1, Color(1, 0.2f, 0.05f, 0));
  GameObject* smokeObject = GameObject::Create("Smoke");
  smokeObject->transform()->position(Vector3(9, 2.0f, -2));
  smokeObject->transform()->localRotation(EulerDegrees(-90, 0, 0));
  auto* smoke = smokeObject->AddComponent<ParticleSystem>();
  smoke->rateOverTime = 30;
  smoke->startLifetime = ParticleSystem::Range(3.0f, 4.0f);
  smoke->startSpeed = ParticleSystem::Range(1.0f, 1.8f);
  smoke->startSize = ParticleSystem::Range(1.2f, 2.0f);
  smoke->startColor = ParticleSystem::ColorRange(Color(0.3f, 0.3f, 0.32f, 0.55f));
  smoke->shape.radius = 0.8f;
  smoke->shape.angle = 18;
  smoke->simulationSpace = ParticleSystem::SimulationSpace::World;
  smoke->sizeOverLifetime = AnimationCurve<float>::Line(0, 0.6f, 1, 2.2f);
  smoke->colorOverLifetime = AnimationCurve<Color>::Line(0, Color::white, 1, Color(1, 1, 1, 0));
  GameObject* sparkObject = GameObject::Create("Sparks");
  sparkObject->transform()->position(Vector3(-9, 1.0f, 10));
  auto* sparks = sparkObject->AddComponent<ParticleSystem>();
  sparks->shape.type = ParticleSystem::ShapeType::Sphere;
  sparks->shape.radius = 0.3f;
  // No steady stream: the sparks come only from the burst of 40 at time 0. The longest lifetime,
  // 1.1, is shorter than the duration of 1.2, so a burst has died out by the end of the cycle.
  sparks->rateOverTime = 0;
  sparks->duration = 1.2f;
  sparks->bursts = {{0.0f, 40}};
  sparks->startLifetime = ParticleSystem::Range(0.6f, 1.1f);
  sparks->startSpeed = ParticleSystem::Range(4.0f, 7.0f);
  sparks->startSize = ParticleSystem::Range(0.15f, 0.3f);
  sparks->startColor = ParticleSystem::ColorRange(Color(1, 0.95f, 0.6f, 1));
  sparks->gravityModifier = 0.6f;
  sparks->simulationSpace = ParticleSystem::SimulationSpace::World;
  sparks->colorOverLifetime = AnimationCurve<Color>::Line(0, Color::white, 1, Color(1, 0.5f, 0.1f, 0));
}

// Creates the canvas and its elements, and gives the motion the frame label and both gauges. The
// label starts empty and gets its first text from the motion's Update.
void BuildUi(const RenderTestScene::Options& options, RenderTestMotion& motion) {
  GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
  root->AddComponent<Canvas>();
  Transform* canvas = root->transform();

  Label(UiRect("Title", canvas, {0, 1}, {0, 1}, {40, -30}, {1100, 80}), "Nitro Ramps — render test", 56,
        TextAnchor::UpperLeft);
  motion.frameLabel = Ref<Text>(Label(UiRect("Frame Time", canvas, {1, 1}, {1, 1}, {-40, -36}, {520, 60}), "", 40,
                                      TextAnchor::UpperRight, Color(1, 0.92f, 0.3f)));
  Label(UiRect("Sample", canvas, {0, 1}, {0, 1}, {42, -112}, {1200, 60}),
        "UTF-8: Größe · café · naïve · 3 ★ · ½ · Ωμέγα", 34, TextAnchor::UpperLeft, Color(0.9f, 0.95f, 1));

  // Bottom-left panel: a boost gauge filling left to right and a radial timer.
  RectTransform* panel = UiRect("Panel", canvas, {0, 0}, {0, 0}, {30, 30}, {620, 230});
  panel->gameObject()->AddComponent<Image>()->color = Color(0.02f, 0.04f, 0.08f, 0.55f);
  Label(UiRect("Boost Label", panel, {0, 1}, {0, 1}, {24, -16}, {300, 50}), "NITRO", 40, TextAnchor::UpperLeft,
        Color(0.6f, 0.9f, 1));
  RectTransform* track = UiRect("Gauge Track", panel, {0, 0}, {0, 0}, {24, 30}, {380, 44});
  track->gameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0.15f);
  // The fill has the track's exact size and corner, so at a fill amount of 1 it covers the track
  // completely.
  auto* fill = UiRect("Gauge Fill", track, {0, 0}, {0, 0}, {0, 0}, {380, 44})->gameObject()->AddComponent<Image>();
  fill->color = Color(1, 0.55f, 0.1f, 1);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  // Seen only until the motion's first Update, which then sets the amount from a sine. The same
  // holds for the radial timer, which runs one radian ahead because it is second in the list.
  fill->fillAmount(0.7f);
  motion.gauges.emplace_back(fill);
  auto* radial = UiRect("Timer", panel, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {160, 160})->gameObject()->AddComponent<Image>();
  radial->color = Color(0.3f, 0.9f, 0.45f, 0.95f);
  radial->type = Image::Type::Filled;
  radial->fillMethod = Image::FillMethod::Radial360;
  radial->fillOrigin = Image::Top360;
  radial->fillAmount(0.65f);
  motion.gauges.emplace_back(radial);

  // A picture with a tint, as the avatar button shows one.
  if (std::shared_ptr<Sprite> avatar = Resources::LoadSprite("Avatars-assets/0")) {
    auto* image = UiRect("Avatar", canvas, {1, 0}, {1, 0}, {-40, 40}, {180, 180})->gameObject()->AddComponent<Image>();
    image->sprite(avatar);
    image->preserveAspect = true;
    image->tint(Color(1, 0.9f, 0.8f));
  }
  // Extra tiles along the bottom.
  for (int i = 0; i < options.widgets; ++i) {
    // Twelve tiles to a row, 72 wide with gaps of 12; tile 13 is at x = 700 + 84 = 784, y = 40 +
    // 84 = 124. On a canvas 1920 wide the last column ends at 1696, just short of the avatar,
    // which begins at 1700.
    const float x = 700 + static_cast<float>(i % 12) * 84;
    const float y = 40 + static_cast<float>(i / 12) * 84;
    RectTransform* tile = UiRect("Tile " + std::to_string(i), canvas, {0, 0}, {0, 0}, {x, y}, {72, 72});
    // Red rises and blue falls across the twelve columns, from 0.1 to 0.87 and from 0.9 to 0.24.
    // More columns would need smaller steps to keep the channels between 0 and 1.
    tile->gameObject()->AddComponent<Image>()->color =
        Color(0.1f + 0.07f * static_cast<float>(i % 12), 0.3f, 0.9f - 0.06f * static_cast<float>(i % 12), 0.8f);
    Label(UiRect("Tile Label", tile, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {72, 72}), std::to_string(i + 1), 30,
          TextAnchor::MiddleCenter);
  }
}

}  // namespace

void RenderTestScene::Register() { Register(kName, Options()); }

void RenderTestScene::Register(const std::string& name, const Options& options) {
  // Captures the options by value, because the scene may be built long after the caller's object
  // is gone.
  World::Current().RegisterScene(name, [options] { Build(options); });
}

void RenderTestScene::Build(const Options& options) {
  // Has to come first, since both builders write into this component's lists.
  auto* motion = GameObject::Create("Render Test Motion")->AddComponent<RenderTestMotion>();
  BuildWorld(options, *motion);
  BuildUi(options, *motion);
}

}  // namespace game
