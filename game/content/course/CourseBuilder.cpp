/*
 * Turns course data into a tree of game objects with their meshes, colliders, tags and movers.
 * Build makes the fixed children first, sizes the ground from the extents of the pieces, then
 * places and turns one object per piece and hands it to BuildPiece, which picks the builder for
 * its type. The builders work in the piece's own space and add moving or purely visual parts as
 * children, mostly through the small helpers at the top.
 */
#include "game/content/course/CourseBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/course/Course.h"
#include "game/content/course/CourseGeometry.h"
#include "game/content/course/CourseMaterials.h"
#include "game/content/course/CourseProps.h"
#include "game/content/course/CourseSurfaceMesh.h"
#include "game/gameplay/CoinsController.h"
#include "game/gameplay/HurdleMover.h"
#include "game/gameplay/MaterialTilesRotator.h"
#include "game/gameplay/ObjectDestroyer.h"
#include "game/gameplay/ObjectRotator.h"
#include "game/gameplay/Runner.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

GameObject* Child(const std::string& name, GameObject* parent, const Vector3& local = Vector3(0)) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->transform()->localPosition(local);
  return go;
}

// Returns the renderer so that callers can go on to turn off its shadow or set its texture scale.
engine::MeshRenderer* Draw(GameObject* go, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  go->AddComponent<engine::MeshFilter>(std::move(mesh));
  return go->AddComponent<engine::MeshRenderer>(std::move(material));
}

// Size and centre are in the object's own space, so a scaled decoration scales its box too. A
// trigger only reports what enters it; otherwise the box is solid.
engine::BoxCollider* Box(GameObject* go, const Vector3& size, const Vector3& centre, bool trigger) {
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size(size);
  box->center(centre);
  box->isTrigger(trigger);
  return box;
}

// The whole rate goes into direction and speed stays 1. BuildHurdle does the reverse, with a unit
// axis and the rate in speed.
void Spin(GameObject* go, const Vector3& degreesPerFrame) {
  auto* r = go->AddComponent<ObjectRotator>();
  r->direction = degreesPerFrame;
  r->speed = 1;
}

void Scroll(GameObject* go, float x, float y, float speed) {
  auto* s = go->AddComponent<MaterialTilesRotator>();
  s->offset_X = x;
  s->offset_Y = y;
  s->scrollSpeed = speed;
}

std::shared_ptr<engine::Material> Gold() {
  // Made on the first call and then shared by every coin, so a change to it shows on all of them.
  static const auto m = [] {
    auto material = std::make_shared<engine::Material>("Course Gold", engine::ShaderKind::Lit);
    material->emissionColor = engine::Color(0.35f, 0.24f, 0.02f, 1);
    return material;
  }();
  return m;
}

// Picks a look from the position alone, so a decoration looks the same each time the course is
// built. Height plays no part, and two in the same cell of about 0.32 by 0.37 units match.
int Variant(const Vector3& p) {
  // The step through int32_t keeps negative coordinates well defined, as converting a negative
  // float straight to unsigned is not. For z = -5, floor(-13.5) is -14, which then wraps to a
  // large unsigned number.
  const uint32_t h = static_cast<uint32_t>(static_cast<int32_t>(std::floor(p.x * 3.1f))) * 73856093u ^
                     static_cast<uint32_t>(static_cast<int32_t>(std::floor(p.z * 2.7f))) * 83492791u;
  return static_cast<int>((h >> 8) % CourseProps::kVariants);
}

// Ramps and landings share the incline shape and the "Ramp" tag. The collider takes its own mesh
// from the shape, separate from the drawn one.
void BuildSurface(GameObject* go, const CoursePiece& p) {
  const CourseSurfaceMesh::Shape shape =
      p.type == CoursePieceType::Road ? CourseSurfaceMesh::Road(p) : CourseSurfaceMesh::Incline(p);
  go->tag(p.type == CoursePieceType::Road ? "Road" : "Ramp");
  Draw(go, shape.mesh, CourseMaterials::Painted());
  go->AddComponent<engine::MeshCollider>()->mesh(shape.collision);
}

