/*
 * Builds the drawable shapes of a car from coloured boxes, wedges and cylinders gathered in one
 * MeshBuilder per mesh. Body picks a routine by the style's shape: Car raises a cabin on a chassis
 * from a Profile, Pickup and Buggy have layouts of their own, and Stripes, BullBar and loose boxes
 * add the trim. Heights count up from the ride height, except the buggy's, which are fixed.
 * RoofHeight and Lamps hold their own copies of numbers that depend on these shapes, so a change
 * to a shape has to be carried through to them.
 */
#include "game/content/vehicles/VehicleBodyMesh.h"

#include "engine/render/MeshBuilder.h"

namespace game {
namespace {

using engine::Color;
using engine::Matrix4;
using engine::MeshBuilder;
using engine::TranslationMatrix;
using engine::TurnedMatrix;
using engine::Vector3;

const Color kGlass(0.10f, 0.14f, 0.20f, 1), kBlack(0.07f, 0.07f, 0.08f, 1), kChrome(0.75f, 0.77f, 0.80f, 1),
    kTyre(0.09f, 0.09f, 0.10f, 1);

// The colour stays set on the builder afterwards, so a shape added directly through AddBox or
// AddCylinder takes the last one given. `size` is the full extent and `centre` the middle: a box
// 0.75 high at floor + 0.375 stands exactly on the floor.
void Box(MeshBuilder& b, const Color& c, const Vector3& size, const Vector3& centre) {
  b.vertexColor = c;
  b.AddBox(size, TranslationMatrix(centre));
}

// A slanted face: a wedge `size` rising towards -Z (a windscreen) or +Z.
void Slant(MeshBuilder& b, const Color& c, const Vector3& size, const Vector3& centre, bool risesBackwards) {
  b.vertexColor = c;
  // Unturned, the wedge climbs towards +Z; the half turn about Y makes it climb backwards without
  // changing its size or centre.
  b.AddWedge(size, risesBackwards ? TurnedMatrix(centre, 180, {0, 1, 0}) : TranslationMatrix(centre));
}

// Chassis with a cabin on it: the usual car, from its proportions.
struct Profile {
  // Floor and shoulder are heights above the ground, while cabinHeight counts from the shoulder.
  // Body fills this struct by position, so the order of the fields matters.
  float floor;        // bottom of the chassis
  float shoulder;     // top of the chassis
  float cabinLength;
  float cabinShift;   // of the cabin's centre, backwards
  float cabinHeight;
  // Taken out of cabinLength, not added to it. It must stay below cabinLength - 0.1, or the roof
  // in Car has no length left.
  float screen;       // length of the windscreen's slant
};

void Car(MeshBuilder& b, const VehicleTemplateStyle& s, const Profile& p) {
  const float L = s.length, W = s.width;
  const float chassisH = p.shoulder - p.floor;
  Box(b, s.paint, {W, chassisH, L}, {0, p.floor + chassisH * 0.5f, 0});
  // Bumpers, sills and wheel arches in black.
  Box(b, kBlack, {W + 0.04f, 0.22f, 0.25f}, {0, p.floor + 0.12f, L * 0.5f});
  Box(b, kBlack, {W + 0.04f, 0.22f, 0.25f}, {0, p.floor + 0.12f, -L * 0.5f});
  // The extra 0.06 brings the sill out 0.03 on each side; flush with the paint, the two faces
  // would flicker.
  Box(b, kBlack, {W + 0.06f, 0.12f, L * 0.6f}, {0, p.floor + 0.04f, 0});
  // For the hatch cz is -0.35: the glass box spans z -1.35 to 0.2 and the windscreen 0.05 to 0.8.
  // The two overlap by a fifth of `screen`, so no gap opens between them.
  const float cz = -p.cabinShift;
  // Middle of the roof slab, not its upper face, which lies 0.04 higher. RoofHeight returns this
  // same height for the shapes built by Car.
  const float top = p.shoulder + p.cabinHeight;
  const float cw = W * 0.86f;
  // The glasshouse: glass all round, the roof in paint.
  Box(b, kGlass, {cw, p.cabinHeight * 0.92f, p.cabinLength - p.screen}, {0, p.shoulder + p.cabinHeight * 0.46f, cz - p.screen * 0.3f});
  Box(b, s.paint, {cw + 0.02f, 0.08f, p.cabinLength - p.screen - 0.1f}, {0, top, cz - p.screen * 0.3f});
  Slant(b, kGlass, {cw, p.cabinHeight * 0.92f, p.screen}, {0, p.shoulder + p.cabinHeight * 0.46f, cz + p.cabinLength * 0.5f - p.screen * 0.5f}, true);
  // Pillars so the cabin reads from the side.
  for (const float x : {-cw * 0.5f, cw * 0.5f}) Box(b, s.paint, {0.06f, p.cabinHeight, 0.12f}, {x, p.shoulder + p.cabinHeight * 0.5f, cz});
  Box(b, kBlack, {W * 0.5f, 0.05f, 0.35f}, {0, p.shoulder + 0.01f, L * 0.5f - 0.35f});  // the grille's top
}

// The strips are 0.02 thick and rest on the paint: one pair on the shoulder, the other 0.04 above
// `roof`, on the upper face of the slab. The front pair runs from 0.035 to 0.485 of the length
// ahead of the middle, ending just short of the nose.
void Stripes(MeshBuilder& b, const VehicleTemplateStyle& s, float shoulder, float roof, float cabinShift) {
  for (const float x : {-0.22f, 0.22f}) {
    Box(b, s.trim, {0.22f, 0.02f, s.length * 0.45f}, {x, shoulder + 0.01f, s.length * 0.26f});
    Box(b, s.trim, {0.22f, 0.02f, 1.0f}, {x, roof + 0.05f, -cabinShift});
  }
}

// Heights are metres above the ground and ignore rideHeight, so a different ride height leaves
// this body where it is.
void Buggy(MeshBuilder& b, const VehicleTemplateStyle& s) {
  const float L = s.length, W = s.width;
  Box(b, s.paint, {W * 0.75f, 0.35f, L * 0.9f}, {0, 0.55f, 0});       // the tub
  Slant(b, s.paint, {W * 0.7f, 0.3f, 0.9f}, {0, 0.85f, L * 0.3f}, true);  // nose
  Box(b, kBlack, {0.55f, 0.5f, 0.5f}, {0, 0.95f, -0.2f});              // seat
  Box(b, kChrome, {0.9f, 0.45f, 0.7f}, {0, 0.95f, -L * 0.36f});       // the engine, out in the open
  for (const float x : {-0.3f, 0.3f}) Box(b, kChrome, {0.1f, 0.1f, 0.6f}, {x, 1.05f, -L * 0.5f - 0.1f});
  // The roll cage.
  const float cageTop = 1.85f;
  for (const float x : {-W * 0.34f, W * 0.34f}) {
    // The upright spans 0.7 to 1.85, so its foot sinks 0.025 into the tub, whose top is at 0.725.
    Box(b, s.trim, {0.08f, cageTop - 0.7f, 0.08f}, {x, (cageTop + 0.7f) * 0.5f, -0.55f});
    Box(b, s.trim, {0.08f, 0.08f, 1.35f}, {x, cageTop, 0.1f});
    b.vertexColor = s.trim;
    b.AddBox({0.08f, 0.08f, 1.3f}, TurnedMatrix({x, 1.35f, 0.95f}, -55, {1, 0, 0}));
  }
  Box(b, s.trim, {W * 0.7f, 0.08f, 0.08f}, {0, cageTop, -0.55f});
  Box(b, s.trim, {W * 0.7f, 0.08f, 0.08f}, {0, cageTop, 0.75f});
  Box(b, kBlack, {W * 0.9f, 0.12f, 0.15f}, {0, 0.55f, L * 0.5f});  // nerf bar
}

void Pickup(MeshBuilder& b, const VehicleTemplateStyle& s, float floor) {
  const float L = s.length, W = s.width;
  const float shoulder = floor + 0.75f;
  Box(b, s.paint, {W, 0.75f, L}, {0, floor + 0.375f, 0});
  // The cab, well forward; the open bed behind it.
  const float cabZ = L * 0.08f;
  // The glass ends at shoulder + 0.62, where the roof slab starts; the slab's upper face at
  // shoulder + 0.70 is what RoofHeight returns for both pickup shapes.
  Box(b, kGlass, {W * 0.9f, 0.62f, 1.5f}, {0, shoulder + 0.31f, cabZ - 0.1f});
  Box(b, s.paint, {W * 0.92f, 0.08f, 1.45f}, {0, shoulder + 0.66f, cabZ - 0.15f});
  Slant(b, kGlass, {W * 0.9f, 0.62f, 0.45f}, {0, shoulder + 0.31f, cabZ + 0.85f}, true);
  for (const float x : {-W * 0.45f, W * 0.45f}) Box(b, s.paint, {0.07f, 0.7f, 0.12f}, {x, shoulder + 0.35f, cabZ - 0.8f});
  // With a length of 5 the bed runs from z -2.45 to -0.55, and the tailgate, from -2.5 to -2.4,
  // closes its end.
  const float bedZ = -L * 0.3f, bedL = L * 0.38f;
  Box(b, kBlack, {W * 0.9f, 0.05f, bedL}, {0, shoulder + 0.01f, bedZ});
  // Moved in by half their thickness, so the outer faces of the walls line up with the chassis.
  for (const float x : {-W * 0.5f + 0.05f, W * 0.5f - 0.05f}) Box(b, s.paint, {0.1f, 0.4f, bedL}, {x, shoulder + 0.2f, bedZ});
  Box(b, s.paint, {W, 0.4f, 0.1f}, {0, shoulder + 0.2f, -L * 0.5f + 0.05f});
  Box(b, s.trim, {W * 1.01f, 0.12f, L * 0.98f}, {0, floor + 0.45f, 0});  // a stripe down the side
  Box(b, kBlack, {W + 0.04f, 0.25f, 0.25f}, {0, floor + 0.12f, L * 0.5f});
  Box(b, kChrome, {W + 0.04f, 0.22f, 0.2f}, {0, floor + 0.12f, -L * 0.5f});
}

// Stands 0.15 ahead of the nose. `floor` only sets the height of the bars, so a caller may pass a
// lower one than the chassis has, as the police sedan does.
void BullBar(MeshBuilder& b, const VehicleTemplateStyle& s, float floor) {
  const float z = s.length * 0.5f + 0.15f;
  for (const float x : {-0.45f, 0.45f}) Box(b, kBlack, {0.08f, 0.75f, 0.08f}, {x, floor + 0.4f, z});
  Box(b, kBlack, {s.width * 0.75f, 0.08f, 0.08f}, {0, floor + 0.75f, z});
  Box(b, kBlack, {s.width * 0.85f, 0.08f, 0.08f}, {0, floor + 0.35f, z});
}

float FloorOf(const VehicleTemplateStyle& s) { return s.rideHeight; }

}  // namespace

// The sums repeat the shoulder and cabin heights that Body passes to Car, and must change with
// them: the hatch's 0.62 + 0.68 are the same two numbers as in its Profile.
float VehicleBodyMesh::RoofHeight(const VehicleTemplateStyle& s) {
  const float floor = FloorOf(s);
  switch (s.shape) {
    case VehicleShape::Buggy: return 1.9f;
    case VehicleShape::Hatch: return floor + 0.62f + 0.68f;
    case VehicleShape::Pickup:
    case VehicleShape::Monster: return floor + 0.75f + 0.7f;
    case VehicleShape::PoliceSuv: return floor + 0.78f + 0.78f;
    case VehicleShape::PoliceSedan: return floor + 0.6f + 0.58f;
    case VehicleShape::Sports: return floor + 0.5f + 0.5f;
    case VehicleShape::Muscle: return floor + 0.6f + 0.5f;
  }
  // Reached only by a shape that has no case above.
  return 1.4f;
}

// Makes a new mesh on each call and caches nothing, so a caller that wants to share one has to
// keep it.
std::shared_ptr<engine::Mesh> VehicleBodyMesh::Body(const VehicleTemplateStyle& s) {
  MeshBuilder b;
  const float floor = FloorOf(s);
  switch (s.shape) {
    case VehicleShape::Buggy:
      Buggy(b, s);
      break;
    case VehicleShape::Hatch:
      Car(b, s, {floor, floor + 0.62f, 2.3f, 0.35f, 0.68f, 0.75f});
      Box(b, s.trim, {s.width * 1.01f, 0.1f, s.length * 0.8f}, {0, floor + 0.45f, 0});
      break;
    case VehicleShape::Pickup:
      Pickup(b, s, floor);
      break;
    case VehicleShape::Monster:
      Pickup(b, s, floor);
      // Flames down the flanks and a roll bar over the bed.
      for (int i = 0; i < 4; ++i) {
        // From i = 0 to 3 the strips shrink from 0.9 to 0.36 long while they climb by 0.12 and
        // move back by 0.2 a step. At 1.02 of the width they stay in front of Pickup's own side
        // stripe, which is 1.01 wide.
        Box(b, s.trim, {s.width * 1.02f, 0.1f, 0.9f - 0.18f * i}, {0, floor + 0.25f + 0.12f * i, s.length * 0.3f - 0.2f * i});
      }
      Box(b, kChrome, {s.width * 0.9f, 0.1f, 0.1f}, {0, floor + 1.45f, -s.length * 0.12f});
      for (const float x : {-s.width * 0.45f, s.width * 0.45f}) {
        // The posts run from the shoulder at floor + 0.75 up to the bar at floor + 1.45, level
        // with the cab's roof.
        Box(b, kChrome, {0.1f, 0.7f, 0.1f}, {x, floor + 1.1f, -s.length * 0.12f});
      }
      break;
    case VehicleShape::PoliceSuv:
      Car(b, s, {floor, floor + 0.78f, 2.9f, 0.55f, 0.78f, 0.5f});
      Box(b, s.trim, {s.width * 1.01f, 0.42f, 1.9f}, {0, floor + 0.48f, -0.1f});  // the doors
      BullBar(b, s, floor);
      b.vertexColor = kTyre;
      // The turn about X lays the cylinder's axis along Z, so the spare wheel sits flat against
      // the tail. Half its 0.22 thickness is 0.11, which leaves 0.01 between it and the chassis.
      b.AddCylinder(0.36f, 0.22f, 16, TurnedMatrix({0, floor + 0.8f, -s.length * 0.5f - 0.12f}, 90, {1, 0, 0}));
      for (const float x : {-0.6f, 0.6f}) Box(b, kBlack, {0.06f, 0.06f, 2.2f}, {x, RoofHeight(s) + 0.06f, -0.55f});
      break;
    case VehicleShape::PoliceSedan:
      Car(b, s, {floor, floor + 0.6f, 2.4f, 0.3f, 0.58f, 0.8f});
      Box(b, s.trim, {s.width * 1.01f, 0.45f, 1.9f}, {0, floor + 0.36f, -0.15f});  // white doors
      BullBar(b, s, floor - 0.1f);
      break;
    case VehicleShape::Sports:
      Car(b, s, {floor, floor + 0.5f, 2.0f, 0.35f, 0.5f, 0.95f});
      Stripes(b, s, floor + 0.5f, floor + 1.0f, 0.45f);
      // The wing.
      for (const float x : {-0.6f, 0.6f}) Box(b, kBlack, {0.06f, 0.3f, 0.12f}, {x, floor + 0.65f, -s.length * 0.45f});
      // The struts end at floor + 0.8 and the wing's underside is at floor + 0.795, so they join
      // without a gap.
      Box(b, s.trim, {s.width * 0.95f, 0.05f, 0.4f}, {0, floor + 0.82f, -s.length * 0.46f});
      break;
    case VehicleShape::Muscle:
      Car(b, s, {floor, floor + 0.6f, 1.8f, 0.75f, 0.5f, 0.7f});
      Stripes(b, s, floor + 0.6f, floor + 1.1f, 0.9f);
      Box(b, kBlack, {0.6f, 0.18f, 0.9f}, {0, floor + 0.69f, s.length * 0.22f});  // the hood scoop
      Box(b, kChrome, {0.45f, 0.06f, 0.2f}, {0, floor + 0.75f, s.length * 0.22f + 0.4f});
      for (const float x : {-0.5f, 0.5f}) Box(b, kChrome, {0.12f, 0.12f, 0.3f}, {x, floor + 0.12f, -s.length * 0.5f - 0.1f});
      break;
  }
  // A shape without a case arrives here with nothing added to the builder.
  return b.Build("Vehicle body " + s.name);
}

std::shared_ptr<engine::Mesh> VehicleBodyMesh::Lamps(const VehicleTemplateStyle& s) {
  MeshBuilder b;
  const float floor = FloorOf(s);
  const float front = s.length * 0.5f + 0.01f, back = -s.length * 0.5f - 0.01f;
  // In the last case the lamps span floor + 0.35 to 0.49: above the bumpers, which end at 0.23,
  // and under the lowest shoulder, the sports car's 0.5.
  const float y = s.shape == VehicleShape::Buggy ? 0.75f
                  : s.shape == VehicleShape::Pickup || s.shape == VehicleShape::Monster ? floor + 0.55f
                                                                                         : floor + 0.42f;
  const float x = s.width * 0.36f;
  for (const float side : {-1.0f, 1.0f}) {
    Box(b, Color(1.0f, 0.97f, 0.85f, 1), {0.34f, 0.14f, 0.04f}, {side * x, y, front});
    Box(b, Color(0.95f, 0.08f, 0.06f, 1), {0.32f, 0.12f, 0.04f}, {side * x, y, back});
  }
  if (s.shape == VehicleShape::Buggy) {
    for (const float side : {-0.3f, 0.3f}) Box(b, Color(1.0f, 0.97f, 0.85f, 1), {0.22f, 0.22f, 0.06f}, {side, 1.9f, 0.78f});
  }
  return b.Build("Vehicle lamps " + s.name);
}

std::shared_ptr<engine::Mesh> VehicleBodyMesh::Wheel(const VehicleTemplateStyle& s) {
  MeshBuilder b;
  const float r = s.wheelRadius;
  // Tyre width follows the radius: at 0.5 it is 0.45 for a monster, 0.375 for a buggy and 0.31 for
  // the rest.
  const float w = s.shape == VehicleShape::Monster ? r * 0.9f : s.shape == VehicleShape::Buggy ? r * 0.75f : r * 0.62f;
  const Matrix4 axle = TurnedMatrix({0, 0, 0}, 90, {0, 0, 1});
  b.vertexColor = kTyre;
  b.AddCylinder(r, w, 20, axle);
  b.vertexColor = s.shape == VehicleShape::Muscle || s.shape == VehicleShape::Monster ? kChrome : Color(0.55f, 0.56f, 0.6f, 1);
  // The rim stands out 0.01 on each side of the tyre and the spokes 0.02, so neither is hidden
  // inside the part before it.
  b.AddCylinder(r * 0.62f, w + 0.02f, 14, axle);
  // Spokes, so the turning shows.
  b.vertexColor = kBlack;
  // Each box passes through the centre, so three of them at 0, 60 and 120 degrees show as six
  // arms. They reach 0.55 of the radius, inside the rim's 0.62.
  for (int i = 0; i < 3; ++i) b.AddBox({w + 0.04f, r * 1.1f, r * 0.12f}, TurnedMatrix({0, 0, 0}, 60.0f * i, {1, 0, 0}));
  return b.Build("Vehicle wheel " + s.name);
}

std::shared_ptr<engine::Mesh> VehicleBodyMesh::LightBar(float width) {
  MeshBuilder b;
  // The origin is at the underside, so the bar can be placed directly at the height of the roof.
  Box(b, kBlack, {width, 0.1f, 0.32f}, {0, 0.05f, 0});
  Box(b, kChrome, {0.2f, 0.16f, 0.3f}, {0, 0.14f, 0});
  return b.Build("Light bar");
}

std::shared_ptr<engine::Mesh> VehicleBodyMesh::Lamp(const Color& color) {
  MeshBuilder b;
  Box(b, color, {0.38f, 0.16f, 0.3f}, {0, 0, 0});
  return b.Build("Lamp");
}

}  // namespace game
