/*
 * Builds the meshes for hurdles, pickups, gates, boosters, water and scenery out of coloured
 * boxes, cylinders, spheres and cut cones. Small helpers set the builder's vertex colour and add a
 * shape, and one function per decoration composes them in metres around the prop's own origin.
 * Props with fixed dimensions go through Cached and are shared, while those sized by the caller
 * are built afresh on each call. Some decorations have a second mesh, from DecorationPart, which
 * belongs at DecorationPartOffset; the numbers there have to agree with the main mesh.
 */
#include "game/content/course/CourseProps.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace game {
namespace {

using engine::Color;
using engine::Matrix4;
using engine::MeshBuilder;
using engine::TranslationMatrix;
using engine::TurnedMatrix;
using engine::Vector3;

constexpr float kPi = 3.14159265f;


// The colour stays set on the builder after the call, so a shape added directly afterwards would
// take it too.
void Box(MeshBuilder& b, const Color& c, const Vector3& size, const Matrix4& m) {
  b.vertexColor = c;
  b.AddBox(size, m);
}

// A cone cut flat at the top (rTop may be 0), standing on y = 0 of `m`.
void Frustum(MeshBuilder& b, const Color& c, float rBottom, float rTop, float height, int segments, const Matrix4& m) {
  b.vertexColor = c;
  // The inverse transpose keeps normals at right angles to the surface even when `m` scales the
  // axes unequally.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  auto put = [&](const Vector3& p, const Vector3& n) {
    return b.AddVertex(Vector3(m * engine::Vector4(p, 1)), glm::normalize(nm * n), {0, 0});
  };
  // Upward tilt of the side's normal: radii 1.8 and 0.9 over a height of 10 give 0.09. It is
  // negative when the top is the wider end, as in the balloon's lower half. The height must not be
  // 0.
  const float slope = (rBottom - rTop) / height;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / segments, a1 = 2 * kPi * static_cast<float>(i + 1) / segments;
    const Vector3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    const Vector3 n0 = glm::normalize(d0 + Vector3(0, slope, 0)), n1 = glm::normalize(d1 + Vector3(0, slope, 0));
    const uint32_t p0 = put(d0 * rBottom, n0), p1 = put(d1 * rBottom, n1);
    const uint32_t q0 = put(d0 * rTop + Vector3(0, height, 0), n0), q1 = put(d1 * rTop + Vector3(0, height, 0), n1);
    // Seen from outside, the side runs clockwise: bottom, top, then round.
    b.AddTriangle(p0, q0, q1);
    b.AddTriangle(p0, q1, p1);
    // The caps get vertices of their own, because sharing the side's would blend the normals and
    // round off the rim.
    const uint32_t c0 = put({0, 0, 0}, {0, -1, 0}), b0 = put(d0 * rBottom, {0, -1, 0}), b1 = put(d1 * rBottom, {0, -1, 0});
    b.AddTriangle(c0, b0, b1);
    // A pointed top has no cap, as its triangles would have no area.
    if (rTop > 0) {
      const uint32_t t = put({0, height, 0}, {0, 1, 0}), t0 = put(d0 * rTop + Vector3(0, height, 0), {0, 1, 0}),
                     t1 = put(d1 * rTop + Vector3(0, height, 0), {0, 1, 0});
      // Runs the opposite way round from the bottom cap, since the two face opposite ways.
      b.AddTriangle(t, t1, t0);
    }
  }
}

void Sphere(MeshBuilder& b, const Color& c, float r, const Matrix4& m, int segments = 10, int rings = 7) {
  b.vertexColor = c;
  b.AddSphere(r, segments, rings, m);
}

// Unlike Frustum, this is placed by its middle: Flag lifts its 6.5 pole by 3.25 to stand it on the
// ground.
void Cylinder(MeshBuilder& b, const Color& c, float r, float h, const Matrix4& m, int segments = 14) {
  b.vertexColor = c;
  b.AddCylinder(r, h, segments, m);
}

// Statics in a template belong to each instantiation, and every lambda has its own type, so each
// call site has its own lock and map. The key therefore only has to be unique within one call
// site; it also names the mesh. `make` runs with the lock held, so simultaneous requests build the
// mesh once, but it must not come back to the same call site or it would deadlock. Entries stay
// for the whole run.
template <typename Make>
std::shared_ptr<engine::Mesh> Cached(const std::string& key, Make&& make) {
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<engine::Mesh>> cache;
  std::lock_guard<std::mutex> hold(lock);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  MeshBuilder b;
  make(b);
  return cache[key] = b.Build(key);
}

const Color kWhite(0.95f, 0.95f, 0.95f, 1), kDark(0.12f, 0.12f, 0.13f, 1), kBark(0.42f, 0.28f, 0.16f, 1),
    kSteel(0.55f, 0.57f, 0.60f, 1);

