/*
 * Turns a collider and a world scale into a Bullet shape, a volume and, for exact triangles, a
 * reference to the data behind the shape. Build tells the collider kinds apart by dynamic_cast,
 * checks that their numbers are finite and hands meshes to BuildMesh, which picks a hull or the
 * shared tree from TreeFor. Refused input is logged and comes back with a null shape, so callers
 * must test it. The holder of a Built must keep keepAlive for as long as the shape is in use.
 */
#include "engine/physics/ShapeFactory.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Floor for box half extents and for radii, so a size or scale of 0 still gives a shape with some
// thickness.
constexpr float kMinExtent = 0.0005f;
constexpr float kHullMargin = 0.01f;
constexpr float kPi = 3.14159265f;

// Walks from the object up to the root, putting each parent in front, as in "Car/Body/Wheel".
std::string PathOf(const GameObject* object) {
  std::string path = object->name();
  for (Transform* t = object->transform()->parent(); t; t = t->parent()) {
    path = t->gameObject()->name() + "/" + path;
  }
  return path;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Only logs; the caller must still return its empty result.
void Refuse(const Collider& collider, const char* kind, const std::string& problem) {
  Debug::LogError(std::string(kind) + " on '" + PathOf(collider.gameObject()) + "': " + problem +
                  "; it stays out of the physics world");
}

}  // namespace

// Member order matters: destruction runs in reverse, so the shape goes before the index array it
// reads, and that before the mesh memory.
struct ShapeFactory::MeshTree {
  CollisionMeshPtr mesh;  // the vertex and index memory Bullet reads
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

ShapeFactory::ShapeFactory() = default;
ShapeFactory::~ShapeFactory() = default;

ShapeFactory::Built ShapeFactory::Build(const Collider& collider, const Vector3& scale, bool mayBeConcave) {
  Built out;
  // Mirroring is dropped: a scale of -2 builds the same shape as 2.
  const Vector3 s = glm::abs(scale);
  if (!Finite(s) || !Finite(collider.center())) {
    Refuse(collider, "Collider", "its scale or center is not finite");
    return out;
  }
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    if (!Finite(box->size())) {
      Refuse(collider, "BoxCollider", "its size is not finite");
      return out;
    }
    // Bullet takes half extents: size 2 at scale 3 gives 3 on that axis. Volume is then 8 times
    // the product of the halves.
    const Vector3 half = glm::max(glm::abs(box->size()) * s * 0.5f, Vector3(kMinExtent));
    out.shape = std::make_unique<btBoxShape>(ToBt(half));
    out.volume = 8.0f * half.x * half.y * half.z;
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    if (!std::isfinite(sphere->radius())) {
      Refuse(collider, "SphereCollider", "its radius is not finite");
      return out;
    }
    // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1,2,1) becomes
    // 1.
    const float r = std::max(std::fabs(sphere->radius()) * std::max({s.x, s.y, s.z}), kMinExtent);
    out.shape = std::make_unique<btSphereShape>(r);
    out.volume = 4.0f / 3.0f * kPi * r * r * r;
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    if (!std::isfinite(capsule->radius()) || !std::isfinite(capsule->height())) {
      Refuse(collider, "CapsuleCollider", "its radius or height is not finite");
      return out;
    }
    const int axis = capsule->direction();
    // The other two axes, wrapped round: for axis 1 these are 2 and 0. The larger of their scales
    // widens the radius, while the capsule's own axis scales the height.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(std::fabs(capsule->radius()) * across, kMinExtent);
    // Height includes both caps, while Bullet wants the straight part alone. Radius 0.5 and height
    // 2 leave a cylinder of 1; height 0.5 is raised to 1, leaving 0, which is a sphere.
    const float h = std::max(std::fabs(capsule->height()) * s[axis], 2.0f * r);
    const float cylinder = h - 2.0f * r;
    if (axis == 0) {
      out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    } else if (axis == 2) {
      out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    } else {
      out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    }
    out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
  } else if (dynamic_cast<const MeshCollider*>(&collider)) {
    return BuildMesh(collider, s, mayBeConcave);
  } else {
    Refuse(collider, "Collider", "its kind of shape is unknown to the physics world");
  }
  return out;
}

