// Which meshes the shadow pass may draw one-sided (no GL needed).
#include "engine/render/gl/GlMeshCache.h"

#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"

using namespace engine;

TEST(GlMeshCacheTest, SolidsAreClosedAndSheetsOrShapesWithAHoleAreNot) {
  // The builders split vertices at hard edges and seams; the corners still meet.
  for (const auto& solid : {MeshBuilder::Box(), MeshBuilder::Wedge(), MeshBuilder::Cylinder(0.8f, 3, 12),
                            MeshBuilder::Sphere(1.1f, 12, 8)}) {
    EXPECT_EQ(GlMeshCache::ClosedSubMeshes(*solid), std::vector<bool>{true}) << solid->name;
  }
  EXPECT_EQ(GlMeshCache::ClosedSubMeshes(*MeshBuilder::Plane()), std::vector<bool>{false});

  // A box missing one triangle, or with one turned inside out, is open.
  auto box = MeshBuilder::Box();
  std::vector<uint32_t> indices = box->indices();
  auto holed = std::make_shared<Mesh>(*box);
  ASSERT_TRUE(holed->indices(std::vector<uint32_t>(indices.begin() + 3, indices.end())));
  EXPECT_EQ(GlMeshCache::ClosedSubMeshes(*holed), std::vector<bool>{false});
  std::swap(indices[1], indices[2]);
  auto flipped = std::make_shared<Mesh>(*box);
  ASSERT_TRUE(flipped->indices(indices));
  EXPECT_EQ(GlMeshCache::ClosedSubMeshes(*flipped), std::vector<bool>{false});

  // Per sub-mesh: a box split face by face has no closed part.
  auto faces = std::make_shared<Mesh>(*box);
  std::vector<std::vector<uint32_t>> lists;
  for (size_t f = 0; f < 6; ++f) lists.emplace_back(box->indices().begin() + 6 * f, box->indices().begin() + 6 * f + 6);
  ASSERT_TRUE(faces->SetSubMeshes(lists));
  EXPECT_EQ(GlMeshCache::ClosedSubMeshes(*faces), std::vector<bool>(6, false));
}