// Indexed by variant. The last colour is autumn orange, which Palm and Bush replace with a green.
// Grandstand, Parasol and Tyres use a literal 3 and several props test for variant 2, so a change
// to kVariants has to reach them as well.
const std::array<Color, CourseProps::kVariants> kLeaves{Color(0.22f, 0.55f, 0.20f, 1), Color(0.35f, 0.62f, 0.18f, 1),
                                                        Color(0.85f, 0.48f, 0.12f, 1)};
const std::array<Color, CourseProps::kVariants> kBright{Color(0.90f, 0.16f, 0.14f, 1), Color(0.15f, 0.42f, 0.90f, 1),
                                                        Color(1.0f, 0.78f, 0.10f, 1)};

void Tree(MeshBuilder& b, int v) {
  Box(b, kBark, {0.5f, 3.2f, 0.5f}, TranslationMatrix({0, 1.6f, 0}));
  Sphere(b, kLeaves[v], 2.2f, TranslationMatrix({0, 4.3f, 0}));
  // Scaling a colour scales its alpha too, so the added term brings it back to 1 (0.85 + 0.15).
  // The other shaded colours with such a term do the same.
  Sphere(b, kLeaves[v] * 0.85f + Color(0, 0, 0, 0.15f), 1.5f, TranslationMatrix({0.9f, 5.6f, 0.3f}));
}

void Pine(MeshBuilder& b, int v) {
  Box(b, kBark, {0.4f, 1.6f, 0.4f}, TranslationMatrix({0, 0.8f, 0}));
  const Color needles = v == 2 ? Color(0.16f, 0.36f, 0.22f, 1) : Color(0.12f, 0.40f + 0.06f * v, 0.20f, 1);
  for (int i = 0; i < 3; ++i) {
    // Tiers of radius 2.0, 1.5 and 1.0 start at heights 1.3, 2.8 and 4.3. Each is 2.6 tall, so it
    // overlaps the next by 1.1 and leaves no gap.
    const float r = 2.0f - 0.5f * i;
    Frustum(b, needles, r, 0.15f, 2.6f, 9, TranslationMatrix({0, 1.3f + 1.5f * i, 0}));
  }
  if (v == 2) Frustum(b, kWhite, 0.5f, 0, 0.8f, 9, TranslationMatrix({0, 5.6f, 0}));  // a snowy tip
}

void Palm(MeshBuilder& b, int v) {
  Vector3 p(0, 0, 0);
  for (int i = 0; i < 5; ++i) {
    // The sideways step grows with each section, which bends the trunk: it ends at x = 1.8, y =
    // 6.5. The sections are 1.4 long for a rise of 1.3, so they overlap at the joints.
    const Vector3 next = p + Vector3(0.18f * i, 1.3f, 0);
    Cylinder(b, Color(0.55f, 0.40f, 0.25f, 1), 0.28f - 0.03f * i, 1.4f, TranslationMatrix((p + next) * 0.5f), 8);
    p = next;
  }
  for (int i = 0; i < 6; ++i) {
    const float yaw = 60.0f * i + 15.0f * v;
    Matrix4 m = TurnedMatrix(p, yaw, {0, 1, 0});
    // glm::rotate takes radians, while TurnedMatrix is given degrees. About 29 degrees here makes
    // the frond droop outwards; the box is then moved by half its length so that its inner end
    // stays at the top of the trunk.
    m = glm::rotate(m, 0.5f, Vector3(1, 0, 0));
    Box(b, kLeaves[v == 2 ? 0 : v], {0.6f, 0.08f, 3.2f}, m * TranslationMatrix({0, 0, 1.6f}));
  }
}

void Cactus(MeshBuilder& b, int v) {
  const Color green(0.25f, 0.52f + 0.05f * v, 0.27f, 1);
  Cylinder(b, green, 0.38f, 3.6f, TranslationMatrix({0, 1.8f, 0}), 10);
  Cylinder(b, green, 0.25f, 1.3f, TranslationMatrix({0.75f, 2.2f, 0}), 8);
  // Bridges the trunk and the raised arm, which stands 0.75 out and would otherwise float.
  Box(b, green, {0.8f, 0.4f, 0.4f}, TranslationMatrix({0.4f, 1.6f, 0}));
  if (v != 1) {
    Cylinder(b, green, 0.22f, 1.0f, TranslationMatrix({-0.7f, 2.6f, 0}), 8);
    Box(b, green, {0.7f, 0.35f, 0.35f}, TranslationMatrix({-0.35f, 2.1f, 0}));
  }
}

