#pragma once
// Transform keyframes for an object tree: per child path, optional position,
// rotation and scale curves in the child's local space. The path is relative
// to the animated object ("" is the object itself, "Rig/Camera" a grandchild).
// A clip plays once (and holds its last keys) or loops.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace engine {

enum class AnimationWrapMode { Once, Loop };

class AnimationClip {
 public:
  struct Track {
    std::string path;
    AnimationCurve<Vector3> position;
    AnimationCurve<Quaternion> rotation;
    AnimationCurve<Vector3> scale;
  };

  explicit AnimationClip(std::string name = "", AnimationWrapMode wrap = AnimationWrapMode::Once)
      : name(std::move(name)), wrapMode(wrap) {}

  std::string name;
  AnimationWrapMode wrapMode = AnimationWrapMode::Once;

  AnimationClip& SetPosition(const std::string& path, AnimationCurve<Vector3> curve);
  AnimationClip& SetRotation(const std::string& path, AnimationCurve<Quaternion> curve);
  AnimationClip& SetScale(const std::string& path, AnimationCurve<Vector3> scale);

  const std::vector<Track>& tracks() const { return tracks_; }
  const Track* FindTrack(const std::string& path) const;

  // The last key of any curve; a clip of single keys has length 0.
  float length() const;
  // Where in the clip `elapsed` seconds of play land: wrapped when looping,
  // held at the end when playing once.
  float LocalTime(float elapsed) const;

 private:
  Track& TrackFor(const std::string& path);

  std::vector<Track> tracks_;
};

}  // namespace engine
