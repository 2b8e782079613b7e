/*
 * Stores keyframe tracks by child path and turns elapsed play time into clip time. The chained
 * setters share one lookup, which adds a track the first time a path is named, so setting a curve
 * again replaces it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip::Track& AnimationClip::TrackFor(const std::string& path) {
  // The returned reference lasts only until the next track is added, so the setters assign through
  // it at once.
  for (Track& t : tracks_) {
    if (t.path == path) return t;
  }
  tracks_.push_back(Track{path, {}, {}, {}});
  return tracks_.back();
}

AnimationClip& AnimationClip::SetPosition(const std::string& path, AnimationCurve<Vector3> curve) {
  TrackFor(path).position = std::move(curve);
  return *this;
}

AnimationClip& AnimationClip::SetRotation(const std::string& path, AnimationCurve<Quaternion> curve) {
  TrackFor(path).rotation = std::move(curve);
  return *this;
}

AnimationClip& AnimationClip::SetScale(const std::string& path, AnimationCurve<Vector3> curve) {
  TrackFor(path).scale = std::move(curve);
  return *this;
}

const AnimationClip::Track* AnimationClip::FindTrack(const std::string& path) const {
  for (const Track& t : tracks_) {
    if (t.path == path) return &t;
  }
  return nullptr;
}

float AnimationClip::length() const {
  float end = 0;
  for (const Track& t : tracks_) {
    end = std::max({end, t.position.endTime(), t.rotation.endTime(), t.scale.endTime()});
  }
  return end;
}

float AnimationClip::LocalTime(float elapsed) const {
  const float len = length();
  if (len <= 0 || elapsed <= 0) return 0;
  if (wrapMode == AnimationWrapMode::Once) return std::min(elapsed, len);
  // With a length of 2, elapsed 5 lands at 1, and elapsed 2 lands at 0 rather than on the last
  // key.
  return std::fmod(elapsed, len);
}

}  // namespace engine