void Rock(MeshBuilder& b, int v) {
  const Color grey(0.50f + 0.05f * v, 0.48f + 0.04f * v, 0.45f, 1);
  // The scale is applied inside the translation, so it stretches the sphere without moving its
  // centre. Height runs from -0.8 to 1.8, which sinks the rock into the ground and hides its round
  // underside.
  Sphere(b, grey, 1.0f, glm::scale(TranslationMatrix({0, 0.5f, 0}), Vector3(2.0f, 1.3f, 1.6f)), 7, 5);
  Sphere(b, grey * 0.9f + Color(0, 0, 0, 0.1f), 0.8f, glm::scale(TranslationMatrix({1.2f, 0.4f, 0.6f}), Vector3(1.2f, 0.9f, 1.0f)), 6, 4);
}

void Bush(MeshBuilder& b, int v) {
  Sphere(b, kLeaves[v == 2 ? 1 : v] * 0.8f + Color(0, 0, 0, 0.2f), 1.1f, TranslationMatrix({0, 0.7f, 0}), 8, 6);
  Sphere(b, kLeaves[v == 2 ? 1 : v], 0.8f, TranslationMatrix({0.8f, 0.6f, 0.3f}), 8, 6);
}

void Windmill(MeshBuilder& b, int /*v*/) {
  Frustum(b, kWhite, 1.8f, 0.9f, 10.0f, 12, Matrix4(1.0f));
  Box(b, Color(0.70f, 0.22f, 0.18f, 1), {1.6f, 1.4f, 2.4f}, TranslationMatrix({0, 10.6f, 0.2f}));
  Box(b, Color(0.35f, 0.22f, 0.14f, 1), {0.9f, 1.6f, 0.1f}, TranslationMatrix({0, 0.8f, 1.75f}));
}

// Modelled around the hub rather than the ground, so the blades can turn about their own origin.
// Placed at the part offset, the hub's back (1.7 - 0.3) meets the front of the cap at z = 1.4.
void WindmillBlades(MeshBuilder& b) {
  Cylinder(b, kDark, 0.35f, 0.6f, TurnedMatrix({0, 0, 0}, 90, {1, 0, 0}), 10);
  for (int i = 0; i < 4; ++i) {
    // Moved out first and turned second, so the four blades fan around the hub, each reaching from
    // 0.4 to 5.4 from the centre.
    Box(b, Color(0.93f, 0.90f, 0.84f, 1), {0.9f, 5.0f, 0.08f}, TurnedMatrix({0, 0, 0}, 90.0f * i, {0, 0, 1}) * TranslationMatrix({0.3f, 2.9f, 0}));
  }
}

void Billboard(MeshBuilder& b, int /*v*/) {
  for (const float x : {-3.2f, 3.2f}) Box(b, kSteel, {0.35f, 6.0f, 0.35f}, TranslationMatrix({x, 3.0f, -0.2f}));
  // The front face lies at z = -0.025, exactly where the back of the 0.05 thick poster from
  // DecorationPart comes to rest. The poster is 0.6 smaller each way, leaving a dark frame.
  Box(b, kDark, {9.4f, 4.4f, 0.25f}, TranslationMatrix({0, 6.5f, -0.15f}));
}

void Flag(MeshBuilder& b, int v) {
  Cylinder(b, kSteel, 0.08f, 6.5f, TranslationMatrix({0, 3.25f, 0}), 8);
  Box(b, kBright[v], {1.8f, 1.1f, 0.04f}, TranslationMatrix({0.95f, 5.8f, 0}));
  // Slightly thicker than the cloth, so the stripe stands out on both sides instead of flickering
  // in the same plane.
  Box(b, kWhite, {1.8f, 0.25f, 0.05f}, TranslationMatrix({0.95f, 5.8f, 0}));
}

void Lamp(MeshBuilder& b, int /*v*/) {
  Cylinder(b, kSteel * 0.7f + Color(0, 0, 0, 0.3f), 0.12f, 7.0f, TranslationMatrix({0, 3.5f, 0}), 8);
  Box(b, kSteel, {0.15f, 0.15f, 1.6f}, TranslationMatrix({0, 7.0f, 0.7f}));
}