void BuildBooster(GameObject* go, const CoursePiece& p) {
  go->tag("SpeedBooster");
  Box(go, p.size, Vector3(0), true);
  // The scroller goes on this child, so only the strip's texture moves.
  GameObject* strip = Child("Strip", go);
  Draw(strip, CourseProps::BoosterStrip(p.size), CourseMaterials::BoosterStrip())->castShadows = false;
  // The chevrons run up the ramp, a tile a second.
  Scroll(strip, 0, -2, 0.5f);
  Draw(Child("Arch", go), CourseProps::BoosterArch(p.size), CourseMaterials::Glow());
}

void BuildFail(GameObject* go, const CoursePiece& p) {
  go->tag("Fail");
  Box(go, p.size, Vector3(0), true);
  // The catch volume is there for every kind, but only water has something to see.
  if (p.failKind == FailKind::Water) {
    auto* water = Draw(Child("Water", go), CourseProps::WaterSurface(p.size), CourseMaterials::Water());
    water->castShadows = false;
  }
}

void BuildHurdle(GameObject* go, const CoursePiece& p) {
  go->tag("Hurdle");
  Draw(go, CourseProps::Hurdle(p.hurdleKind), CourseMaterials::Hurdle());
  const Vector3 size = CourseGeometry::HurdleSize(p.hurdleKind);
  // The box is raised by half its height so that it stands on the piece's origin: a height of 2
  // spans 0 to 2.
  Box(go, size, {0, size.y * 0.5f, 0}, false);
  // A negative spin is valid and turns the other way, while slide and swing below count only above
  // zero.
  if (p.spin != 0) {
    // A spinner: the collider turns with it, so when to pass it matters.
    auto* rotator = go->AddComponent<ObjectRotator>();
    rotator->direction = Vector3(0, 1, 0);
    rotator->speed = p.spin;
  }
  // One mover handles both motions, so a hurdle that only slides passes a swing of zero.
  if (p.slide > 0 || p.swing > 0) {
    auto* mover = go->AddComponent<HurdleMover>();
    mover->slide = p.slide;
    mover->swing = p.swing;
    mover->period = p.period;
    mover->phase = p.phase;
  }
}

void BuildNitro(GameObject* go, const CoursePiece& p) {
  go->tag("Nos");
  Vector3 centre, size;
  // Fills centre and size through its references, as it does for the finish.
  CourseGeometry::ZoneBox(p, centre, size);
  Box(go, size, centre, true);
  GameObject* canister = Child("Canister", go, {0, 1.0f, 0});
  Draw(canister, CourseProps::Nitro(), CourseMaterials::Painted());
  // The canister and ring turn in opposite directions, and as children they leave the trigger box
  // still.
  Spin(canister, {0, 3, 0});
  GameObject* ring = Child("Ring", go, {0, 0.12f, 0});
  Draw(ring, CourseProps::NitroRing(), CourseMaterials::Glow())->castShadows = false;
  Spin(ring, {0, -1.5f, 0});
}

void BuildCoins(GameObject* go, const CoursePiece& p) {
  for (int k = 0; k < p.count; ++k) {
    // A single coin would divide zero by zero here, so it gets t = 0. A count of zero builds no
    // coins.
    const float t = p.count > 1 ? static_cast<float>(k) / static_cast<float>(p.count - 1) : 0.0f;
    // A parabola that is 0 at both ends and reaches arc in the middle: five coins with an arc of 2
    // stand at 0, 1.5, 2, 1.5 and 0. The spacing runs along the piece's local Z.
    GameObject* coin = Child("Coin", go, {0, p.arc * 4 * t * (1 - t), p.spacing * static_cast<float>(k)});
    coin->tag("Coin");
    auto* trigger = coin->AddComponent<engine::SphereCollider>();
    trigger->radius(CourseGeometry::kCoinRadius);
    trigger->isTrigger(true);
    coin->AddComponent<CoinsController>();
    // The spinning face is a child: the trigger itself stays still.
    GameObject* face = Child("Face", coin);
    // Each face starts 30 degrees ahead of the one before and all turn at the same rate, so the
    // offset stays and a wave runs down the row.
    face->transform()->localEulerAngles({0, 30.0f * static_cast<float>(k), 0});
    Draw(face, CourseProps::Coin(), Gold());
    Spin(face, {0, 4, 0});
  }
}

