#pragma once
// Turns a camera's ordered draws into instanced batches. Opaque draws that
// share a mesh, a sub-mesh, a surface shader, a texture, a facing and
// whether a lamp reaches them are drawn together in one instanced call,
// each instance carrying its own matrices, colour, emission and texture
// offset; the batches keep the order of their nearest member, so the world
// is still drawn roughly front to back. Sky meshes, transparent and overlay
// draws stay one per batch, in the order given (back to front), as
// blending needs.
//
// Pure CPU work: the backend uploads instances() and issues batches().
#include <memory>
#include <vector>

#include "engine/render/CameraFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlLightSet.h"
#include "engine/render/gl/GlShaderLibrary.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;

// One instance as the surface shaders read it (attributes 4 to 9). The
// model matrix goes as its top three rows (the last is always 0 0 0 1);
// the shaders work the normals' matrix out of them, which costs less than
// sending it.
struct GlInstance {
  float model[12];  // row by row
  float color[4];
  float emission[4];  // a: receives shadows
  float uvTransform[4];
};
static_assert(sizeof(GlInstance) == 24 * sizeof(float));

class GlDrawBatcher {
 public:
  enum class Pass { Background, Opaque, Transparent, Overlay };

  struct Batch {
    Pass pass = Pass::Opaque;
    GlProgramId program = GlProgramId::Lit;
    const Mesh* mesh = nullptr;
    const MeshRenderer* renderer = nullptr;  // the first member, for the mesh's owner
    int subMesh = 0;
    const std::shared_ptr<Texture>* texture = nullptr;  // null: white
    bool mirrored = false;  // a negative-scale transform: faces wind the other way
    bool lamps = false;     // some lamp reaches a member: drawn with the lamps' code
    Vector3 boundsMin{0}, boundsMax{0};  // the members' box in the world (lamp batches only)
    int firstInstance = 0;
    int instanceCount = 0;
  };

  // With `lights`, a draw whose world box no lamp's sphere touches goes in
  // a batch that is drawn without the lamps' code.
  void Build(const CameraFrame& frame, const GlLightSet* lights = nullptr);
  // Shadow casters: opaque meshes with castShadows, grouped by mesh and
  // facing alone; `draws` need only mesh, renderer, subMesh, localToWorld.
  void BuildShadowCasters(const std::vector<CameraFrame::Draw>& draws);

  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<GlInstance>& instances() const { return instances_; }

  static GlProgramId ProgramFor(const Material& material);
  static Pass PassFor(const Material& material);
  static void FillInstance(GlInstance& out, const Matrix4& model, const Material* material, bool receiveShadows);

 private:
  struct Grouped {
    Batch batch;
    std::vector<int> members;  // indexes into scratch_
  };
  void Reset();
  // Adds an opaque draw to the group it can be instanced with.
  void Group(const Batch& batch, const GlInstance& instance);
  // Emits the open groups as batches.
  void Flush();

  std::vector<Batch> batches_;
  std::vector<GlInstance> instances_;
  std::vector<Grouped> groups_;
  std::vector<GlInstance> scratch_;
};

}  // namespace engine