void Grandstand(MeshBuilder& b, int v) {
  const Color seat = kBright[v] * 0.8f + Color(0, 0, 0, 0.2f);
  for (int row = 0; row < 4; ++row) {
    // Each row is a solid block from the ground up, one metre taller and 1.5 further back than the
    // one before. The front edge of the stand is at z = 0.
    Box(b, kSteel, {18.0f, 1.0f + row, 1.5f}, TranslationMatrix({0, (1.0f + row) * 0.5f, -0.75f - 1.5f * row}));
    Box(b, seat, {18.0f, 0.15f, 1.4f}, TranslationMatrix({0, 1.05f + row, -0.75f - 1.5f * row}));
  }
  for (const float x : {-8.8f, 8.8f}) Box(b, kSteel, {0.3f, 7.5f, 0.3f}, TranslationMatrix({x, 3.75f, -6.0f}));
  Box(b, kWhite, {19.0f, 0.3f, 7.0f}, TranslationMatrix({0, 7.6f, -3.2f}));
  // The crowd: a few dozen fans in their team colours.
  uint32_t h = 2166136261u + static_cast<uint32_t>(v) * 16777619u;
  for (int row = 0; row < 4; ++row) {
    for (int i = 0; i < 14; ++i) {
      // A fixed starting value per variant and wrapping unsigned arithmetic give the same crowd on
      // every build. Different bits of `h` decide different things: whether the seat is empty (3
      // in 16), the shirt's colour, its brightness from 0.7 to 1.0, and a 0.3 shift sideways.
      h = h * 1664525u + 1013904223u;
      if ((h >> 28) < 3) continue;
      const Color shirt = kBright[(h >> 20) % 3] * (0.7f + 0.3f * static_cast<float>((h >> 12) & 7) / 7.0f);
      Box(b, shirt, {0.5f, 0.9f, 0.4f}, TranslationMatrix({-8.0f + 1.2f * i + 0.3f * ((h >> 8) & 1), 1.6f + row, -0.9f - 1.5f * row}));
    }
  }
}

void Balloon(MeshBuilder& b, int v) {
  // The envelope in bands of two colours.
  const Color one = kBright[v], two = v == 2 ? kBright[0] : kWhite;
  const int bands = 8;
  for (int i = 0; i < bands; ++i) {
    // Slices a sphere of radius 4 centred at height 6 into rings of equal angle. The first runs
    // from y = 2 to about 2.3 and widens to about 1.53.
    const float a0 = kPi * static_cast<float>(i) / bands, a1 = kPi * static_cast<float>(i + 1) / bands;
    const float r0 = 4.0f * std::sin(a0), r1 = 4.0f * std::sin(a1);
    const float y0 = 6.0f - 4.0f * std::cos(a0), y1 = 6.0f - 4.0f * std::cos(a1);
    // The lowest ring gets a small foot instead of a point. At the top, sin of the rounded kPi can
    // come out just below zero; clamping it to 0 keeps the radius valid and lets Frustum leave out
    // the cap.
    Frustum(b, i % 2 ? one : two, std::max(r0, 0.05f), std::max(r1, 0.0f), y1 - y0, 14, TranslationMatrix({0, y0, 0}));
  }
  Box(b, kBark, {1.2f, 1.0f, 1.2f}, TranslationMatrix({0, 0.5f, 0}));
  for (const float x : {-0.5f, 0.5f}) {
    // The ropes run from 0.9 to 2.7, so they start inside the basket and end inside the envelope.
    for (const float z : {-0.5f, 0.5f}) Box(b, kDark, {0.05f, 1.8f, 0.05f}, TranslationMatrix({x, 1.8f, z}));
  }
}

// Centred on its own origin, not standing on the ground, so the piece's position sets the flying
// height. The nose points along +Z.
void Jet(MeshBuilder& b, int /*v*/) {
  Cylinder(b, kWhite, 0.9f, 12.0f, TurnedMatrix({0, 0, 0}, 90, {1, 0, 0}), 12);
  Frustum(b, kWhite, 0.9f, 0.1f, 2.5f, 12, TurnedMatrix({0, 0, 6.0f}, 90, {1, 0, 0}));
  Box(b, kSteel, {14.0f, 0.25f, 3.0f}, TranslationMatrix({0, 0, 0.5f}));
  Box(b, kSteel, {5.0f, 0.2f, 1.6f}, TranslationMatrix({0, 0.4f, -5.2f}));
  Box(b, Color(0.85f, 0.15f, 0.12f, 1), {0.25f, 2.4f, 1.8f}, TranslationMatrix({0, 1.4f, -5.2f}));
}

void Chevron(MeshBuilder& b, int /*v*/) {
  for (const float x : {-0.9f, 0.9f}) Box(b, kSteel, {0.12f, 1.2f, 0.12f}, TranslationMatrix({x, 0.6f, 0}));
  Box(b, kDark, {2.6f, 1.0f, 0.12f}, TranslationMatrix({0, 1.7f, 0}));
  // Yellow arrows pointing to -X, on both faces.
  for (int i = 0; i < 3; ++i) {
    const float x = 0.7f - 0.7f * i;
    for (const float side : {1.0f, -1.0f}) {
      // Two bars tilted opposite ways meet at y = 1.7 to form one arrowhead. At 0.075 from the
      // middle, a bar 0.03 thick rests exactly on the board's face, 0.06 out.
      Box(b, Color(1.0f, 0.82f, 0.10f, 1), {0.18f, 0.5f, 0.03f},
          TurnedMatrix({x - 0.1f, 1.87f, side * 0.075f}, -35, {0, 0, 1}));
      Box(b, Color(1.0f, 0.82f, 0.10f, 1), {0.18f, 0.5f, 0.03f},
          TurnedMatrix({x - 0.1f, 1.53f, side * 0.075f}, 35, {0, 0, 1}));
    }
  }
}