void BuildFinish(GameObject* go, const CoursePiece& p) {
  go->tag("Finish");
  Vector3 centre, size;
  CourseGeometry::ZoneBox(p, centre, size);
  Box(go, size, centre, true);
  GameObject* posts = Child("Gate", go);
  Draw(posts, CourseProps::GatePosts(p.width), CourseMaterials::Chequers());
  // The solid posts sit on the "Gate" child, apart from the "Finish" trigger. For a width of 10
  // their centres are at 5.8 either side and their inner faces at 5.45, just outside the lane.
  for (const float x : {-1.0f, 1.0f}) Box(posts, {0.7f, 7.0f, 0.7f}, {x * (p.width * 0.5f + 0.8f), 3.5f, 0}, false);
  GameObject* banner = Child("Banner", go);
  auto* bannerRenderer = Draw(banner, CourseProps::Banner(p.width), CourseMaterials::Chequers());
  // The horizontal scale follows the width but never drops below 1: a width of 12 gives 6, a width
  // of 1.5 gives 1. The line below does the same with 1.6 units per repeat.
  bannerRenderer->material()->mainTextureScale = {std::max(1.0f, p.width / 2.0f), 0.5f};
  Scroll(banner, 1, 0, 0.25f);
  auto* line = Draw(Child("Line", go), CourseProps::FinishLine(p.width), CourseMaterials::Chequers());
  line->material()->mainTextureScale = {std::max(1.0f, p.width / 1.6f), 1};
  line->castShadows = false;
}

void BuildFreeTrigger(GameObject* go, const CoursePiece& p) {
  go->tag("FreeTrigger");
  Box(go, p.size, Vector3(0), true);
  // The ring fits the shorter side of the opening less 0.3: 6 by 4 gives 1.7. Small openings are
  // held at 0.8, which keeps the radius positive. The trigger still covers the full size.
  const float radius = std::max(0.8f, std::min(p.size.x, p.size.y) * 0.5f - 0.3f);
  GameObject* ring = Child("Ring", go);
  Draw(ring, CourseProps::PortalRing(radius), CourseMaterials::Glow());
  Spin(ring, {0, 0, 0.8f});
  Draw(Child("Disc", go), CourseProps::PortalDisc(radius), CourseMaterials::Portal())->castShadows = false;
}

// The solid part of a decoration, in its own (unscaled) space.
bool DecorationBody(DecorationKind kind, Vector3& size, Vector3& centre) {
  switch (kind) {
    case DecorationKind::Tree: size = {0.6f, 3.2f, 0.6f}, centre = {0, 1.6f, 0}; return true;
    case DecorationKind::Pine: size = {0.6f, 2.0f, 0.6f}, centre = {0, 1.0f, 0}; return true;
    case DecorationKind::Palm: size = {0.6f, 6.0f, 0.6f}, centre = {0.3f, 3.0f, 0}; return true;
    case DecorationKind::Cactus: size = {0.8f, 3.6f, 0.8f}, centre = {0, 1.8f, 0}; return true;
    // The other boxes have their centre at half their height and so start at the ground. This one
    // reaches from -0.3 to 1.5, partly sunk.
    case DecorationKind::Rock: size = {3.6f, 1.8f, 2.8f}, centre = {0, 0.6f, 0}; return true;
    case DecorationKind::Windmill: size = {3.2f, 10.0f, 3.2f}, centre = {0, 5.0f, 0}; return true;
    case DecorationKind::Billboard: size = {7.0f, 8.7f, 0.6f}, centre = {0, 4.35f, -0.2f}; return true;
    case DecorationKind::Flag: size = {0.2f, 6.5f, 0.2f}, centre = {0, 3.25f, 0}; return true;
    case DecorationKind::Lamp: size = {0.3f, 7.0f, 0.3f}, centre = {0, 3.5f, 0}; return true;
    case DecorationKind::Grandstand: size = {18.0f, 7.8f, 7.0f}, centre = {0, 3.9f, -3.2f}; return true;
    case DecorationKind::Chevron: size = {2.6f, 2.2f, 0.3f}, centre = {0, 1.1f, 0}; return true;
    case DecorationKind::Tyres: size = {2.3f, 1.1f, 1.2f}, centre = {0, 0.55f, 0}; return true;
    case DecorationKind::Snowman: size = {1.4f, 2.4f, 1.4f}, centre = {0, 1.2f, 0}; return true;
    case DecorationKind::Parasol: size = {0.2f, 2.6f, 0.2f}, centre = {0, 1.3f, 0}; return true;
    case DecorationKind::Haybale: size = {1.5f, 1.6f, 1.6f}, centre = {0, 0.8f, 0}; return true;
    case DecorationKind::Tower: size = {8.0f, 16.0f, 8.0f}, centre = {0, 8.0f, 0}; return true;
    // These are drawn but not solid. Size and centre are left unset, so callers must check the
    // result before using them.
    case DecorationKind::Bush:
    case DecorationKind::Balloon:
    case DecorationKind::Jet: return false;
  }
  return false;
}

