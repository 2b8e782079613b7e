/*
 * Builds the drawn mesh and, for what is driven on, the collision shape of roads, ramps and
 * landings, plus the drawn ground. Each public builder fills a local Sheet through Quad and
 * Triangle, whose solid flag decides whether a face also enters the collision shape; painted
 * markings pass false. Road takes its colours from LookOf and its sample places from Stations, and
 * Strip cuts markings at those same stations so that they bend where the road does. Corner order
 * matters throughout, because it fixes which way a face looks.
 */
#include "game/content/course/CourseSurfaceMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render/MeshBuilder.h"
#include "game/content/course/CourseGeometry.h"

namespace game {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

constexpr float kRadians = 3.14159265f / 180.0f;
// Roads sink this far into the ground, so no seam shows at their foot.
constexpr float kFooting = 0.3f;
constexpr float kMarkLift = 0.015f;

// Alpha stays as it is and nothing is clamped, so a factor above 1 can push a channel past 1.
Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Small, steady variation from a position, so long surfaces do not look flat.
float Grain(float a, float b) {
  // Positions are cut to sevenths of a unit before hashing, so places in the same cell share a
  // value and building a mesh again gives the same shades. The top eight bits of the mixed hash
  // become 0 to 1 inclusive; (0, 0) hashes to 0 and gives 0.
  const uint32_t h = static_cast<uint32_t>(static_cast<int32_t>(a * 7.0f)) * 73856093u ^
                     static_cast<uint32_t>(static_cast<int32_t>(b * 7.0f)) * 19349663u;
  return static_cast<float>((h * 2654435761u) >> 24) / 255.0f;
}

// Collects quads for the render mesh and, optionally, the collision shape.
class Sheet {
 public:
  MeshBuilder mesh;
  std::shared_ptr<engine::CollisionMesh> collision = std::make_shared<engine::CollisionMesh>();