void Tyres(MeshBuilder& b, int v) {
  for (int s = 0; s < 2; ++s) {
    for (int i = 0; i < 3 - s; ++i) {
      // One tyre in three is red, and the variant moves it: the bottom one for 0, the top of the
      // taller stack for 1, the middle layer for 2.
      const Color c = (i + v) % 3 == 0 ? Color(0.8f, 0.1f, 0.1f, 1) : Color(0.08f, 0.08f, 0.09f, 1);
      Cylinder(b, c, 0.55f, 0.34f, TranslationMatrix({1.15f * s - 0.55f, 0.18f + 0.36f * i, 0}), 12);
    }
  }
}

// Snow's own: three balls, a carrot, a hat and a scarf in a bright colour.
void Snowman(MeshBuilder& b, int v) {
  Sphere(b, kWhite, 0.7f, TranslationMatrix({0, 0.6f, 0}), 9, 6);
  Sphere(b, kWhite, 0.5f, TranslationMatrix({0, 1.45f, 0}), 9, 6);
  Sphere(b, kWhite, 0.36f, TranslationMatrix({0, 2.05f, 0}), 8, 5);
  Frustum(b, Color(0.95f, 0.45f, 0.08f, 1), 0.07f, 0, 0.4f, 6, TurnedMatrix({0, 2.05f, 0.3f}, 90, {1, 0, 0}));
  Cylinder(b, kDark, 0.26f, 0.4f, TranslationMatrix({0, 2.5f, 0}), 8);
  Cylinder(b, kDark, 0.4f, 0.05f, TranslationMatrix({0, 2.32f, 0}), 8);
  // At this height the body is about 0.38 in radius, so a scarf of 0.4 just shows around the neck.
  Cylinder(b, kBright[v], 0.4f, 0.14f, TranslationMatrix({0, 1.78f, 0}), 8);
}

// The coast's own: a beach parasol over a towel.
void Parasol(MeshBuilder& b, int v) {
  Cylinder(b, kWhite, 0.06f, 2.6f, TranslationMatrix({0, 1.3f, 0}), 6);
  Frustum(b, kBright[v], 2.2f, 0.1f, 0.7f, 10, TranslationMatrix({0, 2.2f, 0}));
  Frustum(b, kWhite, 0.9f, 0.1f, 0.3f, 10, TranslationMatrix({0, 2.6f, 0}));
  // The next colour along keeps the towel different from the canopy. Its underside is 0.005 above
  // the ground, clear of the surface.
  Box(b, kBright[(v + 1) % 3], {1.0f, 0.03f, 1.9f}, TranslationMatrix({0.9f, 0.02f, 0.4f}));
}

// Farmland's own: a round bale lying on its side, two stacked in one colouring.
void Haybale(MeshBuilder& b, int v) {
  const Color hay(0.86f, 0.72f - 0.04f * v, 0.36f, 1);
  Cylinder(b, hay, 0.8f, 1.4f, TurnedMatrix({0, 0.8f, 0}, 90, {0, 0, 1}), 12);
  // The lower bale's top is at 1.6 and this one's underside at 1.5, so they press together
  // slightly.
  if (v == 2) Cylinder(b, hay * 0.92f + Color(0, 0, 0, 0.08f), 0.7f, 1.3f, TurnedMatrix({0.1f, 2.2f, 0}, 90, {0, 0, 1}), 12);
}

// The night city's own: a block of offices; its lit windows are a part.
void Tower(MeshBuilder& b, int v) {
  // Gives 16, 22 or 28 metres. TowerWindows is the same for all three and its top row ends at
  // 14.3, so the lowest block must stay taller than that.
  const float height = 16.0f + 6.0f * v;
  Box(b, Color(0.20f + 0.03f * v, 0.22f, 0.28f, 1), {8.0f, height, 8.0f}, TranslationMatrix({0, height * 0.5f, 0}));
  Box(b, kSteel * 0.6f + Color(0, 0, 0, 0.4f), {8.4f, 0.5f, 8.4f}, TranslationMatrix({0, height + 0.25f, 0}));
}

