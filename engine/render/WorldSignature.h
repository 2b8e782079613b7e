#pragma once
// What the world's cameras would draw, as bytes: two frames with the same
// signature draw the same picture, so a backend that kept the last one can
// show it again instead of drawing it (a still world under a panel, a
// screen without cameras). It takes in everything drawing reads: the
// screen's size, the quality, sky and fog, the clock the shaders animate
// with, each camera's place and lens, every renderer that is on with its
// mesh, place and materials (shadows fall into the view from outside it),
// the lights and the live particles. Of the renderers it takes those a
// camera sees and the shadow casters near enough to shade what it sees: a
// coin spinning out of sight changes nothing on the screen.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/render/CameraFrame.h"

namespace engine {

class Material;
class MeshRenderer;
class RenderPipeline;

class WorldSignature {
 public:
  // The screen, the quality and the cameras: what moves nearly every frame
  // of a run, and costs little to tell. False when this world's picture
  // cannot be told by a signature: a camera runs image effects, whose
  // materials take any input by name.
  bool BuildViews(const RenderPipeline& pipeline);
  // What the cameras look at: renderers, lights, particles, and the clock
  // when a surface animates with it (water). Call after BuildViews.
  void AddWorld(const RenderPipeline& pipeline);
  bool SameViews(const WorldSignature& other) const {
    return viewBytes_ == other.viewBytes_ &&
           std::memcmp(bytes_.data(), other.bytes_.data(), std::min(viewBytes_, other.bytes_.size())) == 0;
  }
  void Clear() {
    bytes_.clear();
    viewBytes_ = 0;
  }
  bool operator==(const WorldSignature& other) const { return bytes_ == other.bytes_; }
  size_t size() const { return bytes_.size(); }


 private:
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>);
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes_.insert(bytes_.end(), p, p + sizeof(T));
  }
  // Floats and the structs of floats (no padding, no bits left unset).
  template <class T>
  void AddFloats(const T& value) {
    static_assert(sizeof(T) % sizeof(float) == 0);
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes_.insert(bytes_.end(), p, p + sizeof(T));
  }

  void AddRenderer(const MeshRenderer& renderer, const Matrix4& localToWorld, bool& animated);
  void AddMaterial(const Material* material, bool& animated);

  std::vector<uint8_t> bytes_;
  size_t viewBytes_ = 0;
  CameraFrame frame_;  // scratch
  int cameras_ = 0;
};

}  // namespace engine