  // Corners in order around the face, its front the side cross(b-a, c-a) points to.
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color, bool solid) {
    Vector3 n = glm::cross(b - a, c - a);
    // When a, b and c lie on one line or coincide, the normal comes from the other triangle, and
    // points straight up if that is flat too; normalizing a zero vector would give NaN.
    if (glm::length(n) < 1e-9f) n = glm::cross(c - a, d - a);
    n = glm::length(n) > 1e-9f ? glm::normalize(n) : Vector3(0, 1, 0);
    mesh.vertexColor = color;
    const uint32_t i0 = mesh.AddVertex(a, n, {0, 0});
    const uint32_t i1 = mesh.AddVertex(b, n, {0, 1});
    const uint32_t i2 = mesh.AddVertex(c, n, {1, 1});
    const uint32_t i3 = mesh.AddVertex(d, n, {1, 0});
    mesh.AddTriangle(i0, i1, i2);
    mesh.AddTriangle(i0, i2, i3);
    if (!solid) return;
    // Faces already collected fill the front of the vertex list, so the new indices count from its
    // current end.
    const uint32_t base = static_cast<uint32_t>(collision->vertices.size());
    collision->vertices.insert(collision->vertices.end(), {a, b, c, d});
    collision->indices.insert(collision->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color, bool solid) {
    // There is no fallback as in Quad: the three corners must span an area for the normal to
    // exist.
    const Vector3 n = glm::normalize(glm::cross(b - a, c - a));
    mesh.vertexColor = color;
    // The compiler may evaluate these arguments in any order. That changes only the order of the
    // vertices, as each index still goes to its own corner.
    mesh.AddTriangle(mesh.AddVertex(a, n, {0, 0}), mesh.AddVertex(b, n, {0, 1}), mesh.AddVertex(c, n, {1, 1}));
    if (!solid) return;
    const uint32_t base = static_cast<uint32_t>(collision->vertices.size());
    collision->vertices.insert(collision->vertices.end(), {a, b, c});
    collision->indices.insert(collision->indices.end(), {base, base + 1, base + 2});
  }
};

struct RoadLook {
  Color top;
  Color side;
  Color line;
  bool dashes;
  bool edgeLines;
};

RoadLook LookOf(const CoursePiece& road) {
  // Asphalt wider than 30 m keeps its edge lines but loses the dashes down the middle.
  const bool plaza = road.width > 30;
  switch (road.surface) {
    case RoadSurface::Dirt:
      return {{0.55f, 0.42f, 0.28f, 1}, {0.42f, 0.31f, 0.21f, 1}, {0.66f, 0.54f, 0.38f, 1}, false, false};
    case RoadSurface::Concrete:
      return {{0.60f, 0.60f, 0.58f, 1}, {0.48f, 0.47f, 0.45f, 1}, {0.95f, 0.78f, 0.15f, 1}, false, true};
    case RoadSurface::Asphalt:
      break;
  }
  return {{0.20f, 0.21f, 0.23f, 1}, {0.40f, 0.37f, 0.33f, 1}, {0.93f, 0.93f, 0.90f, 1}, !plaza, true};
}

// Places down the road where the surface is sampled: every few metres on a
// straight, every few degrees round a turn, finer where it climbs or banks.
std::vector<float> Stations(const CoursePiece& road) {
  const float length = CourseGeometry::RoadLength(road);
  float step = 8.0f;
  if (road.shape == RoadShape::Slope) step = 2.0f;
  // Three degrees of arc, capped at 4 m: a radius of 40 gives 40 * 3 * 0.01745, about 2.1 m, and
  // from a radius of about 76 the cap holds.
  if (road.shape == RoadShape::Curve || road.shape == RoadShape::Bank) step = std::min(4.0f, road.radius * 3 * kRadians);
  // Rounding up keeps each span within the step, and both ends are sampled: a 20 m straight gives
  // ceil(2.5) = 3 spans of about 6.7 m.
  const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
  std::vector<float> out;
  for (int i = 0; i <= n; ++i) out.push_back(length * static_cast<float>(i) / static_cast<float>(n));
  return out;
}

// A strip across [a0, a1] along and [c0, c1] across, lying on the road.
void Strip(Sheet& s, const CoursePiece& road, const std::vector<float>& stations, float a0, float a1, float c0,
           float c1, float lift, const Color& color) {
  auto at = [&](float along, float across) {
    Vector3 p = CourseGeometry::RoadLocalPoint(road, along, across);
    p.y += lift;
    return p;
  };
  // Cuts at the stations keep the strip along the road's own quads; a single long quad would sink
  // into a crest or float over a dip. With stations at 0, 8 and 16, a strip from 7.5 to 10.5
  // becomes two quads that meet at 8.
  std::vector<float> cuts{a0};
  for (float st : stations) {
    if (st > a0 && st < a1) cuts.push_back(st);
  }
  cuts.push_back(a1);
  for (size_t i = 1; i < cuts.size(); ++i) {
    s.Quad(at(cuts[i - 1], c0), at(cuts[i], c0), at(cuts[i], c1), at(cuts[i - 1], c1), color, false);
  }
}

}  // namespace