// Built in the tower's own space, which is why its part offset is zero. The fixed starting value
// lights the same windows on every tower; about a quarter of the 60 stay dark. At 4.03 out, the
// panes stand just clear of the wall at 4.
void TowerWindows(MeshBuilder& b) {
  const Color light(1.0f, 0.86f, 0.52f, 1);
  uint32_t h = 2654435761u;
  for (int face = 0; face < 4; ++face) {
    const Matrix4 turn = TurnedMatrix({0, 0, 0}, 90.0f * face, {0, 1, 0});
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        h = h * 1664525u + 1013904223u;
        if ((h >> 29) < 2) continue;  // a few offices are dark
        Box(b, light, {1.3f, 1.2f, 0.05f},
            turn * TranslationMatrix({-2.5f + 2.5f * col, 2.5f + 2.8f * row, 4.03f}));
      }
    }
  }
}

}  // namespace

std::shared_ptr<engine::Mesh> CourseProps::Hurdle(HurdleKind kind) {
  switch (kind) {
    case HurdleKind::Barrier:
      return Cached("Hurdle barrier", [](MeshBuilder& b) {
        for (int i = 0; i < 6; ++i) {
          // Six blocks of 0.5 side by side span x from -1.5 to 1.5, starting with red.
          Box(b, i % 2 ? kWhite : Color(0.88f, 0.12f, 0.10f, 1), {0.5f, 0.55f, 0.4f}, TranslationMatrix({-1.25f + 0.5f * i, 0.75f, 0}));
        }
        for (const float x : {-1.3f, 1.3f}) Box(b, kDark, {0.15f, 0.5f, 0.6f}, TranslationMatrix({x, 0.25f, 0}));
      });
    case HurdleKind::Cone:
      return Cached("Hurdle cone", [](MeshBuilder& b) {
        Box(b, Color(0.95f, 0.38f, 0.05f, 1), {0.6f, 0.06f, 0.6f}, TranslationMatrix({0, 0.03f, 0}));
        Frustum(b, Color(0.98f, 0.42f, 0.06f, 1), 0.27f, 0.04f, 0.84f, 12, TranslationMatrix({0, 0.06f, 0}));
        // The band follows the cone's taper a few millimetres outside it: at height 0.45 the
        // cone's radius is about 0.163 and the band's 0.17.
        Frustum(b, kWhite, 0.17f, 0.13f, 0.14f, 12, TranslationMatrix({0, 0.45f, 0}));
      });
    case HurdleKind::Crate:
      return Cached("Hurdle crate", [](MeshBuilder& b) {
        Box(b, Color(0.70f, 0.50f, 0.26f, 1), {1.36f, 1.36f, 1.36f}, TranslationMatrix({0, 0.7f, 0}));
        const Color edge(0.45f, 0.30f, 0.15f, 1);
        for (const float y : {0.05f, 1.35f}) {
          for (const float z : {-0.67f, 0.67f}) Box(b, edge, {1.42f, 0.14f, 0.06f}, TranslationMatrix({0, y, z}));
          for (const float x : {-0.67f, 0.67f}) Box(b, edge, {0.06f, 0.14f, 1.42f}, TranslationMatrix({x, y, 0}));
        }
        for (const float z : {-0.69f, 0.69f}) Box(b, edge, {0.14f, 1.7f, 0.04f}, TurnedMatrix({0, 0.7f, z}, 45, {0, 0, 1}));
      });
  }
  return nullptr;
}

std::shared_ptr<engine::Mesh> CourseProps::Coin() {
  return Cached("Coin", [](MeshBuilder& b) {
    Cylinder(b, Color(1.0f, 0.80f, 0.18f, 1), 0.55f, 0.14f, TurnedMatrix({0, 0, 0}, 90, {1, 0, 0}), 18);
    // Smaller but thicker than the rim disc, so it stands out by 0.02 on both faces.
    Cylinder(b, Color(1.0f, 0.92f, 0.45f, 1), 0.32f, 0.18f, TurnedMatrix({0, 0, 0}, 90, {1, 0, 0}), 14);
  });
}

std::shared_ptr<engine::Mesh> CourseProps::Nitro() {
  return Cached("Nitro", [](MeshBuilder& b) {
    // Centred on the origin, so the bottle reaches from -0.55 up to 0.55, where the shoulder
    // begins.
    Cylinder(b, Color(0.10f, 0.35f, 0.95f, 1), 0.36f, 1.1f, Matrix4(1.0f), 14);
    Cylinder(b, kWhite, 0.37f, 0.18f, TranslationMatrix({0, 0.15f, 0}), 14);
    Frustum(b, kSteel, 0.3f, 0.12f, 0.25f, 12, TranslationMatrix({0, 0.55f, 0}));
    Box(b, Color(0.85f, 0.12f, 0.10f, 1), {0.2f, 0.14f, 0.14f}, TranslationMatrix({0, 0.86f, 0}));
  });
}