void BuildDecoration(GameObject* go, const CoursePiece& p) {
  const DecorationKind kind = p.decorationKind;
  // Set on the object itself, so the mesh, the box and the offset of the child part all scale
  // together.
  go->transform()->localScale(Vector3(p.scale));
  Draw(go, CourseProps::Decoration(kind, Variant(p.position)), CourseMaterials::Painted());
  Vector3 size, centre;
  if (DecorationBody(kind, size, centre)) Box(go, size, centre, false);
  // Null for a kind without a separate part. A kind that has one but isn't a windmill or billboard
  // gets it as a glowing "Light" without a shadow.
  if (auto part = CourseProps::DecorationPart(kind)) {
    GameObject* child = Child(kind == DecorationKind::Windmill ? "Blades" : kind == DecorationKind::Billboard ? "Poster" : "Light",
                              go, CourseProps::DecorationPartOffset(kind));
    if (kind == DecorationKind::Windmill) {
      Draw(child, part, CourseMaterials::Painted());
      Spin(child, {0, 0, 2.5f});
    } else if (kind == DecorationKind::Billboard) {
      Draw(child, part, CourseMaterials::Billboard());
      Scroll(child, 0.4f, 0, 0.5f);
    } else {
      Draw(child, part, CourseMaterials::Glow())->castShadows = false;
    }
  }
  if (kind == DecorationKind::Balloon) Spin(go, {0, 0.15f, 0});
  // Build has already given the object the piece's rotation, so it is reset here; this must stay
  // after that step for the jet to fly along +Z.
  if (kind == DecorationKind::Jet) {
    // A fly-by along +Z (the way a Runner moves), gone once well past.
    go->transform()->localRotation(engine::IdentityRotation());
    auto* runner = go->AddComponent<Runner>();
    runner->speed = 0.05f;
    runner->acceleration = 0.4f;
    go->AddComponent<ObjectDestroyer>()->timeToDestroy = 40;
    // Behind the jet, since it flies towards +Z.
    GameObject* trail = Child("Trail", go, {0, 0, -7});
    auto* smoke = trail->AddComponent<engine::ParticleSystem>();
    // World space leaves the smoke where it was emitted instead of dragging it along with the jet.
    smoke->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    smoke->startLifetime = {2.5f, 3.5f};
    smoke->startSpeed = 0.5f;
    smoke->startSize = {1.2f, 1.8f};
    smoke->startColor = engine::Color(1, 1, 1, 0.7f);
    smoke->rateOverTime = 25;
    // Room enough for the stream: 25 a second living at most 3.5 seconds is about 88 at once.
    smoke->maxParticles = 120;
    smoke->shape.type = engine::ParticleSystem::ShapeType::Point;
    smoke->sizeOverLifetime = engine::AnimationCurve<float>::Line(0, 1, 1, 3);
    smoke->colorOverLifetime = engine::AnimationCurve<engine::Color>::Line(0, engine::Color::white, 1, engine::Color(1, 1, 1, 0));
  }
}