// Call only after Build has found a MeshCollider, since the cast below is unchecked.
ShapeFactory::Built ShapeFactory::BuildMesh(const Collider& collider, const Vector3& scale, bool mayBeConcave) {
  Built out;
  const auto& meshCollider = static_cast<const MeshCollider&>(collider);
  const CollisionMeshPtr& mesh = meshCollider.mesh();
  if (!mesh) {
    Refuse(collider, "MeshCollider", "it has no mesh");
    return out;
  }
  bool convex = meshCollider.convex();
  if (!convex && !mayBeConcave) {
    // The insert succeeds once per collider instance, so rebuilding the same collider does not
    // repeat the warning.
    if (warnedHull_.insert(collider.GetInstanceID()).second) {
      Debug::LogWarning("MeshCollider on '" + PathOf(collider.gameObject()) +
                        "': exact triangles serve static scenery only; using the mesh's convex hull");
    }
    convex = true;
  }
  // Checked after the hull fallback is settled, because the mesh is told whether its exact
  // triangles will be used.
  if (const std::string problem = mesh->Problem(!convex); !problem.empty()) {
    Refuse(collider, "MeshCollider", problem);
    return out;
  }
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // False puts off the bounds update, which would otherwise run for each point; recalcLocalAabb
    // does it once afterwards. The scale is baked into the points, so another scale needs another
    // hull.
    for (const Vector3& v : mesh->vertices) hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    btVector3 lo, hi;
    hull->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    // The volume of the bounding box, not of the hull: extents 2, 1 and 4 count as 8 however much
    // of the box is filled.
    out.volume = extent.x() * extent.y() * extent.z();
    out.shape = std::move(hull);
    return out;
  }
  std::shared_ptr<MeshTree> tree = TreeFor(mesh);
  // The wrapper holds a plain pointer to the shared tree, hence keepAlive. Volume stays 0 for
  // exact triangles.
  out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(tree->shape.get(), ToBt(scale));
  out.keepAlive = tree;
  return out;
}

// The cache holds weak references, so a tree lives as long as some Built or its copy of keepAlive
// does, and the tree in turn keeps its mesh alive.
std::shared_ptr<ShapeFactory::MeshTree> ShapeFactory::TreeFor(const CollisionMeshPtr& mesh) {
  auto it = trees_.find(mesh.get());
  if (it != trees_.end()) {
    // The key is a bare address, which a later mesh could reuse, so a hit also needs the
    // remembered mesh to be this one.
    if (auto tree = it->second.tree.lock(); tree && it->second.mesh.lock() == mesh) return tree;
  }
  // Drop entries whose meshes or trees are gone before adding one.
  std::erase_if(trees_, [](const auto& entry) { return entry.second.tree.expired(); });
  auto tree = std::make_shared<MeshTree>();
  tree->mesh = mesh;
  // Bullet reads the mesh's own vectors without copying them, so they must not be resized or freed
  // while the tree lives. Three indices make a triangle: 12 indices give 4 triangles, 12 bytes
  // apart.
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(mesh->indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(uint32_t);
  part.m_numVertices = static_cast<int>(mesh->vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
  part.m_vertexStride = sizeof(Vector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  tree->triangles = std::make_unique<btTriangleIndexVertexArray>();
  tree->triangles->addIndexedMesh(part, PHY_INTEGER);
  // The tree is built inside this constructor, so the triangles must be in place first. True asks
  // for quantized, smaller tree bounds.
  tree->shape = std::make_unique<btBvhTriangleMeshShape>(tree->triangles.get(), true);
  trees_[mesh.get()] = CachedTree{mesh, tree};
  return tree;
}

}  // namespace engine