CourseSurfaceMesh::Shape CourseSurfaceMesh::Road(const CoursePiece& road) {
  Sheet s;
  const RoadLook look = LookOf(road);
  const std::vector<float> stations = Stations(road);
  const float half = road.width * 0.5f;
  // A bank is sampled across its width as well; the other shapes get one quad from edge to edge.
  const int columns = road.shape == RoadShape::Bank ? 6 : 1;
  // Ground level in the road's own space, less the footing: a road standing at y = 4 has its foot
  // at -4.3.
  const float bottom = -road.position.y - kFooting;
  auto at = [&](float along, float across) { return CourseGeometry::RoadLocalPoint(road, along, across); };
  auto down = [&](Vector3 p) {
    p.y = bottom;
    return p;
  };

  for (size_t i = 1; i < stations.size(); ++i) {
    const float a0 = stations[i - 1], a1 = stations[i];
    const Color top = Shade(look.top, 0.94f + 0.1f * Grain(road.position.x + a0, road.position.z));
    for (int c = 0; c < columns; ++c) {
      const float c0 = -half + road.width * static_cast<float>(c) / columns;
      const float c1 = -half + road.width * static_cast<float>(c + 1) / columns;
      s.Quad(at(a0, c0), at(a1, c0), at(a1, c1), at(a0, c1), top, true);
    }
    // The embankment: the road's sides reach down into the ground.
    s.Quad(down(at(a0, -half)), down(at(a1, -half)), at(a1, -half), at(a0, -half), look.side, true);
    // The corners run top first here, the reverse of the wall above, so that this one faces
    // outward too.
    s.Quad(at(a0, half), at(a1, half), down(at(a1, half)), down(at(a0, half)), look.side, true);
  }
  // Both ends closed, for the roads that stop at a gap.
  for (const float a : {0.0f, CourseGeometry::RoadLength(road)}) {
    for (int c = 0; c < columns; ++c) {
      const float c0 = -half + road.width * static_cast<float>(c) / columns;
      const float c1 = -half + road.width * static_cast<float>(c + 1) / columns;
      // The start face looks back and the end face looks forward, hence the swap of c0 and c1
      // between them.
      if (a == 0) {
        s.Quad(down(at(a, c0)), at(a, c0), at(a, c1), down(at(a, c1)), look.side, true);
      } else {
        s.Quad(down(at(a, c1)), at(a, c1), at(a, c0), down(at(a, c0)), look.side, true);
      }
    }
  }

  const float length = CourseGeometry::RoadLength(road);
  if (look.edgeLines) {
    // Each line is 0.2 m wide and 0.45 m in from its edge, just clear of the 0.4 m kerbs on turns.
    // On a 10 m road they cover -4.55 to -4.35 and 4.35 to 4.55.
    for (const float edge : {-half + 0.45f, half - 0.65f}) {
      Strip(s, road, stations, 0, length, edge, edge + 0.2f, kMarkLift, look.line);
    }
  }
  if (look.dashes) {
    // Only whole dashes are drawn, 3 m long and 3 m apart. The 1.5 m lead-in keeps that rhythm
    // over joined roads whose lengths are multiples of 6: a 12 m road ends 1.5 m after its second
    // dash.
    for (float a = 1.5f; a + 3.0f <= length; a += 6.0f) Strip(s, road, stations, a, a + 3.0f, -0.12f, 0.12f, kMarkLift, look.line);
  }
  // Red and white kerbs round the turns show where the road bends.
  if (road.shape == RoadShape::Curve || road.shape == RoadShape::Bank) {
    int block = 0;
    for (float a = 0; a < length; a += 2.0f, ++block) {
      const Color kerb = block % 2 == 0 ? Color(0.85f, 0.12f, 0.10f, 1) : Color(0.95f, 0.95f, 0.95f, 1);
      // The last block is cut short where the road ends.
      const float a1 = std::min(a + 2.0f, length);
      Strip(s, road, stations, a, a1, -half, -half + 0.4f, kMarkLift * 1.5f, kerb);
      Strip(s, road, stations, a, a1, half - 0.4f, half, kMarkLift * 1.5f, kerb);
    }
  }
  return {s.mesh.Build("Road " + std::string(CoursePiece::Name(road.shape))), s.collision};
}

