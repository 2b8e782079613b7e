/*
 * Keeps merged meshes in step with the static renderers they were made from. Add only queues a
 * renderer; Update first drops sources that changed, then takes in the queue, and both steps mark
 * cells as dirty. Build then makes every dirty cell again from all sources that touch it. Cells
 * are known by their index in cells_, which sources, keys and the dirty set share, so an index
 * must keep its meaning until Update clears them all together.
 */
#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSimplifier.h"

namespace engine {
namespace {

constexpr float kGroundHalfWidth = 5.0f;  // at least this wide (half its width, metres)
constexpr float kGroundFlatness = 8.0f;   // and wider than high by this much
// Farther out than this a source is not merged: its cell number would not fit.
constexpr float kFarthest = 1.0e6f;
// Pending renderers are looked through for freed ones from this many on.
constexpr size_t kCompactAt = 256;
// A coarser copy that keeps more of the triangles than this is not worth a mesh.
constexpr float kFarKeeps = 0.75f;

bool Opaque(const Material& m) {
  const int queue = m.renderQueue();
  return m.shader != ShaderKind::Sky && m.shader != ShaderKind::Water && !m.transparent() &&
         queue >= RenderQueue::Background + 500 && queue < RenderQueue::Overlay;
}

// Floor, not a plain cast: -10 m belongs to cell -1, while truncation would put it in cell 0
// together with +10 m.
int CellOf(float metres) { return static_cast<int>(std::floor(metres / StaticBatcher::kCellSize)); }

// A cell's geometry as it is gathered.
struct Gathered {
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
};

}  // namespace

StaticBatcher::StaticBatcher() : compactAt_(kCompactAt) {}
StaticBatcher::~StaticBatcher() = default;

// Extents are half sizes, hence the factor 4. Extents (20, 1, 3) pass, since 1 * 8 is not above
// 20, and give 240; a box with both horizontal extents under 5 gives 0.
float StaticBatcher::GroundArea(const Bounds& box) {
  const Vector3& e = box.extents;
  const float wide = std::max(e.x, e.z);
  if (wide < kGroundHalfWidth || e.y * kGroundFlatness > wide) return 0.0f;
  return 4.0f * e.x * e.z;
}

void StaticBatcher::Add(MeshRenderer* renderer) {
  if (!renderer) return;
  // A run that draws no camera never takes them in: the freed ones are let go.
  if (pending_.size() >= compactAt_) {
    std::erase_if(pending_, [](const Ref<MeshRenderer>& r) { return !r; });
    // Doubling keeps the sweeps rare: if 200 entries survive, the next sweep waits for 400; if 50
    // survive, for 256.
    compactAt_ = std::max<size_t>(kCompactAt, 2 * pending_.size());
  }
  pending_.emplace_back(renderer);
}

void StaticBatcher::Remove(MeshRenderer* renderer) {
  std::erase_if(pending_, [renderer](const Ref<MeshRenderer>& r) { return !r || r.Get() == renderer; });
  // Forgetting it here lets the renderer be merged again if it is added later. The set holds bare
  // addresses, so a stale one could also be taken for a new object.
  alone_.erase(renderer);
  for (size_t i = 0; i < sources_.size(); ++i) {
    if (sources_[i].address == renderer) {
      // A renderer has at most one source, and Leave erases from the vector being walked, so the
      // loop must end here.
      Leave(i, false);
      return;
    }
  }
}

bool StaticBatcher::Covers(const MeshRenderer& renderer) const { return covered_.count(&renderer) != 0; }

bool StaticBatcher::Batchable(const MeshRenderer& r) const {
  if (!r.isStatic || !r.receiveShadows || !r.isActiveAndEnabled() || r.materialCount() == 0) return false;
  const Mesh* mesh = r.mesh();
  if (!mesh || mesh->subMeshCount() == 0 || mesh->vertexCount() == 0) return false;
  // One unsuitable slot keeps the whole renderer out, since a renderer is either covered or drawn
  // alone.
  for (int slot = 0; slot < r.materialCount(); ++slot) {
    const Material* m = r.sharedMaterialAt(slot);
    if (!m || !Opaque(*m)) return false;
  }
  const Bounds& box = r.WorldBounds(*mesh);
  const Vector3 lo = box.min(), hi = box.max();
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(lo[axis]) || !std::isfinite(hi[axis]) || std::abs(lo[axis]) > kFarthest ||
        std::abs(hi[axis]) > kFarthest) {
      return false;
    }
  }
  return true;
}

