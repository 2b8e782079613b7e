// World poses through a hierarchy, read before and after every kind of
// change: the cached world pose must never lag behind a change above it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TestWorld.h"

using namespace engine;

namespace {
// Compares the distance between the two points with the tolerance, so a failure prints the actual
// position once instead of one message per axis.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}
}  // namespace

// Runs each change on a fresh tree whose poses have been read beforehand, then reads the leaf in
// four ways. A change that failed to mark the poses below it as stale would show up as the old
// position.
TEST_F(WorldTest, WorldPosesFollowEveryChangeAboveThemAfterBeingRead) {
  struct Case {
    const char* what;
    // Makes the one change under test. Turning the root, for example, swings mid's offset (0, 0,
    // 2) to (2, 0, 0), which puts the leaf at (12, 1, 0).
    std::function<void(Transform& root, Transform& mid, Transform& leaf, Transform& other)> change;
    // World position expected for the leaf after the change; it starts at (10, 1, 2).
    Vector3 leafPosition;
  };
  // root at (10,0,0); mid 2 m ahead of it; leaf 1 m up from mid; other at (0,0,-5).
  const Case cases[] = {
      {"nothing", [](Transform&, Transform&, Transform&, Transform&) {}, {10, 1, 2}},
      {"root moved", [](Transform& r, Transform&, Transform&, Transform&) { r.localPosition({0, 0, 0}); }, {0, 1, 2}},
      {"root turned 90 degrees",
       [](Transform& r, Transform&, Transform&, Transform&) { r.localEulerAngles({0, 90, 0}); },
       {12, 1, 0}},
      {"root scaled", [](Transform& r, Transform&, Transform&, Transform&) { r.localScale({2, 2, 2}); }, {10, 2, 4}},
      {"mid translated in world space",
       [](Transform&, Transform& m, Transform&, Transform&) { m.Translate({0, 0, 3}, true); },
       {10, 1, 5}},
      {"mid re-parented, pose kept",
       [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, true); },
       {10, 1, 2}},
      {"mid re-parented, local pose kept",
       [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, false); },
       {0, 1, -3}},
      {"new parent moved after the re-parenting",
       [](Transform&, Transform& m, Transform&, Transform& o) {
         // Keeping the local pose puts mid at (0, 0, -5) + (0, 0, 2) = (0, 0, -3). Reading it next
         // caches that pose under the new parent.
         m.SetParent(&o, false);
         (void)m.position();
         // Has to reach mid through its new parent: the leaf moves from (0, 1, -3) to (0, 1, 2),
         // and a stale cache would keep the former.
         o.position({0, 0, 0});
       },
       {0, 1, 2}},
      {"mid detached keeping its pose",
       [](Transform&, Transform& m, Transform&, Transform&) { m.SetParent(nullptr, true); },
       {10, 1, 2}},
      {"root moved after a detach",
       [](Transform& r, Transform& m, Transform&, Transform&) {
         // Once detached, mid must no longer follow the root, so the move after it leaves the leaf
         // at (10, 1, 2).
         m.SetParent(nullptr, true);
         r.position({0, 0, 0});
       },
       {10, 1, 2}},
  };
  for (const Case& c : cases) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    GameObject* other = GameObject::Create("Other");
    // Positions are set locally, so they add up down the tree: (10, 0, 0) + (0, 0, 2) + (0, 1, 0)
    // = (10, 1, 2).
    root->transform()->localPosition({10, 0, 0});
    mid->transform()->localPosition({0, 0, 2});
    leaf->transform()->localPosition({0, 1, 0});
    other->transform()->localPosition({0, 0, -5});
    // Read everything first, so what follows has cached poses to undo.
    (void)leaf->transform()->position();
    (void)leaf->transform()->rotation();
    (void)leaf->transform()->lossyScale();
    (void)other->transform()->localToWorldMatrix();
    c.change(*root->transform(), *mid->transform(), *leaf->transform(), *other->transform());
    ExpectNear(leaf->transform()->position(), c.leafPosition, c.what);
    // The local origin must land on the leaf's own position, which checks the point transform
    // against the same expected value.
    ExpectNear(leaf->transform()->TransformPoint({0, 0, 0}), c.leafPosition, c.what);
    // In a glm matrix, which is stored by columns, column 3 holds the translation.
    ExpectNear(Vector3(leaf->transform()->localToWorldMatrix()[3]), c.leafPosition, c.what);
    // Goes the other way, so an inverse left over from before the change is caught as well.
    ExpectNear(leaf->transform()->InverseTransformPoint(c.leafPosition), {0, 0, 0}, c.what);
    // Mid is listed by itself because some cases move it out from under the root. The leaf stays
    // mid's child in all of them.
    for (GameObject* go : {root, mid, other}) Destroy(go);
    // Destruction takes effect at the end of a frame, so this clears the tree before the next case
    // builds its own.
    Frames(1);
  }
}

TEST_F(WorldTest, WorldRotationAndScaleComposeDownTheTree) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root->transform());
  root->transform()->localEulerAngles({0, 90, 0});
  root->transform()->localScale({2, 3, 4});
  // The zero flattens Z on purpose. Forward must then come from the rotation, because the matrix
  // column for that axis has no length left to normalize.
  child->transform()->localScale({0.5f, 1, 0});
  ExpectNear(child->transform()->forward(), {1, 0, 0}, "forward under a turned parent");
  // Scales multiply axis by axis: 2 * 0.5 = 1, 3 * 1 = 3 and 4 * 0 = 0.
  ExpectNear(child->transform()->lossyScale(), {1, 3, 0}, "scale");
  child->transform()->localEulerAngles({0, 90, 0});
  // The two quarter turns add up to 180 degrees, so forward points along -Z.
  ExpectNear(child->transform()->forward(), {0, 0, -1}, "forward after the child turned too");
  root->transform()->rotation(IdentityRotation());
  // Only the child's own 90 degrees remain, which again turns forward to +X.
  ExpectNear(child->transform()->forward(), {1, 0, 0}, "forward after the parent turned back");
  // A flattened axis undoes to zero there, not NaN.
  const Vector3 back = child->transform()->InverseTransformPoint({0, 0, 5});
  EXPECT_FALSE(std::isnan(back.x) || std::isnan(back.y) || std::isnan(back.z));
}