std::shared_ptr<engine::Mesh> CourseProps::NitroRing() {
  return Cached("Nitro ring", [](MeshBuilder& b) {
    for (int i = 0; i < 16; ++i) {
      const float a = 360.0f * static_cast<float>(i) / 16;
      // Sixteenths of a circle of radius 1.1 are about 0.43 long, so blocks of 0.42 almost touch.
      Box(b, Color(0.3f, 0.85f, 1.0f, 1), {0.42f, 0.06f, 0.1f}, TurnedMatrix({0, 0, 0}, a, {0, 1, 0}) * TranslationMatrix({0, 0, 1.1f}));
    }
  });
}

// The width differs from course to course, so this mesh is not cached. For a width of 8 the posts
// stand at 4.8 either side, their inner faces 0.45 beyond the edge.
std::shared_ptr<engine::Mesh> CourseProps::GatePosts(float width) {
  MeshBuilder b;
  for (const float x : {-width * 0.5f - 0.8f, width * 0.5f + 0.8f}) {
    Box(b, Color::white, {0.7f, 7.0f, 0.7f}, TranslationMatrix({x, 3.5f, 0}));
  }
  return b.Build("Gate posts");
}

std::shared_ptr<engine::Mesh> CourseProps::Banner(float width) {
  MeshBuilder b;
  // The extra 2.3 brings the ends level with the posts' outer faces: for a width of 8, both are
  // 5.15 from the middle. Keep this in step with GatePosts.
  b.AddBox({width + 2.3f, 1.5f, 0.3f}, TranslationMatrix({0, 6.4f, 0}));
  return b.Build("Banner");
}

std::shared_ptr<engine::Mesh> CourseProps::FinishLine(float width) {
  MeshBuilder b;
  // Lifted 0.02 so that the line does not flicker against a road surface at y = 0.
  b.AddPlane({width, 1.6f}, 1, 1, TranslationMatrix({0, 0.02f, 0}));
  return b.Build("Finish line");
}

std::shared_ptr<engine::Mesh> CourseProps::PortalRing(float radius) {
  MeshBuilder b;
  const int n = 28;
  // Each block is 15% longer than its share of the circle, so neighbours overlap: radius 3 gives
  // 0.77 instead of 0.67. The even count keeps the two colours alternating all the way round.
  const float piece = 2 * kPi * radius / n * 1.15f;
  for (int i = 0; i < n; ++i) {
    const float a = 360.0f * static_cast<float>(i) / n;
    const Color c = i % 2 ? Color(0.75f, 0.35f, 1.0f, 1) : Color(0.35f, 0.9f, 1.0f, 1);
    Box(b, c, {piece, 0.45f, 0.45f}, TurnedMatrix({0, 0, 0}, a, {0, 0, 1}) * TranslationMatrix({0, radius, 0}));
  }
  return b.Build("Portal ring");
}

std::shared_ptr<engine::Mesh> CourseProps::PortalDisc(float radius) {
  MeshBuilder b;
  // Turned to face along z, in the same plane as PortalRing and with the same number of segments.
  b.AddCylinder(radius, 0.05f, 28, TurnedMatrix({0, 0, 0}, 90, {1, 0, 0}));
  return b.Build("Portal disc");
}

std::shared_ptr<engine::Mesh> CourseProps::BoosterStrip(const Vector3& size) {
  MeshBuilder b;
  // One chevron every three metres down the strip.
  const float w = std::max(size.x - 0.6f, 1.0f);
  // `size` is the trigger box centred on the origin, so its bottom is half the height down; the
  // strip lies 0.04 above that.
  const float half = size.z * 0.5f, floor = -size.y * 0.5f + 0.04f;
  // A whole number of repeats, so no chevron is cut off at the end: 10 metres gives 3. A very
  // short strip still gets one.
  const float repeats = std::max(1.0f, std::round(size.z / 3.0f));
  const Vector3 n(0, 1, 0);
  const uint32_t a = b.AddVertex({-w * 0.5f, floor, -half}, n, {0, 0});
  // v grows towards +Z, so the texture's chevrons, which point to +v, show the way along the
  // strip.
  const uint32_t c = b.AddVertex({-w * 0.5f, floor, half}, n, {0, repeats});
  const uint32_t d = b.AddVertex({w * 0.5f, floor, half}, n, {1, repeats});
  const uint32_t e = b.AddVertex({w * 0.5f, floor, -half}, n, {1, 0});
  b.AddTriangle(a, c, d);
  b.AddTriangle(a, d, e);
  return b.Build("Booster strip");
}

