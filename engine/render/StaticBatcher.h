#pragma once
// Renderers marked static (MeshRenderer::isStatic: a course's ground, roads
// and still decorations) are drawn from a few merged meshes instead of one
// draw each. Their triangles, in world space, are gathered into square cells
// of the ground plane: one mesh per cell and material, so a view culls the
// parts of a large mesh (a ground kilometres across) that it cannot see,
// and draws what it sees of many small things at once. Ground-like sources
// (flat and wide: the ground, a road) go in cells of their own, smaller ones
// first, so the pipeline can still draw them after what stands on them.
// Far away, the cells of what stands on the ground are drawn from coarser
// copies (MeshSimplifier).
//
// A static renderer that moves, changes its mesh or a material leaves the
// cells for good and is drawn on its own again; one that is disabled or
// freed just leaves. The cells it was in are built again without it, in
// Update, before the frame is culled. Only opaque materials are merged, and
// only from renderers that receive shadows (the merged draw does); anything
// else marked static is drawn as usual. Shadow casting is unchanged: the
// shadow pass takes the renderers themselves.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;

class StaticBatcher {
 public:
  // Metres a side: small enough that a view skips most of a large ground,
  // large enough that the cells in view stay a few dozen draws.
  static constexpr float kCellSize = 128.0f;
  // Past this distance a cell of things that stand on the ground (not the
  // ground-like ones) is drawn from a coarser copy, its vertices clustered
  // in cubes this large: at that distance a cube is a few pixels.
  static constexpr float kFarDistance = 250.0f;
  static constexpr float kFarDetail = 1.0f;

  struct Cell {
    std::shared_ptr<Mesh> mesh;  // world space; empty when no source is left
    std::shared_ptr<Mesh> far;   // the coarser copy, if it saves enough
    const Material* material = nullptr;
    Bounds bounds;
    float groundArea = 0;  // the pipeline's ground-like area of the sources (0: not ground-like)
  };

  StaticBatcher();
  ~StaticBatcher();
  StaticBatcher(const StaticBatcher&) = delete;
  StaticBatcher& operator=(const StaticBatcher&) = delete;

  // Every renderer the pipeline draws comes through here when it is
  // enabled; the static ones are taken in at the next Update.
  void Add(MeshRenderer* renderer);
  void Remove(MeshRenderer* renderer);
  // Takes in new static renderers, lets changed ones go and builds the
  // cells that changed. Once a frame, before culling.
  void Update();
  // Whether `renderer` is drawn from the cells (as of the last Update).
  bool Covers(const MeshRenderer& renderer) const;
  const std::vector<Cell>& cells() const { return cells_; }
  // How many renderers the cells hold.
  int sourceCount() const { return static_cast<int>(sources_.size()); }

  // A box lying flat and wide (a ground, a road): its area across; 0 for the rest.
  static float GroundArea(const Bounds& box);

 private:
  struct Source {
    Ref<MeshRenderer> renderer;
    const MeshRenderer* address = nullptr;  // to find it once freed
    const Mesh* mesh = nullptr;
    uint64_t meshRevision = 0;
    uint64_t pose = 0;
    std::vector<const Material*> materials;
    float groundArea = 0;
    std::set<int> cells;
  };
  // Cell x, cell z, material, ground-like.
  using Key = std::tuple<int, int, const Material*, bool>;

  bool Batchable(const MeshRenderer& renderer) const;
  bool Unchanged(const Source& source) const;
  void Leave(size_t source, bool drawnAlone);
  void Build(const std::set<int>& dirty);
  int CellFor(const Key& key);

  std::vector<Ref<MeshRenderer>> pending_;
  size_t compactAt_;
  std::vector<Source> sources_;
  std::set<const MeshRenderer*> covered_;
  std::set<const MeshRenderer*> alone_;  // left the cells by changing: drawn on their own
  std::vector<Cell> cells_;
  std::vector<Key> cellKeys_;  // each cell's key
  std::map<Key, int> cellIndex_;
  std::set<int> dirty_;
};

}  // namespace engine