CourseSurfaceMesh::Shape CourseSurfaceMesh::Incline(const CoursePiece& p) {
  Sheet s;
  const bool ramp = p.type == CoursePieceType::Ramp;
  const float half = p.width * 0.5f;
  const Color face = ramp ? Color(0.97f, 0.60f, 0.10f, 1) : Color(0.18f, 0.46f, 0.86f, 1);
  const Color band = ramp ? Color(0.16f, 0.15f, 0.17f, 1) : Color(0.92f, 0.94f, 0.97f, 1);
  const Color side = Color(0.30f, 0.31f, 0.34f, 1);
  auto at = [&](float x, float z) { return Vector3(x, CourseGeometry::InclineHeight(p, z), z); };
  // The face in bands across it: a dark or white stripe every few metres.
  const int bands = std::max(2, static_cast<int>(p.length / 1.5f));
  for (int i = 0; i < bands; ++i) {
    const float z0 = p.length * static_cast<float>(i) / bands, z1 = p.length * static_cast<float>(i + 1) / bands;
    // A 12 m incline has 8 bands of 1.5 m, and the third and sixth carry the stripe colour.
    const Color c = i % 3 == 2 ? band : face;
    s.Quad(at(-half, z0), at(-half, z1), at(half, z1), at(half, z0), c, true);
  }
  // The high end drops straight down: a wall under the lip, or the landing's face.
  const float highZ = ramp ? p.length : 0;
  const Vector3 hl(-half, p.height, highZ), hr(half, p.height, highZ), bl(-half, 0, highZ), br(half, 0, highZ);
  if (ramp) {
    s.Quad(br, hr, hl, bl, side, true);
  } else {
    s.Quad(bl, hl, hr, br, side, true);
  }
  const float lowZ = ramp ? 0 : p.length;
  for (const float x : {-half, half}) {
    const Vector3 low(x, 0, lowZ), high(x, p.height, highZ), foot(x, 0, highZ);
    // Going from left to right, or from ramp to landing, mirrors the triangle and turns its front
    // inward. One such change needs the other corner order; two cancel out.
    if ((x < 0) == ramp) {
      s.Triangle(low, foot, high, side, true);
    } else {
      s.Triangle(low, high, foot, side, true);
    }
  }
  // A bright lip, so the edge to jump from (or onto) reads from afar.
  const float lipZ = ramp ? p.length - 0.35f : 0.0f;
  const float lipZ1 = lipZ + 0.35f;
  s.Quad(at(-half, lipZ) + Vector3(0, kMarkLift, 0), at(-half, lipZ1) + Vector3(0, kMarkLift, 0),
         at(half, lipZ1) + Vector3(0, kMarkLift, 0), at(half, lipZ) + Vector3(0, kMarkLift, 0),
         Color(1.0f, 0.95f, 0.85f, 1), false);
  return {s.mesh.Build(ramp ? "Ramp" : "Landing"), s.collision};
}

std::shared_ptr<engine::Mesh> CourseSurfaceMesh::Ground(const engine::Bounds& area, const Color& color) {
  Sheet s;
  const float cell = 12.0f;
  const Vector3 lo = area.min(), hi = area.max();
  // Cells shrink to fit the area: a 100 m side gets 9 cells of about 11.1 m, so the grid ends
  // right at its edge.
  const int nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell)));
  const int nz = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cell)));
  const float dx = (hi.x - lo.x) / nx, dz = (hi.z - lo.z) / nz;
  for (int i = 0; i < nx; ++i) {
    for (int k = 0; k < nz; ++k) {
      const float x0 = lo.x + dx * i, z0 = lo.z + dz * k;
      // Patches of lighter and darker ground, like mown or trodden grass.
      const float f = 0.9f + 0.16f * Grain(std::floor(x0 / 36.0f), std::floor(z0 / 36.0f)) +
                      0.05f * Grain(x0 * 0.3f, z0 * 0.3f);
      // The factor f runs from 0.9 to 1.11, its larger part shared by a whole 36 m patch. The face
      // is not solid, and the sheet's empty collision shape is dropped.
      s.Quad({x0, 0, z0}, {x0, 0, z0 + dz}, {x0 + dx, 0, z0 + dz}, {x0 + dx, 0, z0}, Shade(color, f), false);
    }
  }
  return s.mesh.Build("Ground");
}

}  // namespace game