std::shared_ptr<engine::Mesh> CourseProps::BoosterArch(const Vector3& size) {
  MeshBuilder b;
  // The arch stands at the near end of the box, where z is lowest. Its height is fixed, measured
  // from the box's floor; only the width follows `size`.
  const float floor = -size.y * 0.5f, z = -size.z * 0.5f;
  const Color glow(1.0f, 0.55f, 0.08f, 1);
  for (const float x : {-size.x * 0.5f, size.x * 0.5f}) Box(b, glow, {0.3f, 3.4f, 0.3f}, TranslationMatrix({x, floor + 1.7f, z}));
  Box(b, glow, {size.x + 0.3f, 0.3f, 0.3f}, TranslationMatrix({0, floor + 3.4f, z}));
  Box(b, Color(1.0f, 0.9f, 0.4f, 1), {size.x - 0.4f, 0.12f, 0.12f}, TranslationMatrix({0, floor + 3.05f, z}));
  return b.Build("Booster arch");
}

std::shared_ptr<engine::Mesh> CourseProps::WaterSurface(const Vector3& size) {
  // Whole cells of at least 8 metres, so 100 metres gives 12. Anything shorter than 8 still gets
  // one cell, and size.y is not used.
  const int cellsX = std::max(1, static_cast<int>(size.x / 8)), cellsZ = std::max(1, static_cast<int>(size.z / 8));
  return MeshBuilder::Plane({size.x, size.z}, cellsX, cellsZ);
}

std::shared_ptr<engine::Mesh> CourseProps::Decoration(DecorationKind kind, int variant) {
  // % keeps the sign of a negative number in C++, so the second step brings the result back into
  // range. With three variants, -1 becomes 2 and 4 becomes 1.
  variant = ((variant % kVariants) + kVariants) % kVariants;
  const std::string key = "Decoration " + std::string(CoursePiece::Name(kind)) + " " + std::to_string(variant);
  return Cached(key, [&](MeshBuilder& b) {
    // A new kind needs a case here as well as a name, or an empty mesh is built and cached for it.
    switch (kind) {
      case DecorationKind::Tree: Tree(b, variant); break;
      case DecorationKind::Pine: Pine(b, variant); break;
      case DecorationKind::Palm: Palm(b, variant); break;
      case DecorationKind::Cactus: Cactus(b, variant); break;
      case DecorationKind::Rock: Rock(b, variant); break;
      case DecorationKind::Bush: Bush(b, variant); break;
      case DecorationKind::Windmill: Windmill(b, variant); break;
      case DecorationKind::Billboard: Billboard(b, variant); break;
      case DecorationKind::Flag: Flag(b, variant); break;
      case DecorationKind::Lamp: Lamp(b, variant); break;
      case DecorationKind::Grandstand: Grandstand(b, variant); break;
      case DecorationKind::Balloon: Balloon(b, variant); break;
      case DecorationKind::Jet: Jet(b, variant); break;
      case DecorationKind::Chevron: Chevron(b, variant); break;
      case DecorationKind::Tyres: Tyres(b, variant); break;
      case DecorationKind::Snowman: Snowman(b, variant); break;
      case DecorationKind::Parasol: Parasol(b, variant); break;
      case DecorationKind::Haybale: Haybale(b, variant); break;
      case DecorationKind::Tower: Tower(b, variant); break;
    }
  });
}

// Null means the kind has no second part, so callers have to check. The part does not depend on
// the variant and must fit all of them.
std::shared_ptr<engine::Mesh> CourseProps::DecorationPart(DecorationKind kind) {
  switch (kind) {
    case DecorationKind::Windmill: return Cached("Windmill blades", [](MeshBuilder& b) { WindmillBlades(b); });
    case DecorationKind::Billboard:
      return Cached("Billboard poster", [](MeshBuilder& b) { b.AddBox({8.8f, 3.8f, 0.05f}); });
    case DecorationKind::Tower: return Cached("Tower windows", [](MeshBuilder& b) { TowerWindows(b); });
    case DecorationKind::Lamp:
      return Cached("Lamp light", [](MeshBuilder& b) {
        Box(b, Color(1.0f, 0.93f, 0.65f, 1), {0.5f, 0.18f, 0.8f}, Matrix4(1.0f));
      });
    default: return nullptr;
  }
}

Vector3 CourseProps::DecorationPartOffset(DecorationKind kind) {
  switch (kind) {
    case DecorationKind::Windmill: return {0, 10.6f, 1.7f};
    case DecorationKind::Billboard: return {0, 6.5f, 0.0f};
    // Hangs the light below the end of the arm, which reaches z = 1.5 at a height of 7.
    case DecorationKind::Lamp: return {0, 6.9f, 1.3f};
    // Right for Tower too, whose windows are already modelled in place.
    default: return {0, 0, 0};
  }
}

}  // namespace game