// Expects an object already placed and turned by Build. A new piece type needs a case here, or its
// object stays empty.
void BuildPiece(GameObject* go, const CoursePiece& p) {
  switch (p.type) {
    case CoursePieceType::Road:
    case CoursePieceType::Ramp:
    case CoursePieceType::Landing: BuildSurface(go, p); break;
    case CoursePieceType::Booster: BuildBooster(go, p); break;
    case CoursePieceType::Fail: BuildFail(go, p); break;
    case CoursePieceType::Hurdle: BuildHurdle(go, p); break;
    case CoursePieceType::Nitro: BuildNitro(go, p); break;
    case CoursePieceType::Coins: BuildCoins(go, p); break;
    case CoursePieceType::Finish: BuildFinish(go, p); break;
    case CoursePieceType::FreeTrigger: BuildFreeTrigger(go, p); break;
    case CoursePieceType::Decoration: BuildDecoration(go, p); break;
  }
}

}  // namespace

GameObject* CourseBuilder::Build(const CourseData& course) {
  GameObject* root = GameObject::Create(course.name);
  auto* component = root->AddComponent<Course>();
  component->courseName = course.name;
  component->theme = course.theme;
  // Copied in course space; Course::WorldWaypoints converts them when asked.
  for (const CourseData::Waypoint& w : course.waypoints) component->waypoints.push_back({w.position, w.speed});
  component->length = course.Length();

  // This and the camera must stay the first two children, in this order, as Course finds them by
  // index.
  GameObject* start = Child("StartPoint", root, course.start.position);
  start->transform()->localEulerAngles(course.start.rotation);
  GameObject* camera = Child("FinishCamera", root, course.finishCamera.position);
  camera->transform()->localEulerAngles(course.finishCamera.rotation);

  const CourseTheme::Sun look = course.theme.SunFor();
  GameObject* sun = Child("Sun", root);
  sun->transform()->localEulerAngles({look.pitch, look.yaw, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->type = engine::LightType::Directional;
  light->color = look.color;
  light->intensity = look.intensity;
  light->shadows = true;

  // Starts from the start point, so a course without pieces still gets ground under the vehicle.
  engine::Bounds area(course.start.position, Vector3(0));
  for (const CoursePiece& p : course.pieces) {
    // Jets are left out so that a fly-by placed far away doesn't stretch the ground.
    if (p.type != CoursePieceType::Decoration || p.decorationKind != DecorationKind::Jet) {
      area.Encapsulate(CourseGeometry::Extent(p));
    }
  }
  const Vector3 reach(kGroundMargin, 0, kGroundMargin);
  // The margin goes on every side in x and z: an area of 100 by 400 gives ground of 600 by 900.
  const engine::Bounds ground = engine::Bounds::FromMinMax(area.min() - reach, area.max() + reach);
  GameObject* floor = Child("Ground", root);
  floor->tag("Ground");
  Draw(floor, CourseSurfaceMesh::Ground(ground, course.theme.ground), CourseMaterials::Painted())->castShadows = false;
  // One unit thick and centred at -0.5, so its top is at y = 0 whatever the height of the pieces.
  Box(floor, {ground.size().x, 1, ground.size().z}, {ground.center.x, -0.5f, ground.center.z}, false);
  GameObject* boundary = Child("Boundary", root, {ground.center.x, -kBoundaryDepth, ground.center.z});
  boundary->tag("Fail");
  // Spans y = -16 to -8, clear of the ground box that ends at -1, and reaches another margin past
  // the ground on each side to catch a car that drives off the edge.
  Box(boundary, {ground.size().x + 2 * kGroundMargin, 8, ground.size().z + 2 * kGroundMargin}, Vector3(0), true);

  for (size_t i = 0; i < course.pieces.size(); ++i) {
    const CoursePiece& p = course.pieces[i];
    GameObject* go = Child(std::to_string(i) + " " + std::string(CoursePiece::Name(p.type)), root, p.position);
    go->transform()->localRotation(p.Rotation());
    BuildPiece(go, p);
  }
  return root;
}

}  // namespace game