bool StaticBatcher::Unchanged(const Source& s) const {
  const MeshRenderer* r = s.renderer.Get();
  // The order matters: s.mesh is a bare pointer and is only followed once it proves to be the
  // renderer's current mesh.
  if (!r || !Batchable(*r) || r->mesh() != s.mesh || s.mesh->revision() != s.meshRevision ||
      r->transform()->poseVersion() != s.pose || static_cast<size_t>(r->materialCount()) != s.materials.size()) {
    return false;
  }
  for (int slot = 0; slot < r->materialCount(); ++slot) {
    if (r->sharedMaterialAt(slot) != s.materials[static_cast<size_t>(slot)]) return false;
  }
  return true;
}

void StaticBatcher::Leave(size_t index, bool drawnAlone) {
  Source& s = sources_[index];
  // Everything needed from s is read before the erase, which ends the reference.
  dirty_.insert(s.cells.begin(), s.cells.end());
  covered_.erase(s.address);
  if (drawnAlone) alone_.insert(s.address);
  sources_.erase(sources_.begin() + static_cast<std::ptrdiff_t>(index));
}

int StaticBatcher::CellFor(const Key& key) {
  auto it = cellIndex_.find(key);
  if (it != cellIndex_.end()) return it->second;
  // The new index must be the same in cells_ and cellKeys_, so the two always grow together.
  const int index = static_cast<int>(cells_.size());
  cells_.emplace_back();
  cellKeys_.push_back(key);
  cellIndex_.emplace(key, index);
  return index;
}

void StaticBatcher::Update() {
  // Walks backwards because Leave shifts the later sources down; those have already been checked.
  for (size_t i = sources_.size(); i-- > 0;) {
    // A renderer that still exists goes into alone_, which bars it from the loop below.
    if (!Unchanged(sources_[i])) Leave(i, sources_[i].renderer.Get() != nullptr);
  }
  for (const Ref<MeshRenderer>& ref : pending_) {
    MeshRenderer* r = ref.Get();
    // Skipped renderers are not kept for later, because the queue is cleared afterwards; they need
    // another Add. A renderer queued twice is caught by covered_ the second time.
    if (!r || covered_.count(r) || alone_.count(r) || !Batchable(*r)) continue;
    Source s;
    s.renderer = ref;
    s.address = r;
    s.mesh = r->mesh();
    s.meshRevision = s.mesh->revision();
    s.pose = r->transform()->poseVersion();
    for (int slot = 0; slot < r->materialCount(); ++slot) s.materials.push_back(r->sharedMaterialAt(slot));
    s.groundArea = GroundArea(r->WorldBounds(*s.mesh));
    // The cells its triangles fall in.
    const Matrix4& model = r->transform()->localToWorldMatrix();
    const std::vector<Vector3>& positions = s.mesh->positions();
    const std::vector<uint32_t>& indices = s.mesh->indices();
    for (size_t slot = 0; slot < s.materials.size(); ++slot) {
      // Materials beyond the last submesh draw that submesh again: 3 materials on 2 submeshes use
      // 0, 1, 1.
      const Mesh::SubMesh& sub =
          s.mesh->subMeshes()[std::min(slot, static_cast<size_t>(s.mesh->subMeshCount() - 1))];
      for (uint32_t t = sub.indexStart; t + 2 < sub.indexStart + sub.indexCount; t += 3) {
        // The centre puts each triangle in exactly one cell, even if its corners reach into
        // others. Build repeats this calculation and must get the same key.
        const Vector3 centre = Vector3(model * Vector4((positions[indices[t]] + positions[indices[t + 1]] +
                                                        positions[indices[t + 2]]) / 3.0f, 1.0f));
        const int cell = CellFor({CellOf(centre.x), CellOf(centre.z), s.materials[slot], s.groundArea > 0});
        s.cells.insert(cell);
        dirty_.insert(cell);
      }
    }
    covered_.insert(r);
    sources_.push_back(std::move(s));
  }
  pending_.clear();
  if (!dirty_.empty()) Build(dirty_);
  dirty_.clear();
  // Has to follow Build, which still looks up the dirty indices in these containers.
  if (sources_.empty()) {
    // Nothing static is left (the scene went): start afresh.
    cells_.clear();
    cellKeys_.clear();
    cellIndex_.clear();
  }
}

void StaticBatcher::Build(const std::set<int>& dirty) {
  std::map<int, Gathered> gathered;
  // Makes an entry for each dirty cell up front, so one that no source reaches any more is still
  // visited below and emptied.
  for (int cell : dirty) gathered[cell];
  // Smaller ground-like sources first: a road before the ground it lies on.
  std::vector<size_t> order(sources_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return sources_[a].groundArea < sources_[b].groundArea; });
  std::vector<uint32_t> remap;
  std::vector<int> remapCell;
  for (size_t index : order) {
    const Source& s = sources_[index];
    if (std::none_of(s.cells.begin(), s.cells.end(), [&dirty](int c) { return dirty.count(c) != 0; })) continue;
    // Not checked for null: Update has just let go of every source whose renderer is gone.
    const MeshRenderer& r = *s.renderer.Get();
    Mesh withNormals;
    const Mesh* mesh = s.mesh;
    if (mesh->normals().empty()) {
      // Lit as it would be alone: with smooth normals made from its triangles.
      withNormals = *mesh;
      withNormals.RecalculateNormals();
      mesh = &withNormals;
    }
    const Matrix4& model = r.transform()->localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // (1, 1, 0) becomes (0.5, 1, 0) before normalising.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    const std::vector<Vector3>& positions = mesh->positions();
    const std::vector<Vector3>& normals = mesh->normals();
    const std::vector<Vector2>& uvs = mesh->uvs();
    const std::vector<Color>& colors = mesh->colors();
    const std::vector<uint32_t>& indices = mesh->indices();
    remap.assign(positions.size(), 0);
    remapCell.assign(positions.size(), -1);
    for (size_t slot = 0; slot < s.materials.size(); ++slot) {
      const Mesh::SubMesh& sub = mesh->subMeshes()[std::min(slot, static_cast<size_t>(mesh->subMeshCount() - 1))];
      const bool ground = s.groundArea > 0;
      for (uint32_t t = sub.indexStart; t + 2 < sub.indexStart + sub.indexCount; t += 3) {
        const uint32_t corners[3] = {indices[t], indices[t + 1], indices[t + 2]};
        const Vector3 centre = Vector3(
            model * Vector4((positions[corners[0]] + positions[corners[1]] + positions[corners[2]]) / 3.0f, 1.0f));
        const auto found = cellIndex_.find({CellOf(centre.x), CellOf(centre.z), s.materials[slot], ground});
        // A source may touch dirty and clean cells alike; triangles of the clean ones are passed
        // over, as their meshes stay.
        if (found == cellIndex_.end() || !dirty.count(found->second)) continue;
        const int cell = found->second;
        Gathered& g = gathered[cell];
        uint32_t out[3];
        for (int k = 0; k < 3; ++k) {
          const uint32_t v = corners[k];
          // Corners shared within a cell are stored once, and a vertex used in two cells is copied
          // into both. Only the latest cell is remembered, so returning to an earlier one adds a
          // spare copy.
          if (remapCell[v] != cell) {
            remapCell[v] = cell;
            remap[v] = static_cast<uint32_t>(g.positions.size());
            g.positions.push_back(Vector3(model * Vector4(positions[v], 1.0f)));
            g.normals.push_back(glm::normalize(normalMatrix * normals[v]));
            // Missing values are filled in so that all vertex arrays stay equally long.
            g.uvs.push_back(v < uvs.size() ? uvs[v] : Vector2(0));
            g.colors.push_back(v < colors.size() ? colors[v] : Color::white);
          }
          out[k] = remap[v];
        }
        // A mirrored pose turns the winding over; in world space it is undone.
        g.indices.insert(g.indices.end(), {out[0], mirrored ? out[2] : out[1], mirrored ? out[1] : out[2]});
      }
    }
  }
  for (auto& [index, g] : gathered) {
    Cell& cell = cells_[static_cast<size_t>(index)];
    if (g.indices.empty()) {
      // The emptied cell keeps its place, so the other indices stay valid; its mesh is then null.
      cell = {};
      continue;
    }
    const Key& key = cellKeys_[static_cast<size_t>(index)];
    if (!cell.mesh) cell.mesh = std::make_shared<Mesh>("Static cell");
    const uint32_t count = static_cast<uint32_t>(g.indices.size());
    cell.mesh->Set(std::move(g.positions), std::move(g.normals), std::move(g.uvs), std::move(g.colors),
                   std::move(g.indices), {{0, count}});
    cell.material = std::get<2>(key);
    cell.bounds = cell.mesh->bounds();
    // Ground-like cells come after the rest, whatever part of a road lies in them.
    const bool ground = std::get<3>(key);
    // At least 1, because a ground cell may hold just a narrow strip, for which GroundArea gives
    // 0, the mark of a cell that is not ground-like.
    cell.groundArea = ground ? std::max(GroundArea(cell.bounds), 1.0f) : 0.0f;
    // A road's stripes would melt; the ground is too coarse already to gain.
    cell.far = ground ? nullptr : MeshSimplifier::Cluster(*cell.mesh, kFarDetail, "Static cell, far");
    // From 3000 indices, a copy with 2400 is dropped and one with 2100 is kept; the limit is 2250.
    if (cell.far && static_cast<float>(cell.far->indices().size()) > kFarKeeps * static_cast<float>(count)) {
      cell.far = nullptr;
    }
  }
}

}  // namespace engine
